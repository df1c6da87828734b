#pragma once
// The blur behind pop-up panels: a picture blurred to a soft backdrop, its colours made more (or
// less) saturated, with a tint laid over it.

#include <functional>
#include <memory>
#include <optional>

#include "platform/ui/color.h"
#include "platform/ui/geometry.h"

namespace ui {

class Image;

// `radius` in points (three box blurs that together approach a Gaussian of that deviation);
// `saturationDeltaFactor` 1 keeps colours, above 1 strengthens, 0 greys; `tintColor` is laid over
// the result; with a mask image only where the mask is opaque is the effect drawn over the
// original. nullptr for an image without size.
std::shared_ptr<Image> applyBlur(const Image& image, double radius,
                                 const std::optional<Color>& tintColor,
                                 double saturationDeltaFactor, const Image* maskImage = nullptr);

// The same without a mask, resampled to `resultScale` pixels per point: a reduced picture's blur
// made ready to be drawn pixel for pixel on a screen of that scale, as drawing it scaled would
// show it. `resultSize` (points, from the top left corner; empty: the whole picture) is the size
// the picture stands for: one reduced to whole pixels reaches up to a pixel beyond it, which would
// make the result larger than its view and have it resampled at every drawing. It touches nothing
// shared, so it may run off the main thread.
std::shared_ptr<Image> applyBlurAtScale(const Image& image, double radius,
                                        const std::optional<Color>& tintColor,
                                        double saturationDeltaFactor, double resultScale,
                                        const Size& resultSize = {});

// applyBlurAtScale on a worker of the lowest priority, so that it takes the processor only where
// the main thread leaves it; `done` gets the picture on the main run loop.
void applyBlurAtScaleInBackground(std::shared_ptr<const Image> image, double radius,
                                  const std::optional<Color>& tintColor,
                                  double saturationDeltaFactor, double resultScale,
                                  const Size& resultSize,
                                  std::function<void(std::shared_ptr<Image>)> done);

}  // namespace ui
