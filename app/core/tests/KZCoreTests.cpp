// The shared library's utilities: image size rules and scaling on real image files, dates, HTML,
// JSON, text lengths, validators and the device model table.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "app/core/util/KZCore.h"
#include "app/core/util/TQCore.h"
#include "platform/base/bundle.h"
#include "platform/base/calendar.h"
#include "platform/base/files.h"
#include "platform/base/value.h"
#include "platform/device/services.h"
#include "platform/security/base64.h"
#include "platform/ui/image.h"
#include "tests/support/base/date_support.h"
#include "tests/support/base/test_environment.h"

namespace {

// A real PNG file of `width` × `height` pixels, coloured by `colour`, decoded at `scale`.
std::shared_ptr<ui::Image> pngImage(int width, int height, double scale,
                                    const std::function<ui::Rgba(int x, int y)>& colour) {
  ui::Bitmap bitmap(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) bitmap.setRgba(x, y, colour(x, y));
  }
  // Goes through the PNG format, so tests get an image that was decoded, not the drawn bitmap.
  // `scale` changes only the size in points: 100 × 50 pixels at 2 are 50 × 25 points.
  auto bytes = ui::Image::create(std::move(bitmap))->pngData();
  return ui::Image::fromData(*bytes, scale);
}

constexpr ui::Rgba kRed{255, 0, 0, 255};
constexpr ui::Rgba kClear{0, 0, 0, 0};

std::shared_ptr<ui::Image> samplePhoto() {
  auto bytes = base::files::readFile(base::Bundle::mainBundle().bundlePath() +
                                     "/device/camera/sample_01_front_left.png");
  return bytes ? ui::Image::fromData(*bytes) : nullptr;
}

// ------------------------------------------------------------------ images

