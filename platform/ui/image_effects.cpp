/*
 * Blurs a picture, shifts its saturation and lays a tint over it, on premultiplied 0xAARRGGBB
 * pixels. Without a mask, applyBlur does the whole job in memory through finishEffect; with one,
 * it composes original, masked effect and tint in a cairo context. applyBlurAtScale runs the
 * unmasked path on what may be a reduced picture and resamples the result, and the background
 * variant does the same on a serial queue, then hands the result to the main queue.
 */
#include "platform/ui/image_effects.h"

#include <cairo.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/base/dispatch_queue.h"
#include "platform/ui/blur.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"

namespace ui {

namespace {

constexpr double kEpsilon = 1e-6;

// The last pass over a blurred picture, pixel by pixel: its colours saturated by `s` (by the
// luminance weights of sRGB, 0.2126, 0.7152, 0.0722: 1 keeps them, 0 turns each pixel to its
// grey), laid over the original `under` where the blur left it see-through, and the tint laid
// over all.
void finishEffect(Bitmap& bitmap, const Bitmap* under, double s, const std::optional<Color>& tint) {
  const bool saturates = std::fabs(s - 1) > kEpsilon;
  const bool tints = tint && tint->a > 0;
  if (!saturates && !tints && !under) return;
  const double lr = 0.2126, lg = 0.7152, lb = 0.0722;
  // Row i gives output channel i from red, green and blue. Each row sums to 1, so greys keep their
  // value. For s = 1.8 the red row is about 1.630, -0.572, -0.058.
  const double weights[3][3] = {{lr + (1 - lr) * s, lg - lg * s, lb - lb * s},
                                {lr - lr * s, lg + (1 - lg) * s, lb - lb * s},
                                {lr - lr * s, lg - lg * s, lb + (1 - lb) * s}};
  // In 16.16 fixed point: the same result to the nearest step, at a fraction of the cost.
  std::int64_t m[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[i][j] = std::llround(weights[i][j] * 65536);
  // The tint premultiplied, and what remains of the picture below it, in 16.16.
  const double ta = tints ? std::clamp(tint->a, 0.0, 1.0) : 0;
  const std::int64_t tintOf[3] = {tints ? std::llround(tint->r * ta * 255 * 65536) : 0,
                                  tints ? std::llround(tint->g * ta * 255 * 65536) : 0,
                                  tints ? std::llround(tint->b * ta * 255 * 65536) : 0};
  // Alpha takes the same blend as the colours, with the tint's own alpha as the added part.
  const std::int64_t tintAlpha = std::llround(ta * 255 * 65536);
  const std::int64_t keep = std::llround((1 - ta) * 65536);
  for (int y = 0; y < bitmap.height(); ++y) {
    const std::uint32_t* below = under ? under->row(y) : nullptr;
    std::uint32_t* row = bitmap.row(y);
    for (int x = 0; x < bitmap.width(); ++x) {
      std::uint32_t p = row[x];
      if (saturates) {
        const std::int64_t a = p >> 24, r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
        auto channel = [&](int i) {
          // Adding 32768, half of 65536, makes the shift round to nearest instead of down.
          const std::int64_t v = (m[i][0] * r + m[i][1] * g + m[i][2] * b + 32768) >> 16;
          // Above s = 1 a channel can leave its range, and a premultiplied channel may not exceed
          // its alpha. At s = 1.8 an opaque (200, 100, 100) gives red 263, held to 255, while
          // green and blue become 83.
          return static_cast<std::uint32_t>(std::clamp<std::int64_t>(v, 0, a));
        };
        p = (p & 0xff000000u) | (channel(0) << 16) | (channel(1) << 8) | channel(2);
      }
      if (below && (p >> 24) < 255) {
        // The blur over its original, premultiplied: p + below × (1 − alpha of p).
        const std::uint32_t rest = 255 - (p >> 24), q = below[x];
        std::uint32_t out = 0;
        // All four bytes go through the same sum, alpha included. With p at alpha 192, rest is 63:
        // over an opaque pixel alpha returns to 255, and a channel of 100 over 200 becomes 100 +
        // 49 = 149.
        for (int shift = 0; shift < 32; shift += 8) {
          const std::uint32_t v = ((p >> shift) & 0xff) + ((q >> shift) & 0xff) * rest / 255;
          out |= std::min<std::uint32_t>(v, 255) << shift;
        }
        p = out;
      }
      // Comes after saturation and the original, so the tint's colour is not saturated and covers
      // both. White at alpha 0.4 turns a channel of 100 into 102 + 60 = 162.
      if (tints) {
        std::uint32_t out = 0;
        for (int c = 0; c < 3; ++c) {
          const int shift = 16 - 8 * c;
          const std::int64_t v = (tintOf[c] + ((p >> shift) & 0xff) * keep + 32768) >> 16;
          out |= static_cast<std::uint32_t>(std::clamp<std::int64_t>(v, 0, 255)) << shift;
        }
        const std::int64_t a = (tintAlpha + (p >> 24) * keep + 32768) >> 16;
        p = out | (static_cast<std::uint32_t>(std::clamp<std::int64_t>(a, 0, 255)) << 24);
      }
      row[x] = p;
    }
  }
}

}  // namespace

std::shared_ptr<Image> applyBlur(const Image& image, double radius,
                                 const std::optional<Color>& tintColor,
                                 double saturationDeltaFactor, const Image* maskImage) {
  const Size size = image.size();
  // Callers must expect null here: a picture under one point in either direction has no effect
  // made.
  if (size.width < 1 || size.height < 1) return nullptr;
  const double scale = image.scale();
  const bool blurs = radius > kEpsilon;
  const bool saturates = std::fabs(saturationDeltaFactor - 1) > kEpsilon;

  // Blur straight from the stored pixels when they are upright: one full-screen copy fewer.
  Bitmap upright;
  if (image.orientation() != ImageOrientation::Up) upright = uprightBitmap(image);
  // Refers to the image's own bitmap or to `upright`, so both must outlive every use of `source`.
  const Bitmap& source = image.orientation() == ImageOrientation::Up ? image.bitmap() : upright;
  if (!maskImage) {
    // The radius comes in points and the blur works in pixels: 10 at scale 2 blurs by 20.
    Bitmap effect = blurs ? fastGaussianBlur(source, radius * scale) : source;
    // Without a blur the effect already is the source; laying it over itself would thicken
    // see-through parts, alpha 128 becoming 191.
    finishEffect(effect, blurs ? &source : nullptr, saturates ? saturationDeltaFactor : 1,
                 tintColor);
    return Image::create(std::move(effect), scale);
  }

  // The original goes down first, so it shows wherever the mask lets little or none of the effect
  // through.
  GraphicsContext context(size, false, scale);
  const Rect bounds({0, 0}, size);
  context.drawImage(image, bounds);
  if (blurs || saturates) {
    Bitmap effect = blurs ? fastGaussianBlur(source, radius * scale) : source;
    // No original and no tint are passed: the context already holds the original, and the tint is
    // filled in last, even when there is neither blur nor saturation change.
    finishEffect(effect, nullptr, saturates ? saturationDeltaFactor : 1, std::nullopt);
    const auto effectImage = Image::create(std::move(effect), scale);
    auto* cr = static_cast<cairo_t*>(context.cairoHandle());
    // Between push and pop, drawing lands on a temporary surface, which the pop returns as a
    // pattern. Each push needs its pop before the next step, or the final mask would not reach the
    // context's own surface.
    cairo_push_group(cr);
    context.drawImage(*effectImage, bounds);
    cairo_pattern_t* effectPattern = cairo_pop_group(cr);
    cairo_push_group(cr);
    context.drawImage(*maskImage, bounds);
    cairo_pattern_t* maskPattern = cairo_pop_group(cr);
    cairo_set_source(cr, effectPattern);
    // Only the mask pattern's alpha counts; its colours are ignored.
    cairo_mask(cr, maskPattern);
    // Popping a group hands its pattern to the caller, so both are released here.
    cairo_pattern_destroy(maskPattern);
    cairo_pattern_destroy(effectPattern);
  }
  // Fills the whole bounds, outside the mask as well.
  if (tintColor) {
    context.setFillColor(*tintColor);
    context.fillRect(bounds);
  }
  return context.takeImage();
}

std::shared_ptr<Image> applyBlurAtScale(const Image& image, double radius,
                                        const std::optional<Color>& tintColor,
                                        double saturationDeltaFactor, double resultScale,
                                        const Size& resultSize) {
  auto effect = applyBlur(image, radius, tintColor, saturationDeltaFactor);
  // Written as a negation so that NaN is turned away with zero and negative scales; the effect
  // then comes back at its own scale.
  if (!effect || !(resultScale > 0) || resultScale == effect->scale()) return effect;
  const Bitmap& from = effect->bitmap();
  const double f = resultScale / effect->scale();
  auto pixels = [&](int reduced, double points) {
    // The small subtraction stops a product a hair above a whole number from gaining a pixel. A
    // 375-point width stored at scale 0.5 takes 188 pixels; at scale 2, f is 4 and gives 752,
    // which the cap brings to 750. A size of 0 sets no cap.
    const int whole = static_cast<int>(std::ceil(reduced * f - 1e-9));
    return points > 0 ? std::min(whole, static_cast<int>(std::ceil(points * resultScale - 1e-9)))
                      : whole;
  };
  // Resampled as a context draws a scaled image, without the context's shared scaled copies.
  Bitmap to = resampledBitmap(from, f, f, 0, 0, pixels(from.width(), resultSize.width),
                              pixels(from.height(), resultSize.height));
  return Image::create(std::move(to), resultScale);
}

void applyBlurAtScaleInBackground(std::shared_ptr<const Image> image, double radius,
                                  const std::optional<Color>& tintColor,
                                  double saturationDeltaFactor, double resultScale,
                                  const Size& resultSize,
                                  std::function<void(std::shared_ptr<Image>)> done) {
  // Allocated once and never freed, so the queue is not torn down by static destruction at exit
  // while work may still be running. Being serial, it runs one blur at a time.
  static auto* queue =
      new std::shared_ptr<base::DispatchQueue>(base::DispatchQueue::createSerial("ui.blur"));
  (*queue)->async([image = std::move(image), radius, tintColor, saturationDeltaFactor, resultScale,
                   resultSize, done = std::move(done)]() mutable {
    // The queue's own thread: the lowest priority stays with it.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
    auto blurred =
        applyBlurAtScale(*image, radius, tintColor, saturationDeltaFactor, resultScale, resultSize);
    // `done` runs on the main queue and receives null when applyBlur made nothing. Moving it out
    // of the capture is what requires the outer lambda to be mutable.
    base::dispatchMain([done = std::move(done), blurred = std::move(blurred)] { done(blurred); });
  });
}

}  // namespace ui
