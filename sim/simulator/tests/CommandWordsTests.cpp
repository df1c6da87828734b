/*
 * Checks how splitCommandWords cuts a script line into words or names the column of an unclosed
 * quote or brace, and that numberWord takes a word only when the whole of it is a finite number.
 */
#include <gtest/gtest.h>

#include "sim/simulator/CommandWords.h"

namespace {

using Words = std::vector<std::string>;

// A braced argument stays one word with its quotes and blanks, and brackets inside its strings do
// not count. A # opens a comment only as the first non-blank, so the one in the link stays.
TEST(CommandWords, SplitsOnBlanksAndKeepsQuotedTextWhole) {
  const struct {
    const char* line;
    Words words;
  } cases[] = {
      {"tap \"首页\"", {"tap", "首页"}},
      {"  drag 10 20\t30 40  ", {"drag", "10", "20", "30", "40"}},
      {"push 3 4 123 \"新的 车源\"", {"push", "3", "4", "123", "新的 车源"}},
      {R"(type "a \"b\" \\ c")", {"type", R"(a "b" \ c)"}},
      {"type \"\"", {"type", ""}},
      {"waitfor \"x\"\r", {"waitfor", "x"}},
      {"", {}},
      {"   ", {}},
      {"# a comment \"unclosed", {}},
      {"  # indented comment", {}},
      {"link tesmarin://a#b", {"link", "tesmarin://a#b"}},
      {R"(open TQView {"title": "在售 车源", "n": [1, {"x": "}\"]"}]} 2)",
       {"open", "TQView", R"({"title": "在售 车源", "n": [1, {"x": "}\"]"}]})", "2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    auto split = sim::splitCommandWords(c.line);
    EXPECT_EQ(split.error, "");
    EXPECT_EQ(split.words, c.words);
  }
}

// Columns count from 1 and name the outermost opener: the brace after "open TQView " is the
// thirteenth character, even with a [ open inside it.
TEST(CommandWords, UnclosedQuoteOrBracketIsAnErrorWithoutWords) {
  const struct {
    const char* line;
    const char* error;
  } cases[] = {
      {"tap \"首页", "unclosed quote at column 5"},
      {R"(open TQView {"a": [1})", "unclosed { at column 13"},
      {R"(open TQView {"a": "}")", "unclosed { at column 13"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    auto split = sim::splitCommandWords(c.line);
    EXPECT_EQ(split.error, c.error);
    EXPECT_TRUE(split.words.empty());
  }
}

// 1e999 is too large for a double, so it is refused along with nan.
TEST(CommandWords, NumbersAreWholeWordsOnly) {
  EXPECT_EQ(sim::numberWord("12.5"), 12.5);
  EXPECT_EQ(sim::numberWord("-3"), -3);
  for (const char* word : {"", "12px", "one", "1e999", "nan"}) {
    SCOPED_TRACE(word);
    EXPECT_EQ(sim::numberWord(word), std::nullopt);
  }
}

}  // namespace