TEST(KZCoreTest, FinalSizeBringsTheLongOrTheShortEdgeDownToTheTargets) {
  struct Case {
    ui::Size image;
    ui::Size target;
    bool shortEdge;
    ui::Size expected;
  };
  // The larger side of the target bounds the long edge and the smaller side the short edge,
  // whichever way the target lies. By its long edge 4000 × 3000 is scaled by 1280 / 4000 = 0.32 to
  // 1280 × 960; by its short edge it is scaled by 720 / 3000 = 0.24 to 960 × 720. A square goes by
  // the short target even when the long edge is asked for, and a zero side in the image or the
  // target leaves the size alone.
  const Case cases[] = {
      {{4000, 3000}, {1280, 720}, false, {1280, 960}},
      {{4000, 3000}, {1280, 720}, true, {960, 720}},
      {{3000, 4000}, {1280, 720}, false, {960, 1280}},
      {{3000, 4000}, {1280, 720}, true, {720, 960}},
      {{1000, 700}, {1280, 720}, false, {1000, 700}},  // small enough: unchanged
      {{1000, 700}, {1280, 720}, true, {1000, 700}},
      {{2000, 2000}, {1280, 720}, false, {720, 720}},
      {{2000, 2000}, {720, 1280}, true, {720, 720}},  // a portrait target has the same edges
      {{1000, 0}, {1280, 720}, false, {1000, 0}},     // no height: nothing to keep the aspect of
      {{0, 0}, {1280, 720}, true, {0, 0}},
      {{4000, 3000}, {1280, 0}, false, {4000, 3000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.image.width << "x" << c.image.height << " into " << c.target.width << "x"
                 << c.target.height << " short " << c.shortEdge);
    ui::Size size = KZCore::finalSizeByImageSize(c.image, c.target, c.shortEdge);
    // The ratio is single precision, as the size rule always had it.
    EXPECT_NEAR(size.width, c.expected.width, 0.001);
    EXPECT_NEAR(size.height, c.expected.height, 0.001);
  }
}

TEST(KZCoreTest, ScalingAPhotoRedrawsOnlyWhenItIsTooLarge) {
  auto photo = samplePhoto();
  ASSERT_NE(photo, nullptr);
  ASSERT_EQ(photo->size(), (ui::Size{640, 480}));

  EXPECT_EQ(KZCore::scaleImage(photo, {1280, 720}, false), photo);  // the very same image
  // The short edge of 480 equals the smaller target side, and equal is not too large, so the same
  // pointer comes back.
  EXPECT_EQ(KZCore::scaleImage(photo, {800, 480}, true), photo);

  // 320 / 640 = 0.5 brings the photo to 320 × 240. The result has scale 1, so its pixels and its
  // points are the same numbers.
  auto scaled = KZCore::scaleImage(photo, {320, 320}, false);
  ASSERT_NE(scaled, nullptr);
  EXPECT_EQ(scaled->scale(), 1);
  EXPECT_EQ(scaled->bitmap().width(), 320);
  EXPECT_EQ(scaled->bitmap().height(), 240);

  auto byShortEdge = KZCore::scaleImage(photo, {200, 300}, true);
  EXPECT_EQ(byShortEdge->bitmap().width(), 267);  // 200 × 4/3, rounded up to whole pixels
  EXPECT_EQ(byShortEdge->bitmap().height(), 200);
}

TEST(KZCoreTest, FittingIntoABoxCentresTheWholeImageAndEnlargesSmallOnes) {
  auto wide = pngImage(100, 50, 1, [](int, int) { return kRed; });
  auto boxed = KZCore::scaleImage(wide, {200, 200});
  ASSERT_NE(boxed, nullptr);
  const ui::Bitmap& pixels = boxed->bitmap();
  ASSERT_EQ(pixels.width(), 200);
  ASSERT_EQ(pixels.height(), 200);
  // Drawn at 200 × 100 from (0, 50); the margins stay transparent.
  EXPECT_EQ(pixels.rgba(100, 49), kClear);
  // Rows 50 and 149 are the first and the last of the drawn band, and rows 49 and 150 lie just
  // outside it, so a shift by one pixel would fail.
  EXPECT_EQ(pixels.rgba(100, 50), kRed);
  EXPECT_EQ(pixels.rgba(0, 100), kRed);
  EXPECT_EQ(pixels.rgba(199, 149), kRed);
  EXPECT_EQ(pixels.rgba(100, 150), kClear);

  // The box is measured against pixels: a 2× image of 50 × 25 points is 100 × 50 pixels too.
  auto retina = pngImage(100, 50, 2, [](int, int) { return kRed; });
  EXPECT_EQ(KZCore::scaleImage(retina, {200, 200})->bitmap().rgba(100, 50), kRed);
}

TEST(KZCoreTest, Base64ImagesSkipForeignCharacters) {
  auto image = pngImage(4, 3, 1, [](int, int) { return kRed; });
  std::string code = security::base64Encode(*image->pngData());
  // Line breaks and stray characters, and the padding lost.
  std::string messy = "\n" + code.substr(0, 10) + "\r\n*" + code.substr(10);
  while (!messy.empty() && messy.back() == '=') messy.pop_back();
  // Two steps can fail, reading the Base64 and decoding the image, and both end in null: the calls
  // below pass text that decodes well but is no picture, and then nothing at all.
  auto decoded = KZCore::decodeBase64ImageFromCode(messy);
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(decoded->size(), (ui::Size{4, 3}));
  EXPECT_EQ(KZCore::decodeBase64ImageFromCode("bm90IGFuIGltYWdl"), nullptr);  // "not an image"
  EXPECT_EQ(KZCore::decodeBase64ImageFromCode(""), nullptr);
}

TEST(KZCoreTest, ResizableColourImageTilesBetweenCapsOfTwo) {
  auto image = KZCore::resizableImageWithColor(ui::Color::blue());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->size(), (ui::Size{4, 4}));
  EXPECT_EQ(image->capInsets(), (ui::EdgeInsets{2, 2, 2, 2}));
  EXPECT_EQ(image->resizingMode(), ui::ImageResizingMode::Tile);
}

// ------------------------------------------------------------------ dates

