#include "app/uikit/KZBlurView.h"

#include "app/uikit/KZScreenshot.h"
#include "platform/ui/display_changes.h"
#include "platform/ui/image.h"
#include "platform/ui/image_effects.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(KZBlurView)

namespace {
constexpr double kTintOnlyAlpha = 0.4;
}  // namespace

std::shared_ptr<KZBlurView> KZBlurView::create(const ui::Rect& frame,
                                               const std::shared_ptr<ui::View>& captureView) {
  return create(frame, captureView, kDefaultRadius, defaultTintColor(), kDefaultSaturationFactor);
}

std::shared_ptr<KZBlurView> KZBlurView::create(const ui::Rect& frame,
                                               const std::shared_ptr<ui::View>& captureView,
                                               double radius, const ui::Color& tintColor,
                                               double saturationFactor) {
  return makeBlurView<KZBlurView>(frame, captureView, radius, tintColor, saturationFactor);
}

void KZBlurView::refreshBlurImage() {
  auto capture = captureView();
  // Never in its own picture, whether it lies inside the captured view already or not.
  shot_ = capture
              ? KZScreenshot::kz_screenshot(*capture, kCaptureScale, {leftOut_.lock().get(), this})
              : nullptr;
  // The tint shows at once; the blurred picture is made on a worker, at the screen's scale so
  // that drawing it is a copy, and shown when ready: the screen asking for it is not held back.
  showTintOnly();
  if (!shot_) return;
  ui::applyBlurAtScaleInBackground(
      shot_, radius_, tintColor_, saturationFactor_, ui::Screen::main().scale(),
      capture->bounds().size,
      [weak = weakSelf(), shot = shot_,
       opaque = capture->isOpaque()](std::shared_ptr<ui::Image> blurred) {
        auto blur = weak.lock();
        // A later refresh took another picture, which its own blur will show.
        if (!blur || blur->shot_ != shot) return;
        blur->setImage(std::move(blurred));
        // The picture of an opaque view has no see-through pixel: an opaque colour behind it
        // changes none and tells the screen that nothing below needs drawing.
        blur->setBackgroundColor(opaque ? std::optional(blur->tintColor_.withAlpha(1))
                                        : std::nullopt);
      });
}

void KZBlurView::refreshBlurImageAfterNextFrame(const std::shared_ptr<ui::View>& leftOut) {
  leftOut_ = leftOut;
  showTintOnly();
  ui::afterNextFrame([weak = weakSelf()] {
    if (auto blur = weak.lock()) blur->refreshBlurImage();
  });
}

std::shared_ptr<ui::Image> KZBlurView::blurImage() const {
  return shot_ ? ui::applyBlur(*shot_, radius_, tintColor_, saturationFactor_) : nullptr;
}

void KZBlurView::showTintOnly() { setBackgroundColor(tintColor_.withAlpha(kTintOnlyAlpha)); }
