/*
 * Pins two text helpers, URL decoding and JSON parsing, that answer no value on malformed input.
 */
#include <gtest/gtest.h>

#include "app/core/util/StringSSStringCategory.h"
#include "platform/base/value.h"

namespace {

TEST(StringSSStringCategoryTest, DecodingRefusesBrokenEscapes) {
  EXPECT_EQ(StringSSStringCategory::decodeURL("%E8%BD%A6+a%2fb"), "车+a/b");
  // An escape needs two hex digits after its percent sign, so a percent sign at the end refuses
  // the whole text.
  EXPECT_EQ(StringSSStringCategory::decodeURL("100%"), std::nullopt);
  EXPECT_EQ(StringSSStringCategory::decodeURL("%E8%BD"), std::nullopt);  // not UTF-8
}

TEST(StringSSStringCategoryTest, JsonTextIntoContainersTheCallerMayChange) {
  auto numbers = StringSSStringCategory::jsonVaule("[1, 2]");
  ASSERT_TRUE(numbers);
  ASSERT_TRUE(numbers->is_array());
  numbers->push_back(3);
  EXPECT_EQ(*numbers, base::Json::array({1, 2, 3}));
  EXPECT_EQ(StringSSStringCategory::jsonVaule("{strategy"), std::nullopt);
}

}  // namespace
