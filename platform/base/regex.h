#pragma once
// Regular expressions on ICU, with the phone's pattern syntax and its two common uses: "does the
// whole text match" (the MATCHES predicate of validators) and "first match with its capture
// groups" (reading values out of pages and links). Ranges count UTF-16 units. A compiled Regex is
// immutable and may be used from several threads at once.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/error.h"
#include "platform/base/text.h"

namespace base {

struct RegexOptions {
  bool caseInsensitive = false;
  // "." also matches line breaks.
  bool dotMatchesLineSeparators = false;
  // "^" and "$" match at line starts and ends, not only at the ends of the text.
  bool anchorsMatchLines = false;
};

// One match: group 0 is the whole match, 1… the capture groups.
struct RegexMatch {
  // Absent for a group that took no part in the match.
  std::vector<std::optional<std::string>> groups;
  std::vector<std::optional<TextRange>> ranges;

  const std::string& text() const { return *groups.front(); }
  TextRange range() const { return *ranges.front(); }
  // The text of group `index`; empty when it took no part or does not exist.
  std::string group(std::size_t index) const;
};

class Regex {
 public:
  // Domain of pattern errors; the code is ICU's error code.
  static constexpr const char* kErrorDomain = "base.regex";

  // Absent, with `*error` set when given, when `pattern` is not a valid expression.
  static std::optional<Regex> compile(std::string_view pattern, RegexOptions options = {},
                                      Error* error = nullptr);

  const std::string& pattern() const;
  // True when the expression matches all of `text`, as if anchored at both ends.
  bool matchesWhole(std::string_view text) const;
  std::optional<RegexMatch> firstMatch(std::string_view text) const;
  std::vector<RegexMatch> allMatches(std::string_view text) const;
  // `text` with the first, or every, match replaced by `replacement`, in which "$n" stands for
  // group n and "\" escapes the next character.
  std::string replaceFirst(std::string_view text, std::string_view replacement) const;
  std::string replaceAll(std::string_view text, std::string_view replacement) const;

 private:
  struct Compiled;
  explicit Regex(std::shared_ptr<const Compiled> compiled);

  std::shared_ptr<const Compiled> compiled_;
};

// matchesWhole for a literal pattern of the application; false when the pattern is invalid.
bool textMatches(std::string_view text, std::string_view pattern);

}  // namespace base
