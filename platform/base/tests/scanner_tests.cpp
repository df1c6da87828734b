/*
 * Checks how base::Scanner reads numbers and stretches of text one after another from a moving
 * location. Each successful read moves the location past what it took, so the expectations within
 * a test depend on their order.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/base/scanner.h"

namespace {

// A pure number is one the scanner reads entirely.
bool isPureInt(const std::string& text) {
  base::Scanner scanner(text);
  // 12a gives 12 but leaves the a, so it is not pure; blanks after the number do not count as a
  // rest, so " +3 " is.
  return scanner.scanInt() && scanner.isAtEnd();
}

bool isPureFloat(const std::string& text) {
  base::Scanner scanner(text);
  return scanner.scanDouble() && scanner.isAtEnd();
}

TEST(Scanner, RecognisesPureNumbers) {
  struct Case {
    const char* text;
    bool isInt;
    bool isFloat;
  };
  const Case cases[] = {
      {"42", true, true},    {"-7", true, true},     {" +3 ", true, true},  {"3.5", false, true},
      {".5", false, true},   {"5.", false, true},    {"1e3", false, true},  {"1e", false, false},
      {"12a", false, false}, {"", false, false},     {"-", false, false},   {"车", false, false},
      {"1 2", false, false}, {"0x1F", false, false}, {"inf", false, false}, {"nan", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isPureInt(c.text), c.isInt) << c.text;
    EXPECT_EQ(isPureFloat(c.text), c.isFloat) << c.text;
  }
}

TEST(Scanner, ReadsValuesInSequenceAndClampsOverflow) {
  base::Scanner scanner("  12 -3.25e1 99999999999 -99999999999 x");
  EXPECT_EQ(scanner.scanInt(), 12);
  EXPECT_EQ(scanner.scanDouble(), -32.5);
  // The value is clamped but all eleven digits are consumed, so the next read starts at the
  // negative number.
  EXPECT_EQ(scanner.scanInt(), INT_MAX);
  EXPECT_EQ(scanner.scanLongLong(), -99999999999LL);
  EXPECT_FALSE(scanner.scanInt());
  // 37 is 2 + 2 + 1 + 7 + 1 + 11 + 1 + 12, right behind the last number: the blank before x is not
  // skipped for good either.
  EXPECT_EQ(scanner.scanLocation(), 37u);  // a failed read does not move
  EXPECT_FALSE(scanner.isAtEnd());
  EXPECT_TRUE(scanner.scanString("x"));
  EXPECT_TRUE(scanner.isAtEnd());

  base::Scanner limits("9223372036854775807 -9223372036854775808 -9223372036854775809");
  EXPECT_EQ(limits.scanLongLong(), LLONG_MAX);
  EXPECT_EQ(limits.scanLongLong(), LLONG_MIN);
  EXPECT_EQ(limits.scanLongLong(), LLONG_MIN);
}

TEST(Scanner, ScansUpToATextLikeTagStripping) {
  base::Scanner scanner("车<b>bold</b> tail");
  EXPECT_EQ(scanner.scanUpTo("<"), "车");
  // The location counts 车 as one, though it takes three bytes in UTF-8.
  EXPECT_EQ(scanner.scanLocation(), 1u);
  EXPECT_FALSE(scanner.scanUpTo("<")) << "already standing at the stop";
  EXPECT_EQ(scanner.scanUpTo(">"), "<b");
  EXPECT_TRUE(scanner.scanString(">"));
  EXPECT_EQ(scanner.scanUpTo("<"), "bold");
  // When the stop does not occur, the rest of the text is taken; at the end nothing is left to
  // take and the read fails.
  EXPECT_EQ(scanner.scanUpTo("nowhere"), "</b> tail");
  EXPECT_TRUE(scanner.isAtEnd());
  EXPECT_FALSE(scanner.scanUpTo("x"));
}

TEST(Scanner, SkippingWhiteSpaceCanBeTurnedOff) {
  base::Scanner scanner(" 5");
  scanner.setSkipsWhitespace(false);
  EXPECT_FALSE(scanner.scanInt());
  EXPECT_FALSE(scanner.isAtEnd());
  // Stepping over the blank by hand puts the scanner on the digit, which then reads as usual.
  scanner.setScanLocation(1);
  EXPECT_EQ(scanner.scanInt(), 5);
}

}  // namespace
