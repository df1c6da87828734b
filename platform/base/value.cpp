/*
 * Parses, looks up and converts dynamic Json values without throwing on malformed JSON text.
 * Lookups return references, either into the value searched or to the shared absent() value, so
 * they chain without null checks and copy nothing. The typed readings switch on the stored kind
 * and hand texts to the text conversions, which take the longest usable numeric prefix. Dates and
 * bytes are both binary values, told apart by the subtype alone, and the writers and readers at
 * the end must agree on that layout.
 */
#include "platform/base/value.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>

#include "platform/base/text.h"

// Pairs with the extern template declaration in the header; without this line the members would
// have no definition to link to.
template class nlohmann::basic_json<base::JsonObjectMap>;

namespace base {
namespace {

// Binary subtype that marks a date (8 bytes: the double of seconds since 1970, little-endian).
constexpr std::uint8_t kDateSubtype = 0x44;

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Answers text.size() when only white space is left, so callers must test the index before
// reading.
std::size_t skipSpace(std::string_view text, std::size_t i = 0) {
  while (i < text.size() && isSpace(text[i])) ++i;
  return i;
}

// Nesting depth of JSON text without parsing it, so the parser never sees a document we could
// not write or compare again.
bool nestsTooDeep(std::string_view text) {
  // Counts brackets without matching their kinds; malformed text that passes is left for the
  // parser to reject. 512 open levels pass and the 513th is refused.
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : text) {
    if (inString) {
      // A backslash shields exactly the next character, so an escaped quote does not end the
      // string and brackets inside texts stay uncounted.
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

std::string dateDescription(Date date) {
  // Floor rather than truncation keeps times before 1970 in the right second: -0.5 becomes -1,
  // shown as 23:59:59 on 1969-12-31.
  double seconds = std::floor(date.secondsSince1970);
  // Converting a non-finite or out-of-range double to time_t is undefined, so such dates are shown
  // as plain numbers.
  if (!std::isfinite(seconds) || std::fabs(seconds) > 1e15)
    return numberText(date.secondsSince1970);
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm parts{};
  if (!::gmtime_r(&t, &parts)) return numberText(date.secondsSince1970);
  char buffer[64];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S +0000", &parts);
  return buffer;
}

std::string dataDescription(const Bytes& bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text = "<";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // A space goes before each fifth byte: 01 02 03 04 05 reads "<01020304 05>", and no bytes read
    // "<>".
    if (i > 0 && i % 4 == 0) text += ' ';
    text += kHex[bytes[i] >> 4];
    text += kHex[bytes[i] & 0xf];
  }
  return text + ">";
}

long long saturatingInteger(double value) {
  if (std::isnan(value)) return 0;
  // As a double this literal rounds up to 2^63, one past LLONG_MAX, so equality must saturate too;
  // casting it would be undefined.
  if (value >= 9223372036854775807.0) return LLONG_MAX;
  if (value <= -9223372036854775808.0) return LLONG_MIN;
  return static_cast<long long>(value);
}

}  // namespace

std::optional<Json> parseJson(std::string_view text, Error* error) {
  auto fail = [&](std::string description) -> std::optional<Json> {
    if (error) *error = Error(kJsonErrorDomain, kJsonErrorCode, std::move(description));
    return std::nullopt;
  };
  if (skipSpace(text) == text.size()) return fail("No value.");
  // Has to come before the parse, which would otherwise build the deep value first.
  if (nestsTooDeep(text)) return fail("Too deeply nested.");
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    return fail(e.what());
  }
}

std::optional<Json> parseJson(std::span<const std::uint8_t> bytes, Error* error) {
  return parseJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                   error);
}

std::string dumpJson(const Json& value, JsonStyle style) {
  // An indent of -1 selects compact output, and false leaves non-ASCII characters unescaped.
  return value.dump(style == JsonStyle::Pretty ? 2 : -1, ' ', false,
                    Json::error_handler_t::replace);
}

// One shared instance lets a failed lookup return a reference that outlives the call.
const Json& absent() {
  static const Json kAbsent(Json::value_t::discarded);
  return kAbsent;
}

bool isAbsent(const Json& value) { return value.is_discarded(); }

bool isAbsentOrNull(const Json& value) { return value.is_discarded() || value.is_null(); }

// The result points into the object, so it is valid only while that object lives and the member
// stays in place.
const Json& member(const Json& object, std::string_view key) {
  if (!object.is_object()) return absent();
  auto it = object.find(key);
  return it == object.end() ? absent() : *it;
}