class KZCoreDateTest : public qvtest::PinnedDateTest {
 protected:
  // The base set-up runs first so that the time set after it is the one in force. What counts as
  // "this year" or "month passed" in this group hangs on it.
  void SetUp() override {
    PinnedDateTest::SetUp();
    qvtest::clock().set(kThursdayNoon.secondsSince1970);  // March 2024
  }
};

TEST_F(KZCoreDateTest, ReadingAndWritingADateKeepsItsTime) {
  // The customer records read a stored text and write it back in another form.
  auto date = KZCore::dateFromString("2016/03/05 14:20:00", "yyyy/MM/dd HH:mm:ss");
  ASSERT_TRUE(date);
  EXPECT_EQ(KZCore::stringFromDate(date, "yyyy/MM/dd HH:mm:ss"), "2016/03/05 14:20:00");
  EXPECT_EQ(KZCore::stringFromDate(date, "yyyy-MM-dd"), "2016-03-05");
  EXPECT_EQ(KZCore::dateFromString("2016/03/05 14:20:00", "yyyy/MM/dd HH:mm:ss", false), date);
  // Asked for, the shift moves the reading to GMT: eight hours later in Shanghai.
  EXPECT_EQ(KZCore::dateFromString("2016/03/05 14:20:00", "yyyy/MM/dd HH:mm:ss", true),
            date->addingTimeInterval(8 * 3600));
  EXPECT_EQ(KZCore::dateFromString("2016-03-05", "yyyy/MM/dd"), std::nullopt);
  EXPECT_EQ(KZCore::stringFromDate(std::nullopt, "yyyy"), std::nullopt);
  // Read with the first pattern and written with the second; a single M writes the month without a
  // leading zero, so "03" becomes "3".
  EXPECT_EQ(KZCore::yearMonthStringFromDate("2016-03-05", "yyyy-MM-dd", "yyyy年M月"), "2016年3月");
  EXPECT_EQ(KZCore::timestampFromNSDate(kThursdayNoon), kThursdayNoon.secondsSince1970);
}

TEST_F(KZCoreDateTest, NextDueDateOfPeriodicChecks) {
  struct Case {
    long tag;
    long year;
    long month;
    std::optional<std::string> due;
  };
  // The rows are measured against March 2024. For tag 2 the current month already counts as
  // reached: registered in 2024-3 gives 2025, while 2024-4 lies ahead and gives nothing. Tag 2
  // answers with a year alone, tags 1 and 3 with year and month, and tags 0 and 4 have no due
  // date.
  const Case cases[] = {
      {2, 2024, 1, "2025"},                                    // this year: next year
      {2, 2024, 3, "2025"},       {2, 2024, 4, std::nullopt},  // not yet registered
      {2, 2025, 1, std::nullopt}, {2, 2020, 1, "2025"},        // month passed this year: next year
      {2, 2020, 5, "2024"},                                    // month still to come: this year
      {3, 2020, 1, "2025-1"},     {1, 2024, 2, "2026-2"},      // new car: two years
      {1, 2021, 3, "2025-3"},                                  // odd years back: next year
      {1, 2022, 2, "2026-2"},  // even years back, month passed: in two years
      {1, 2022, 5, "2024-5"},  // even years back, month to come: this year
      {1, 2018, 5, "2024-5"},  // six years, month to come: still the two-year rule
      {1, 2018, 2, "2025-2"},  // six years, month passed: yearly
      {1, 2010, 5, "2024-5"},  // older: yearly
      {4, 2020, 1, std::nullopt}, {0, 2020, 1, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "tag " << c.tag << " " << c.year << "-" << c.month);
    EXPECT_EQ(KZCore::dateCheckForTag(c.tag, c.year, c.month), c.due);
  }
}

