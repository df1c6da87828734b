/*
 * Spins an image view with a single repeating layer animation, whose key is how isCoreAnimating
 * finds it again.
 */
#include "app/uikit/ImageViewUtil.h"

#include <cmath>
#include <limits>

#include "platform/ui/image_view.h"
#include "platform/ui/layer.h"
#include "platform/ui/layer_animation.h"

namespace {
constexpr const char* kRotateKey = "rotate";
}

void ImageViewUtil::startCoreAnimating(ui::ImageView& imageView, double step) {
  auto rotation = ui::BasicAnimation::create("transform.rotation.z");
  rotation->setToValue(step);
  rotation->setDuration(0.25);
  // Each repeat continues from the angle the last one reached; otherwise the view would jump back
  // every quarter second.
  rotation->setCumulative(true);
  rotation->setRepeatCount(std::numeric_limits<float>::max());
  imageView.layer()->addAnimation(rotation, kRotateKey);
}

void ImageViewUtil::stopCoreAnimating(ui::ImageView& imageView) {
  imageView.layer()->removeAllAnimations();
}

bool ImageViewUtil::isCoreAnimating(const ui::ImageView& imageView) {
  return imageView.layer()->animationForKey(kRotateKey) != nullptr;
}
