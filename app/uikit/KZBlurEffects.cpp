/*
 * Turns a view into an image and, in the two blurring variants, passes that image on to a platform
 * blur. Both variants start from the layer-rendered snapshot, not the hierarchy-drawn one, and a
 * null snapshot comes back as nullptr without reaching the blur.
 */
#include "app/uikit/KZBlurEffects.h"

#include "app/uikit/ViewUtil.h"
#include "platform/ui/image_effects.h"
#include "platform/ui/image_operations.h"
#include "platform/ui/renderer.h"
#include "platform/ui/screen.h"
#include "platform/ui/view.h"

namespace {
constexpr double kGaussianRadius = 2;
}

std::shared_ptr<ui::Image> KZBlurEffects::generateImageFromViewPreiOS7API(ui::View& view) {
  return ViewUtil::screenshot(view);
}

std::shared_ptr<ui::Image> KZBlurEffects::generateImageFromViewiOS7API(ui::View& view,
                                                                       base::Error* error) {
  auto image = ui::snapshotView(view, ui::Screen::main().scale(), false);
  // On success `error` is left untouched, so callers should test the returned image. With no
  // `error` passed, the nullptr is the sole sign of failure.
  if (!image && error) *error = base::Error(kErrorDomain, 0, "failed to generate image");
  return image;
}

std::shared_ptr<ui::Image> KZBlurEffects::generateBlurredImageWithRadius(
    ui::View& view, double radius, const std::optional<ui::Color>& tintColor,
    double saturationDeltaFactor, const ui::Image* maskImage) {
  auto snapshot = generateImageFromViewPreiOS7API(view);
  return snapshot ? ui::applyBlur(*snapshot, radius, tintColor, saturationDeltaFactor, maskImage)
                  : nullptr;
}

std::shared_ptr<ui::Image> KZBlurEffects::generateGausianBlurredImage(ui::View& view) {
  auto snapshot = generateImageFromViewPreiOS7API(view);
  return snapshot ? ui::gaussianBlurred(*snapshot, kGaussianRadius) : nullptr;
}