TEST_F(KZCoreDateTest, PickerRowsAndTheSelectedRows) {
  // Offset -1 asks for another kind of list: one column with the expired entry, this year and the
  // next. "2024" sits at index 1, and without a month column there is no second row.
  auto expired = KZCore::buildDateSource(-1, "2024");
  ASSERT_EQ(expired.columns.size(), 1u);
  EXPECT_EQ(expired.columns[0], (std::vector<std::string>{"已过期", "2024", "2025"}));
  EXPECT_EQ(expired.row0, 1);
  EXPECT_EQ(expired.row1, std::nullopt);

  auto years = KZCore::buildDateSource(0, "2020-5");
  ASSERT_EQ(years.columns.size(), 2u);
  ASSERT_EQ(years.columns[0].size(), 20u);
  EXPECT_EQ(years.columns[0].front(), "2024");
  EXPECT_EQ(years.columns[0].back(), "2005");
  EXPECT_EQ(years.columns[1].front(), "1");
  EXPECT_EQ(years.columns[1].back(), "12");
  // The years count down from 2024, so 2020 is at 2024 - 2020 = 4; the months begin at 1, so "5"
  // is at 5 - 1 = 4 too.
  EXPECT_EQ(years.row0, 4);
  EXPECT_EQ(years.row1, 4);

  struct Case {
    long offset;
    std::optional<std::string> selected;
    long row0;
    long row1;
  };
  // A part that is not found selects row 0, and each column falls back by itself: "2020-05" still
  // finds its year. A text that does not split into exactly two parts, such as "2020-5-1", selects
  // the first row in both.
  const Case cases[] = {
      {0, "2020-05", 4, 0},  // "05" is not "5"
      {0, "2020", 0, 0},     // not year and month
      {0, "2020-5-1", 0, 0}, {2, std::nullopt, 0, 0}, {2, "2026-12", 0, 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selected.value_or("(none)"));
    auto source = KZCore::buildDateSource(c.offset, c.selected);
    EXPECT_EQ(source.row0, c.row0);
    EXPECT_EQ(source.row1, c.row1);
  }
  EXPECT_EQ(KZCore::buildDateSource(2, std::nullopt).columns[0].front(), "2026");
}

// ------------------------------------------------------------------ texts, HTML and JSON

TEST(KZCoreTest, TextLengthsCountCharactersBytesAndUnits) {
  // Three measures of one text. The first adds a half or a whole for each UTF-16 unit and rounds
  // up: "abc" is 1.5 and gives 2, "ab车" is 0.5 + 0.5 + 1 = 2. The last counts the UTF-16 bytes
  // that are not zero: in "ab车" one each for a and b and two for 车, 4 in all.
  struct Case {
    std::string text;
    long textLength;
    std::size_t bytes;
    std::size_t nonZeroUtf16Bytes;
  };
  const Case cases[] = {
      {"", 0, 0, 0},     {"二手车商", 4, 12, 8}, {"abc", 2, 3, 3},
      {"ab车", 2, 5, 4}, {"é", 1, 2, 1},  // two UTF-8 bytes count as a half
      {"🚗", 1, 4, 4},                     // two UTF-16 halves of a half each
      {"ā", 1, 2, 2},                     // U+0101: both UTF-16 bytes are non-zero
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(KZCore::textLength(c.text), c.textLength);
    EXPECT_EQ(KZCore::charLengthOfText(c.text), c.bytes);
    EXPECT_EQ(KZCore::getTextLength(c.text), c.nonZeroUtf16Bytes);
  }
}

TEST(KZCoreTest, HtmlTagsAndTwoEntitiesAreRemoved) {
  struct Case {
    std::optional<std::string> html;
    std::string text;
  };
  // Entities are taken out, not translated: "a&nbsp;b" becomes "ab" with no space, and dropping
  // "&GT;" leaves the two spaces around it. Missing text gives an empty one.
  const Case cases[] = {
      {"<p>a&nbsp;b</p>", "ab"},
      {"<P>车况良好</p><BR>", "车况良好"},  // tags are removed whatever their case
      {"3 < 5 &GT; 2", "3 < 5  2"},         // no ">" after the "<": the rest stays
      {"a<<b>c", "a<c"},                    // the tag starts at the last "<"
      {"<a href=\"x\">link</a> and <a href=\"x\">again</a>", "link and again"},
      {"   ", "   "},
      {"", ""},
      {std::nullopt, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.html.value_or("(none)"));
    EXPECT_EQ(KZCore::trimHTMLtags(c.html), c.text);
  }
}

