#include "platform/base/text.h"

#include <gtest/gtest.h>

#include "platform/base/text_encoding.h"

namespace {

TEST(PercentEncoding, KeepsUnreservedAndEncodesEveryOtherByte) {
  struct Case {
    std::string input;
    std::string_view kept;
    const char* encoded;
  };
  // Expected forms agree with Python's urllib.parse.quote(input, safe=kept).
  const Case cases[] = {
      {"a b/c", base::kUrlUnreservedCharacters, "a%20b%2Fc"},
      {"AZaz09-_.~", base::kUrlUnreservedCharacters, "AZaz09-_.~"},
      {"车", base::kUrlUnreservedCharacters, "%E8%BD%A6"},
      {"!*'();:@&=+$,/?%#[] ", base::kUrlUnreservedCharacters,
       "%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D%20"},
      {"a~b.c", "-._", "a%7Eb.c"},
      {*base::encodeText("二手车", base::TextEncoding::gb18030), base::kUrlUnreservedCharacters,
       "%B6%FE%CA%D6%B3%B5"},
  };
  for (const Case& c : cases) EXPECT_EQ(base::percentEncode(c.input, c.kept), c.encoded);
}

TEST(PercentEncoding, DecodesEscapesAndRefusesMalformedOnes) {
  struct Case {
    const char* text;
    std::optional<std::string> decoded;
  };
  const Case cases[] = {
      {"a%20b%2fc", "a b/c"},
      {"%E8%BD%A6%e8%bd%a6", "车车"},
      {"a+b", "a+b"},
      {"plain", "plain"},
      {"", ""},
      {"%", std::nullopt},
      {"abc%4", std::nullopt},
      {"%G1", std::nullopt},
      {"%E8%BD", std::nullopt},        // a Chinese character cut short
      {"%B6%FE%CA%D6", std::nullopt},  // GB18030 bytes are not UTF-8
  };
  for (const Case& c : cases) EXPECT_EQ(base::percentDecode(c.text), c.decoded) << c.text;
}

}  // namespace
