#pragma once
// Fills a content area while it loads: a status picture that spins while loading, a status text
// under it, the picture and text centred as one block, and the whole area a reload button that
// runs blockReload when the application-wide tap debounce allows. Reload is off while it spins.
//
//   auto loading = KZLoadingView::create(bounds, "努力加载中...",
//   ui::Image::named("network_loading")); loading->setBlockReload([weak](KZLoadingView&) { if (auto
//   s = weak.lock()) s->reload(); }); loading->startLoadAnimation();

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/view.h"

namespace ui {
class Button;
class Image;
class ImageView;
class Label;
}  // namespace ui

class KZLoadingView : public ui::View {
  QV_CLASS(KZLoadingView, ui::View)

 public:
  static constexpr const char* kAnimationKey = "loadingAnimation";
  // A half turn per this many seconds.
  static constexpr double kHalfTurnDuration = 0.4;
  static constexpr double kTextGap = 15;
  // The text height a missing title keeps free.
  static constexpr double kNoTitleHeight = 20;

  static std::shared_ptr<KZLoadingView> create(const ui::Rect& frame,
                                               std::optional<std::string> title = std::nullopt,
                                               std::shared_ptr<ui::Image> image = nullptr);
  ~KZLoadingView() override;
  void setFrame(const ui::Rect& frame) override;

  const std::optional<std::string>& title() const { return title_; }
  void setTitle(std::optional<std::string> title);
  const std::shared_ptr<ui::Image>& image() const { return image_; }
  void setImage(std::shared_ptr<ui::Image> image);

  // Switches reload off, then spins the picture endlessly under kAnimationKey.
  void startLoadAnimation();
  // Switches reload on and removes the spin.
  void stopLoadAnimation();

  using ReloadBlock = std::function<void(KZLoadingView& view)>;
  const ReloadBlock& blockReload() const { return blockReload_; }
  void setBlockReload(ReloadBlock block) { blockReload_ = std::move(block); }
  bool enableReload() const { return enableReload_; }
  void setEnableReload(bool enable);

  const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
  const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }

 protected:
  // Subclasses made through their own create() build the parts with this first.
  void buildLoadingView(std::optional<std::string> title, std::shared_ptr<ui::Image> image);

 private:
  void layoutLoadingView();
  void reloadTapped();

  std::optional<std::string> title_;
  std::shared_ptr<ui::Image> image_;
  ReloadBlock blockReload_;
  bool enableReload_ = false;
  std::shared_ptr<ui::ImageView> imageView_;
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<ui::Button> reloadButton_;
};