TEST(KZCoreTest, JsonReadingAcceptsFragmentsAndKindsAreChecked) {
  const std::string object = R"({"a":[1,2]})";
  std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(object.data()),
                                      object.size());
  EXPECT_EQ(KZCore::jsonObjectFromData(bytes), (base::Json{{"a", {1, 2}}}));
  EXPECT_EQ(KZCore::dictionaryFromJsonData(bytes), (base::Json{{"a", {1, 2}}}));
  // The kind must match the top-level value: an object asked for as an array gives no value, not
  // an array of one.
  EXPECT_EQ(KZCore::arrayFromJsonData(bytes), std::nullopt);
  EXPECT_EQ(KZCore::jsonObjectFromData(std::nullopt), std::nullopt);

  EXPECT_EQ(KZCore::jsonObjectFromJsonString("\"text\""), base::Json("text"));
  EXPECT_EQ(KZCore::jsonObjectFromJsonString("12.5"), base::Json(12.5));
  EXPECT_EQ(KZCore::jsonObjectFromJsonString("{broken"), std::nullopt);
  EXPECT_EQ(KZCore::jsonObjectFromJsonString(""), std::nullopt);
  EXPECT_EQ(TQCore::arrayFromJsonString("[1]"), base::Json::array({1}));
  EXPECT_EQ(TQCore::dictionaryFromJsonString("[1]"), std::nullopt);
}

TEST(KZCoreTest, JsonWritingRefusesWhatJsonCannotHold) {
  const base::Json params{{"id", 3}, {"name", "车"}};
  auto text = KZCore::jsonStringFromObject(params);
  ASSERT_TRUE(text);
  EXPECT_NE(text->find('\n'), std::string::npos);  // pretty-printed
  EXPECT_EQ(base::parseJson(*text), params);

  // This writer takes only an object or an array at the top, while dataToJsonString accepts a bare
  // text and adds the quotes.
  EXPECT_EQ(KZCore::jsonStringFromObject("bare text"), std::nullopt);
  EXPECT_EQ(KZCore::dataToJsonString("bare text"), "\"bare text\"");
  // A date is something the program's JSON type can carry but JSON text cannot. Here it sits one
  // level down, so both writers have to look inside the object before they answer.
  const base::Json withDate{{"when", base::jsonDate(base::Date{0})}};
  EXPECT_EQ(KZCore::jsonStringFromObject(withDate), std::nullopt);
  EXPECT_EQ(KZCore::dataToJsonString(withDate), std::nullopt);
  EXPECT_EQ(KZCore::dataToJsonString(base::Json(std::nan(""))), std::nullopt);
}

TEST(KZCoreTest, KeysChangeCaseValuesStay) {
  const base::Json dictionary{{"CarId", 1}, {"name", "车"}};
  EXPECT_EQ(KZCore::upperCaseKeyDictionary(dictionary), (base::Json{{"CARID", 1}, {"NAME", "车"}}));
  EXPECT_EQ(KZCore::lowerCaseKeyDictionary(dictionary), (base::Json{{"carid", 1}, {"name", "车"}}));
}

TEST(KZCoreTest, Gb2312RoundTripRefusesWhatItCannotHold) {
  EXPECT_EQ(KZCore::gb2312StringFromString("二手车 abc"), "二手车 abc");
  // 车 alone would fit; one character outside the set empties the whole result, so nothing is
  // silently dropped or replaced.
  EXPECT_EQ(KZCore::gb2312StringFromString("车🚗"), std::nullopt);
  EXPECT_EQ(KZCore::gb2312StringFromString("臺灣"), std::nullopt);  // traditional forms
}

// ------------------------------------------------------------------ validators

