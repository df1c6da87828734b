// The string extension's text operations, measuring and fitting, and photo addresses.

#include <gtest/gtest.h>

#include <limits>

#include "app/core/util/StringUtil.h"
#include "platform/base/value.h"

namespace {

TEST(StringUtilTextTest, FallbacksTrimAndSearch) {
  EXPECT_EQ(StringUtil::dNull(std::nullopt), "");
  EXPECT_EQ(StringUtil::dNull(std::string("车")), "车");
  EXPECT_EQ(StringUtil::dNull(std::string(), "暂无"), "暂无");
  EXPECT_EQ(StringUtil::dNull(std::nullopt, "暂无"), "暂无");
  EXPECT_EQ(StringUtil::dNull(std::string("12万"), "暂无"), "12万");

  EXPECT_EQ(StringUtil::trim(" \t车商\n\u3000"), "车商");

  EXPECT_TRUE(StringUtil::isContainsString("选择品牌", "品牌"));
  EXPECT_FALSE(StringUtil::isContainsString("Audi", "audi"));  // case counts
  EXPECT_FALSE(StringUtil::isContainsString("Audi", ""));
}

TEST(StringUtilTextTest, DisplayLengthCountsLatinAsHalves) {
  struct Case {
    std::string text;
    std::size_t length;
  };
  const Case cases[] = {{"ab车", 2}, {"abc", 2}, {"二手车", 3}, {"", 0}, {"a", 1}};
  for (const auto& c : cases) EXPECT_EQ(StringUtil::lengthUnicode(c.text), c.length) << c.text;
}

TEST(StringUtilTextTest, ReplacementIgnoresLetterCase) {
  EXPECT_EQ(StringUtil::replaceAllString("Http://A/http/HTTP", "http", "x"), "x://A/x/x");
  EXPECT_EQ(StringUtil::numberString(" 12.8万"), 12);
  EXPECT_EQ(StringUtil::numberString("万"), 0);
}

TEST(StringUtilTextTest, JsonOfATextOrAnEmptyDictionary) {
  EXPECT_EQ(StringUtil::JsonToVaule(R"({"id":1})"), (base::Json{{"id", 1}}));
  EXPECT_EQ(StringUtil::JsonToVaule("12"), base::Json(12));
  EXPECT_EQ(StringUtil::JsonToVaule("not json"), base::Json::object());
}

TEST(StringUtilTextTest, OnlyHanCharactersTakeThreeBytesEach) {
  EXPECT_TRUE(StringUtil::onlyHanCharacter(""));
  EXPECT_TRUE(StringUtil::onlyHanCharacter("张三丰"));
  EXPECT_FALSE(StringUtil::onlyHanCharacter("张3"));
  EXPECT_FALSE(StringUtil::onlyHanCharacter("🚗"));
  EXPECT_FALSE(StringUtil::onlyHanCharacter("\xE5\xBC"));  // a cut character
}

TEST(StringUtilTextTest, MeasuredSizesAreWholePoints) {
  const ui::Font font = ui::Font::systemFont(14);
  ui::Size line = StringUtil::sizeWithFontEX("二手车 quorvane", font);
  ui::Size boxed = StringUtil::sizeWithFontEX("二手车 quorvane", font, ui::Size{1000, 1000});
  EXPECT_EQ(boxed.width, std::ceil(line.width));
  EXPECT_EQ(boxed.height, std::ceil(boxed.height));
  EXPECT_GE(boxed.height, line.height);

  // Character wrapping fills the first line; word wrapping moves the long word to the next.
  const std::string word = "abcdefghijklmnopqrstuvwxyz";
  const ui::Size narrow{StringUtil::sizeWithFontEX("abcdefgh", font).width + 1, 1000};
  ui::Size byWords = StringUtil::sizeWithFontEX("ab " + word, font, narrow, 0);
  ui::Size byCharacters = StringUtil::sizeWithFontEX("ab " + word, font, narrow, 2);
  EXPECT_LT(byCharacters.height, byWords.height);
}

TEST(StringUtilTextTest, FittingBreaksLinesAndCutsWhatDoesNotFitWithAnEllipsis) {
  const ui::Font font = ui::Font::systemFont(14);
  const double lineWidth = StringUtil::sizeWithFontEX("车车车车车", font).width + 1;
  const double unlimited = std::numeric_limits<double>::max();
  const double oneLine =
      StringUtil::sizeWithFontEX("车", font, ui::Size{lineWidth, unlimited}, 1).height;
  const double twoLines =
      StringUtil::sizeWithFontEX("车\n车", font, ui::Size{lineWidth, unlimited}, 1).height;

  // Fits on one line: unchanged.
  EXPECT_EQ(StringUtil::omitForSize("车车车", {lineWidth, oneLine}, font), "车车车");
  // Two lines fit: the break is made explicit.
  EXPECT_EQ(StringUtil::omitForSize("一二三四五六七", {lineWidth, twoLines}, font),
            "一二三四五\n六七");
  // Three lines in a box of two: the second line loses its last character to the ellipsis and
  // nothing of the third shows.
  EXPECT_EQ(StringUtil::omitForSize("一二三四五六七八九十百千", {lineWidth, twoLines}, font),
            "一二三四五\n六七八九…");
}

TEST(StringUtilTextTest, PhotoAddressesInTheirShortForm) {
  struct Case {
    std::string address;
    std::string shortForm;
  };
  const Case cases[] = {
      // The size segment before the marker goes wherever it stands, scheme and host too.
      {"http://img.example.com/lstimg/m_2016/m_vadorurevar__8a7f.jpg",
       "/lstimg/2016/vadorurevar__8a7f.jpg"},
      {"http://img.example.com/lstimg/2016/0301/m_vadorurevar__8a7f.jpg",
       "/lstimg/2016/0301/vadorurevar__8a7f.jpg"},
      // Without the marker only scheme and host go.
      {"http://img.example.com/lstimg/2016/0301/u_abc.jpg", "/lstimg/2016/0301/u_abc.jpg"},
      // "/2ru/": the file name without size prefixes.
      {"http://img.example.com/2ru/2017/05/t_20170501ab.jpg", "20170501ab.jpg"},
      // "/lstimg2/": scheme, host and the next two segments go, a "/" goes in front.
      {"http://img.example.com/lstimg2/u_/2017/0501/abc.jpg", "/2017/0501/abc.jpg"},
      // Any other address only loses the size prefixes, wherever they stand.
      {"/upload/sh_m_photo.jpg", "/upload/photo.jpg"},
      {"local_gift_box.png", "local_gifbox.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(StringUtil::trimUploadImageUrl(c.address), c.shortForm);
  }
}

}  // namespace
