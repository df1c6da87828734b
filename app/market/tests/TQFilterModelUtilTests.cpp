// The market filter filled from outside the record: display texts from the shipped value lists,
// and a subscription's conditions with the catalogue's names.

#include <gtest/gtest.h>

#include <string>

#include "app/core/tests/ShippedConfig.h"
#include "app/market/TQFilterModelUtil.h"
#include "app/records/TQCarAttenModel.h"
#include "app/records/TQFilterModel.h"
#include "platform/base/value.h"

namespace {

using Json = base::Json;

// The texts are looked up from the values, which may arrive as text or as numbers. For priceregion
// the value is a position counted from 0: "3" gives the fourth entry, "5-8万". A display text
// inside the JSON is ignored, so brandidText stays unset even though it was sent.
TEST(TQFilterModelUtil, JsonTakesItsDisplayTextsFromTheValueLists) {
  ShippedConfig config;
  auto filter = TQFilterModelUtil::initWithJson({{"brandid", "33"},
                                                 {"specid", "7"},
                                                 {"priceregion", "3"},
                                                 {"mileageregion", "6"},
                                                 {"registeageregion", "1"},
                                                 {"sourceid", 1},
                                                 {"gearboxid", "2"},
                                                 {"dealertype", 9},
                                                 {"levelid", "3"},
                                                 {"brandidText", "不取"}});
  EXPECT_TRUE(filter->isMulti);
  EXPECT_EQ(filter->specid, "7");
  EXPECT_EQ(filter->sourceid, 1);
  EXPECT_EQ(filter->brandidText, std::nullopt);
  EXPECT_EQ(filter->priceregionText, "5-8万");
  EXPECT_EQ(filter->mileageregionText, "10万公里以上");
  EXPECT_EQ(filter->registeageregionText, "1年以内");
  EXPECT_EQ(filter->sourceidText, "个人");
  EXPECT_EQ(filter->gearboxidText, "自动");
  EXPECT_EQ(filter->dealertypeText, "在售");
  EXPECT_EQ(filter->levelidText, "紧凑型车");
}

// The price list has ten entries, 0 to 9: 9 still gives "50万以上", while "10" and "-1" give no text.
// The level has two kinds of nothing: an empty text when no level was sent, and no text at all
// when the level is unknown, as with "99".
TEST(TQFilterModelUtil, AValueOutsideItsListHasNoDisplayText) {
  ShippedConfig config;
  struct Case {
    Json json;
    std::optional<std::string> priceText;
    std::optional<std::string> levelText;
  };
  const Case cases[] = {
      {{{"priceregion", "10"}}, std::nullopt, ""},  // one past the list's end
      {{{"priceregion", "-1"}, {"levelid", "99"}}, std::nullopt, std::nullopt},
      {{{"priceregion", 9}, {"levelid", "11"}}, "50万以上", "皮卡"},
      {Json::object(), "不限", ""},  // no value reads as the first entry; no level as empty
  };
  for (const auto& c : cases) {
    auto filter = TQFilterModelUtil::initWithJson(c.json);
    EXPECT_EQ(filter->priceregionText, c.priceText) << c.json;
    EXPECT_EQ(filter->levelidText, c.levelText) << c.json;
  }
  // A null JSON is not the same as an empty object. The empty object gets "不限" and its level text,
  // while null leaves isMulti false and no price text set.
  auto none = TQFilterModelUtil::initWithJson(Json());
  EXPECT_FALSE(none->isMulti);
  EXPECT_EQ(none->priceregionText, std::nullopt);
}

// A 0 marks an open end: "0-3" reads as below 3, "5-0" as above 5, and "3-6" keeps both ends.
// "0-0" and anything without exactly two parts has no wording. The raw range is copied in each
// case, so a missing text does not mean a missing condition.
TEST(TQFilterModelUtil, ASubscriptionsRangesAreWorded) {
  struct Case {
    const char* range;
    std::optional<std::string> mileage;
    std::optional<std::string> age;
  };
  const Case cases[] = {
      {"0-3", "3万以下", "3年以下"},     {"5-0", "5万以上", "5年以上"},
      {"3-6", "3-6万", "3-6年"},         {"0-0", std::nullopt, std::nullopt},
      {"3", std::nullopt, std::nullopt}, {"1-2-3", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    // Both models are new for each case, so a text from an earlier range cannot pass for the
    // result of this one.
    TQCarAttenModel attention;
    attention.mileageregion = c.range;
    attention.registeageregion = c.range;
    TQFilterModel filter;
    TQFilterModelUtil::convertFromAttentionModel(filter, attention);
    EXPECT_EQ(filter.mileageregion, c.range);
    EXPECT_EQ(filter.mileageregionText, c.mileage) << c.range;
    EXPECT_EQ(filter.registeageregion, c.range);
    EXPECT_EQ(filter.registeageregionText, c.age) << c.range;
  }
}

TEST(TQFilterModelUtil, ASubscriptionsConditionsComeWithTheirTexts) {
  TQCarAttenModel attention;
  // The subscription brings only ids for brand, series and spec here. Their names in the filter
  // have to come from the catalogue, whereas level, colour and gearbox bring their own texts.
  attention.brandid = "33";
  attention.seriesid = "692";
  attention.specid = "10012";
  attention.priceregion = "5-10";
  attention.levelid = 3;
  attention.levelidText = "紧凑型车";
  attention.color = "2";
  attention.colorText = "白色";
  attention.displacement = "1-1.6";
  attention.displacementText = "1.0-1.6L";
  attention.gearboxid = "2";
  attention.gearboxidText = "自动挡";
  attention.haswarranty = 0;  // not set: the filter keeps its own
  attention.dealertype = 0;
  attention.dealertypeText = "全部";
  attention.ispic = "1";

  // The values set beforehand tell "left alone" apart from "written": a field the conversion skips
  // still shows them afterwards.
  TQFilterModel filter;
  filter.haswarranty = 1;
  filter.haswarrantyText = "原厂质保";
  filter.priceregionText = "自定";
  TQFilterModelUtil::convertFromAttentionModel(filter, attention);
  EXPECT_EQ(filter.brandid, "33");
  EXPECT_EQ(filter.brandidText, "奥迪");
  EXPECT_EQ(filter.seriesidText, "奥迪A4L");
  EXPECT_EQ(filter.specid, "10012");
  EXPECT_EQ(filter.specidText, "2013款 1.6L 手动时尚型");
  EXPECT_EQ(filter.specids, std::nullopt);
  // The price range is replaced but its text is not touched, so the filter's earlier "自定" stays
  // beside the new "5-10".
  EXPECT_EQ(filter.priceregion, "5-10");
  EXPECT_EQ(filter.priceregionText, "自定");
  // Types change on the way: the level held as the number 3 becomes the text "3", while the
  // gearbox text "2" becomes the number 2.
  EXPECT_EQ(filter.levelid, "3");
  EXPECT_EQ(filter.levelidText, "紧凑型车");
  EXPECT_EQ(filter.color, "2");
  EXPECT_EQ(filter.colorText, "白色");
  EXPECT_EQ(filter.displacementText, "1.0-1.6L");
  EXPECT_EQ(filter.gearboxid, 2) << "a number, whatever the subscription held";
  EXPECT_EQ(filter.gearboxidText, "自动挡");
  EXPECT_EQ(filter.haswarranty, 1);
  EXPECT_EQ(filter.haswarrantyText, "原厂质保");
  // Zero is not treated alike everywhere. A dealertype of 0 is a real choice and is copied with
  // its text, while a haswarranty of 0 counts as not set.
  EXPECT_EQ(filter.dealertype, 0);
  EXPECT_EQ(filter.dealertypeText, "全部");
  EXPECT_EQ(filter.ispic, "1");
  EXPECT_EQ(filter.ispicText, std::nullopt);

  // Ids below 1 and ids the catalogue lacks.
  TQCarAttenModel unknown;
  // The two ids fail differently. "0" is skipped, so the filter keeps brand "15". "999999" is
  // copied, but no name is found for it, so the old series text stays.
  unknown.brandid = "0";
  unknown.seriesid = "999999";
  TQFilterModel kept;
  kept.brandid = "15";
  kept.seriesidText = "旧";
  TQFilterModelUtil::convertFromAttentionModel(kept, unknown);
  EXPECT_EQ(kept.brandid, "15");
  EXPECT_EQ(kept.seriesid, "999999");
  EXPECT_EQ(kept.seriesidText, "旧");
  // A dealertype the subscription never set leaves the filter's value null, unlike the explicit 0
  // above.
  EXPECT_EQ(kept.dealertype, Json());
}

}  // namespace
