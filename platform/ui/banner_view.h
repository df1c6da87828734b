#pragma once
// A banner that slides down from the top of a view with a title (and an optional subtitle) on
// the colour of its style, stays for its duration and slides back up (the phone's ready-made
// banner notification). Without a tap handler it takes no touches; with one a tap runs it and
// hides the banner.
//
//   auto banner = ui::BannerView::create("有 2 张图片上传失败，请重试", std::nullopt,
//                                        ui::BannerStyle::Warning);
//   banner->setTitleFont(ui::Font::systemFont(18));
//   banner->setDuration(1);
//   banner->showInView(mainView);

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/font.h"
#include "platform/ui/view.h"

namespace ui {

class Label;

enum class BannerStyle { Success, Warning, Error, Info };

class BannerView : public View {
  QV_CLASS(BannerView, View)

 public:
  static std::shared_ptr<BannerView> create(std::string title, std::optional<std::string> subtitle,
                                            BannerStyle style);
  ~BannerView() override;
  void initWithFrame(const Rect& frame) override;
  static constexpr double kSlideDuration = 0.25;

  BannerStyle style() const { return style_; }
  const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<Label>& subtitleLabel() const { return subtitleLabel_; }
  void setTitleFont(const Font& font);
  void setSubtitleFont(const Font& font);
  // Seconds the banner stays down (3 unless set); 0 keeps it until hidden.
  double duration() const { return duration_; }
  void setDuration(double seconds) { duration_ = seconds; }
  void setTapHandler(std::function<void()> handler);
  // Runs once the banner has gone.
  void setHiddenHandler(std::function<void()> handler) { hiddenHandler_ = std::move(handler); }

  // Slides down at the top of `view`, across its width (below the status bar when the view starts
  // at the top of the screen).
  void showInView(const std::shared_ptr<View>& view);
  void hide(bool animated);
  bool isShowing() const { return showing_; }

 protected:
  void layoutSubviews() override;
  void touchesEnded(const TouchSet& touches, const Event& event) override;

 private:
  double contentTop() const;

  BannerStyle style_ = BannerStyle::Info;
  std::shared_ptr<Label> titleLabel_;
  std::shared_ptr<Label> subtitleLabel_;
  std::function<void()> tapHandler_;
  std::function<void()> hiddenHandler_;
  double duration_ = 3;
  double topInset_ = 0;
  bool showing_ = false;
};

}  // namespace ui
