// The market filter as a record: what a new one holds, what its archive keeps and what its copy
// carries.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/records/TQCarInfoModel.h"
#include "app/records/TQFilterModel.h"
#include "platform/base/keyed_archive.h"
#include "platform/base/value.h"

namespace {

using Json = base::Json;

// Fields left out of archives, and of those, the ones a copy leaves out too.
const std::vector<std::string> kNotArchived = {"minprice", "maxprice",    "salesid",   "salesname",
                                               "soldout",  "soldoutName", "orderName", "orderId",
                                               "mArea",    "isMulti"};
// A subset of the list above: a copy keeps the price bounds, the own-stock fields and the sort
// order, which an archive loses.
const std::vector<std::string> kNotCopied = {"mArea", "isMulti"};

// Every field set: texts and numbers to a value of their own, the area, isMulti.
std::shared_ptr<TQFilterModel> fullFilter() {
  // Walks the record's own field table, so a newly added field is filled without a change here.
  // Each text names its field, as in "v-brandid", so two fields mixed up in an archive or a copy
  // show as a difference.
  auto filter = std::make_shared<TQFilterModel>();
  for (const auto* field : filter->modelInfo().fields())
    filter->setValueForKey(field->name, Json("v-" + field->name));
  filter->setValueForKey("gearboxid", 2);  // a number field may hold a number or a text
  // The area is an item and isMulti a flag, so neither can keep a text from the loop; both get
  // real values afterwards. They are also set to something other than their defaults, which is
  // what makes their loss in a copy visible.
  filter->mArea = std::make_shared<TQCarInfoModel>();
  filter->isMulti = true;
  return filter;
}

// The dictionary form without the named fields.
Json without(Json dictionary, const std::vector<std::string>& names) {
  // Works on its own copy of the dictionary, so the caller's stays whole. A name that is not there
  // is passed over.
  for (const auto& name : names) dictionary.erase(name);
  return dictionary;
}

TEST(TQFilterModel, ANewFilterHoldsNoCondition) {
  // The multi flag is a plain bool and so has a value from the start; the other fields are absent
  // and do not show up.
  EXPECT_EQ(TQFilterModel().dictionary(), (Json{{"isMulti", false}}));
}

TEST(TQFilterModel, ArchivesTheRequestFieldsAndDisplayTextsInTheirOrder) {
  auto filter = fullFilter();
  const auto bytes = base::archivedData(filter);
  auto reader = base::archive::Reader::open(bytes);
  ASSERT_TRUE(reader.has_value());
  std::vector<std::string> keys;
  reader->root().forEachChild([&](base::archive::Node child) { keys.emplace_back(child.key()); });
  // 21 request fields come first, then 20 display texts. specids is the one without a text of its
  // own, which is why the total is 41 and not 42.
  const std::vector<std::string> expected = {"brandid",
                                             "seriesid",
                                             "specid",
                                             "specids",
                                             "priceregion",
                                             "mileageregion",
                                             "registeageregion",
                                             "levelid",
                                             "gearboxid",
                                             "color",
                                             "displacement",
                                             "countryid",
                                             "countrytype",
                                             "powertrain",
                                             "structure",
                                             "sourceid",
                                             "haswarranty",
                                             "extrepair",
                                             "isnewcar",
                                             "dealertype",
                                             "ispic",
                                             "brandidText",
                                             "seriesidText",
                                             "specidText",
                                             "priceregionText",
                                             "mileageregionText",
                                             "registeageregionText",
                                             "levelidText",
                                             "gearboxidText",
                                             "colorText",
                                             "displacementText",
                                             "countryidText",
                                             "countrytypeText",
                                             "powertrainText",
                                             "structureText",
                                             "sourceidText",
                                             "haswarrantyText",
                                             "extrepairText",
                                             "isnewcarText",
                                             "dealertypeText",
                                             "ispicText"};
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(keys.size(), 41u);

  auto again = base::unarchive<std::shared_ptr<TQFilterModel>>(bytes);
  ASSERT_TRUE(again && *again);
  Json kept = without(filter->dictionary(), kNotArchived);
  // The flag was removed together with the other unarchived fields, but a decoded filter has it
  // again at its default. The original held true, so false has to be put back for the comparison.
  kept["isMulti"] = false;
  EXPECT_EQ((*again)->dictionary(), kept);
  // The number comes back as a number, not as the text "2".
  EXPECT_EQ((*again)->gearboxid, 2);
}

TEST(TQFilterModel, ACopyCarriesEveryFieldButTheAreaAndTheMultiFlag) {
  auto filter = fullFilter();
  auto copy = base::copyModel(*filter);
  // A copy starts without an area and with the flag off, so code that needs either has to set it
  // on the copy itself.
  EXPECT_EQ(copy->mArea, nullptr);
  EXPECT_FALSE(copy->isMulti);
  // The two fields are taken out on both sides, since the flag differs and would hide whether the
  // rest is equal.
  EXPECT_EQ(without(copy->dictionary(), kNotCopied), without(filter->dictionary(), kNotCopied));
  // The copy is its own: changing it leaves the original alone.
  copy->brandid = "changed";
  EXPECT_EQ(filter->brandid, "v-brandid");
}

TEST(TQFilterModel, RequestParametersAlwaysAskForCarsOnSale) {
  struct Case {
    const char* name;
    Json fields;  // by field name
    Json params;
  };
  // dealertype is sent as the text "9" whatever the filter holds, even for 0. The spec list
  // travels under the name specid, while a single specid is not sent. Present but empty texts are
  // sent, display texts and own-stock fields are not, and orderId goes out as orderby.
  const Case cases[] = {
      {"new", Json::object(), {{"dealertype", "9"}}},
      {"dealer type 0", {{"dealertype", 0}}, {{"dealertype", "9"}}},
      {"spec list", {{"specids", "1,2"}}, {{"specid", "1,2"}, {"dealertype", "9"}}},
      {"single spec", {{"specid", "3"}, {"specidText", "x"}}, {{"dealertype", "9"}}},
      {"empty brand", {{"brandid", ""}}, {{"brandid", ""}, {"dealertype", "9"}}},
      {"sort order",
       {{"orderId", "2"}, {"orderName", "价格最低"}},
       {{"dealertype", "9"}, {"orderby", "2"}}},
      {"own-stock pairs",
       {{"salesid", 5}, {"soldout", 1}, {"salesname", "王"}},
       {{"dealertype", "9"}}},
      {"in request order, numbers as held",
       {{"ispic", "1"}, {"gearboxid", 2}, {"minprice", "3"}, {"brandid", "33"}},
       {{"brandid", "33"},
        {"minprice", "3"},
        {"gearboxid", 2},
        {"dealertype", "9"},
        {"ispic", "1"}}},
  };
  for (const auto& c : cases) {
    TQFilterModel filter;
    // Values are set under the field names, so the renaming seen in the expected parameters
    // happens in filterParams alone.
    filter.setValuesForKeys(c.fields);
    EXPECT_EQ(filter.filterParams(), c.params) << c.name;
  }
}

TEST(TQFilterModel, CountsTheConditionsItHolds) {
  struct Case {
    const char* name;
    Json fields;
    bool isNull;
    long long count;
  };
  // Sets the 21 request fields. The expected 18 fits the four car fields, brandid, seriesid,
  // specid and specids, counting as one: 21 - 4 + 1 = 18.
  Json every = Json::object();
  for (const char* text :
       {"brandid", "seriesid", "specid", "specids", "priceregion", "mileageregion",
        "registeageregion", "displacement", "countryid", "isnewcar", "ispic", "levelid", "color",
        "countrytype", "powertrain", "structure"})
    every[text] = "1";
  for (const char* number : {"gearboxid", "sourceid", "haswarranty", "extrepair", "dealertype"})
    every[number] = 1;
  // isNull and a count of zero are not the same thing: a sort order alone makes the filter
  // non-null but adds no condition. Emptiness is also judged field by field, as an empty brandid
  // is no condition while an empty levelid is one. dealertype 0 counts, because being present
  // matters there and not the value.
  const Case cases[] = {
      {"new", Json::object(), true, 0},
      {"custom price bounds only", {{"minprice", "3"}, {"maxprice", "5"}}, true, 0},
      {"empty texts", {{"brandid", ""}, {"priceregion", ""}}, true, 0},
      {"dealer type 0", {{"dealertype", 0}}, false, 1},
      {"an empty level is set", {{"levelid", ""}}, false, 1},
      {"car counts once", {{"brandid", "33"}, {"seriesid", "692"}, {"specid", "1"}}, false, 1},
      {"sort order", {{"orderId", "1"}}, false, 0},
      {"everything", every, false, 18},
  };
  for (const auto& c : cases) {
    TQFilterModel filter;
    filter.setValuesForKeys(c.fields);
    // The area is set in each case, including those expected to be null with count 0, so it must
    // not count as a condition.
    filter.mArea = std::make_shared<TQCarInfoModel>();
    EXPECT_EQ(filter.isNull(), c.isNull) << c.name;
    EXPECT_EQ(filter.conditionCount(), c.count) << c.name;
  }
}

TEST(TQFilterModel, EqualFiltersCompareIdsAsTextsAndNumbersAsIntegers) {
  struct Case {
    const char* name;
    Json one;
    Json other;
    bool equal;
  };
  // The gearbox number 2 equals the text "2", yet 0 differs from an absent value, so absence has
  // to be tested before converting to an integer. An empty brand likewise differs from an absent
  // one. Display texts are ignored with one exception, sourceidText.
  const Case cases[] = {
      {"new", Json::object(), Json::object(), true},
      {"colour lists differ", {{"color", "3"}}, {{"color", "3,5"}}, false},
      {"structure lists differ", {{"structure", "1"}}, {{"structure", "1,2"}}, false},
      {"gearbox number and text", {{"gearboxid", 2}}, {{"gearboxid", "2"}}, true},
      {"absent gearbox is not 0", {{"gearboxid", 0}}, Json::object(), false},
      {"source present against absent", {{"sourceid", 1}}, Json::object(), false},
      {"empty brand is not absent", {{"brandid", ""}}, Json::object(), false},
      {"display texts aside", {{"brandidText", "奥迪"}}, {{"brandidText", "宝马"}}, true},
      {"the source's text counts", {{"sourceidText", "个人"}}, Json::object(), false},
      {"sort order", {{"orderId", "1"}}, {{"orderId", "2"}}, false},
  };
  for (const auto& c : cases) {
    TQFilterModel one;
    one.setValuesForKeys(c.one);
    TQFilterModel other;
    other.setValuesForKeys(c.other);
    EXPECT_EQ(one.isEqualToFilter(other), c.equal) << c.name;
  }
  auto filter = fullFilter();
  // The copy lacks the area and the multi flag, so this also shows that neither takes part in the
  // comparison.
  EXPECT_TRUE(filter->isEqualToFilter(*base::copyModel(*filter)));
}

TEST(TQFilterModel, ASpecTappedTwiceLeavesTheList) {
  TQFilterModel filter;
  // The steps build on one another: 5 is added, 7 is appended, the second 5 removes the first, and
  // the second 7 empties the list. An emptied list becomes absent, not an empty text, so no empty
  // specid parameter is left to send.
  const std::pair<const char*, std::optional<std::string>> steps[] = {
      {"5", "5"}, {"7", "5,7"}, {"5", "7"}, {"7", std::nullopt}};
  for (const auto& [spec, list] : steps) {
    filter.dealWithMultipleSpecid(spec);
    // Id and display text are toggled by separate calls, which have to be made in pairs for the
    // two lists to stay in step. That is why specidText is absent at the end as well.
    filter.dealWithMultipleSpecText(std::string("款") + spec);
    EXPECT_EQ(filter.specids, list) << spec;
  }
  EXPECT_EQ(filter.specidText, std::nullopt);
  EXPECT_TRUE(filter.specidsArray().empty());
  filter.specids = "5,7,5";
  // Splitting keeps the order and the repeated 5.
  EXPECT_EQ(filter.specidsArray(), (std::vector<std::string>{"5", "7", "5"}));
  // Removing takes out both occurrences: "5,7,5" becomes "7", with no stray comma.
  filter.dealWithMultipleSpecid("5");
  EXPECT_EQ(filter.specids, "7");
}

TEST(TQFilterModel, SearchParametersFillTheRequestFieldsAsTheyCome) {
  // specid 9 does not land beside the specids list, and neither the display text nor orderby is
  // taken. Values keep the type they came in: gearboxid stays the text "2", and dealertype stays
  // the number 0.
  auto filter = TQFilterModel::initWithSearchJson({{"brandid", "33"},
                                                   {"specid", "9"},
                                                   {"specids", "9,10"},
                                                   {"gearboxid", "2"},
                                                   {"dealertype", 0},
                                                   {"brandidText", "奥迪"},
                                                   {"orderby", "2"}});
  EXPECT_EQ(filter->dictionary(), (Json{{"brandid", "33"},
                                        {"specids", "9,10"},
                                        {"gearboxid", "2"},
                                        {"dealertype", 0},
                                        {"isMulti", false}}));
  // Parameters that are no dictionary give the same as a new filter, not a null pointer.
  EXPECT_EQ(TQFilterModel::initWithSearchJson(Json::array())->dictionary(),
            TQFilterModel().dictionary());
}

TEST(TQFilterModel, DescriptionListsTheArchivedFields) {
  TQFilterModel filter;
  filter.brandid = "33";
  const std::string text = filter.description();
  EXPECT_EQ(text.rfind("brandid : 33\nseriesid : (null)\n", 0), 0u) << text;
  // One line per archived field, filled or not, so fields outside the archive, such as the price
  // bounds and the sort order, do not appear in the dump.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 41);
  EXPECT_NE(text.find("ispicText : (null)\n"), std::string::npos);
}

}  // namespace
