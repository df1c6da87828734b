// The market subscription: what it reads from the list answer, the texts it shows, its area,
// its count of conditions, its archive and its dump.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/records/TQCarAttenModel.h"
#include "platform/base/keyed_archive.h"
#include "platform/base/value.h"

namespace {

using Json = base::Json;

// Value lists as the configuration has them, a few entries each.
Json valueLists() {
  // Values are texts throughout, while a record may hold a number: levelid 3 has to find the entry
  // whose value is "3".
  const auto entries = [](std::initializer_list<std::pair<const char*, const char*>> pairs) {
    Json list = Json::array();
    for (const auto& [name, value] : pairs) list.push_back({{"Name", name}, {"Value", value}});
    return list;
  };
  // The two colours carry the values 7 and 8, which differ from their positions 1 and 2. A lookup
  // by value and one by position therefore give different results, and the colour cases further
  // down depend on that.
  return {{"FilterColors", entries({{"黑色", "7"}, {"白色", "8"}})},
          {"County", entries({{"中国", "1"}, {"德国", "2"}})},
          {"Property", entries({{"非营运", "1"}})},
          {"Displacement", entries({{"1.0L以下", "0-1"}, {"1.6L", "1.6"}})},
          {"FilterLevels", entries({{"小型车", "2"}, {"紧凑型车", "3"}})},
          {"FilterDrive", entries({{"前驱", "1"}})},
          {"Source", entries({{"个人", "1"}, {"商家", "2"}})},
          {"Structure", entries({{"三厢", "2"}})}};
}

// The record goes in first, because the wording works on conditions the model already holds.
TQCarAttenModel withTexts(const Json& record) {
  auto model = TQCarAttenModel::initWithJson(record);
  model.setTextValue(valueLists());
  return model;
}

TEST(TQCarAttenModel, ReadsTheServerKeysAndGivesMunicipalitiesTheirCity) {
  // The city is empty and there is no cid, so both are filled in from pid: 310000 gives 310100 and
  // the city's own name.
  const auto shanghai = TQCarAttenModel::initWithJson(
      {{"id", 31}, {"Name", "奥迪A4L"}, {"brandId", 33}, {"seriesId", "692"}, {"specId", ""},
       {"pid", 310000}, {"city", ""}, {"count", 3}, {"lastdate", "2026-12-01 08:00:00"}});
  EXPECT_EQ(shanghai.attenID, 31);
  EXPECT_EQ(shanghai.brandid, 33) << "kept as the server gave it";
  EXPECT_EQ(shanghai.seriesid, "692");
  EXPECT_EQ(shanghai.cid, 310100);
  EXPECT_EQ(shanghai.city, "上海");
  EXPECT_EQ(shanghai.lastdate, "2026-12-01 08:00:00");

  // Outside the municipalities nothing is filled in: cid stays as given, and the missing city
  // stays unset rather than becoming an empty text.
  const auto hebei = TQCarAttenModel::initWithJson({{"pid", 130000}, {"cid", 130100}});
  EXPECT_EQ(hebei.cid, 130100);
  EXPECT_FALSE(hebei.city);
  // A municipality's pid must not overwrite a city the answer already names, nor the cid that came
  // with it.
  const auto named = TQCarAttenModel::initWithJson({{"pid", 110000}, {"city", "海淀"}, {"cid", 5}});
  EXPECT_EQ(named.city, "海淀");
  EXPECT_EQ(named.cid, 5);

  // Even a null answer leaves the parameters as an empty object, so they can be used as one
  // without a null check.
  const auto none = TQCarAttenModel::initWithJson(Json());
  EXPECT_EQ(none.filterParams, Json::object());
  EXPECT_TRUE(none.attenID.is_null() || base::isAbsentOrNull(none.attenID));
}

// A record of an answer at its size cap, nearly all of it display texts, which it never takes.
TEST(TQCarAttenModel, ReadsARecordOfHundredsOfThousandsOfTextKeysInTimeThatGrowsWithIt) {
  Json record = {{"id", 31}, {"brandidText", "别的"}};
  // No clock is read here. If the work per key grew with the size of the record, the 300,000 keys
  // would show it as a far longer run.
  for (int i = 0; i < 300'000; ++i) record["k" + std::to_string(i) + "Text"] = "x";
  record["count"] = 3;
  const auto model = TQCarAttenModel::initWithJson(record);
  EXPECT_EQ(model.attenID, 31);
  EXPECT_EQ(model.count, 3);
  // The record does hold this key, so an unset text shows that it was passed over.
  EXPECT_FALSE(model.brandidText);
}

TEST(TQCarAttenModel, KeepsOnlyConditionsInItsRequestParameters) {
  // The values differ in how empty ones are treated: ispic 0 and an empty dealertype must survive,
  // while levelid 0, an empty color and a null haswarranty must go. The nested filterParams holds
  // a levelid of "3" to show that it is not merged into the result.
  const auto model = TQCarAttenModel::initWithJson(
      {{"id", 9},        {"brandId", 33},     {"Name", "奥迪"},     {"count", 2},
       {"pid", 110000},  {"cid", 110100},     {"areaid", 100000},   {"seriesyearid", 12},
       {"lastdate", "x"}, {"ispic", 0},       {"dealertype", ""},   {"gearboxid", 2},
       {"priceregion", "5-10"}, {"levelid", 0}, {"color", ""},      {"haswarranty", nullptr},
       {"sorted", true}, {"filterParams", {{"levelid", "3"}}}});
  // Values come out as texts, so the number 2 for gearboxid becomes "2".
  EXPECT_EQ(model.filterParams,
            Json({{"ispic", "0"}, {"dealertype", ""}, {"gearboxid", "2"}, {"priceregion", "5-10"}}));
}

TEST(TQCarAttenModel, WordsEachConditionFromTheValueLists) {
  struct Case {
    Json record;
    const char* field;
    std::optional<std::string> text;
  };
  // A range needs exactly two parts. A zero lower bound words it as "below" ("0-5" uses the 5), a
  // zero upper bound as "above" ("10-0" uses the 10), and two zeros give no text. Colours go by
  // position counted from 1: color 1 takes the first entry although its value is "7", and color 3
  // is past the end of two entries. Displacement is matched as text, so "1.60" does not find
  // "1.6".
  const Case cases[] = {
      {{{"priceregion", "0-5"}}, "priceregionText", "5万以下"},
      {{{"priceregion", "10-0"}}, "priceregionText", "10万以上"},
      {{{"priceregion", "5-10"}}, "priceregionText", "5-10万元"},
      {{{"priceregion", "100-65535"}}, "priceregionText", "100-65535万元"},
      {{{"priceregion", "0-0"}}, "priceregionText", std::nullopt},
      {{{"priceregion", "5"}}, "priceregionText", std::nullopt},
      {{{"priceregion", "1-2-3"}}, "priceregionText", std::nullopt},
      {{{"mileageregion", "3-6"}}, "mileageregionText", "3-6万公里"},
      {{{"mileageregion", "0-1"}}, "mileageregionText", "1万以下"},
      {{{"registeageregion", "0-3"}}, "registeageregionText", "3年以内"},
      {{{"registeageregion", "3-0"}}, "registeageregionText", "3年以上"},
      {{{"registeageregion", "3-5"}}, "registeageregionText", "3-5年"},
      {{{"color", 1}}, "colorText", "黑色"},
      {{{"color", "2"}}, "colorText", "白色"},
      {{{"color", 0}}, "colorText", std::nullopt},
      {{{"color", 3}}, "colorText", std::nullopt},
      {{{"countryid", "2"}}, "countryidText", "德国"},
      {{{"countryid", 9}}, "countryidText", std::nullopt},
      {{{"countrytype", 1}}, "countrytypeText", "非营运"},
      {{{"displacement", "1.6"}}, "displacementText", "1.6L"},
      {{{"displacement", "1.60"}}, "displacementText", std::nullopt},
      {{{"levelid", 3}}, "levelidText", "紧凑型车"},
      {{{"levelid", 9}}, "levelidText", std::nullopt},
      {{{"powertrain", "1"}}, "powertrainText", "前驱"},
      {{{"sourceid", 1}}, "sourceidText", "个人"},
      {{{"structure", 2}}, "structureText", "三厢"},
      {{{"gearboxid", 1}}, "gearboxidText", "手动挡"},
      {{{"gearboxid", "2"}}, "gearboxidText", "自动挡"},
      {{{"gearboxid", 3}}, "gearboxidText", std::nullopt},
      {{{"haswarranty", 1}}, "haswarrantyText", "原厂质保"},
      {{{"extrepair", "1"}}, "extrepairText", "延长质保"},
      {{{"isnewcar", "1"}}, "isnewcarText", "准新车"},
      {{{"dealertype", 9}}, "dealertypeText", "只看在售"},
      {{{"dealertype", 1}}, "dealertypeText", std::nullopt},
      {{{"ispic", "1"}}, "ispicText", "只看有图"},
  };
  for (const auto& c : cases) {
    const auto model = withTexts(c.record);
    // The field is read by name, which lets one table cover differently named texts.
    const Json text = model.valueForKey(c.field);
    // An unset text arrives as an absent or null value. It is turned into nullopt before get is
    // reached, because get<std::string> throws on a null.
    EXPECT_EQ(base::isAbsentOrNull(text) ? std::nullopt : std::optional(text.get<std::string>()),
              c.text)
        << c.record.dump();
  }
}

TEST(TQCarAttenModel, KeepsAnEarlierTextWhenARuleFindsNone) {
  // Neither condition can be worded: color 5 lies beyond the two listed colours, and "x" is not a
  // range.
  auto model = TQCarAttenModel::initWithJson({{"color", 5}, {"priceregion", "x"}});
  model.colorText = "红色";
  model.priceregionText = "面议";
  model.setTextValue(valueLists());
  EXPECT_EQ(model.colorText, "红色");
  EXPECT_EQ(model.priceregionText, "面议");
  model.setTextValue(Json());  // no lists at all
  EXPECT_EQ(model.colorText, "红色");
}

TEST(TQCarAttenModel, TakesAPickedAreaAsNumbersAndNames) {
  TQCarAttenModel model;
  // The picker's values are texts, and its names use other keys than the model: pName becomes
  // province and cName becomes city.
  model.setAreaValue({{"pid", "440000"}, {"pName", "广东"}, {"cid", "440100"}, {"cName", "广州"},
                      {"areaid", ""}});
  EXPECT_EQ(model.pid, 440000);
  EXPECT_EQ(model.cid, 440100);
  EXPECT_EQ(model.province, "广东");
  EXPECT_EQ(model.city, "广州");
  // An empty id becomes null, not 0, whereas the missing area name on the next line becomes an
  // empty text.
  EXPECT_TRUE(model.areaid.is_null());
  EXPECT_EQ(model.areaname, "");
}

TEST(TQCarAttenModel, CountsItsConditions) {
  struct Case {
    Json record;
    int count;
  };
  // Brand, series and spec together count once, and so do haswarranty and extrepair. A zero
  // gearboxid adds nothing, so the fourth row gives 3 from levelid, color and sourceid. Some
  // conditions count for one value only: dealertype 1 and isnewcar 2 add nothing, while 9 and "1"
  // do.
  const Case cases[] = {
      {Json::object(), 0},
      {{{"brandId", 33}, {"seriesId", 692}, {"specId", "1"}}, 1},
      {{{"priceregion", "5-10"}, {"mileageregion", "0-3"}, {"displacement", "1.6"}}, 3},
      {{{"levelid", 3}, {"gearboxid", 0}, {"color", "2"}, {"sourceid", 1}}, 3},
      {{{"haswarranty", 1}, {"extrepair", 1}}, 1},
      {{{"isnewcar", "1"}, {"dealertype", 9}, {"ispic", 1}}, 3},
      {{{"dealertype", 1}, {"ispic", 0}, {"isnewcar", 2}}, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TQCarAttenModel::initWithJson(c.record).conditionsCount(), c.count) << c.record.dump();
}

TEST(TQCarAttenModel, ComesBackWholeFromAnArchive) {
  auto model = std::make_shared<TQCarAttenModel>(withTexts(
      {{"id", 31}, {"Name", "奥迪"}, {"brandId", 33}, {"pid", 310000}, {"priceregion", "5-10"},
       {"color", 1}, {"ispic", "1"}, {"count", 2}, {"lastdate", "2026-12-01"}}));
  // Set by hand, because the reader does not take this text from a record.
  model->brandidText = "奥迪";
  const auto decoded =
      base::unarchive<std::shared_ptr<TQCarAttenModel>>(base::archivedData(model));
  // The first check is that the archive could be read, the second that it held an object and not
  // an empty reference.
  ASSERT_TRUE(decoded && *decoded);
  EXPECT_TRUE((*decoded)->isEqualToModel(*model));
  // The parameters and a worded text are compared on their own, so the result does not hang on
  // which fields isEqualToModel looks at.
  EXPECT_EQ((*decoded)->filterParams, model->filterParams);
  EXPECT_EQ((*decoded)->colorText, "黑色");
}

TEST(TQCarAttenModel, DumpsAreaAndCatalogueFirstWithoutItsParameters) {
  const auto model = TQCarAttenModel::initWithJson(
      {{"Name", "奥迪"}, {"pid", 310000}, {"brandId", 33}, {"priceregion", "5-10"}});
  const std::string text = model.description();
  // rfind with start 0 can match only at the very beginning, so a result of 0 means the dump
  // starts with this text. The city and cid lines were not in the record; they follow from pid
  // 310000.
  EXPECT_EQ(text.rfind("Name : 奥迪\nareaname : (null)\ncity : 上海\nprovince : (null)\n"
                       "count : (null)\nattenID : (null)\nareaid : (null)\npid : 310000\n"
                       "cid : 310100\nbrandid : 33\nseriesid : (null)\nspecid : (null)\n"
                       "priceregion : 5-10\n",
                       0),
            0u);
  EXPECT_LT(text.find("lastdate : "), text.find("brandidText : "));
  EXPECT_LT(text.find("dealertypeText : "), text.find("ispicText : "));
  EXPECT_EQ(text.find("filterParams"), std::string::npos);
  // The expected last line is 19 bytes long with its line break, so nothing may follow ispicText.
  EXPECT_EQ(text.substr(text.size() - 19), "ispicText : (null)\n");
}

}  // namespace
