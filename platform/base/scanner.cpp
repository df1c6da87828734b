/*
 * Reads numbers and pieces of text out of UTF-8 text, keeping the position as a byte offset and
 * turning it into UTF-16 units only in scanLocation() and setScanLocation(). Each read works on a
 * local index that starts after any skipped white space, and stores it in offset_ only on success;
 * a failed read therefore does not even move past the white space. The two integer reads share
 * scanInteger() and differ only in the limits they pass.
 */
#include "platform/base/scanner.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <charconv>
#include <climits>
#include <cstdlib>

#include "platform/base/text.h"

namespace base {
namespace {}  // namespace

Scanner::Scanner(std::string text) : text_(std::move(text)) {}

std::size_t Scanner::afterSkipped(std::size_t offset) const {
  if (!skipsWhitespace_) return offset;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text_.data());
  auto length = static_cast<int32_t>(text_.size());
  auto at = static_cast<int32_t>(offset);
  while (at < length) {
    int32_t next = at;
    UChar32 c;
    // Decodes a whole code point, so white space beyond ASCII, such as the ideographic space
    // U+3000, is skipped too. Malformed UTF-8 gives a negative c and ends the skip in front of it.
    U8_NEXT(bytes, next, length, c);
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    at = next;
  }
  return static_cast<std::size_t>(at);
}

bool Scanner::isAtEnd() const { return afterSkipped(offset_) >= text_.size(); }

std::size_t Scanner::scanLocation() const { return utf16Offset(text_, offset_); }

void Scanner::setScanLocation(std::size_t location) { offset_ = utf8Offset(text_, location); }

std::optional<long long> Scanner::scanInteger(long long min, long long max) {
  std::size_t at = afterSkipped(offset_);
  bool negative = false;
  if (at < text_.size() && (text_[at] == '+' || text_[at] == '-')) negative = text_[at++] == '-';
  if (at >= text_.size() || !isAsciiDigit(text_[at])) return std::nullopt;
  long long value = 0;
  bool overflow = false;
  for (; at < text_.size() && isAsciiDigit(text_[at]); ++at) {
    int digit = text_[at] - '0';
    // Accumulate toward the sign so the most negative value fits.
    if (!overflow) {
      // Checked before multiplying, because signed overflow is undefined. With max 2147483647 and
      // value 214748364, a 7 still fits since 2147483640 / 10 is 214748364, while an 8 gives
      // 214748363 and counts as overflow.
      if (negative ? value < (min + digit) / 10 : value > (max - digit) / 10) {
        overflow = true;
      } else {
        value = value * 10 + (negative ? -digit : digit);
      }
    }
  }
  offset_ = at;
  if (overflow) return negative ? min : max;
  return value;
}

std::optional<int> Scanner::scanInt() {
  auto value = scanInteger(INT_MIN, INT_MAX);
  return value ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
}

std::optional<long long> Scanner::scanLongLong() { return scanInteger(LLONG_MIN, LLONG_MAX); }

std::optional<double> Scanner::scanDouble() {
  std::size_t start = afterSkipped(offset_);
  std::size_t at = start;
  auto digits = [&] {
    std::size_t from = at;
    while (at < text_.size() && isAsciiDigit(text_[at])) ++at;
    return at - from;
  };
  if (at < text_.size() && (text_[at] == '+' || text_[at] == '-')) ++at;
  std::size_t mantissaDigits = digits();
  if (at < text_.size() && text_[at] == '.') {
    ++at;
    mantissaDigits += digits();
  }
  if (mantissaDigits == 0) return std::nullopt;
  // An exponent counts only when digits follow it ("2e" reads 2 and leaves "e").
  if (at < text_.size() && (text_[at] == 'e' || text_[at] == 'E')) {
    std::size_t mark = at++;
    if (at < text_.size() && (text_[at] == '+' || text_[at] == '-')) ++at;
    if (digits() == 0) at = mark;
  }
  // from_chars does not take a leading "+".
  std::size_t number = text_[start] == '+' ? start + 1 : start;
  double value = 0;
  auto [end, error] = std::from_chars(text_.data() + number, text_.data() + at, value);
  if (error == std::errc::invalid_argument) return std::nullopt;
  // from_chars leaves value untouched when the number is out of range, so strtod supplies the
  // result: infinity for "1e400", zero for "1e-400".
  if (error == std::errc::result_out_of_range) {
    value = std::strtod(std::string(text_, number, at - number).c_str(), nullptr);
  }
  offset_ = at;
  return value;
}

bool Scanner::scanString(std::string_view expected) {
  std::size_t at = afterSkipped(offset_);
  if (expected.empty() || std::string_view(text_).substr(at, expected.size()) != expected) {
    return false;
  }
  offset_ = at + expected.size();
  return true;
}

std::optional<std::string> Scanner::scanUpTo(std::string_view stop) {
  std::size_t at = afterSkipped(offset_);
  std::size_t found = stop.empty() ? std::string::npos : text_.find(stop, at);
  std::size_t end = found == std::string::npos ? text_.size() : found;
  if (end == at) return std::nullopt;
  // The position stays in front of `stop`, which the caller must consume itself. White space
  // before `stop` is kept: reading "  ab ;c" up to ";" gives "ab ".
  offset_ = end;
  return text_.substr(at, end - at);
}

}  // namespace base
