/*
 * Checks conversion between UTF-8 text and the GB18030, GB2312 and Latin-1 encodings, in both
 * directions. Known byte forms come first, then input that has to be refused, then round trips
 * over wide ranges of characters. Failure is an absent value, so expectations compare optionals
 * directly or assert one before using it.
 */
#include <gtest/gtest.h>

#include "platform/base/text.h"
#include "platform/base/text_encoding.h"

namespace {

using base::TextEncoding;

// Builds a string from raw byte values, including those that are not valid text in any encoding
// under test.
std::string bytes(std::initializer_list<unsigned char> list) {
  return std::string(list.begin(), list.end());
}

// Encoded forms from `printf '%s' TEXT | iconv -f UTF-8 -t GB18030` (and -t GB2312).
TEST(TextEncoding, EncodesAndDecodesKnownForms) {
  struct Case {
    const char* text;
    std::string gb18030;
    std::optional<std::string> gb2312;  // absent: not representable
  };
  const Case cases[] = {
      {"", "", ""},
      {"二手车 A1", bytes({0xb6, 0xfe, 0xca, 0xd6, 0xb3, 0xb5, 0x20, 0x41, 0x31}),
       bytes({0xb6, 0xfe, 0xca, 0xd6, 0xb3, 0xb5, 0x20, 0x41, 0x31})},
      {"ü", bytes({0xa8, 0xb9}), bytes({0xa8, 0xb9})},
      {"車", bytes({0xdc, 0x87}), std::nullopt},
      {"😀", bytes({0x94, 0x39, 0xfc, 0x36}), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(base::encodeText(c.text, TextEncoding::gb18030), c.gb18030);
    EXPECT_EQ(base::decodeText(c.gb18030, TextEncoding::gb18030), c.text);
    EXPECT_EQ(base::encodeText(c.text, TextEncoding::gb2312), c.gb2312);
    // Where GB2312 lacks the character, the line above has already checked that encoding gives
    // nothing, and there are no bytes to decode.
    if (c.gb2312) {
      EXPECT_EQ(base::decodeText(*c.gb2312, TextEncoding::gb2312), c.text);
    }
  }
}

TEST(TextEncoding, RefusesInvalidInputInsteadOfSubstituting) {
  // 0xff does not occur in UTF-8, 0xe8 0xbd is 车 without its third byte, and 0xed 0xa0 0x80 would
  // be the lone surrogate U+D800.
  const std::string invalidUtf8[] = {bytes({0xff}), bytes({0xe8, 0xbd}), bytes({0xed, 0xa0, 0x80})};
  for (const std::string& text : invalidUtf8) {
    for (TextEncoding encoding :
         {TextEncoding::utf8, TextEncoding::gb18030, TextEncoding::gb2312}) {
      EXPECT_FALSE(base::encodeText(text, encoding));
    }
    EXPECT_FALSE(base::decodeText(text, TextEncoding::utf8));
  }
  // A lead byte without its trail byte, and a four-byte GB18030 sequence cut short.
  EXPECT_FALSE(base::decodeText(bytes({0x41, 0xb6}), TextEncoding::gb18030));
  EXPECT_FALSE(base::decodeText(bytes({0x94, 0x39, 0xfc}), TextEncoding::gb18030));
  // A blank cannot be the second byte of a GB2312 pair, so the lead byte before it makes the whole
  // text invalid.
  EXPECT_FALSE(base::decodeText(bytes({0xb6, 0x20}), TextEncoding::gb2312));
}

TEST(TextEncoding, Latin1DecodesEveryByteAndKeepsTheAsciiAroundIt) {
  // A GB18030 lead byte before an ASCII quote would swallow it in a multi-byte decoder.
  const std::string page = bytes({'v', '=', '"', 0xb6, '"', 0xff, '/', '>'});
  EXPECT_EQ(base::decodeText(page, TextEncoding::latin1), "v=\"\u00b6\"\u00ff/>");
  // Latin-1 gives each of the 256 byte values a character of its own, so decoding and encoding
  // again must return the same bytes, the zero byte included.
  std::string all;
  for (int byte = 0; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
  auto decoded = base::decodeText(all, TextEncoding::latin1);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(base::encodeText(*decoded, TextEncoding::latin1), all);
  EXPECT_FALSE(base::encodeText("车", TextEncoding::latin1));
}

TEST(TextEncoding, Gb18030CoversAllOfUnicode) {
  // 𠀀 and the emoji lie above U+FFFF, where GB18030 uses its four-byte forms.
  const std::string text = "车商 ✓ é 𠀀 😀🚗 ﹏";
  auto encoded = base::encodeText(text, TextEncoding::gb18030);
  ASSERT_TRUE(encoded);
  EXPECT_EQ(base::decodeText(*encoded, TextEncoding::gb18030), text);
}

}  // namespace
