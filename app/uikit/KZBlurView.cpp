#include "app/uikit/KZBlurView.h"

#include "app/uikit/KZScreenshot.h"
#include "platform/base/timer.h"
#include "platform/ui/image.h"
#include "platform/ui/image_effects.h"

QV_REGISTER_CLASS(KZBlurView)

namespace {
constexpr double kTintOnlyAlpha = 0.4;
constexpr const char* kBlurRequest = "refreshBlurImage";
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
  shot_ = capture ? KZScreenshot::kz_screenshot(*capture, kCaptureScale) : nullptr;
  // The tint shows at once; the blurred picture follows on the next turn of the main loop, so
  // that the screen asking for it is not held back by the blur.
  showTintOnly();
  base::cancelPreviousPerformRequests(this, kBlurRequest);
  if (!shot_) return;
  auto weak = weakSelf();
  base::performAfterDelay(
      self(), 0,
      [weak] {
        if (auto blur = weak.lock()) {
          blur->setImage(blur->blurImage());
          blur->setBackgroundColor(std::nullopt);
        }
      },
      kBlurRequest);
}

std::shared_ptr<ui::Image> KZBlurView::blurImage() const {
  return shot_ ? ui::applyBlur(*shot_, radius_, tintColor_, saturationFactor_) : nullptr;
}

void KZBlurView::showTintOnly() { setBackgroundColor(tintColor_.withAlpha(kTintOnlyAlpha)); }
