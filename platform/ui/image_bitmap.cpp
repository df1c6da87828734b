#include "platform/ui/image_bitmap.h"

#include <algorithm>

namespace ui {

namespace {
std::uint8_t divideRounded(unsigned value, unsigned divisor) {
  return static_cast<std::uint8_t>(std::min(255u, (value + divisor / 2) / divisor));
}
}  // namespace

Bitmap::Bitmap(int width, int height)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<std::size_t>(width_) * height_) {}

Bitmap Bitmap::uninitialised(int width, int height) {
  Bitmap bitmap;
  bitmap.width_ = std::max(0, width);
  bitmap.height_ = std::max(0, height);
  bitmap.pixels_.resize(static_cast<std::size_t>(bitmap.width_) * bitmap.height_);
  return bitmap;
}

std::uint32_t Bitmap::premultiply(Rgba c) {
  auto scale = [&](std::uint8_t v) {
    return static_cast<std::uint32_t>(divideRounded(v * c.a, 255));
  };
  return (std::uint32_t{c.a} << 24) | (scale(c.r) << 16) | (scale(c.g) << 8) | scale(c.b);
}

Rgba Bitmap::unpremultiply(std::uint32_t argb) {
  const unsigned a = argb >> 24;
  if (a == 0) return {};
  auto straight = [&](unsigned v) { return divideRounded(v * 255, a); };
  return {straight((argb >> 16) & 0xff), straight((argb >> 8) & 0xff), straight(argb & 0xff),
          static_cast<std::uint8_t>(a)};
}

Rgba Bitmap::rgba(int x, int y) const { return unpremultiply(pixel(x, y)); }

void Bitmap::setRgba(int x, int y, Rgba colour) { setPixel(x, y, premultiply(colour)); }

void Bitmap::fill(Rgba colour) { std::fill(pixels_.begin(), pixels_.end(), premultiply(colour)); }

}  // namespace ui
