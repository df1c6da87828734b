#pragma once
// The blur behind pop-up panels: a picture blurred to a soft backdrop, its colours made more (or
// less) saturated, with a tint laid over it.

#include <memory>
#include <optional>

#include "platform/ui/color.h"

namespace ui {

class Image;

// `radius` in points (three box blurs that together approach a Gaussian of that deviation);
// `saturationDeltaFactor` 1 keeps colours, above 1 strengthens, 0 greys; `tintColor` is laid over
// the result; with a mask image only where the mask is opaque is the effect drawn over the
// original. nullptr for an image without size.
std::shared_ptr<Image> applyBlur(const Image& image, double radius,
                                 const std::optional<Color>& tintColor,
                                 double saturationDeltaFactor, const Image* maskImage = nullptr);

}  // namespace ui
