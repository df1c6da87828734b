#pragma once
// The start-up advert's view. At first it shows only the launch image the system showed while the
// application started, so the advert screen takes over unseen; an advert then covers all but a
// strip at the bottom, where the launch image stays, with a skip countdown in the top right
// corner. It reports taps and decides nothing.

#include <memory>
#include <string>

#include "platform/ui/layout_constraints.h"
#include "platform/ui/view.h"

namespace ui {
class Button;
class Control;
class Image;
class ImageView;
class Label;
}  // namespace ui
namespace web {
class WebView;
}
class TQPreLaunchView;

// Both operations are optional.
class TQPreLaunchViewDelegate {
 public:
  virtual ~TQPreLaunchViewDelegate() = default;
  virtual void preLaunchViewDidClickAdImage(TQPreLaunchView&) {}
  virtual void preLaunchViewDidClickSkip(TQPreLaunchView&) {}
};

class TQPreLaunchView : public ui::View {
  QV_CLASS(TQPreLaunchView, ui::View)

 public:
  static constexpr const char* kSkipText = "点击跳过";

  static std::shared_ptr<TQPreLaunchView> create(const ui::Rect& frame = {}) {
    return ui::makeView<TQPreLaunchView>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;

  // The launch image of a phone whose screen is `height` points high.
  static std::string launchImageNameForHeight(double height);
  // The launch image of this device: the tablet's, or the phone's by screen height.
  static std::string launchImageName();
  // Paints the view white and answers the launch image.
  std::shared_ptr<ui::Image> bgImage();
  // The strip under the advert where the launch image stays visible.
  static double adViewBottomGap();

  std::shared_ptr<TQPreLaunchViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::shared_ptr<TQPreLaunchViewDelegate> delegate);

  // Shows the advert image with its tap area and the skip control.
  void setAdImage(const std::shared_ptr<ui::Image>& image);
  // Shows the animated advert the cache manager keeps for `path`.
  void setAdGifWithPath(const std::string& path);
  // "点击跳过<count>s".
  void setTimerCount(long count);

  void onClickBtnImage(ui::Control& sender);
  void onClickBtnSkip(ui::Control& sender);

  const std::shared_ptr<ui::ImageView>& vBgImage() const { return vBgImage_; }
  const std::shared_ptr<ui::ImageView>& vAdImage() const { return vAdImage_; }
  const std::shared_ptr<web::WebView>& vWeb() const { return vWeb_; }
  const std::shared_ptr<ui::Label>& labSkip() const { return labSkip_; }

 protected:
  void layoutSubviews() override;

 private:
  void createSubViewsAndConstraints();
  // Image mode (true) or animated mode, with the tap areas and the skip control.
  void showAdvert(bool image);

  std::weak_ptr<TQPreLaunchViewDelegate> delegate_;
  std::shared_ptr<ui::ImageView> vBgImage_;
  std::shared_ptr<ui::ImageView> vAdImage_;
  std::shared_ptr<web::WebView> vWeb_;
  std::shared_ptr<ui::Button> btnImage_;
  std::shared_ptr<ui::Label> labSkip_;
  std::shared_ptr<ui::Button> btnSkip_;
  ui::LayoutConstraints layout_;
};
