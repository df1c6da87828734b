// Numbers as text by their stored type.

#include <gtest/gtest.h>

#include "app/uikit/NumberUtil.h"

namespace {

TEST(NumberUtilTest, WritesEachStoredTypeItsOwnWay) {
  struct Case {
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      // Single precision: 1.005 is stored just below, so it rounds down.
      {NumberUtil::stringNumber(1.005), "1.00"},
      {NumberUtil::stringNumber(2.5f), "2.50"},
      {NumberUtil::stringNumber(-7), "-7"},
      {NumberUtil::stringNumber(std::int64_t{9'000'000'000}), "9000000000"},
      {NumberUtil::stringNumber(true), "1"},
      {NumberUtil::stringNumber('A'), "A"},
      // A short is signed: −1 stays −1 instead of wrapping round to 4294967295.
      {NumberUtil::stringNumber(short{-1}), "-1"},
      {NumberUtil::stringNumber(5u), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
}

}  // namespace
