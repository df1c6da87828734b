#pragma once
// Text helpers on UTF-8 std::string, with the phone's string semantics where the application
// depends on them. Safe on any thread.

#include <optional>
#include <string>
#include <string_view>

namespace base {

bool isValidUtf8(std::string_view text);

// --- Percent-encoding ---

// Characters that a query key or value keeps as they are (besides ASCII letters and digits).
inline constexpr std::string_view kUrlUnreservedCharacters = "-_.~";

// Writes every byte of `bytes` as "%XX" (uppercase hexadecimal) except ASCII letters, digits and
// the ASCII characters in `kept`. Bytes need not be UTF-8 (a GB18030 form is encoded the same way).
std::string percentEncode(std::string_view bytes, std::string_view kept = kUrlUnreservedCharacters);
// Replaces each "%XX" (either case) by its byte. Absent when an escape is malformed ("%", "%4",
// "%G1") or the result is not valid UTF-8. "+" stays "+".
std::optional<std::string> percentDecode(std::string_view text);

}  // namespace base