// Splits the path into name and index steps: "items[2].max" becomes name "items", index 2, name
// "max". An empty path is one empty name, and "a..b" has an empty name in the middle.
KeyPath::KeyPath(std::string_view path) {
  std::size_t i = 0;
  while (true) {
    std::size_t end = path.find_first_of(".[", i);
    std::string_view name =
        path.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i);
    // "[0]" at the very start, or "a[1]": a name is only a step when it is there or nothing else
    // is.
    if (!name.empty() || end == std::string_view::npos || path[end] == '.') {
      steps_.push_back(Step{false, std::string(name), 0});
    }
    if (end == std::string_view::npos) return;
    i = end;
    while (i < path.size() && path[i] == '[') {
      std::size_t close = path.find(']', i);
      std::string_view digits =
          path.substr(i + 1, close == std::string_view::npos ? 0 : close - i - 1);
      std::size_t index = 0;
      auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
      // from_chars takes no sign for an unsigned index, so "[-1]" fails here, as do "[]", "[1x]",
      // an unclosed bracket and an index too large for size_t.
      if (close == std::string_view::npos || digits.empty() || ec != std::errc() ||
          ptr != digits.data() + digits.size()) {
        valid_ = false;
        return;
      }
      steps_.push_back(Step{true, {}, index});
      i = close + 1;
    }
    if (i == path.size()) return;
    // After an index only another index, a dot or the end may follow, so "a[1]b" is malformed.
    if (path[i] != '.') {
      valid_ = false;
      return;
    }
    ++i;
  }
}

// Does not consult valid_: "a[x]" still answers "a" although find gives absent for it.
const std::string& KeyPath::firstKey() const {
  static const std::string kNone;
  return steps_.empty() || steps_[0].isIndex ? kNone : steps_[0].key;
}

// A null at the end of the path is returned as null, while a null part-way gives absent, because
// it has no members or elements.
const Json& KeyPath::find(const Json& root) const {
  if (!valid_) return absent();
  const Json* current = &root;
  for (const Step& step : steps_) {
    if (step.isIndex) {
      if (!current->is_array() || step.index >= current->size()) return absent();
      current = &(*current)[step.index];
    } else {
      current = &member(*current, step.key);
      if (isAbsent(*current)) return absent();
    }
  }
  return *current;
}

// The temporary KeyPath may go at once, since the result refers to root or absent(), not to the
// path.
const Json& valueAtKeyPath(const Json& root, std::string_view path) {
  return KeyPath(path).find(root);
}

long long integerValueOfText(std::string_view text) {
  std::size_t i = skipSpace(text);
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Accumulate negatively so LLONG_MIN fits, then saturate.
  long long value = 0;
  for (; i < text.size() && isAsciiDigit(text[i]); ++i) {
    int digit = text[i] - '0';
    // Tests whether value * 10 - digit would pass LLONG_MIN before computing it. After
    // 922337203685477580 a digit 8 still fits exactly, while a 9 saturates.
    if (value < (LLONG_MIN + digit) / 10) return negative ? LLONG_MIN : LLONG_MAX;
    value = value * 10 - digit;
  }
  if (negative) return value;
  // LLONG_MIN has no positive counterpart, so "9223372036854775808" without a minus is clamped to
  // LLONG_MAX.
  return value == LLONG_MIN ? LLONG_MAX : -value;
}

double doubleValueOfText(std::string_view text) {
  std::size_t i = skipSpace(text);
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // The range handed to from_chars starts after the sign, because from_chars refuses a leading
  // plus.
  std::size_t start = i;
  std::size_t integerDigits = 0;
  bool leadingZeros = true;
  std::size_t mantissaDigits = 0;
  for (; i < text.size() && isAsciiDigit(text[i]); ++i) {
    ++mantissaDigits;
    if (text[i] != '0') leadingZeros = false;
    // Counts from the first non-zero digit, so "0012" has two; the count serves only to tell
    // overflow from underflow below.
    if (!leadingZeros) ++integerDigits;
  }
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && isAsciiDigit(text[i]); ++i) ++mantissaDigits;
  }
  // Also keeps "inf" and "nan" from reaching from_chars, which would accept them.
  if (mantissaDigits == 0) return 0;
  long long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t e = i + 1;
    if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
    // Without a digit after it the "e" is not part of the number: "5e" and "5e+" read as 5.
    if (e < text.size() && isAsciiDigit(text[e])) {
      exponent = integerValueOfText(text.substr(i + 1));
      for (i = e; i < text.size() && isAsciiDigit(text[i]); ++i) {
      }
    }
  }
  double value = 0;
  auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + i, value);
  // from_chars reports overflow and underflow alike and leaves value untouched. For "1e400", 400 >
  // -1 gives infinity; for "1e-400", -400 > -1 is false and gives 0.
  if (ec == std::errc::result_out_of_range) {
    // Compared, not added: the exponent may be the saturated end of the range.
    bool overflow = exponent > -static_cast<long long>(integerDigits);
    value = overflow ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (ec != std::errc()) {
    value = 0;
  }
  return negative ? -value : value;
}

