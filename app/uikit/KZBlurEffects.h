#pragma once
// Snapshots of a view and blurred versions of them, for blurred backdrops.

#include <memory>
#include <optional>

#include "platform/base/error.h"
#include "platform/ui/color.h"

namespace ui {
class Image;
class View;
}  // namespace ui

class KZBlurEffects {
 public:
  static constexpr const char* kErrorDomain = "KZBlurEffects";

  // The view's layer rendered into an image of its bounds' size, not opaque, at screen scale.
  static std::shared_ptr<ui::Image> generateImageFromViewPreiOS7API(ui::View& view);
  // The same by drawing the view hierarchy; nullptr and `error` ("failed to generate image")
  // when nothing could be drawn (a view without area).
  static std::shared_ptr<ui::Image> generateImageFromViewiOS7API(ui::View& view,
                                                                 base::Error* error = nullptr);
  // The layer-rendered snapshot through the image-effects blur with these arguments.
  static std::shared_ptr<ui::Image> generateBlurredImageWithRadius(
      ui::View& view, double radius, const std::optional<ui::Color>& tintColor,
      double saturationDeltaFactor, const ui::Image* maskImage);
  // The layer-rendered snapshot through a Gaussian blur of radius 2.
  static std::shared_ptr<ui::Image> generateGausianBlurredImage(ui::View& view);
};
