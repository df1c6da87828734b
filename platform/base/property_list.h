#pragma once
// Property lists (XML and binary, through libplist) as values: dictionaries become Json objects
// (order kept), arrays arrays, and dates and data Json dates and data (value.h).
//
// Integers are 64-bit signed; XML keeps dates to the second only (binary to the microsecond), and
// property lists have no null.

#include <cstdint>
#include <optional>
#include <span>

#include "platform/base/error.h"
#include "platform/base/json_fwd.h"
#include "platform/base/value_types.h"

namespace base {

enum class PropertyListFormat { Xml, Binary };

inline constexpr const char* kPropertyListErrorDomain = "NSCocoaErrorDomain";
inline constexpr long kPropertyListReadError = 3840;
inline constexpr long kPropertyListWriteError = 3851;

// Reads an XML or binary property list (told apart by their first bytes). Nothing, with `error`
// set when given, for bytes that are neither, damaged or too deeply nested. Never crashes.
std::optional<Json> readPropertyList(std::span<const std::uint8_t> bytes, Error* error = nullptr,
                                     PropertyListFormat* format = nullptr);
// Writes `value` in `format`. Fails for what a property list cannot hold: null, absent, texts
// that are not UTF-8, dates outside 1933-2069.
std::optional<Bytes> writePropertyList(const Json& value, PropertyListFormat format,
                                       Error* error = nullptr);

}  // namespace base
