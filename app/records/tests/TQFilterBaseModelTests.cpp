// The filter definition and its custom ranges: what a definition keeps of its parts, the
// dictionary form readers look ranges up in, archives and copies, and how a chosen range reads.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/records/TQFilterBaseModel.h"
#include "app/records/TQFilterItemModel.h"
#include "platform/base/keyed_archive.h"
#include "platform/base/value.h"

namespace {

using Json = base::Json;

// The lists run in parallel by position: the second end has the title 不限 and the value 65535,
// which is the open end the range text test uses.
const Json kPrices = {{"startRangeValue", {"0", "5"}},
                      {"endRangeTitle", {"5", "不限"}},
                      {"startRangeTitle", {"0", "5"}},
                      {"endRangeValue", {"5", "65535"}},
                      {"unit", "万"}};

// CustomRegisteageregions is left out and CustomMileages has only a unit, so tests see a missing
// range and a partly filled one beside the complete prices. The second filter group has no items.
Json definition() {
  return {
      {"version", "7"},
      {"config",
       {{"CustomPrices", kPrices},
        {"CustomMileages", {{"unit", "万公里"}}},
        {"color", {{"黑色", "0,0,0"}}}}},
      {"filter", Json::array({{{"title", "条件"}, {"items", Json::array({{{"title", "价格"}}})}},
                              {{"title", "其他"}, {"type", "3"}}})},
      {"order", {{"title", "排序"}, {"items", Json::array({{{"title", "默认排序"}}})}}}};
}

// A group without a title gives an empty text, so the result has one entry per group and also
// shows how many were kept.
std::vector<std::string> groupTitles(const TQFilterBaseModel& model) {
  std::vector<std::string> titles;
  for (const auto& group : model.filter) titles.push_back(group->title.value_or(""));
  return titles;
}

TEST(TQFilterBaseModel, KeepsTheObjectsOfFilterAndReadsANullVersionAsNone) {
  // A single object in place of the list is taken as a list of one.
  auto single = TQFilterBaseModel::modelObjectWithDictionary({{"filter", {{"title", "a"}}}});
  EXPECT_EQ(groupTitles(*single), std::vector<std::string>{"a"});
  // Of five entries only the two objects remain, in their order; the number, the text and the null
  // are skipped.
  auto mixed = TQFilterBaseModel::modelObjectWithDictionary(
      {{"filter", Json::array({{{"title", "a"}}, 3, "x", nullptr, {{"title", "b"}}})}});
  EXPECT_EQ(groupTitles(*mixed), (std::vector<std::string>{"a", "b"}));
  // Without "config" the ranges are there, with no choices.
  ASSERT_TRUE(mixed->config && mixed->config->customMileages);
  EXPECT_TRUE(mixed->config->customMileages->startRangeValue.empty());

  auto unversioned = TQFilterBaseModel::modelObjectWithDictionary({{"version", nullptr}});
  EXPECT_EQ(unversioned->version, std::nullopt);
  EXPECT_FALSE(TQFilterBaseModel::isSameVersion(unversioned->version, mixed->version));
  // Two missing versions do not count as the same, so plain equality of the two optionals would
  // give the wrong answer here.
  EXPECT_FALSE(TQFilterBaseModel::isSameVersion(std::nullopt, std::nullopt));
  EXPECT_TRUE(TQFilterBaseModel::isSameVersion("7", "7"));
  EXPECT_FALSE(TQFilterBaseModel::isSameVersion("7", "8"));
}

// An empty object, a text and a null all give the same range. The four lists are present though
// empty, so readers can index the keys directly, but unit is missing altogether and has to be
// looked up with care.
TEST(TQFilterBaseModel, AnEmptyRangeHasFourEmptyListsAndNoUnit) {
  for (const Json& value : {Json::object(), Json("x"), Json()}) {
    EXPECT_EQ(TQFilterRangeModel::modelObjectWithDictionary(value)->dictionary(),
              (Json{{"startRangeValue", Json::array()},
                    {"endRangeTitle", Json::array()},
                    {"startRangeTitle", Json::array()},
                    {"endRangeValue", Json::array()}}))
        << value;
  }
}

TEST(TQFilterBaseModel, TheConfigurationIsKeyedByTheCustomOptionsKeys) {
  auto model = TQFilterBaseModel::modelObjectWithDictionary(definition());
  const Json config = model->config->dictionaryRepresentation();
  EXPECT_EQ(config["CustomPrices"], kPrices);
  EXPECT_EQ(config["CustomMileages"]["unit"], "万公里");
  // This range was not in the definition, and still appears with its empty lists.
  EXPECT_EQ(config["CustomRegisteageregions"]["startRangeValue"], Json::array());
  EXPECT_EQ(config["color"], (Json{{"黑色", "0,0,0"}}));
  // Compares pointers: the lookup hands out the configuration's own range and not a copy, so a
  // change made through it changes the configuration. A key that names no custom range gives a
  // null pointer, which callers have to check.
  EXPECT_EQ(model->config->rangeForKey("CustomPrices"), model->config->customPrices);
  EXPECT_EQ(model->config->rangeForKey("priceregion"), nullptr);

  const Json whole = model->dictionaryRepresentation();
  EXPECT_EQ(whole["config"], config);
  EXPECT_EQ(whole["version"], "7");
  EXPECT_EQ(whole["filter"].size(), 2u);
  EXPECT_EQ(whole["order"]["items"][0]["title"], "默认排序");
  // A model without parts still lists its groups.
  EXPECT_EQ(TQFilterBaseModel().dictionaryRepresentation(), (Json{{"filter", Json::array()}}));
}

TEST(TQFilterBaseModel, AnArchiveGivesTheSameFieldsUnderTheJsonKeys) {
  auto model = TQFilterBaseModel::modelObjectWithDictionary(definition());
  const auto bytes = base::archivedData(model);
  auto again = base::unarchive<std::shared_ptr<TQFilterBaseModel>>(bytes);
  ASSERT_TRUE(again && *again);
  // Comparing the dictionary forms covers the nested groups, sort row and ranges in one go.
  EXPECT_EQ((*again)->dictionaryRepresentation(), model->dictionaryRepresentation());

  // The reader reads the bytes in place: they must outlive it.
  const auto configBytes = base::archivedData(model->config);
  auto reader = base::archive::Reader::open(configBytes);
  ASSERT_TRUE(reader);
  std::vector<std::string> keys;
  reader->root().forEachChild([&](base::archive::Node child) { keys.emplace_back(child.key()); });
  // The keys are the definition's spellings, such as CustomPrices for the field customPrices.
  // Their order is the record's own, with the ranges before color, although the definition lists
  // mileages right after prices.
  EXPECT_EQ(keys, (std::vector<std::string>{"CustomPrices", "CustomRegisteageregions",
                                            "CustomMileages", "color"}));
}

TEST(TQFilterBaseModel, ACopySharesTheGroupsAndHasItsOwnSortRowAndConfiguration) {
  auto model = TQFilterBaseModel::modelObjectWithDictionary(definition());
  auto copy = model->copyWithZone();
  EXPECT_EQ(copy->dictionaryRepresentation(), model->dictionaryRepresentation());
  // The groups are shared pointers, so equality here means the very same group objects. An option
  // changed through the copy's groups changes in the original too.
  EXPECT_EQ(copy->filter, model->filter);
  EXPECT_NE(copy->order, model->order);
  // The sort row is a new node, yet its options are still those of the original: the copy goes one
  // level deep.
  EXPECT_EQ(copy->order->items, model->order->items);
  EXPECT_NE(copy->config, model->config);
  // Proves that the ranges are copied along with the configuration; if only the outer object were
  // new, the original's unit would read 元 as well.
  copy->config->customPrices->unit = "元";
  EXPECT_EQ(model->config->customPrices->unit, "万");
}

TEST(TQFilterBaseModel, AChosenCustomRangeReadsWithItsUnit) {
  auto config = TQFilterConfigModel::modelObjectWithDictionary(
      {{"CustomPrices", kPrices},
       {"CustomMileages", {{"unit", "万公里"}}},
       {"CustomRegisteageregions", {{"unit", "年"}}}});
  struct Case {
    const char* key;
    const char* range;
    const char* text;
  };
  // For prices the end 65535 is replaced by 100万以上, which already contains the unit, so no further
  // 万 follows. For mileages 65535 is an ordinary number and the unit is simply added.
  const Case cases[] = {
      {"CustomPrices", "5-65535", "5-100万以上"},  // only prices have an open end
      {"CustomMileages", "5-65535", "5-65535万公里"},
      {"CustomPrices", "5-10", "5-10万"},
      {"CustomRegisteageregions", "1-3", "1-3年"},
      {"priceregion", "5-10", "5-10"},  // no range under that key, no unit
  };
  for (const auto& c : cases)
    EXPECT_EQ(config->customRangeText(c.key, c.range), c.text) << c.key << " " << c.range;
}

}  // namespace
