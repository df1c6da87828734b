#pragma once
// A number as text by the type it is stored in.

#include <cstdint>
#include <string>
#include <type_traits>

class NumberUtil {
 public:
  // Two decimals of the single-precision value (1.005 gives "1.00").
  static std::string stringNumber(float value);
  static std::string stringNumber(double value);
  static std::string stringNumber(int value);
  static std::string stringNumber(std::int64_t value);
  // "1" or "0".
  static std::string stringNumber(bool value);
  // The character itself.
  static std::string stringNumber(char value);
  // Signed: −1 gives "-1".
  static std::string stringNumber(short value);
  // Any other stored type gives the empty text.
  template <typename T>
  requires std::is_arithmetic_v<T>
  static std::string stringNumber(T) { return {}; }
};
