/*
 * Turns numbers into text by overload: both floating types share one two-decimal formatter, while
 * integers go through std::to_string.
 */
#include "app/uikit/NumberUtil.h"

#include <cstdio>

namespace {
std::string twoDecimals(float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  return text;
}
}  // namespace

std::string NumberUtil::stringNumber(float value) { return twoDecimals(value); }
std::string NumberUtil::stringNumber(double value) {
  // Narrowing first makes a double print as its nearest float does: 16777217.0 gives
  // "16777216.00".
  return twoDecimals(static_cast<float>(value));
}
std::string NumberUtil::stringNumber(int value) { return std::to_string(value); }
std::string NumberUtil::stringNumber(std::int64_t value) { return std::to_string(value); }
std::string NumberUtil::stringNumber(bool value) { return value ? "1" : "0"; }
std::string NumberUtil::stringNumber(char value) { return std::string(1, value); }
std::string NumberUtil::stringNumber(short value) { return std::to_string(value); }
