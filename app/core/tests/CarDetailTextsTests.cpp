// The car detail model read from a detail answer: its display texts from the shipped value lists
// and the region database, its archive, its dump and its two conversions.

#include <gtest/gtest.h>

#include <string>

#include "app/core/tests/ShippedConfig.h"
#include "app/core/util/CarDetailTexts.h"
#include "app/records/TQCarDetailInfoModel.h"
#include "app/records/TQCarInfoEditModel.h"
#include "platform/base/keyed_archive.h"
#include "platform/base/time_zone.h"
#include "platform/base/value.h"

namespace {

using Json = base::Json;

// A full answer shared by the archive, dump and JSON tests. The name carries a leading space and a
// line break on purpose, so that its display text differs from the raw value. The nested seller
// records use the server's keys, which are not always the property names: the dealer's
// "description" is read into descriptioninfo.
Json detailAnswer() {
  return {{"carid", 5200046},
          {"carname", " 宝马3系 2015款 320Li\n"},
          {"drivemileage", 3.5},
          {"bookprice", 12.5},
          {"sourceid", 1},
          {"levelid", 3},
          {"views", 120},
          {"isincludetransferfee", 1},
          {"provinceid", 440000},
          {"cityid", 440100},
          {"purposeid", 1},
          {"colorid", 11},
          {"firstregtime", "2015-06"},
          {"publicdate", "2016-03-05 14:20:00"},
          {"configs", "ABS,ESP,GPS"},
          {"thumbimgurls", "http://x/1s.jpg,http://x/2s.jpg"},
          {"imgurls", "http://x/1.jpg,http://x/2.jpg"},
          {"userid", 8801},
          {"dealername", "好车行"},
          {"isbailcar", 1},
          {"bailmoney", 5000},
          {"salesperson", {{"salesid", 12}, {"salesname", "王五"}, {"salesphone", "13900000000"}}},
          {"dealer", {{"username", "好车行"}, {"description", "老店"}}}};
}

// Reads one display text by its property name. The result keeps two outcomes apart: nullopt when
// the property holds nothing, and an empty string when a text was made but is empty. City 990101
// gives the first, city 0 the second.
std::optional<std::string> twinOf(const Json& answer, const char* twin) {
  auto model = CarDetailTexts::initWithJson(answer);
  const Json value = model->valueForKey(twin);
  if (base::isAbsent(value)) return std::nullopt;
  return base::stringValue(value);
}

TEST(CarDetailTexts, EveryTwinFollowsItsValue) {
  ShippedConfig config;
  // The publish day is made from a date with a time of day, so the zone is fixed to keep the
  // machine's own setting out of the result.
  base::TimeZone::setSystem(base::TimeZone::named("Asia/Shanghai"));
  using Text = std::optional<std::string>;
  struct Case {
    const char* name;
    Json answer;
    const char* twin;
    Text expected;
  };
  // Each row holds just the keys its text depends on. Prices and mileages get two decimals whether
  // they come as numbers or as text, so 3 gives "3.00" and "3.5" gives "3.50", while a word gives
  // an empty text. A missing code is not read as 0: sourceid 0 means a dealer, but no sourceid
  // gives an empty text. Codes outside a value list, such as colour 12, also give an empty text.
  // The last row shows that a priceText sent by the server is not taken over.
  const Case cases[] = {
      {"price", {{"bookprice", 12.5}}, "bookpriceText", "12.50"},
      {"price as a text", {{"bookprice", "3.5"}}, "bookpriceText", "3.50"},
      {"price not a number", {{"bookprice", "面议"}}, "bookpriceText", ""},
      {"null price", {{"bookprice", nullptr}}, "bookpriceText", ""},
      {"mileage", {{"drivemileage", 3}}, "drivemileageText", "3.00"},
      {"mileage as a text", {{"drivemileage", "3.5"}}, "drivemileageText", "3.50"},
      {"private seller", {{"sourceid", 1}}, "sourceidText", "个人"},
      {"dealer 0", {{"sourceid", 0}}, "sourceidText", "商家"},
      {"dealer 2", {{"sourceid", 2}}, "sourceidText", "商家"},
      {"no seller kind", Json::object(), "sourceidText", ""},
      {"fee excluded", {{"isincludetransferfee", 0}}, "isincludetransferfeeText", "不含"},
      {"fee included", {{"isincludetransferfee", 1}}, "isincludetransferfeeText", "包含"},
      {"fee 2", {{"isincludetransferfee", 2}}, "isincludetransferfeeText", "包含"},
      {"no fee", Json::object(), "isincludetransferfeeText", ""},
      {"licence 4", {{"drivingpermit", 4}}, "drivingpermitText", ""},
      {"licence 2", {{"drivingpermit", 2}}, "drivingpermitText", "补办中"},
      {"certificate 3", {{"registration", 3}}, "registrationText", "丢失"},
      {"invoice 1", {{"invoice", 1}}, "invoiceText", "有"},
      {"colour 11", {{"colorid", 11}}, "coloridText", "橙色"},
      {"colour 12", {{"colorid", 12}}, "coloridText", ""},
      {"use 5", {{"purposeid", 5}}, "purposeidText", "公务"},
      {"use 6", {{"purposeid", 6}}, "purposeidText", ""},
      {"level 3", {{"levelid", 3}}, "levelidText", "紧凑型车"},
      {"level unknown", {{"levelid", 10}}, "levelidText", ""},
      {"configs", {{"configs", "ABS,ESP,GPS"}}, "configsText", "ABS、ESP、GPS"},
      {"publish day", {{"publicdate", "2016-03-05 14:20:00"}}, "publicdateText", "16年03月05日"},
      {"publish day unreadable", {{"publicdate", "soon"}}, "publicdateText", std::nullopt},
      {"no thumbnails", {{"thumbimgurls", ""}}, "thumbimgurlsText", std::nullopt},
      {"no comment", {{"usercomment", ""}}, "usercommentText", ""},
      {"name trimmed", {{"carname", " A4L\n"}}, "carnameText", "A4L"},
      {"province", {{"provinceid", 440000}}, "provinceidText", "广东"},
      {"city alone", {{"cityid", 440100}}, "cityidText", "广州"},
      {"city unknown", {{"cityid", 990101}}, "cityidText", std::nullopt},
      {"city 0", {{"cityid", 0}}, "cityidText", ""},
      {"views", {{"views", 120}}, "viewsText", "120"},
      {"seller's name absent", Json::object(), "dealername", std::nullopt},
      {"the answer's own twin", {{"priceText", "9"}, {"price", "9"}}, "priceText", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(twinOf(c.answer, c.twin), c.expected) << c.name;
}

TEST(CarDetailTexts, DepositAndRecordsComeFromTheirAnswerKeys) {
  // The two keys disagree on purpose. hasDeposit is filled from isbailcar, so the 1 wins and the
  // answer's own hasDeposit of 0 is ignored.
  auto model = CarDetailTexts::initWithJson({{"isbailcar", 1}, {"hasDeposit", 0}});
  EXPECT_EQ(model->hasDeposit, 1);
  // Seller records exist without their keys, but not for an answer that is no dictionary.
  ASSERT_TRUE(model->salesPerson && model->dealer);
  EXPECT_TRUE(model->dealer->dictionary().empty());
  // Null, a list and a bare string all give a model without nested records, so callers must check
  // those pointers. The name texts are empty strings here, whereas a dictionary that lacks
  // dealername leaves it unset.
  for (const Json& none : {Json(), Json::array(), Json("x")}) {
    auto bare = CarDetailTexts::initWithJson(none);
    EXPECT_FALSE(bare->salesPerson || bare->dealer || bare->commercialinsurance) << none.dump();
    EXPECT_EQ(bare->carnameText, "");
    EXPECT_EQ(bare->dealername, "");
    EXPECT_TRUE(base::isAbsentOrNull(bare->carid));
  }
}

TEST(CarDetailTexts, AnArchiveBringsTheTextsBackUnchanged) {
  // Both are declared outside the block so that they outlive the configuration, which is gone when
  // the archive is read.
  std::optional<base::Bytes> bytes;
  std::shared_ptr<TQCarDetailInfoModel> original;
  {
    ShippedConfig config;
    original = CarDetailTexts::initWithJson(detailAnswer());
    bytes = base::archivedData(original);
  }
  // Without the value lists the texts could no longer be made; the archive carries them.
  auto decoded = base::unarchive<std::shared_ptr<TQCarDetailInfoModel>>(*bytes);
  // Two separate failures are ruled out: an archive that could not be read, and one that was read
  // but held an empty reference.
  ASSERT_TRUE(decoded && *decoded);
  EXPECT_TRUE((*decoded)->isEqualToModel(*original));
  EXPECT_EQ((*decoded)->levelidText, "紧凑型车");
  EXPECT_EQ((*decoded)->dealer->descriptioninfo, "老店");

  // Looks at the stored keys themselves, which a round trip alone would not reveal. hasDeposit is
  // stored under its answer key, isbailcar, while the seller is stored under the property name
  // salesPerson and not the answer's salesperson. Archives already written depend on these names.
  auto reader = base::archive::Reader::open(*bytes);
  ASSERT_TRUE(reader);
  EXPECT_TRUE(reader->root().find("isbailcar"));
  EXPECT_TRUE(reader->root().find("salesPerson"));
  EXPECT_FALSE(reader->root().find("hasDeposit"));
}

TEST(CarDetailTexts, DumpsEveryFieldWithTheTwoWideLabels) {
  ShippedConfig config;
  const std::string text = CarDetailTexts::initWithJson(detailAnswer())->description();
  // rfind with position 0 tests only the start of the text, so this pins the first two fields and
  // their order. An unset field is written as "(null)" and not skipped.
  EXPECT_EQ(text.rfind("pdate : (null)\npublicdate : 2016-03-05 14:20:00\n", 0), 0u) << text;
  // These two labels have two spaces before the colon, where the others have one.
  EXPECT_NE(text.find("\nhasDeposit  : 1\nbailmoney  : 5000\n"), std::string::npos);
  // A nested record's own dump follows its label on the same line, so the dealer's first field
  // comes right after "dealer : ".
  EXPECT_NE(text.find("\ndealer : cname : (null)\ndescriptioninfo : 老店\n"), std::string::npos);
  EXPECT_NE(text.find("\nbookpriceText : 12.50\n"), std::string::npos);
  EXPECT_EQ(text.find("maintenance"), std::string::npos);
  EXPECT_TRUE(text.ends_with("thumbimgurlsText : http://x/1s.jpg,http://x/2s.jpg\n"));
}

TEST(CarDetailTexts, WritesTheSellerAsShortJson) {
  // An empty model still writes the salesperson object, but leaves out the unset userid.
  EXPECT_EQ(TQCarDetailInfoModel().jsonString(), R"({"salesperson":{}})");
  const auto model = CarDetailTexts::initWithJson(detailAnswer());
  // Compared as parsed values, so the order of keys is free. Nothing but the user id and the
  // seller may appear, although the model holds many more fields.
  EXPECT_EQ(base::parseJson(model->jsonString()),
            (Json{{"userid", 8801},
                  {"salesperson",
                   {{"salesid", 12}, {"salesname", "王五"}, {"salesphone", "13900000000"}}}}));
}

// Converts the edit form's model. The display texts are made anew from the raw values: price 20
// becomes "20.00" and colour 2 becomes its name.
TEST(CarDetailTexts, ReadsAnOwnCarAsItsDetail) {
  ShippedConfig config;
  auto car = TQCarInfoEditModel::initWithJson(
      {{"carid", -5}, {"carname", "奥迪A4L"}, {"bookprice", 20}, {"colorid", 2},
       {"salesperson", {{"salesname", "赵六"}, {"salesphone", "137"}, {"description", "x"}}}});
  auto detail = CarDetailTexts::initWithCarInfoEditModel(*car);
  // A negative id does not carry over and becomes 0, while the positive 777 set further down is
  // kept.
  EXPECT_EQ(detail->carid, 0);
  EXPECT_EQ(detail->carnameText, "奥迪A4L");
  EXPECT_EQ(detail->bookpriceText, "20.00");
  EXPECT_EQ(detail->coloridText, "白色");
  ASSERT_TRUE(detail->salesPerson);
  EXPECT_EQ(detail->salesPerson->salesname, "赵六");
  // The seller's description is not carried over, although the input has one.
  EXPECT_FALSE(detail->salesPerson->salesdescription);

  car->carid = 777;
  EXPECT_EQ(CarDetailTexts::initWithCarInfoEditModel(*car)->carid, 777);
}

}  // namespace
