/*
 * New images are made here along two routes. Cropping, greyscale and the blurs work on bitmaps of
 * 32-bit pixels, while scaling, turning and tinting draw the source into a fresh GraphicsContext
 * and take the picture from it. Greyscale and the blurs start from uprightBitmap, so their results
 * carry no orientation; the crop reads the bitmap as stored. Apart from the crop and scaledToSize,
 * which takes its scale from the caller, results keep the source's scale.
 */
#include "platform/ui/image_operations.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/blur.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"

namespace ui {

std::shared_ptr<Image> croppedToPixels(const Image& image, const Rect& pixelRect) {
  const Bitmap& source = image.bitmap();
  // Limited to the bitmap before a row is read, so the copy cannot run past a row's end: 10 × 10
  // pixels asked for at (95, 0) of a bitmap 100 wide leave 5 columns.
  const Rect cut = pixelRect.integral().intersection(Rect(0, 0, source.width(), source.height()));
  if (cut.isEmpty()) return nullptr;
  const int x0 = static_cast<int>(cut.minX()), y0 = static_cast<int>(cut.minY());
  Bitmap part(static_cast<int>(cut.width()), static_cast<int>(cut.height()));
  for (int y = 0; y < part.height(); ++y) {
    std::copy_n(source.row(y0 + y) + x0, part.width(), part.row(y));
  }
  return Image::create(std::move(part), 1.0);
}

std::shared_ptr<Image> scaledToSize(const Image& image, const Size& size, double scale) {
  // The negated test turns away NaN as well as zero and negative sizes.
  if (!(size.width > 0 && size.height > 0)) return nullptr;
  GraphicsContext context(size, false, scale);
  context.drawImage(image, Rect({0, 0}, size));
  return context.takeImage();
}

namespace {
std::shared_ptr<Image> scaledByEdge(const Image& image, double length, bool longest) {
  const Size size = image.size();
  const double edge =
      longest ? std::max(size.width, size.height) : std::min(size.width, size.height);
  if (!(edge > 0 && length > 0)) return nullptr;
  // One factor for both sides keeps the aspect. For 400 × 200 points and a length of 100, the
  // longest edge gives 0.25 and 100 × 50, the shortest 0.5 and 200 × 100.
  const double f = length / edge;
  return scaledToSize(image, {size.width * f, size.height * f}, image.scale());
}
}  // namespace

std::shared_ptr<Image> scaledToLongestEdge(const Image& image, double length) {
  return scaledByEdge(image, length, true);
}

std::shared_ptr<Image> scaledToShortestEdge(const Image& image, double length) {
  return scaledByEdge(image, length, false);
}

std::shared_ptr<Image> rotated(const Image& image, double radians) {
  const Size size = image.size();
  const Rect box = AffineTransform::makeRotation(radians).apply(Rect({0, 0}, size));
  // Whole quarter turns come out a hair off whole numbers; do not grow the canvas by a pixel.
  auto tidy = [](double v) { return std::fabs(v - std::round(v)) < 1e-6 ? std::round(v) : v; };
  const Size canvas{tidy(box.width()), tidy(box.height())};
  GraphicsContext context(canvas, false, image.scale());
  // The steps apply to the image from the last to the first: it is centred on the origin, turned
  // there, then moved to the middle of the canvas. In another order it would turn about a corner
  // and leave the canvas.
  context.translate(canvas.width / 2, canvas.height / 2);
  context.rotate(radians);
  context.drawImage(image, {-size.width / 2, -size.height / 2, size.width, size.height});
  return context.takeImage();
}

std::shared_ptr<Image> orientationFixed(const Image& image) {
  return Image::create(uprightBitmap(image), image.scale());
}

std::shared_ptr<Image> greyscale(const Image& image) {
  Bitmap bitmap = uprightBitmap(image);
  for (int y = 0; y < bitmap.height(); ++y) {
    for (std::uint32_t& p : std::span(bitmap.row(y), bitmap.width())) {
      // Premultiplied components stay within alpha: the weights add up to one.
      const std::uint32_t g = static_cast<std::uint32_t>(
          ((p >> 16) & 0xff) * 0.3 + ((p >> 8) & 0xff) * 0.59 + (p & 0xff) * 0.11);
      // Opaque red, 0xffff0000, gives 255 × 0.3 = 76.5, cut to 76, and so 0xff4c4c4c.
      p = (p & 0xff000000u) | (g << 16) | (g << 8) | g;
    }
  }
  return Image::create(std::move(bitmap), image.scale());
}

std::shared_ptr<Image> tinted(const Image& image, const Color& tint) {
  GraphicsContext context(image.size(), false, image.scale());
  context.drawTemplateImage(image, Rect({0, 0}, image.size()), tint);
  return context.takeImage();
}

std::shared_ptr<Image> boxBlurred(const Image& image, int kernelSize) {
  // The kernel counts pixels, so the same size reaches half as far in points on an image of scale
  // 2.
  auto blurred = boxConvolve(uprightBitmap(image), kernelSize, kernelSize);
  if (!blurred) return nullptr;
  return Image::create(std::move(*blurred), image.scale());
}

std::shared_ptr<Image> gaussianBlurred(const Image& image, double radius) {
  // The blur wants pixels: a radius of 4 points at scale 2 becomes a deviation of 8.
  return Image::create(gaussianBlur(uprightBitmap(image), radius * image.scale()), image.scale());
}

}  // namespace ui
