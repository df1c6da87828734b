/*
 * Builds colours from 0–255 channels, packed hex or a white level, and prints them; components are
 * scaled but not clamped.
 */
#include "platform/ui/color.h"

#include <cmath>

#include "platform/ui/geometry.h"

namespace ui {

Color Color::fromRGB(double r, double g, double b, double alpha) {
  return {r / 255.0, g / 255.0, b / 255.0, alpha};
}

Color Color::fromHex(std::uint32_t rgb, double alpha) {
  // 0x336699 gives 51, 102, 153; bits above the low 24 are ignored.
  return fromRGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, alpha);
}

Color Color::fromWhite(double white, double alpha) { return {white, white, white, alpha}; }

std::string toString(const Color& c) {
  auto byte = [](double v) { return std::to_string(static_cast<int>(std::lround(v * 255))); };
  return "rgba(" + byte(c.r) + ", " + byte(c.g) + ", " + byte(c.b) + ", " + toString(c.a) + ")";
}

}  // namespace ui
