// The sale-car model's display texts, from the shipped value lists and the region database.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/tests/ShippedConfig.h"
#include "app/core/util/CarInfoEditTexts.h"
#include "app/records/TQCarInfoEditModel.h"
#include "platform/base/value.h"

namespace {

using Json = base::Json;

// The texts of a car read from `json`, by twin name ("isrecommend" too).
Json textsOf(const Json& json) {
  // The car is filled from the JSON first, because setTextValue works on the model in place and
  // returns nothing; its results are read back through dictionary().
  auto car = TQCarInfoEditModel::initWithJson(json);
  CarInfoEditTexts::setTextValue(*car);
  Json texts = car->dictionary();
  Json shown = Json::object();
  for (auto it = texts.begin(); it != texts.end(); ++it) {
    const std::string& key = it.key();
    // `isrecommend` is named on its own because its text lives under the value's own key, without
    // the suffix the other twins share.
    if (key == "isrecommend" || key.ends_with("Text")) shown[key] = it.value();
  }
  return shown;
}

// A row pins down one twin of one car. An expected "" is a JSON string, so a null there would not
// match: a value that is absent, unknown or out of range must still give an empty text.
TEST(CarInfoEditTextsTest, EveryTwinFollowsItsValue) {
  // Declared before the loop so that the value lists are in place for the first setTextValue and
  // stay there until the last row is done.
  ShippedConfig config;
  struct Case {
    const char* name;
    Json car;
    const char* twin;
    Json expected;
  };
  // Amounts get two decimals with rounding, so 3.5 gives "3.50" and "3.456" gives "3.46". A
  // composed name joins series, product, gearbox and displacement plus "L". Without a product the
  // series is dropped too and the leading space stays, as in " G 2.0L", while a missing gearbox
  // leaves no double space, as in "S P 0L". Displacement "0" is thus empty as a text of its own
  // but still shows in the name.
  const Case cases[] = {
      {"use 1", {{"purposeid", 1}}, "purposeidText", "家用"},
      {"use as text", {{"purposeid", "2"}}, "purposeidText", "商用"},
      {"use 0", {{"purposeid", 0}}, "purposeidText", ""},
      {"use past the list", {{"purposeid", 6}}, "purposeidText", ""},
      {"use not a number", {{"purposeid", "x"}}, "purposeidText", ""},
      {"no use", Json::object(), "purposeidText", ""},
      {"colour 5", {{"colorid", 5}}, "coloridText", "红色"},
      {"colour as text", {{"colorid", "13"}}, "coloridText", "其他"},
      {"unknown colour", {{"colorid", 99}}, "coloridText", ""},
      {"no colour", Json::object(), "coloridText", ""},
      {"year and month", {{"firstregtime", "2015-06"}}, "firstregtimeText", "2015年06月"},
      {"a whole date", {{"firstregtime", "2015-06-01"}}, "firstregtimeText", "2015年06月"},
      {"a year alone", {{"firstregtime", "2015"}}, "firstregtimeText", ""},
      {"inspection", {{"verifytime", "2017-03"}}, "verifytimeText", "2017年03月"},
      {"insurance", {{"insurancedate", "2018-12"}}, "insurancedateText", "2018年12月"},
      {"tax year", {{"veticaltaxtime", 2016}}, "veticaltaxtimeText", "2016年"},
      {"tax expired", {{"veticaltaxtime", "已过期"}}, "veticaltaxtimeText", "已过期"},
      {"no tax", {{"veticaltaxtime", ""}}, "veticaltaxtimeText", ""},
      {"mileage", {{"drivemileage", 3.5}}, "drivemileageText", "3.50"},
      {"mileage as text", {{"drivemileage", "3.456"}}, "drivemileageText", "3.46"},
      {"no mileage", Json::object(), "drivemileageText", ""},
      {"price", {{"bookprice", 12}}, "bookpriceText", "12.00"},
      {"views", {{"views", 12}}, "viewsText", "12"},
      {"no views", Json::object(), "viewsText", "0"},
      {"reason", {{"errortext", "照片不清"}}, "errortextText", "照片不清"},
      {"no reason", Json::object(), "errortextText", "无被退回原因"},
      {"an empty reason", {{"errortext", ""}}, "errortextText", "无被退回原因"},
      {"recommending", {{"isrecommend", 10}}, "isrecommend", "10"},
      {"not recommending", Json::object(), "isrecommend", "0"},
      {"province and city", {{"provinceid", 440000}, {"cityid", 440100}}, "cityidText", "广州"},
      {"province", {{"provinceid", 440000}, {"cityid", 440100}}, "provinceidText", "广东"},
      {"city without province", {{"cityid", 440100}}, "cityidText", ""},
      {"unknown province", {{"provinceid", 990000}}, "provinceidText", ""},
      {"displacement", {{"displacement", "1.6"}}, "displacementText", "1.6"},
      {"displacement 0", {{"displacement", "0"}}, "displacementText", ""},
      {"fee included", {{"isincludetransferfee", 1}}, "isincludetransferfeeText", "包含"},
      {"fee not included", {{"isincludetransferfee", 0}}, "isincludetransferfeeText", "不含"},
      {"no fee answer", Json::object(), "isincludetransferfeeText", ""},
      {"licence present", {{"drivingpermit", 1}}, "drivingpermitText", "有"},
      {"certificate reissued", {{"registration", 2}}, "registrationText", "补办中"},
      {"invoice lost", {{"invoice", 3}}, "invoiceText", "丢失"},
      {"licence 4", {{"drivingpermit", 4}}, "drivingpermitText", ""},
      {"photos", {{"imgurls", "http://a/1.jpg"}}, "imgurlsText", "http://a/1.jpg"},
      {"comment", {{"usercomment", "车况好"}}, "usercommentText", "车况好"},
      {"the server's name",
       {{"carname", "宝马 320"}, {"seriesname", "3系"}},
       "carnameText",
       "宝马 320"},
      {"composed",
       {{"seriesname", "S"}, {"productname", "P"}, {"gearbox", "G"}, {"displacement", "1.6"}},
       "carnameText",
       "S P G 1.6L"},
      {"composed without spec",
       {{"seriesname", "S"}, {"gearbox", "G"}, {"displacement", "2.0"}},
       "carnameText",
       " G 2.0L"},
      {"composed with displacement 0",
       {{"carname", ""}, {"seriesname", "S"}, {"productname", "P"}, {"displacement", "0"}},
       "carnameText",
       "S P 0L"},
      {"series", {{"seriesname", "3系"}}, "seriesnameText", "3系"},
      {"no brand", Json::object(), "brandnameText", ""},
  };
  for (const auto& c : cases) {
    // The model is built afresh for a row, so no text can carry over from the car before it.
    const Json texts = textsOf(c.car);
    EXPECT_EQ(base::member(texts, c.twin), c.expected) << c.name;
  }
}

// Setting the texts must be repeatable and must leave the values alone. A formatted text written
// back into its value, such as "3.50" over 3.5, would show up in the comparison with a freshly
// read car.
TEST(CarInfoEditTextsTest, ValuesStayAndASecondRunChangesNothing) {
  ShippedConfig config;
  // There is no carname here on purpose of the check below: the name has to be composed from
  // series and product, and storing the result in carname itself would be noticed.
  const Json json = {{"purposeid", 1},
                     {"colorid", 5},
                     {"provinceid", 440000},
                     {"cityid", 440100},
                     {"drivemileage", 3.5},
                     {"firstregtime", "2015-06"},
                     {"veticaltaxtime", 2016},
                     {"validdate", "2016-07-01 10:00:00"},
                     {"seriesname", "S"},
                     {"productname", "P"},
                     {"invoice", 1}};
  auto car = TQCarInfoEditModel::initWithJson(json);
  CarInfoEditTexts::setTextValue(*car);
  // The whole dictionary is kept, values and texts alike, so the second run is held to both.
  const Json once = car->dictionary();
  CarInfoEditTexts::setTextValue(*car);
  EXPECT_EQ(car->dictionary(), once);
  // The values are those read; only `isrecommend` was added.
  auto read = TQCarInfoEditModel::initWithJson(json);
  for (auto it = once.begin(); it != once.end(); ++it) {
    // The twins are skipped because the freshly read car has not had its texts set. validdateText
    // is the exception: it is compared, since reading the JSON's "validdate" already fills it,
    // before setTextValue runs.
    if (it.key().ends_with("Text") && it.key() != "validdateText") continue;
    if (it.key() == "isrecommend") continue;
    EXPECT_EQ(it.value(), read->valueForKey(it.key())) << it.key();
  }
  EXPECT_EQ(car->validdateText, "2016-07-01 10:00:00");
}

// Seven kinds of JSON value are put through twelve fields, and the salesperson is missing as well.
// The point is that setTextValue neither throws nor leaves the checked texts unset.
TEST(CarInfoEditTextsTest, UnexpectedKindsAndNoSalespersonFailNothing) {
  ShippedConfig config;
  // Json() is null. 1e300 fits no integer type, so turning it into an id needs a range check
  // before the conversion, and -3 would be a negative position in a value list.
  const Json kinds[] = {Json("x"),   Json(),      Json{{"a", 1}}, Json::array({1}),
                        Json(false), Json(1e300), Json(-3)};
  const char* keys[] = {"purposeid",     "colorid",        "provinceid",   "cityid",
                        "drivemileage",  "bookprice",      "views",        "isincludetransferfee",
                        "drivingpermit", "veticaltaxtime", "firstregtime", "isrecommend"};
  for (const Json& kind : kinds) {
    Json json = Json::object();
    // The same kind goes into all the keys at once, so one pass covers a car in which nothing is
    // usable.
    for (const char* key : keys) json[key] = kind;
    auto car = TQCarInfoEditModel::initWithJson(json);
    // Cleared after reading, so that setTextValue itself meets a car without a salesperson.
    car->salesPerson = nullptr;
    CarInfoEditTexts::setTextValue(*car);
    // Only the presence of a value is asked for here, because the content depends on the kind:
    // views of -3 and of "x" need not read the same.
    EXPECT_TRUE(car->isrecommend) << kind;
    EXPECT_TRUE(car->viewsText) << kind;
    // None of the kinds names a known province and city, so the text must be empty, and it must be
    // set rather than missing.
    EXPECT_EQ(car->cityidText, "") << kind;
  }
}

// The two look-ups are called directly and without a ShippedConfig, so they must not depend on the
// value lists being filled.
TEST(CarInfoEditTextsTest, RegionNamesAreTrimmedAndUnknownIdsNameNothing) {
  EXPECT_EQ(CarInfoEditTexts::provinceName(440000), "广东");
  EXPECT_EQ(CarInfoEditTexts::cityName(440100), "广州");
  // Zero, a negative id and an unused positive one all answer an empty string, which setTextValue
  // can use as a text without a special case.
  EXPECT_EQ(CarInfoEditTexts::provinceName(0), "");
  EXPECT_EQ(CarInfoEditTexts::cityName(-1), "");
  EXPECT_EQ(CarInfoEditTexts::cityName(123), "");
}

}  // namespace
