#pragma once
// Reading and writing the project's dynamic value, base::Json (nlohmann's JSON with ordered
// objects: insertion order kept; numbers, texts, booleans and null apart), with the lenient readings the phone applied
// to server values that may be a number one day and a numeric text the next.
//
// Absent is not null: a lookup that finds nothing answers absent() (nlohmann's "discarded" value),
// while a JSON null is a value that is there. Dates and bytes ride in Json as binary values with a
// marker (jsonDate, jsonData), so archives, user defaults and property lists can hold them inside
// dictionaries and arrays.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/error.h"
#include "platform/base/json_fwd.h"
#include "platform/base/json_instances.h"
#include "platform/base/value_types.h"

// Json's members are compiled once, in value.cpp: hundreds of sources and tests use them, and
// compiling them anew in each was a large share of an unoptimised test build.
extern template class nlohmann::basic_json<base::JsonObjectMap>;

namespace base {

// The phone reported unreadable JSON in this domain with this code.
inline constexpr const char* kJsonErrorDomain = "NSCocoaErrorDomain";
inline constexpr long kJsonErrorCode = 3840;
// Deeper documents are refused: writing or comparing them would recurse without bound.
inline constexpr int kMaxJsonDepth = 512;

enum class JsonStyle {
  Compact,  // no white space between tokens
  Pretty,   // two-space indentation, one member per line
};

// Parses JSON text; a bare number, text or literal is a whole document. Nothing (and `error` set
// when given) for empty, malformed, invalid UTF-8 or too deeply nested input. Never throws.
std::optional<Json> parseJson(std::string_view text, Error* error = nullptr);
std::optional<Json> parseJson(std::span<const std::uint8_t> bytes, Error* error = nullptr);
// Writes `value` as JSON text; invalid UTF-8 in texts is replaced, never thrown. Dates and bytes
// appear in nlohmann's binary form; they are not meant for JSON text.
std::string dumpJson(const Json& value, JsonStyle style = JsonStyle::Compact);

// The value a lookup answers when nothing is there.
const Json& absent();
bool isAbsent(const Json& value);
// Absent or JSON null: "no value" for readers that do not tell the two apart.
bool isAbsentOrNull(const Json& value);

// The member `key` of an object; absent when `object` is not an object or lacks the key.
const Json& member(const Json& object, std::string_view key);

// A key path such as "responsibleperson.mobile" or "datepicker.items[2].max": a dot steps into a
// member, "[n]" takes element n of an array. Parsed once, applied to many values.
class KeyPath {
 public:
  explicit KeyPath(std::string_view path);

  // The value the path leads to in `root`; absent when a step finds nothing (or the path is
  // malformed, e.g. "a[x]").
  const Json& find(const Json& root) const;
  // True for a path that is one plain member name, the common case mappers take a short cut for.
  bool isSingleKey() const { return valid_ && steps_.size() == 1 && !steps_[0].isIndex; }
  const std::string& firstKey() const;

 private:
  struct Step {
    bool isIndex = false;
    std::string key;
    std::size_t index = 0;
  };
  std::vector<Step> steps_;
  bool valid_ = true;
};

// Shorthand for KeyPath(path).find(root).
const Json& valueAtKeyPath(const Json& root, std::string_view path);

// Lenient readings of any value (absent and null read as 0, NO and the empty text):
// - a text reads as the phone's text conversions below;
// - a boolean is 1 or 0; a double converts to an integer by truncation toward zero, saturating;
// - arrays, objects, dates and bytes read as 0 and NO.
long long integerValue(const Json& value);
int intValue(const Json& value);  // integerValue saturated to the int range
double doubleValue(const Json& value);
bool boolValue(const Json& value);
// Text form: texts as they are, integers in decimal, doubles in their shortest decimal form ("5.5",
// "10", "1e+21"), booleans "1" or "0", dates as "2024-01-02 03:04:05 +0000", bytes as "<0a0b0c0d
// 0e>", arrays and objects as compact JSON; absent and null give the empty text.
std::string stringValue(const Json& value);

// The phone's text-to-number conversions: leading white space skipped, an optional sign, then the
// leading digits (and for doubles a fraction and exponent); 0 when no number starts the text.
// Integers saturate at the range's ends.
long long integerValueOfText(std::string_view text);
double doubleValueOfText(std::string_view text);
// YES when the text (after white space) starts with Y, y, T or t, or with an optional sign and
// zeros followed by a digit 1-9.
bool boolValueOfText(std::string_view text);
// The shortest decimal text that reads back as exactly `value` ("0.1", "10", "1e-06").
std::string numberText(double value);

// Dates and bytes inside Json.
Json jsonDate(Date date);
Json jsonData(Bytes bytes);
bool isDate(const Json& value);
bool isData(const Json& value);
std::optional<Date> dateValue(const Json& value);
// The bytes of a data value; nullptr for any other value.
const Bytes* dataValue(const Json& value);

}  // namespace base
