#include "platform/ui/image_effects.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/ui/blur.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"

namespace ui {

namespace {

constexpr double kEpsilon = 1e-6;

// Saturation by the luminance weights of sRGB (0.2126, 0.7152, 0.0722): factor 1 is the identity,
// 0 turns every pixel to its grey.
void saturate(Bitmap& bitmap, double s) {
  const double lr = 0.2126, lg = 0.7152, lb = 0.0722;
  const double weights[3][3] = {{lr + (1 - lr) * s, lg - lg * s, lb - lb * s},
                                {lr - lr * s, lg + (1 - lg) * s, lb - lb * s},
                                {lr - lr * s, lg - lg * s, lb + (1 - lb) * s}};
  // In 16.16 fixed point: the same result to the nearest step, at a fraction of the cost.
  std::int64_t m[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[i][j] = std::llround(weights[i][j] * 65536);
  for (int y = 0; y < bitmap.height(); ++y) {
    for (std::uint32_t& p : std::span(bitmap.row(y), bitmap.width())) {
      const std::int64_t a = p >> 24, r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
      auto channel = [&](int i) {
        const std::int64_t v = (m[i][0] * r + m[i][1] * g + m[i][2] * b + 32768) >> 16;
        return static_cast<std::uint32_t>(std::clamp<std::int64_t>(v, 0, a));
      };
      p = (p & 0xff000000u) | (channel(0) << 16) | (channel(1) << 8) | channel(2);
    }
  }
}

}  // namespace

std::shared_ptr<Image> applyBlur(const Image& image, double radius,
                                 const std::optional<Color>& tintColor,
                                 double saturationDeltaFactor, const Image* maskImage) {
  const Size size = image.size();
  if (size.width < 1 || size.height < 1) return nullptr;
  const double scale = image.scale();
  const bool blurs = radius > kEpsilon;
  const bool saturates = std::fabs(saturationDeltaFactor - 1) > kEpsilon;

  GraphicsContext context(size, false, scale);
  const Rect bounds({0, 0}, size);
  context.drawImage(image, bounds);

  if (blurs || saturates) {
    // Blur straight from the stored pixels when they are upright: one full-screen copy fewer.
    Bitmap upright;
    if (image.orientation() != ImageOrientation::Up) upright = uprightBitmap(image);
    const Bitmap& source = image.orientation() == ImageOrientation::Up ? image.bitmap() : upright;
    Bitmap effect = blurs ? fastGaussianBlur(source, radius * scale) : source;
    if (saturates) saturate(effect, saturationDeltaFactor);
    const auto effectImage = Image::create(std::move(effect), scale);
    if (maskImage) {
      auto* cr = static_cast<cairo_t*>(context.cairoHandle());
      cairo_push_group(cr);
      context.drawImage(*effectImage, bounds);
      cairo_pattern_t* effectPattern = cairo_pop_group(cr);
      cairo_push_group(cr);
      context.drawImage(*maskImage, bounds);
      cairo_pattern_t* maskPattern = cairo_pop_group(cr);
      cairo_set_source(cr, effectPattern);
      cairo_mask(cr, maskPattern);
      cairo_pattern_destroy(maskPattern);
      cairo_pattern_destroy(effectPattern);
    } else {
      context.drawImage(*effectImage, bounds);
    }
  }
  if (tintColor) {
    context.setFillColor(*tintColor);
    context.fillRect(bounds);
  }
  return context.takeImage();
}

}  // namespace ui
