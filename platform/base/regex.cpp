/*
 * Wraps ICU's UTF-16 regular expressions for UTF-8 callers. compile() builds a pattern that copies
 * of a Regex share; each search converts the text, makes a matcher for that call and turns the
 * result back into UTF-8. Pattern errors surface in compile(), while a search that fails later
 * reports no match or returns the text unchanged.
 */
#include "platform/base/regex.h"

#include <unicode/regex.h>

#include "platform/base/icu_text.h"

namespace base {
namespace {

uint32_t flagsOf(const RegexOptions& options) {
  uint32_t flags = 0;
  if (options.caseInsensitive) flags |= UREGEX_CASE_INSENSITIVE;
  if (options.dotMatchesLineSeparators) flags |= UREGEX_DOTALL;
  if (options.anchorsMatchLines) flags |= UREGEX_MULTILINE;
  return flags;
}

RegexMatch matchOf(const icu::RegexMatcher& matcher, const icu::UnicodeString& input) {
  RegexMatch match;
  UErrorCode status = U_ZERO_ERROR;
  // Needs a matcher that has just matched. groupCount() leaves out group 0, hence `<=`, and both
  // vectors get an entry per group so that indexes agree: "(a)|(b)" on "b" gives "b", absent, "b".
  // Offsets index `input`, not the UTF-8 text: the digit in "é1" starts at 1, though at byte 2.
  int32_t count = matcher.groupCount();
  for (int32_t group = 0; group <= count; ++group) {
    int32_t start = matcher.start(group, status);
    int32_t end = matcher.end(group, status);
    if (U_FAILURE(status) || start < 0) {
      match.groups.emplace_back();
      match.ranges.emplace_back();
      continue;
    }
    match.groups.push_back(utf8Of(input.tempSubStringBetween(start, end)));
    match.ranges.push_back(
        TextRange{static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)});
  }
  return match;
}

}  // namespace

struct Regex::Compiled {
  std::string source;
  std::unique_ptr<icu::RegexPattern> pattern;
  // Each use makes its own matcher: matchers hold state, the pattern does not.
  std::unique_ptr<icu::RegexMatcher> matcher(const icu::UnicodeString& input) const {
    // An ICU matcher refers to its input without copying it, so `input` must outlive the result;
    // callers declare it before the matcher, which is then destroyed first.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> made(pattern->matcher(input, status));
    return U_SUCCESS(status) ? std::move(made) : nullptr;
  }
};

std::string RegexMatch::group(std::size_t index) const {
  // An absent group and one that matched empty text look the same here; `groups` tells them apart.
  return index < groups.size() && groups[index] ? *groups[index] : std::string();
}

Regex::Regex(std::shared_ptr<const Compiled> compiled) : compiled_(std::move(compiled)) {}

std::optional<Regex> Regex::compile(std::string_view pattern, RegexOptions options, Error* error) {
  UParseError parseError{};
  UErrorCode status = U_ZERO_ERROR;
  auto compiled = std::make_shared<Compiled>();
  compiled->source = std::string(pattern);
  compiled->pattern.reset(
      icu::RegexPattern::compile(unicodeOf(pattern), flagsOf(options), parseError, status));
  if (U_FAILURE(status) || !compiled->pattern) {
    if (error) {
      *error = Error(kErrorDomain, status,
                     std::string(u_errorName(status)) + " at offset " +
                         std::to_string(parseError.offset) + " in " + compiled->source);
    }
    return std::nullopt;
  }
  return Regex(std::move(compiled));
}

const std::string& Regex::pattern() const { return compiled_->source; }

bool Regex::matchesWhole(std::string_view text) const {
  icu::UnicodeString input = unicodeOf(text);
  auto matcher = compiled_->matcher(input);
  UErrorCode status = U_ZERO_ERROR;
  // Unlike find(), matches() must use up the input: "ab+" fails on "abbc", where firstMatch gives
  // "abb". `status` is read after the call has set it.
  return matcher && matcher->matches(status) && U_SUCCESS(status);
}

std::optional<RegexMatch> Regex::firstMatch(std::string_view text) const {
  icu::UnicodeString input = unicodeOf(text);
  auto matcher = compiled_->matcher(input);
  if (!matcher || !matcher->find()) return std::nullopt;
  return matchOf(*matcher, input);
}

std::vector<RegexMatch> Regex::allMatches(std::string_view text) const {
  icu::UnicodeString input = unicodeOf(text);
  std::vector<RegexMatch> matches;
  // Each find() resumes after the previous match, so matches do not overlap: "aa" on "aaaa" gives
  // two. ICU moves on after an empty match, so the loop ends.
  auto matcher = compiled_->matcher(input);
  while (matcher && matcher->find()) matches.push_back(matchOf(*matcher, input));
  return matches;
}

std::string Regex::replaceFirst(std::string_view text, std::string_view replacement) const {
  icu::UnicodeString input = unicodeOf(text);
  auto matcher = compiled_->matcher(input);
  UErrorCode status = U_ZERO_ERROR;
  if (!matcher) return std::string(text);
  icu::UnicodeString replaced = matcher->replaceFirst(unicodeOf(replacement), status);
  // A replacement that names a missing group, such as "$2" with one group, makes ICU fail once
  // there is a match, and the text comes back unchanged.
  return U_SUCCESS(status) ? utf8Of(replaced) : std::string(text);
}

std::string Regex::replaceAll(std::string_view text, std::string_view replacement) const {
  icu::UnicodeString input = unicodeOf(text);
  auto matcher = compiled_->matcher(input);
  UErrorCode status = U_ZERO_ERROR;
  if (!matcher) return std::string(text);
  // Inserted text is not searched again: replacing "a" by "aa" in "aba" gives "aabaa".
  icu::UnicodeString replaced = matcher->replaceAll(unicodeOf(replacement), status);
  return U_SUCCESS(status) ? utf8Of(replaced) : std::string(text);
}

bool textMatches(std::string_view text, std::string_view pattern) {
  // Compiles the pattern on each call, so repeated checks cost less with a kept Regex.
  auto regex = Regex::compile(pattern);
  return regex && regex->matchesWhole(text);
}

}  // namespace base
