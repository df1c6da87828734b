#pragma once
// A scanner over a text, as the phone's: reads numbers and pieces of text from a position that
// moves forward, skipping white space and line breaks before each read (unless told not to).
// A failed read leaves the position where it was. Positions count UTF-16 units.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace base {

class Scanner {
 public:
  explicit Scanner(std::string text);

  const std::string& text() const { return text_; }
  // True when only skipped characters remain.
  bool isAtEnd() const;
  std::size_t scanLocation() const;
  void setScanLocation(std::size_t location);
  // Whether white space and line breaks are skipped before each read (they are by default).
  void setSkipsWhitespace(bool skips) { skipsWhitespace_ = skips; }

  // An optional sign and decimal digits. A value beyond the type's range reads as its limit (the
  // digits are consumed), as the phone's scanner does.
  std::optional<int> scanInt();
  std::optional<long long> scanLongLong();
  // An optional sign, digits with an optional "." fraction (at least one digit in all), and an
  // optional exponent; no "inf", "nan" or hexadecimal forms.
  std::optional<double> scanDouble();
  // Consumes `expected` when the text continues with it (compared exactly, case included).
  bool scanString(std::string_view expected);
  // The characters up to (not including) the next `stop` (compared exactly), or to the end when
  // there is none; absent when there is nothing before `stop` (or nothing left).
  std::optional<std::string> scanUpTo(std::string_view stop);

 private:
  std::size_t afterSkipped(std::size_t offset) const;
  std::optional<long long> scanInteger(long long min, long long max);

  std::string text_;
  std::size_t offset_ = 0;  // in bytes
  bool skipsWhitespace_ = true;
};

}  // namespace base
