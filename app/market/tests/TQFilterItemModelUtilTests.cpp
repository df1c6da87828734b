// The option tree as the filter screens use it, over a small tree of every kind of filter: taps
// with the "不限" rules, the texts a row shows, the filter bars' cut-down tree, look-ups and the
// request parameters (and their statistics twin).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/market/TQFilterItemModelUtil.h"
#include "app/records/TQFilterItemModel.h"
#include "platform/base/model.h"
#include "platform/base/value.h"

namespace {

using Json = base::Json;
using Util = TQFilterItemModelUtil;
using FilterItems = Util::FilterItems;
using Titles = std::vector<std::string>;

// A missing value or key is left out of the JSON instead of being written as null, so the model
// sees an option that never had one. "不限" is built this way, and so are the placeholders of the
// pickers.
Json option(const char* title, const char* value = nullptr, const char* key = nullptr) {
  Json item = {{"title", title}, {"selected", 0}};
  if (value) item["value"] = value;
  if (key) item["key"] = key;
  return item;
}

Json section(const char* title, Json options) {
  return {{"title", title}, {"selected", 0}, {"items", std::move(options)}};
}

// The type is passed as text and decides how taps and parameters work: 1 is a single choice, 2 a
// multiple choice, 4 a multiple choice whose options have their own keys, and 0 a picker.
Json filter(const char* title, const char* key, const char* type, Json sections) {
  return {{"title", title},
          {"key", key},
          {"type", type},
          {"selected", 0},
          {"items", std::move(sections)}};
}

// Every kind of filter once; a later group repeats the title "价格" and the key "brand".
FilterItems fixture() {
  // The traps are deliberate. "自动" appears in both gearbox sections with the same value, and
  // "haswarranty" is used in both service sections with different values. The second group holds
  // its switches directly, without sections, and one of them has no value. The third group repeats
  // a title and a key for the look-ups.
  const Json groups = Json::array(
      {{{"title", "条件"},
        {"type", "0"},
        {"items",
         Json::array(
             {filter("地区", "location", "0", Json::array({option("全国", nullptr, "location")})),
              filter("品牌", "brand", "0", Json::array({option("不限", nullptr, "brand")})),
              filter(
                  "价格", "priceregion", "1",
                  Json::array({section("价格", Json::array({option("不限"), option("3-5万", "3-5"),
                                                            option("5-8万", "5-8")})),
                               section("自定义",
                                       Json::array({option("自定义", nullptr, "CustomPrices")}))})),
              filter("里程", "mileageregion", "1",
                     Json::array({section(
                         "里程", Json::array({option("不限"), option("1万公里以内", "0-1")}))})),
              filter(
                  "级别", "levelid", "2",
                  Json::array({section("级别", Json::array({option("不限"), option("微型车", "1"),
                                                            option("紧凑型车", "3")}))})),
              filter(
                  "变速箱", "gearboxid", "1",
                  Json::array(
                      {section("常用", Json::array({option("不限"), option("自动", "2")})),
                       section("全部", Json::array({option("手动", "1"), option("自动", "2")}))})),
              filter("服务", "service", "4",
                     Json::array(
                         {section("质保", Json::array({option("不限"),
                                                       option("原厂质保", "1", "haswarranty"),
                                                       option("延长质保", "1", "extrepair")})),
                          section("车况",
                                  Json::array({option("不限"), option("准新车", "1", "isnewcar"),
                                               option("原厂质保二", "2", "haswarranty")}))})),
              filter("动力", "power", "5",
                     Json::array({section(
                         "动力", Json::array({option("不限"), option("汽油", "1", "powertrain"),
                                              option("纯电动", "3", "powertrain")}))}))})}},
       {{"title", "其他"},
        {"type", "3"},
        {"items",
         Json::array(
             {{{"title", "含已售车源"},
               {"key", "dealertype"},
               {"value", "0"},
               {"type", "3"},
               {"selected", 0}},
              {{"title", "含无图车源"}, {"key", "ispic"}, {"type", "3"}, {"selected", 0}}})}},
       {{"title", "更多"},
        {"items", Json::array({filter("价格", "price2", "1", Json::array()),
                               filter("车型", "brand", "0", Json::array())})}}});
  FilterItems built;
  // The models are built anew on each call, so taps in one test cannot show up in another.
  for (const auto& group : groups)
    built.push_back(TQFilterItemModel::modelObjectWithDictionary(group));
  return built;
}

// Returns the first filter with the key, whereas the look-ups under test return the last. After a
// miss it records the failure and hands back an empty model, so callers never receive null.
std::shared_ptr<TQFilterItemModel> filterOf(const FilterItems& groups, const std::string& key) {
  for (const auto& group : groups) {
    for (const auto& item : group->items) {
      if (item->key == key) return item;
    }
  }
  ADD_FAILURE() << "no filter " << key;
  return std::make_shared<TQFilterItemModel>();
}

// Taps the option of that title in the filter (the first one, as the panel's row would be).
void tap(TQFilterItemModel& filter, const std::string& title) {
  for (const auto& section : filter.items) {
    for (const auto& option : section->items) {
      if (option->title == title) {
        // The filter's own type goes along, so this one helper runs the single and the multiple
        // choice rules alike. Returning at once keeps it to one tap, even where the title occurs
        // again in another section.
        Util::selectOptionItem(*option, filter, filter.itemType());
        return;
      }
    }
  }
  ADD_FAILURE() << "no option " << title;
}

// Wraps the out parameter, so the texts of a row can be compared in one expression.
Titles rowTitles(const TQFilterItemModel& filter) {
  Titles titles;
  Util::selectedItemTitleArray(titles, filter);
  return titles;
}

Titles leafTitles(const FilterItems& leaves) {
  Titles titles;
  for (const auto& leaf : leaves) titles.push_back(leaf->title.value_or(""));
  return titles;
}

TEST(TQFilterItemModelUtil, SingleChoiceChoosesEveryOptionOfTheTitle) {
  auto groups = fixture();
  auto gearbox = filterOf(groups, "gearboxid");
  // One tap selects both "自动" options and flags both sections. The row therefore reads the title
  // twice, but the shared value 2 is sent once.
  tap(*gearbox, "自动");
  EXPECT_EQ(gearbox->items[0]->items[1]->selected, 1);
  EXPECT_EQ(gearbox->items[1]->items[1]->selected, 1);
  EXPECT_EQ(gearbox->items[0]->selected, 1);
  EXPECT_EQ(gearbox->items[1]->selected, 1);
  EXPECT_EQ(rowTitles(*gearbox), (Titles{"自动", "自动"}));
  EXPECT_EQ(Util::dictionaryFilterResultModelFromFilter(groups), (Json{{"gearboxid", "2"}}));

  // "不限" stands in the first section alone, yet it has to clear the choice in the second one too.
  // It is itself a selected option that adds no parameter.
  tap(*gearbox, "不限");
  EXPECT_EQ(gearbox->items[1]->items[1]->selected, 0);
  EXPECT_EQ(rowTitles(*gearbox), (Titles{"不限"}));
  EXPECT_EQ(Util::dictionaryFilterResultModelFromFilter(groups), Json::object());
}

TEST(TQFilterItemModelUtil, MultipleChoiceTogglesAndResetsWithUnlimited) {
  auto groups = fixture();
  auto level = filterOf(groups, "levelid");
  // A reference into the live tree, so each step below sees what the tap before it left behind.
  auto& options = level->items[0]->items;
  // State expected after a tap: the flags of the three options, the section's flag, the row's
  // texts and the parameters.
  struct Step {
    const char* tap;
    std::vector<long long> chosen;  // 不限, 微型车, 紧凑型车
    long long sectionFlag;
    Titles titles;
    Json params;
  };
  // The steps build on each other and cannot be reordered. Choosing "微型车" drops "不限", a second
  // choice joins it as "1,3", and tapping "微型车" again leaves "3".
  const Step steps[] = {
      {"不限", {1, 0, 0}, 1, {"不限"}, Json::object()},
      {"不限", {1, 0, 0}, 1, {"不限"}, Json::object()},  // a second tap keeps it chosen
      {"微型车", {0, 1, 0}, 1, {"微型车"}, {{"levelid", "1"}}},
      {"紧凑型车", {0, 1, 1}, 1, {"微型车", "紧凑型车"}, {{"levelid", "1,3"}}},
      {"微型车", {0, 0, 1}, 1, {"紧凑型车"}, {{"levelid", "3"}}},
      // The last one out leaves the section unflagged, reading "不限", sending nothing.
      {"紧凑型车", {0, 0, 0}, 0, {"不限"}, Json::object()},
  };
  for (const auto& step : steps) {
    tap(*level, step.tap);
    SCOPED_TRACE(step.tap);
    std::vector<long long> chosen;
    for (const auto& option : options) chosen.push_back(option->selected);
    EXPECT_EQ(chosen, step.chosen);
    EXPECT_EQ(level->items[0]->selected, step.sectionFlag);
    EXPECT_EQ(level->selected, 1) << "multiple choice never clears the filter's flag";
    EXPECT_EQ(rowTitles(*level), step.titles);
    EXPECT_EQ(Util::dictionaryFilterResultModelFromFilter(groups), step.params);
  }
}

// For these filters the parameter name comes from the option, not from the filter, so "service"
// and "power" never appear as names.
TEST(TQFilterItemModelUtil, OptionsWithTheirOwnKeysInTwoSectionsAreSentTogether) {
  auto groups = fixture();
  auto service = filterOf(groups, "service");
  tap(*service, "原厂质保");
  tap(*service, "准新车");
  EXPECT_EQ(service->items[0]->selected, 1);
  EXPECT_EQ(service->items[1]->selected, 1);
  EXPECT_EQ(Util::dictionaryFilterResultModelFromFilter(groups),
            (Json{{"haswarranty", "1"}, {"isnewcar", "1"}}));
  // Same key as the first choice but in the other section: the values are joined into "1,2"
  // instead of one replacing the other.
  tap(*service, "原厂质保二");
  EXPECT_EQ(Util::dictionaryFilterResultModelFromFilter(groups),
            (Json{{"haswarranty", "1,2"}, {"isnewcar", "1"}}));

  auto power = filterOf(groups, "power");
  tap(*power, "纯电动");
  EXPECT_EQ(Util::dictionaryFilterResultModelFromFilter(groups)["powertrain"], "3");
}

TEST(TQFilterItemModelUtil, ParametersFollowEachFiltersType) {
  EXPECT_EQ(Util::dictionaryFilterResultModelFromFilter({}), Json::object());
  auto groups = fixture();
  // Single choice: a later section's choice replaces an earlier one's.
  auto price = filterOf(groups, "priceregion");
  // Flags are set by hand because tapping would not get here: a single choice clears the other
  // section, and this case needs both chosen at once.
  price->items[0]->selected = 1;
  price->items[0]->items[1]->selected = 1;
  price->items[1]->selected = 1;
  price->items[1]->items[0]->selected = 1;
  // The custom option has no value in the fixture; it gets one here, as if a range had been
  // entered, and that is what is sent instead of "3-5".
  price->items[1]->items[0]->value = "3-7";
  // An option chosen in an unflagged section counts for nothing.
  auto mileage = filterOf(groups, "mileageregion");
  // The option is set but its section's flag stays 0, and the parameters are gathered through the
  // section flags.
  mileage->items[0]->items[1]->selected = 1;
  // A switch that is on sends its value; one without a value sends nothing.
  groups[1]->items[0]->selected = 1;
  groups[1]->items[1]->selected = 1;
  // The pickers send nothing of their own.
  filterOf(groups, "location")->items[0]->selected = 1;
  // "ispic" is on but has no value, so it is missing here. The statistics below still list it,
  // since they use titles, and keep the switches under their keys while the price goes under its
  // title.
  EXPECT_EQ(Util::dictionaryFilterResultModelFromFilter(groups),
            (Json{{"priceregion", "3-7"}, {"dealertype", "0"}}));
  EXPECT_EQ(Util::dictionaryFilterResultModelFromFilter_Log(groups),
            (Json{{"价格", "自定义"}, {"dealertype", "含已售车源"}, {"ispic", "含无图车源"}}));
}

TEST(TQFilterItemModelUtil, TheStatisticsTwinNamesTheChoicesByTitle) {
  auto groups = fixture();
  // Taps one filter of each type that allows a choice through options. The multiple choices come
  // out as lists and the single ones as plain text.
  tap(*filterOf(groups, "levelid"), "微型车");
  tap(*filterOf(groups, "levelid"), "紧凑型车");
  tap(*filterOf(groups, "service"), "延长质保");
  tap(*filterOf(groups, "power"), "汽油");
  tap(*filterOf(groups, "gearboxid"), "手动");
  // Multiple choice by its own keys lists every option of a chosen section, "不限" included.
  EXPECT_EQ(Util::dictionaryFilterResultModelFromFilter_Log(groups),
            (Json{{"级别", {"微型车", "紧凑型车"}},
                  {"变速箱", "手动"},
                  {"服务", {"不限", "原厂质保", "延长质保"}},
                  {"动力", "汽油"}}));
}

TEST(TQFilterItemModelUtil, RowsReadTheirChoiceOrTheirPlaceholder) {
  auto groups = fixture();
  auto location = filterOf(groups, "location");
  EXPECT_EQ(rowTitles(*location), (Titles{"全国"}));
  // Stands in for what a picker does: its one placeholder option is replaced by the chosen place.
  location->items = {TQFilterItemModel::modelObjectWithDictionary(
      {{"title", "北京"}, {"value", "110100"}, {"selected", 1}})};
  location->selected = 1;
  EXPECT_EQ(rowTitles(*location), (Titles{"北京"}));
  // Nothing has been tapped here, yet the row still reads "不限": the text is a fallback, not a sign
  // of a selected option.
  EXPECT_EQ(rowTitles(*filterOf(groups, "priceregion")), (Titles{"不限"}));

  tap(*filterOf(groups, "levelid"), "紧凑型车");
  tap(*filterOf(groups, "gearboxid"), "不限");
  EXPECT_EQ(leafTitles(Util::selectedSubItemsOfParentFilterItem(*filterOf(groups, "levelid"))),
            (Titles{"紧凑型车"}));
  // A tapped "不限" counts as selected here, unlike in the parameters. The location is left out
  // although it is flagged and has a selected item, so pickers do not take part in these lists.
  EXPECT_EQ(leafTitles(Util::selectedAllFilterItemsOfFilterArray(groups)),
            (Titles{"紧凑型车", "不限"}));
  EXPECT_EQ(Util::selectedOptionTitlesOfFilterArray(groups), (Titles{"级别", "变速箱"}));
  auto leveled = Util::selectedFilterItemsLeveledOfFilterArray(groups);
  // The leveled form has one entry per filter with a choice, with the selected options directly
  // beneath it and no section between.
  ASSERT_EQ(leveled.size(), 2u);
  EXPECT_EQ(leafTitles(leveled[0]->items), (Titles{"紧凑型车"}));
}

TEST(TQFilterItemModelUtil, TheBarsTreeKeepsPriceAndMileageAndWhatIsChosen) {
  auto groups = fixture();
  // Tapped before the real choice to make sure that a replaced "不限" leaves no trace in the bar's
  // options.
  tap(*filterOf(groups, "levelid"), "不限");
  tap(*filterOf(groups, "levelid"), "微型车");
  tap(*filterOf(groups, "gearboxid"), "不限");
  FilterItems copies;
  // The function empties and flattens the models it is given, so it works on copies, and the
  // originals can show that nothing reached them.
  for (const auto& group : groups) copies.push_back(base::copyModel(*group));

  auto bars = Util::priceMileageWithSelectedFilterItemsOfFilterArray(copies);
  Titles titles;
  for (const auto& bar : bars) titles.push_back(bar->title.value_or(""));
  // The gearbox's "不限" is no choice; the pickers and the switches are not bars.
  EXPECT_EQ(titles, (Titles{"价格", "里程", "级别"}));
  // Price and mileage stay as bars even without a choice, and then have no options left beneath
  // them.
  EXPECT_TRUE(bars[0]->items.empty());
  // The section level is gone: the bar's items are the chosen options themselves.
  EXPECT_EQ(leafTitles(bars[2]->items), (Titles{"微型车"}));
  EXPECT_TRUE(filterOf(copies, "gearboxid")->items.empty());
  // Only the given array changes.
  EXPECT_EQ(filterOf(groups, "levelid")->items.size(), 1u);
  EXPECT_EQ(filterOf(groups, "gearboxid")->items.size(), 2u);
  EXPECT_TRUE(Util::priceMileageWithSelectedFilterItemsOfFilterArray({}).empty());
}

TEST(TQFilterItemModelUtil, LookUpsTakeTheLaterGroupsMatch) {
  auto groups = fixture();
  auto price = Util::optionModelOfTitle("价格", groups);
  ASSERT_TRUE(price);
  // "价格" is also the title of the first group's "priceregion", so this key shows that the search
  // goes on after a match and the last one wins.
  EXPECT_EQ(price->key, "price2");
  EXPECT_EQ(Util::brandFilterModelFromFilterArray(groups)->title, "车型");
  EXPECT_EQ(Util::optionModelOfTitle("颜色", groups), nullptr);
  EXPECT_EQ(Util::optionModelOfTitle("价格", {}), nullptr);

  auto sections = filterOf(groups, "gearboxid")->items;
  // The indexes are section first, then option: section 1, option 0.
  EXPECT_EQ(Util::filterOptionItemModelFromArray(sections, 1, 0)->title, "手动");
  // Section 1 has two options and there are two sections, so index 2 is just past the end either
  // way. Both give null instead of reading outside the list.
  EXPECT_EQ(Util::filterOptionItemModelFromArray(sections, 1, 2), nullptr);
  EXPECT_EQ(Util::filterOptionItemModelFromArray(sections, 2, 0), nullptr);
}

}  // namespace
