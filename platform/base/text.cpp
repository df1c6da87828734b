/*
 * Measures, cuts, compares, searches, transliterates and escapes UTF-8 text whose positions
 * callers give in UTF-16 units. Much of it rests on a small cursor that decodes one code point at
 * a time from the caller's bytes. Offsets are translated by walking from the start of the text, so
 * their cost grows with the distance. Search works on byte ranges and turns them into UTF-16
 * ranges only for the caller, while replacement stays in bytes throughout. The pinyin conversion
 * is the part with shared state: one rule set, built on first use and guarded by a mutex.
 */
#include "platform/base/text.h"

#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/ures.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/base/icu_text.h"

namespace base {
namespace {

// Walks a UTF-8 text one code point at a time; ill-formed sequences come out as negative values
// and count as one UTF-16 unit, as the replacement character they would be read as.
class CodePoints {
 public:
  // `from` must be a character boundary, or the first next() reads a broken sequence. The bytes
  // are not copied, so the text must outlive the cursor.
  explicit CodePoints(std::string_view text, std::size_t from = 0)
      : bytes_(reinterpret_cast<const uint8_t*>(text.data())),
        length_(static_cast<int32_t>(text.size())),
        offset_(static_cast<int32_t>(from)) {}

  bool atEnd() const { return offset_ >= length_; }
  std::size_t offset() const { return static_cast<std::size_t>(offset_); }
  UChar32 next() {
    UChar32 c;
    // U8_NEXT moves offset_ on by at least one byte even over ill-formed input, so loops that run
    // until atEnd() finish. It does not check for the end itself: call next() only while atEnd()
    // is false.
    U8_NEXT(bytes_, offset_, length_, c);
    return c;
  }