bool boolValueOfText(std::string_view text) {
  std::size_t i = skipSpace(text);
  if (i == text.size()) return false;
  char c = text[i];
  if (c == 'Y' || c == 'y' || c == 'T' || c == 't') return true;
  if (c == '+' || c == '-') ++i;
  while (i < text.size() && text[i] == '0') ++i;
  // "-05" is true, but "0.5" is false because the point ends the scan after the zeros.
  return i < text.size() && text[i] >= '1' && text[i] <= '9';
}

std::string numberText(double value) {
  // Handled apart so that a NaN with its sign bit set also reads "nan", not "-nan".
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  char buffer[32];
  auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, ptr) : std::string("0");
}

long long integerValue(const Json& value) {
  switch (value.type()) {
    case Json::value_t::number_integer:
      return value.get<std::int64_t>();
    case Json::value_t::number_unsigned: {
      auto u = value.get<std::uint64_t>();
      // Clamped before the cast, since values above LLONG_MAX would turn negative.
      return u > static_cast<std::uint64_t>(LLONG_MAX) ? LLONG_MAX : static_cast<long long>(u);
    }
    case Json::value_t::number_float:
      return saturatingInteger(value.get<double>());
    case Json::value_t::boolean:
      return value.get<bool>() ? 1 : 0;
    case Json::value_t::string:
      return integerValueOfText(value.get_ref<const std::string&>());
    default:
      return 0;
  }
}

// Saturates instead of wrapping: 3000000000 gives 2147483647.
int intValue(const Json& value) {
  long long v = integerValue(value);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

double doubleValue(const Json& value) {
  switch (value.type()) {
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return value.get<double>();
    case Json::value_t::boolean:
      return value.get<bool>() ? 1.0 : 0.0;
    case Json::value_t::string:
      return doubleValueOfText(value.get_ref<const std::string&>());
    default:
      return 0;
  }
}

// Differs from integerValue on fractions: 0.5 is true here but truncates to 0 there.
bool boolValue(const Json& value) {
  switch (value.type()) {
    case Json::value_t::boolean:
      return value.get<bool>();
    case Json::value_t::number_integer:
      return value.get<std::int64_t>() != 0;
    case Json::value_t::number_unsigned:
      return value.get<std::uint64_t>() != 0;
    case Json::value_t::number_float:
      return value.get<double>() != 0;
    case Json::value_t::string:
      return boolValueOfText(value.get_ref<const std::string&>());
    default:
      return false;
  }
}

std::string stringValue(const Json& value) {
  switch (value.type()) {
    case Json::value_t::string:
      return value.get<std::string>();
    case Json::value_t::boolean:
      return value.get<bool>() ? "1" : "0";
    case Json::value_t::number_integer:
      return std::to_string(value.get<std::int64_t>());
    case Json::value_t::number_unsigned:
      return std::to_string(value.get<std::uint64_t>());
    case Json::value_t::number_float:
      return numberText(value.get<double>());
    case Json::value_t::binary:
      // Dates are tried first because they are binary too; any other binary value, whatever its
      // subtype, is shown in hex.
      if (auto date = dateValue(value)) return dateDescription(*date);
      return dataDescription(value.get_binary());
    case Json::value_t::array:
    case Json::value_t::object:
      return dumpJson(value);
    default:
      return {};
  }
}

Json jsonDate(Date date) {
  std::uint64_t bits;
  std::memcpy(&bits, &date.secondsSince1970, sizeof bits);
  Bytes bytes(8);
  // Shifting puts the low byte first on any host: 1.0 has the bits 3ff0000000000000 and is stored
  // as 00 00 00 00 00 00 f0 3f.
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
  return Json::binary(std::move(bytes), kDateSubtype);
}

// Carries no subtype, so a run of eight bytes is not mistaken for a date.
Json jsonData(Bytes bytes) { return Json::binary(std::move(bytes)); }

// The size test matters as much as the subtype: dateValue reads eight bytes on the strength of
// this answer.
bool isDate(const Json& value) {
  return value.is_binary() && value.get_binary().has_subtype() &&
         value.get_binary().subtype() == kDateSubtype && value.get_binary().size() == 8;
}

bool isData(const Json& value) { return value.is_binary() && !value.get_binary().has_subtype(); }

std::optional<Date> dateValue(const Json& value) {
  if (!isDate(value)) return std::nullopt;
  const auto& bytes = value.get_binary();
  std::uint64_t bits = 0;
  // Each byte is widened before the shift, as shifting an int by 32 or more would be undefined.
  for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
  Date date;
  std::memcpy(&date.secondsSince1970, &bits, sizeof bits);
  return date;
}

// The pointer leads into the value and is valid only while that value lives unchanged; callers
// copy the bytes to keep them.
const Bytes* dataValue(const Json& value) {
  if (!isData(value)) return nullptr;
  return &static_cast<const Bytes&>(value.get_binary());
}

}  // namespace base
