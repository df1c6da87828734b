/*
 * Pins down how base::Regex and base::textMatches treat patterns: matching a whole text, searching
 * with groups, replacing by template and refusing a bad pattern. Tests that need a match compile
 * the pattern, assert that there is a result and only then read it. Text goes in as UTF-8, while
 * ranges come back in UTF-16 units.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/base/regex.h"

namespace {

// A search would accept 12a for [0-9]+ by its first two characters; here the match must take in
// the entire text. The plate pattern wants seven characters, 1 + 1 + 4 + 1, so 京A12345 passes and
// 京A1234 is one short.
TEST(Regex, WholeTextMatchingAsValidatorsUseIt) {
  struct Case {
    const char* pattern;
    const char* text;
    bool matches;
  };
  const Case cases[] = {
      {"^1\\d{10}$", "13800138000", true},
      {"^1\\d{10}$", "138001380001", false},
      {"[a-zA-Z0-9_一-龥]{4,20}$", "车商abc", true},
      // Unanchored patterns must still cover the whole text.
      {"[a-zA-Z0-9_一-龥]{4,20}$", "!!车商abc", false},
      {"[0-9]+", "12a", false},
      {"^[一-龥]{1}[a-zA-Z]{1}[a-zA-Z0-9]{4}[a-zA-Z0-9一-龥]$", "京A12345", true},
      {"^[一-龥]{1}[a-zA-Z]{1}[a-zA-Z0-9]{4}[a-zA-Z0-9一-龥]$", "京A1234", false},
      {"a.c", "a\nc", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(base::textMatches(c.text, c.pattern), c.matches) << c.pattern << " on " << c.text;
  }
  EXPECT_TRUE(
      base::Regex::compile("a.c", {.dotMatchesLineSeparators = true})->matchesWhole("a\nc"));
  EXPECT_TRUE(base::Regex::compile("abc", {.caseInsensitive = true})->matchesWhole("ABC"));
}

TEST(Regex, FirstMatchGivesGroupsAndUtf16Ranges) {
  const std::string page =
      "<p>😀</p>\n<input type=\"hidden\"  name=\"subID\" value=\"A1\"/> <b value=\"x\"/>\n"
      "<input type=\"hidden\" name=\"subID\" value=\"B2\"/>";
  auto regex =
      base::Regex::compile(R"re(<input\s+type="hidden"\s+name="subID"\s+value="(.+)"/>)re");
  ASSERT_TRUE(regex);
  auto match = regex->firstMatch(page);
  ASSERT_TRUE(match);
  // Greedy within the line: "." stops at the line break, so the capture runs to the last "/>".
  EXPECT_EQ(match->group(1), "A1\"/> <b value=\"x");
  EXPECT_EQ(match->range().location, 10u);  // "<p>😀</p>\n" is 10 UTF-16 units
  // The 42 units before the capture are the tag's opening 6, a space, the type attribute 13, two
  // spaces, the name attribute 12, a space, and 7 up to the value's opening quote.
  EXPECT_EQ(match->ranges[1]->location, 10u + 42u);

  auto address = base::Regex::compile(R"(http://(.*?)/(\w+?)/(\w+?)/)")
                     ->firstMatch("http://img.example.com/lstimg2/ab/c_d.jpg");
  ASSERT_TRUE(address);
  EXPECT_EQ(address->text(), "http://img.example.com/lstimg2/ab/");
  EXPECT_THAT(address->groups, testing::ElementsAre("http://img.example.com/lstimg2/ab/",
                                                    "img.example.com", "lstimg2", "ab"));
  EXPECT_FALSE(regex->firstMatch("no input here"));
}

TEST(Regex, GroupsThatTookNoPartAreAbsent) {
  auto match = base::Regex::compile("(a)|(b)")->firstMatch("b");
  ASSERT_TRUE(match);
  EXPECT_FALSE(match->groups[1]);
  EXPECT_FALSE(match->ranges[1]);
  // group() gives an empty text both for a group that took no part and for a number past the last
  // group; only groups and ranges tell absence from an empty capture.
  EXPECT_EQ(match->group(1), "");
  EXPECT_EQ(match->group(2), "b");
  EXPECT_EQ(match->group(7), "");
}

TEST(Regex, ReplacesFirstOrEveryMatchWithTemplates) {
  auto regex = base::Regex::compile(R"((\d+)-(\d+))");
  ASSERT_TRUE(regex);
  EXPECT_EQ(regex->replaceFirst("1-2 车 3-4", "$2:$1"), "2:1 车 3-4");
  EXPECT_EQ(regex->replaceAll("1-2 车 3-4", "$2:$1"), "2:1 车 4:3");
  // The template is a backslash before $1, which makes the dollar sign literal instead of naming a
  // group.
  EXPECT_EQ(regex->replaceAll("1-2", "\\$1"), "$1");
  EXPECT_EQ(regex->replaceAll("none", "x"), "none");
  EXPECT_THAT(
      regex->allMatches("1-2 and 30-40"),
      testing::ElementsAre(
          testing::Field(&base::RegexMatch::groups, testing::ElementsAre("1-2", "1", "2")),
          testing::Field(&base::RegexMatch::groups, testing::ElementsAre("30-40", "30", "40"))));
}

TEST(Regex, InvalidPatternIsAnErrorValue) {
  base::Error error;
  EXPECT_FALSE(base::Regex::compile("(unclosed", {}, &error));
  EXPECT_EQ(error.domain, base::Regex::kErrorDomain);
  EXPECT_NE(error.code, 0);
  // A reversed range does not compile, and textMatches has no error to hand back, so it answers
  // that nothing matches.
  EXPECT_FALSE(base::textMatches("anything", "[z-a]"));
}

}  // namespace