TEST(KZCoreTest, ValidatorsMatchTheWholeText) {
  using Validate = bool (*)(const std::optional<std::string>&);
  struct Case {
    const char* name;
    Validate validate;
    std::vector<std::string> valid;
    std::vector<std::string> invalid;
  };
  // The texts sit close to the limits. For the user name they fit 4 to 20 UTF-8 bytes: six Chinese
  // characters take 18 and pass, seven take 21 and fail, and a single one takes only 3. ID card
  // numbers pass with 18 places, the last of them a digit or X, and also with 15. The two pure
  // checks at the end accept a minus sign; "pure int" also allows blanks around the digits, and
  // "pure float" an exponent.
  const Case cases[] = {
      {"mobile",
       KZCore::isValidateMobile,
       {"13800138000", "15912345678", "17012345678", "18612345678"},
       {"14512345678", "19912345678", "1380013800", "+8613800138000"}},
      {"user name",
       KZCore::isValidateUserName,
       {"abcd", "四个汉字", "user_2024", std::string(20, 'a'), "六个汉字可以"},
       {"abc", std::string(21, 'a'), "七个汉字就太长", "ab cd", "车"}},
      {"user name and length",
       KZCore::isValidateUserNameAndLength,
       {"abc", "车商名", std::string(16, 'x')},
       {"ab", std::string(17, 'x'), "a b c"}},
      {"ID card",
       KZCore::isValidateIDCardNumber,
       {"110105199001011234", "11010519900101123X", "110105900101123"},
       {"010105199001011234", "1101051990010112", "11010519900101123Y"}},
      {"plate",
       KZCore::isValidateCarPlateNumber,
       {"京A12345", "粤BD1234", "沪A1234学"},
       {"京12345A", "AA12345", "京A1234"}},
      {"VIN",
       KZCore::isValidateVinCode,
       {"LSVAU2180N2183294"},
       {"lsvau2180n2183294", "LSVAU2180N218329"}},
      {"contract",
       KZCore::isValidateContractCode,
       {"P2P-ESC-123456"},
       {"P2P-ESC-12345", "P2PESC123456"}},
      {"amount", KZCore::isValidateAmount, {"123456.00", "0.50"}, {"1234567.00", "12.5", "12"}},
      {"mileage", KZCore::isValidateMileage, {"12.50", "0.01"}, {"123.00", "1.5"}},
      {"name", KZCore::isValidateName, {"张三", "LiLei"}, {"张", "Li Lei"}},
      {"numbers", KZCore::isValidateNumbers, {"007"}, {"", "1.0"}},
      {"pure int", KZCore::isPureInt, {"12", "-3", " 42 "}, {"1.5", "12a", ""}},
      {"pure float", KZCore::isPureFloat, {"1.5", "-2", "3e2"}, {"1.5.1", "abc", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& text : c.valid) EXPECT_TRUE(c.validate(text)) << text;
    for (const auto& text : c.invalid) EXPECT_FALSE(c.validate(text)) << text;
    // Missing text is refused by each of them, so callers need not test for it first.
    EXPECT_FALSE(c.validate(std::nullopt));
  }
}

// ------------------------------------------------------------------ device

TEST(KZCoreTest, DeviceModelNamesFromTheMachineIdentifier) {
  struct Case {
    const char* machine;
    const char* name;
  };
  const Case cases[] = {
      {"iPhone3,2", "Verizon iPhone 4"}, {"iPad2,3", "iPad 2 (CDMA)"},
      {"x86_64", "Simulator"},           {"i386", "Simulator"},
      {"iPhone7,2", "iPhone7,2"},  // unknown: itself
  };
  for (const auto& c : cases) {
    // A copy of the current profile is changed in one field and put back, so the other device
    // values stay as they were. deviceString() must read the profile afresh on each call; a name
    // remembered from the first row would fail the next.
    auto profile = device::Services::profile();
    profile.machine = c.machine;
    device::Services::setProfile(profile);
    EXPECT_EQ(KZCore::deviceString(), c.name);
  }
}

}  // namespace
