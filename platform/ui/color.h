#pragma once
// An RGBA colour, components 0–1, not premultiplied. The application states colours as RGB out of
// 255 (fromRGB) or as a white level (fromWhite); the named colours are the phone's.

#include <cstdint>
#include <string>

namespace ui {

struct Color {
  double r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Color&) const = default;

  static Color fromRGB(double red255, double green255, double blue255, double alpha = 1.0);
  // 0xRRGGBB.
  static Color fromHex(std::uint32_t rgb, double alpha = 1.0);
  static Color fromWhite(double white, double alpha = 1.0);

  static Color clear() { return {0, 0, 0, 0}; }
  static Color black() { return fromWhite(0); }
  static Color darkGray() { return fromWhite(1.0 / 3); }
  static Color gray() { return fromWhite(0.5); }
  static Color lightGray() { return fromWhite(2.0 / 3); }
  static Color white() { return fromWhite(1); }
  static Color red() { return {1, 0, 0, 1}; }
  static Color green() { return {0, 1, 0, 1}; }
  static Color blue() { return {0, 0, 1, 1}; }
  static Color cyan() { return {0, 1, 1, 1}; }
  static Color yellow() { return {1, 1, 0, 1}; }
  static Color magenta() { return {1, 0, 1, 1}; }
  static Color orange() { return {1, 0.5, 0, 1}; }
  static Color purple() { return {0.5, 0, 0.5, 1}; }
  static Color brown() { return {0.6, 0.4, 0.2, 1}; }

  Color withAlpha(double newAlpha) const { return {r, g, b, newAlpha}; }
  bool isClear() const { return a <= 0; }
};

// "rgba(51, 51, 51, 1)": components out of 255 rounded, alpha in its shortest form.
std::string toString(const Color& color);

}  // namespace ui
