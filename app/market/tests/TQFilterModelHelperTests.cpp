// Stored search conditions back into the shipped definition's groups: switches, preset and custom
// ranges, the seat count's grouped option, and the pickers' rows from the car and the area.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/catalogue/TQSelectedCarModel.h"
#include "app/core/session/TQAreaModel.h"
#include "app/core/tests/ShippedConfig.h"
#include "app/market/TQFilterItemModelUtil.h"
#include "app/market/TQFilterModelHelper.h"
#include "app/records/TQFilterBaseModel.h"
#include "app/records/TQFilterItemModel.h"
#include "platform/base/value.h"

namespace {

using Json = base::Json;
using FilterItems = TQFilterModelHelper::FilterItems;
using Leaves = std::vector<std::string>;

// Runs the whole way from raw conditions to the grouped tree in one call. No definition is passed,
// so the helper falls back on its own. The helper is a temporary that is gone once the call
// returns, and the tests work on the returned groups alone.
FilterItems mapped(const Json& params, std::shared_ptr<TQSelectedCarModel> car = nullptr,
                   std::shared_ptr<TQAreaModel> area = nullptr) {
  return TQFilterModelHelper::initWithFilterParams(params, std::move(car), std::move(area))
      ->mappedFilterModelArray();
}

// Looks only at the second level, the rows directly inside each group, and takes the first match.
// A missing key records a failure and gives back an empty row, so the caller's dereference still
// works and the remaining checks run.
std::shared_ptr<TQFilterItemModel> rowOf(const FilterItems& groups, const std::string& key) {
  for (const auto& group : groups) {
    for (const auto& row : group->items) {
      if (row->key == key) return row;
    }
  }
  ADD_FAILURE() << "no row " << key;
  return std::make_shared<TQFilterItemModel>();
}

// Gives the group that holds the row, not the row itself. Unlike rowOf it reports nothing when the
// key is missing and returns null, so callers that dereference the result need a key that is
// present.
std::shared_ptr<TQFilterItemModel> groupOf(const FilterItems& groups, const std::string& key) {
  for (const auto& group : groups) {
    for (const auto& row : group->items) {
      if (row->key == key) return group;
    }
  }
  return nullptr;
}

// The titles of the chosen leaves of a row.
Leaves chosen(const TQFilterItemModel& row) {
  Leaves titles;
  // A std::function, because the lambda has to call itself. A node with children is only descended
  // into and its own selected flag is ignored. Titles therefore come out depth first, in the order
  // of the definition.
  std::function<void(const TQFilterItemModel&)> walk = [&](const TQFilterItemModel& node) {
    for (const auto& child : node.items) {
      if (child->hasItems())
        walk(*child);
      else if (child->selected)
        titles.push_back(child->title.value_or(""));
    }
  };
  walk(row);
  return titles;
}

// googletest builds a new fixture for each test, so the configuration is set up before the body
// runs and lasts until it ends.
class TQFilterModelHelperTest : public ::testing::Test {
 protected:
  ShippedConfig config_;
};

// A switch reads the opposite way from its condition: the list's defaults, dealertype "9" and
// ispic "1", mean off, and "0" means on. The group is marked as soon as one of its switches is on.
// The number 0 is not taken for the text "0", so that case stays off.
TEST_F(TQFilterModelHelperTest, TheListsDefaultsLeaveTheSwitchesOff) {
  struct Case {
    const char* name;
    Json params;
    long long dealerSwitch;
    long long picSwitch;
    long long group;
  };
  const Case cases[] = {
      {"defaults", {{"dealertype", "9"}, {"ispic", "1"}}, 0, 0, 0},
      {"sold cars too", {{"dealertype", "0"}}, 1, 0, 1},
      {"cars without photos too", {{"ispic", "0"}}, 0, 1, 1},
      {"not texts", {{"dealertype", 0}}, 0, 0, 0},
      {"neither key", Json::object(), 0, 0, 0},
  };
  for (const auto& c : cases) {
    auto groups = mapped(c.params);
    EXPECT_EQ(rowOf(groups, "dealertype")->selected, c.dealerSwitch) << c.name;
    EXPECT_EQ(rowOf(groups, "ispic")->selected, c.picSwitch) << c.name;
    EXPECT_EQ(groupOf(groups, "dealertype")->selected, c.group) << c.name;
  }
  // A switch the definition has on stays on without its key, and goes off with the default.
  auto on = ConfigValues::separateFilterDefinition()->filter;
  // rowOf hands out the shared row, so this write changes the tree in `on` that is then passed to
  // the mapping.
  rowOf(on, "ispic")->selected = 1;
  auto helper = TQFilterModelHelper::initWithFilterParams(Json::object(), nullptr, nullptr);
  EXPECT_EQ(rowOf(helper->mappedFilterModelArray(on), "ispic")->selected, 1);
  // The same helper takes new conditions. The explicit default "1" now overrides the definition's
  // own 1, which the missing key had left alone.
  helper->setFilterParams({{"ispic", "1"}});
  EXPECT_EQ(rowOf(helper->mappedFilterModelArray(on), "ispic")->selected, 0);
}

// "3-5" equals a preset, so that leaf is chosen and the custom section at the end of the row stays
// unmarked with no value. "2-6" equals none, so the custom section is marked and its only checked
// option carries the text "2-6".
TEST_F(TQFilterModelHelperTest, ARangeOutsideThePresetsBecomesTheCustomOption) {
  auto groups =
      mapped({{"priceregion", "3-5"}, {"mileageregion", "2-6"}, {"registeageregion", "0-3"}});
  auto price = rowOf(groups, "priceregion");
  EXPECT_EQ(chosen(*price), Leaves{"3-5万"});
  EXPECT_EQ(price->items.back()->selected, 0);
  EXPECT_EQ(price->items.back()->items[0]->value, std::nullopt);
  auto mileage = rowOf(groups, "mileageregion");
  EXPECT_EQ(chosen(*mileage), Leaves{"自定义"});
  EXPECT_EQ(mileage->items.back()->selected, 1);
  EXPECT_EQ(mileage->items.back()->items[0]->value, "2-6");
  EXPECT_EQ(chosen(*rowOf(groups, "registeageregion")), Leaves{"3年以内"});

  // The way back: a custom range is written out under the row's key as it came in, and rows
  // without a choice add no key.
  groups = mapped({{"priceregion", "7-12"}});
  EXPECT_EQ(TQFilterItemModelUtil::dictionaryFilterResultModelFromFilter(groups),
            (Json{{"priceregion", "7-12"}}));
}

// "7座以上" stands for the whole text "8,9,10,11,20". In "4,5,8,9,10,11,20" that run is found beside
// the single values 4 and 5, while "9" alone is only a part of it and chooses nothing.
TEST_F(TQFilterModelHelperTest, TheGroupedSeatCountIsMatchedWhole) {
  struct Case {
    const char* value;
    Leaves seats;
  };
  const Case cases[] = {
      {"4,5,8,9,10,11,20", {"4座", "5座", "7座以上"}},
      {"8,9,10,11,20", {"7座以上"}},
      {"4,5", {"4座", "5座"}},
      {"9", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(chosen(*rowOf(mapped({{"setcount", c.value}}), "setcount")), c.seats) << c.value;
}

// An option can have a key other than its row's: haswarranty is found under the row "service" and
// powertrain under "power". Values and keys the definition lacks are dropped, so "3,5,99" is
// written back as "3,5" and oldkey disappears.
TEST_F(TQFilterModelHelperTest, ChoicesOfEveryKindAreMarked) {
  auto groups = mapped({{"levelid", "3,5,99"},
                        {"gearboxid", "2"},
                        {"haswarranty", "1"},
                        {"powertrain", "3"},
                        {"oldkey", "1"}});
  EXPECT_EQ(chosen(*rowOf(groups, "levelid")), (Leaves{"紧凑型车", "中大型车"}));
  EXPECT_EQ(chosen(*rowOf(groups, "gearboxid")), Leaves{"自动"});
  EXPECT_EQ(chosen(*rowOf(groups, "service")), Leaves{"原厂质保"});
  EXPECT_EQ(chosen(*rowOf(groups, "power")), Leaves{"纯电动"});
  EXPECT_EQ(
      TQFilterItemModelUtil::dictionaryFilterResultModelFromFilter(groups),
      (Json{{"levelid", "3,5"}, {"gearboxid", "2"}, {"haswarranty", "1"}, {"powertrain", "3"}}));
}

// The conditions are empty here, so the marks can come only from the car and the area. Without
// them the location row still yields the title "全国", while the brand row is unmarked.
TEST_F(TQFilterModelHelperTest, ThePickersRowsShowTheCarAndTheArea) {
  auto car = std::make_shared<TQSelectedCarModel>();
  car->mBrand->BrandId = "33";
  car->mBrand->Name = "奥迪";
  auto area = std::make_shared<TQAreaModel>();
  area->pid = "310000";
  area->pName = "上海";
  auto groups = mapped(Json::object(), car, area);
  auto location = rowOf(groups, "location");
  EXPECT_EQ(location->selected, 1);
  EXPECT_EQ(chosen(*location), Leaves{"上海"});
  auto brand = rowOf(groups, "brand");
  EXPECT_EQ(brand->selected, 1);
  EXPECT_EQ(chosen(*brand), Leaves{"奥迪"});

  auto nothing = mapped(Json::object());
  std::vector<std::string> titles;
  TQFilterItemModelUtil::selectedItemTitleArray(titles, *rowOf(nothing, "location"));
  EXPECT_EQ(titles, std::vector<std::string>{"全国"});
  EXPECT_EQ(rowOf(nothing, "brand")->selected, 0);
}

TEST_F(TQFilterModelHelperTest, EveryCallGivesATreeOfItsOwn) {
  auto helper = TQFilterModelHelper::initWithFilterParams({{"gearboxid", "2"}}, nullptr, nullptr);
  auto one = helper->mappedFilterModelArray();
  auto other = helper->mappedFilterModelArray();
  ASSERT_EQ(one.size(), other.size());
  // Compares pointers: equal content is expected, shared nodes are not.
  EXPECT_NE(one[0], other[0]);
  auto gearbox = rowOf(one, "gearboxid");
  // Choosing 手动 replaces 自动 in this tree only. The second tree keeps its choice, and a new mapping
  // without conditions has none, so no mark has reached the shared definition.
  TQFilterItemModelUtil::selectOptionItem(*gearbox->items[0]->items[1], *gearbox, 1);  // 手动
  EXPECT_EQ(chosen(*gearbox), Leaves{"手动"});
  EXPECT_EQ(chosen(*rowOf(other, "gearboxid")), Leaves{"自动"});
  EXPECT_EQ(chosen(*rowOf(mapped(Json::object()), "gearboxid")), Leaves{});
}

}  // namespace
