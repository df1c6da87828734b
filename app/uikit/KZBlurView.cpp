#include "app/uikit/KZBlurView.h"

#include "app/uikit/KZScreenshot.h"
#include "platform/ui/image.h"
#include "platform/ui/image_effects.h"

QV_REGISTER_CLASS(KZBlurView)

namespace {
constexpr double kTintOnlyAlpha = 0.4;
}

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
  shot_ = capture ? KZScreenshot::kz_screenshot(*capture) : nullptr;
  if (shot_) {
    setImage(blurImage());
  } else {
    showTintOnly();
  }
}

std::shared_ptr<ui::Image> KZBlurView::blurImage() const {
  return shot_ ? ui::applyBlur(*shot_, radius_, tintColor_, saturationFactor_) : nullptr;
}

void KZBlurView::showTintOnly() { setBackgroundColor(tintColor_.withAlpha(kTintOnlyAlpha)); }