 private:
  const uint8_t* bytes_;
  int32_t length_;
  int32_t offset_;
};

std::size_t unitsOf(UChar32 c) { return c >= 0x10000 ? 2 : 1; }

// Orders code points as their UTF-16 forms would: a supplementary character sorts by its lead
// surrogate, below U+E000..U+FFFF.
int compareAsUtf16(UChar32 a, UChar32 b) {
  if (a < 0) a = 0xFFFD;
  if (b < 0) b = 0xFFFD;
  // Two code points on the same side of U+10000 already sort as their UTF-16 forms do. Only a
  // mixed pair needs the lead surrogate: U+1F600 becomes 0xD83D and so sorts before U+FF01.
  if ((a >= 0x10000) != (b >= 0x10000)) {
    a = a >= 0x10000 ? U16_LEAD(a) : a;
    b = b >= 0x10000 ? U16_LEAD(b) : b;
  }
  return a < b ? -1 : a > b ? 1 : 0;
}

// Compares the digit runs starting at a[i] and b[j] by value and moves both past their runs.
int compareDigitRuns(std::string_view a, std::size_t& i, std::string_view b, std::size_t& j) {
  // Returns the run without its leading zeros. "007" and "7" both leave "7", and a run of zeros
  // leaves an empty view, equal to any other such run.
  auto significant = [](std::string_view text, std::size_t& at) {
    while (at < text.size() && text[at] == '0') ++at;
    std::size_t start = at;
    while (at < text.size() && isAsciiDigit(text[at])) ++at;
    return text.substr(start, at - start);
  };
  std::string_view x = significant(a, i);
  std::string_view y = significant(b, j);
  // Without leading zeros the longer run is the larger number, and runs of equal length order as
  // text. No integer is built, so long runs cannot overflow.
  if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
  int order = x.compare(y);
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

struct ByteRange {
  std::size_t start;
  std::size_t end;
};

std::optional<ByteRange> findBytes(std::string_view text, std::string_view target, std::size_t from,
                                   CaseSensitivity sensitivity) {
  // An empty target would match without moving forward, and the loop in replaceAll would never
  // end.
  if (target.empty() || from > text.size()) return std::nullopt;
  if (sensitivity == CaseSensitivity::sensitive) {
    // Plain byte search is enough here: in valid UTF-8 no character's bytes start inside another
    // character, so a match of a valid target falls on boundaries.
    std::size_t at = text.find(target, from);
    if (at == std::string_view::npos) return std::nullopt;
    return ByteRange{at, at + target.size()};
  }
  std::vector<UChar32> folded;
  for (CodePoints points(target); !points.atEnd();) {
    folded.push_back(u_foldCase(points.next(), U_FOLD_CASE_DEFAULT));
  }
  for (CodePoints start(text, from); !start.atEnd(); start.next()) {
    CodePoints points(text, start.offset());
    std::size_t matched = 0;
    // The size test comes first so that no code point is read beyond the last match;
    // points.offset() is then the exact end.
    while (matched < folded.size() && !points.atEnd() &&
           u_foldCase(points.next(), U_FOLD_CASE_DEFAULT) == folded[matched]) {
      ++matched;
    }
    // The end is measured in the text, not taken from the target's size, because characters that
    // fold alike can differ in bytes: the Kelvin sign U+212A takes three and matches a one-byte
    // "k".
    if (matched == folded.size()) return ByteRange{start.offset(), points.offset()};
  }
  return std::nullopt;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool isAsciiAlphanumeric(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

bool isValidUtf8(std::string_view text) {
  for (CodePoints points(text); !points.atEnd();) {
    if (points.next() < 0) return false;
  }
  return true;
}

std::size_t utf16Length(std::string_view text) {
  std::size_t units = 0;
  for (CodePoints points(text); !points.atEnd();) units += unitsOf(points.next());
  return units;
}

// Adds up units until `offset` is reached. In "a😀b", offset 2 falls inside the emoji: the count
// goes from 1 to 3, so the byte offset before it, 1, is returned.
std::size_t utf8Offset(std::string_view text, std::size_t offset) {
  std::size_t units = 0;
  CodePoints points(text);
  while (units < offset && !points.atEnd()) {
    std::size_t before = points.offset();
    units += unitsOf(points.next());
    if (units > offset) return before;  // inside a surrogate pair
  }
  return points.offset();
}

// Counts the characters that start before `byteOffset`, so an offset inside a character counts
// that character whole.
std::size_t utf16Offset(std::string_view text, std::size_t byteOffset) {
  std::size_t units = 0;
  for (CodePoints points(text); !points.atEnd() && points.offset() < byteOffset;) {
    units += unitsOf(points.next());
  }
  return units;
}

std::string utf16Substring(std::string_view text, TextRange range) {
  std::size_t start = utf8Offset(text, range.location);
  // location + length could wrap around for a huge length meaning "to the end"; such a range ends
  // at the end of the text. Otherwise end is never before start, as utf8Offset does not decrease
  // when its offset grows.
  std::size_t end =
      range.length > SIZE_MAX - range.location ? text.size() : utf8Offset(text, range.end());
  return std::string(text.substr(start, end - start));
}

std::string utf16Prefix(std::string_view text, std::size_t length) {
  return std::string(text.substr(0, utf8Offset(text, length)));
}

std::string utf16Suffix(std::string_view text, std::size_t from) {
  return std::string(text.substr(utf8Offset(text, from)));
}

std::u16string toUtf16(std::string_view text) {
  std::u16string units;
  // Enough in every case: a code point never has more UTF-16 units than UTF-8 bytes.
  units.reserve(text.size());
  for (CodePoints points(text); !points.atEnd();) {
    UChar32 c = points.next();
    if (c < 0) c = 0xFFFD;
    if (c >= 0x10000) {
      units.push_back(static_cast<char16_t>(U16_LEAD(c)));
      units.push_back(static_cast<char16_t>(U16_TRAIL(c)));
    } else {
      units.push_back(static_cast<char16_t>(c));
    }
  }
  return units;
}

std::vector<std::string> codePoints(std::string_view text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte alone gives the length: 0xE5 >> 4 is 0xE, so "张" (E5 BC A0) is taken as three
    // bytes.
    const size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4;
    out.emplace_back(text.substr(i, n));
    i += n;
  }
  return out;
}

std::string fromUtf16(std::u16string_view text) {
  std::string bytes;
  // One unit needs at most three bytes; a surrogate pair needs four for its two units.
  bytes.reserve(text.size() * 3);
  int32_t length = static_cast<int32_t>(text.size());
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    U16_NEXT(text.data(), i, length, c);
    // U16_NEXT joins proper pairs, so a surrogate seen here is unpaired. It must be replaced
    // before U8_APPEND_UNSAFE, which does not check its input.
    if (U_IS_SURROGATE(c)) c = 0xFFFD;
    char buffer[U8_MAX_LENGTH];
    int32_t written = 0;
    U8_APPEND_UNSAFE(buffer, written, c);
    bytes.append(buffer, static_cast<std::size_t>(written));
  }
  return bytes;
}

// Walks both texts in step, choosing by what stands at i and j: two digits compare as whole runs,
// two ASCII characters as bytes, and the rest as decoded code points. Both indexes stay on
// character boundaries, which the decoding branch relies on.
int compareNumeric(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    auto x = static_cast<unsigned char>(a[i]);
    auto y = static_cast<unsigned char>(b[j]);
    if (isAsciiDigit(a[i]) && isAsciiDigit(b[j])) {
      if (int order = compareDigitRuns(a, i, b, j)) return order;
    } else if (x < 0x80 && y < 0x80) {
      if (x != y) return x < y ? -1 : 1;
      ++i;
      ++j;
    } else {
      CodePoints pa(a, i);
      CodePoints pb(b, j);
      if (int order = compareAsUtf16(pa.next(), pb.next())) return order;
      i = pa.offset();
      j = pb.offset();
    }
  }
  // One text has run out: the one with something left is greater, so "a" against "a1" gives 0 - 1
  // = -1.
  return (i < a.size()) - (j < b.size());
}

std::optional<TextRange> findText(std::string_view text, std::string_view target,
                                  CaseSensitivity sensitivity) {
  auto found = findBytes(text, target, 0, sensitivity);
  if (!found) return std::nullopt;
  std::size_t location = utf16Offset(text, found->start);
  return TextRange{location, utf16Length(text.substr(found->start, found->end - found->start))};
}

std::string replaceAll(std::string_view text, std::string_view target, std::string_view replacement,
                       CaseSensitivity sensitivity) {
  std::string result;
  std::size_t copied = 0;
  // The search resumes after the matched text, so the replacement is never searched again, even
  // when it contains the target.
  while (auto found = findBytes(text, target, copied, sensitivity)) {
    result.append(text.substr(copied, found->start - copied));
    result.append(replacement);
    copied = found->end;
  }
  result.append(text.substr(copied));
  return result;
}

std::string trimWhitespace(std::string_view text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  int32_t start = 0;
  int32_t end = static_cast<int32_t>(text.size());
  while (start < end) {
    int32_t next = start;
    UChar32 c;
    U8_NEXT(bytes, next, end, c);
    // An ill-formed sequence is not white space: it ends the trimming and stays in the result.
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    start = next;
  }
  while (end > start) {
    int32_t previous = end;
    UChar32 c;
    // Reads backwards but not below `start`, so the two loops cannot cross and a text of nothing
    // but white space ends up empty.
    U8_PREV(bytes, start, previous, c);
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    end = previous;
  }
  return std::string(
      text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
}

namespace {

// Han to pinyin, accents dropped. Made from the rules in ICU's data rather than by its ID: by ID,
// ICU keeps the compiled rules (megabytes) in its registry for the rest of the process, so that
// releasing the transliterator would free nothing; made from rules, the transliterator owns them.
std::unique_ptr<icu::Transliterator> makePinyinTransliterator() {
  UErrorCode status = U_ZERO_ERROR;
  // ICU calls do nothing once status holds a failure, so the chain of lookups is checked once,
  // after the last step.
  UResourceBundle* rules = ures_openDirect(U_ICUDATA_NAME "-translit", "root", &status);
  // "Han-Latin" is an alias of these rules.
  for (const char* key : {"RuleBasedTransliteratorIDs", "Hani-Latn", "file", "resource"})
    rules = ures_getByKey(rules, key, rules, &status);
  int32_t length = 0;
  const UChar* text = ures_getString(rules, &length, &status);
  std::unique_ptr<icu::Transliterator> made;
  if (U_SUCCESS(status)) {
    UParseError where;
    icu::UnicodeString all(text, length);
    // NFD splits a Latin letter from its accent, Remove drops the mark and NFC joins what is left:
    // "ā" becomes "a" plus U+0304, then "a".
    all += u"\n::[:Latin:] NFD; ::[:Nonspacing Mark:] Remove; ::NFC;";
    made.reset(
        icu::Transliterator::createFromRules("Han-Latin", all, UTRANS_FORWARD, where, status));
    if (U_FAILURE(status)) made.reset();
  }
  ures_close(rules);
  return made;
}

// One set of rules for every thread: each is megabytes, and a transliterator is not to be used by
// two threads at once.
struct PinyinRules {
  std::mutex mutex;
  std::unique_ptr<icu::Transliterator> transliterator;
  // Set when building fails, so that later calls do not repeat the attempt; releasePinyinRules()
  // leaves it as it is.
  bool failed = false;

  static PinyinRules& shared() {
    // Never deleted, so the mutex stays usable for code that runs while the process exits.
    static auto* const rules = new PinyinRules;
    return *rules;
  }
};

}  // namespace

std::string pinyin(std::string_view text) {
  auto& rules = PinyinRules::shared();
  icu::UnicodeString unicode = unicodeOf(text);
  {
    // Held through building and transliterating, so only one thread builds the rules and a release
    // waits until the current text is done.
    const std::lock_guard lock(rules.mutex);
    if (!rules.transliterator && !rules.failed) {
      rules.transliterator = makePinyinTransliterator();
      rules.failed = !rules.transliterator;
    }
    // Without rules the text comes back unchanged, accents and Chinese characters included.
    if (!rules.transliterator) return std::string(text);
    rules.transliterator->transliterate(unicode);
  }
  return utf8Of(unicode);
}

void releasePinyinRules() {
  auto& rules = PinyinRules::shared();
  const std::lock_guard lock(rules.mutex);
  rules.transliterator.reset();
}

std::string percentEncode(std::string_view bytes, std::string_view kept) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::array<bool, 256> keep{};
  for (int c = 0; c < 256; ++c) keep[c] = isAsciiAlphanumeric(static_cast<unsigned char>(c));
  for (char c : kept) {
    // Bytes outside ASCII in `kept` are ignored, so they are always escaped and the result is pure
    // ASCII.
    if (static_cast<unsigned char>(c) < 0x80) keep[static_cast<unsigned char>(c)] = true;
  }
  std::string encoded;
  encoded.reserve(bytes.size() * 3);
  for (char c : bytes) {
    // char may be signed; as an unsigned value the byte can index the table. 0xE5 gives digits 14
    // and 5, written "%E5".
    auto byte = static_cast<unsigned char>(c);
    if (keep[byte]) {
      encoded.push_back(c);
    } else {
      encoded.push_back('%');
      encoded.push_back(kDigits[byte >> 4]);
      encoded.push_back(kDigits[byte & 0x0f]);
    }
  }
  return encoded;
}

std::optional<std::string> percentDecode(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      decoded.push_back(text[i]);
      continue;
    }
    // Both digits must exist: "%4" has size 2, and 0 + 2 >= 2 rejects it, while "%41" passes and
    // gives 4 << 4 | 1 = 65, "A".
    if (i + 2 >= text.size()) return std::nullopt;
    int high = hexValue(text[i + 1]);
    int low = hexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    decoded.push_back(static_cast<char>(high << 4 | low));
    i += 2;
  }
  // Checked on the whole result, since one character can be spread over several escapes:
  // "%E5%BC%A0" is the single character "张".
  if (!isValidUtf8(decoded)) return std::nullopt;
  return decoded;
}

}  // namespace base
