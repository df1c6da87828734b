#pragma once
// A captured blurred picture: a screenshot of another view at reduced resolution, blurred once
// per refresh and shown as this image view's image. Without a screenshot it shows the tint at 40 %
// instead. The picture does not follow later changes of the captured view, and never shows this
// view itself, which may lie inside the captured one.
//
//   auto blur = KZBlurView::create(bounds, screen);
//   blur->refreshBlurImage();

#include <memory>

#include "platform/ui/color.h"
#include "platform/ui/image_view.h"

class KZBlurView : public ui::ImageView {
  QV_CLASS(KZBlurView, ui::ImageView)

 public:
  static constexpr double kDefaultRadius = 2.0;
  static constexpr double kDefaultSaturationFactor = 1.5;
  static ui::Color defaultTintColor() { return ui::Color::black().withAlpha(0.25); }
  // Pixels per point of the screenshot: at a blur of a few points under the tint, more
  // resolution shows nothing the eye can tell, and costs sixteen times the work at scale 2.
  static constexpr double kCaptureScale = 0.5;

  // The captured view is held weakly: it is usually the screen that owns this view.
  static std::shared_ptr<KZBlurView> create(const ui::Rect& frame,
                                            const std::shared_ptr<ui::View>& captureView);
  static std::shared_ptr<KZBlurView> create(const ui::Rect& frame,
                                            const std::shared_ptr<ui::View>& captureView,
                                            double radius, const ui::Color& tintColor,
                                            double saturationFactor);

  std::shared_ptr<ui::View> captureView() const { return captureView_.lock(); }
  double radius() const { return radius_; }
  const ui::Color& blurTintColor() const { return tintColor_; }
  double saturationFactor() const { return saturationFactor_; }
  const std::shared_ptr<ui::Image>& shot() const { return shot_; }
  const std::shared_ptr<ui::Image>& screenShot() const { return shot_; }

  // Photographs the captured view and shows the tint at 40 % at once, then the screenshot
  // blurred at the screen's scale, once a worker made it (never within this call).
  virtual void refreshBlurImage();
  // The same once the screen as it stands is on screen, with `leftOut` (the screen this view
  // backs, shown over what it blurs by then) left out of the picture, now and at later refreshes:
  // the frame that opens the screen does not wait for the screenshot. Without a host of frames
  // it is taken at once.
  void refreshBlurImageAfterNextFrame(const std::shared_ptr<ui::View>& leftOut);
  // The last screenshot blurred with the view's radius, tint and saturation; nullptr without one.
  std::shared_ptr<ui::Image> blurImage() const;

 protected:
  // What shows when there is no picture: the tint at 40 %.
  void showTintOnly();

 private:
  template <typename T>
  friend std::shared_ptr<T> makeBlurView(const ui::Rect&, const std::shared_ptr<ui::View>&, double,
                                         const ui::Color&, double);

  std::weak_ptr<ui::View> captureView_;
  std::weak_ptr<ui::View> leftOut_;
  double radius_ = kDefaultRadius;
  ui::Color tintColor_ = defaultTintColor();
  double saturationFactor_ = kDefaultSaturationFactor;
  std::shared_ptr<ui::Image> shot_;
};

// Makes a KZBlurView or a subclass with the four values stored.
template <typename T>
std::shared_ptr<T> makeBlurView(const ui::Rect& frame, const std::shared_ptr<ui::View>& captureView,
                                double radius, const ui::Color& tintColor,
                                double saturationFactor) {
  auto view = ui::makeView<T>(frame);
  KZBlurView& blur = *view;
  blur.captureView_ = captureView;
  blur.radius_ = radius;
  blur.tintColor_ = tintColor;
  blur.saturationFactor_ = saturationFactor;
  return view;
}
