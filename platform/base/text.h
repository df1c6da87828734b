#pragma once
// Text helpers on UTF-8 std::string with the phone's string semantics where the application depends
// on them: lengths and ranges count UTF-16 units, as the phone's strings do. Invalid UTF-8 counts
// one unit per ill-formed sequence (as its replacement character would). Safe on any thread.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace base {

bool isValidUtf8(std::string_view text);

constexpr bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// --- UTF-16 lengths, offsets and ranges ---

// A range in UTF-16 units.
struct TextRange {
  std::size_t location = 0;
  std::size_t length = 0;

  std::size_t end() const { return location + length; }
  bool operator==(const TextRange&) const = default;
};

std::size_t utf16Length(std::string_view text);
// The byte offset in `text` where UTF-16 offset `offset` falls. An offset between the halves of a
// surrogate pair moves back to the pair's start; offsets past the end give text.size().
std::size_t utf8Offset(std::string_view text, std::size_t offset);
// The UTF-16 offset of byte offset `byteOffset` (which should be a character boundary).
std::size_t utf16Offset(std::string_view text, std::size_t byteOffset);

// The part of `text` in `range`. Bounds are clamped to the text, and a bound inside a surrogate
// pair moves back to the pair's start, so a cut never leaves half a character or invalid UTF-8.
std::string utf16Substring(std::string_view text, TextRange range);
// The first `length` units (substringToIndex), and everything from unit `from` on
// (substringFromIndex), under the same rules.
std::string utf16Prefix(std::string_view text, std::size_t length);
std::string utf16Suffix(std::string_view text, std::size_t from);

std::u16string toUtf16(std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string fromUtf16(std::u16string_view text);
// The text's characters (code points) one by one, each as its UTF-8 bytes: what a keyboard sends
// key by key.
std::vector<std::string> codePoints(std::string_view text);

// --- Comparison, search and replacement ---

// The phone's numeric comparison: runs of ASCII digits compare by numeric value ("a9" < "a10";
// "007" equals "7"), all other characters by UTF-16 code unit, case-sensitive ("_appid" <
// "appversion", "B" < "a"). Negative, zero or positive.
int compareNumeric(std::string_view a, std::string_view b);

// For std::sort / std::stable_sort and ordered containers.
struct NumericLess {
  bool operator()(std::string_view a, std::string_view b) const { return compareNumeric(a, b) < 0; }
};

enum class CaseSensitivity { sensitive, insensitive };

// UTF-16 range of the first occurrence of `target` in `text`; absent when there is none or
// `target` is empty. Case-insensitive search compares case-folded characters ("STRASSE" is not
// "straße": folding is per character).
std::optional<TextRange> findText(std::string_view text, std::string_view target,
                                  CaseSensitivity sensitivity = CaseSensitivity::sensitive);
// `text` with every occurrence of `target` (left to right, not overlapping) replaced; `text`
// unchanged when `target` is empty.
std::string replaceAll(std::string_view text, std::string_view target, std::string_view replacement,
                       CaseSensitivity sensitivity = CaseSensitivity::sensitive);

// --- Trimming and transliteration ---

// `text` without leading and trailing white space and line breaks (Unicode White_Space: spaces,
// tabs, CR, LF, U+0085, U+00A0, U+3000, the line and paragraph separators …).
std::string trimWhitespace(std::string_view text);

// Chinese characters written in toneless lowercase pinyin, syllables separated by single spaces
// ("张三" → "zhang san"); letters lose their accents; other characters stay. For sorting
// and searching contact names, not for display: readings of characters with several are guesses.
std::string pinyin(std::string_view text);
// Lets go of the rules pinyin() builds on its first call (megabytes); the next call builds them
// again. Any thread.
void releasePinyinRules();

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
