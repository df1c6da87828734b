// A subscription laid over the shipped market filter definition: which options it selects, what
// its custom ranges and switches become, its location and brand, and the titles of its choices.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/buying/TQCarAttenEditing.h"
#include "app/core/tests/ShippedConfig.h"
#include "app/records/TQCarAttenModel.h"
#include "app/records/TQFilterItemModel.h"

namespace {

using Json = base::Json;
using atten_editing::FilterItems;

// Lays subscriptions built from JSON records over the market filter definition and reads back what
// atten_editing makes of them. filterArrayModelForEditting returns groups of items; root finds an
// item by its key, and attentionChosen flattens the item's tree to the selected leaves, so that a
// case can state its whole selection in one line. The last test checks the titles and the joined
// text made from the same kind of record.
TQCarAttenModel conditions(const Json& record) { return TQCarAttenModel::initWithJson(record); }

// Looks only at the items directly inside the groups and returns the first with the key, or null
// when there is none.
std::shared_ptr<TQFilterItemModel> root(const FilterItems& groups, const std::string& key) {
  for (const auto& group : groups)
    for (const auto& item : group->items)
      if (item->key == key) return item;
  return nullptr;
}

// "title=value" of every selected leaf under `node`.
std::vector<std::string> attentionChosen(const TQFilterItemModel& node) {
  std::vector<std::string> leaves;
  for (const auto& child : node.items) {
    // A node with children is searched whatever its own state and is not listed itself, so a
    // selected group with no selected leaf adds nothing.
    if (!child->items.empty()) {
      for (auto& leaf : attentionChosen(*child)) leaves.push_back(leaf);
    } else if (child->selected == 1) {
      leaves.push_back(child->title.value_or("") + "=" + child->value.value_or(""));
    }
  }
  return leaves;
}

class AttenEditingTest : public ::testing::Test {
 protected:
  // As a member it is set up before each test body and stays until the body has ended.
  ShippedConfig config;
};

// 10-15 equals a preset and selects that leaf alone. 20-50 equals none, so the custom leaf takes
// it as its value, and the custom group, the last under the price, becomes selected.
TEST_F(AttenEditingTest, SelectsPresetsAndFillsTheCustomGroupOnlyForOtherRanges) {
  const struct {
    const char* range;
    std::vector<std::string> chosen;
    bool customSelected;
  } cases[] = {
      {"10-15", {"10-15万=10-15"}, false},
      {"20-50", {"自定义=20-50"}, true},
  };
  for (const auto& c : cases) {
    const auto groups = atten_editing::filterArrayModelForEditting(
        conditions({{"priceregion", c.range}}));
    const auto price = root(groups, "priceregion");
    ASSERT_TRUE(price);
    EXPECT_EQ(attentionChosen(*price), c.chosen) << c.range;
    EXPECT_EQ(price->items.back()->selected == 1, c.customSelected) << c.range;
  }
}

// Only the stored 1 turns the switch on, and the last group, which is checked along with it,
// follows. A stored 9 gives the same result as nothing stored.
TEST_F(AttenEditingTest, TurnsTheSourceSwitchesByWhatIsStored) {
  const struct {
    Json record;
    long long switchSelected;
    long long groupSelected;
  } cases[] = {
      {{{"dealertype", 9}}, 0, 0},
      {{{"dealertype", 1}}, 1, 1},
      {Json::object(), 0, 0},
  };
  for (const auto& c : cases) {
    const auto groups = atten_editing::filterArrayModelForEditting(conditions(c.record));
    const auto dealer = root(groups, "dealertype");
    ASSERT_TRUE(dealer);
    EXPECT_EQ(dealer->selected, c.switchSelected) << c.record.dump();
    EXPECT_EQ(groups.back()->selected, c.groupSelected) << c.record.dump();
  }
}

// The value of 7座以上 contains commas itself, so it has to be found as one piece, 8,9,10,11,20,
// beside the 5. The 2 inside 20 must not select 2座.
TEST_F(AttenEditingTest, MatchesTheSeatCountTokenWhole) {
  const struct {
    const char* seats;
    std::vector<std::string> chosen;
  } cases[] = {
      {"5,8,9,10,11,20", {"5座=5", "7座以上=8,9,10,11,20"}},
      {"8,9,10,11,20", {"7座以上=8,9,10,11,20"}},
      {"2,4", {"2座=2", "4座=4"}},
  };
  for (const auto& c : cases) {
    const auto subscription = conditions({{"setcount", c.seats}});
    const auto groups = atten_editing::filterArrayModelForEditting(subscription);
    EXPECT_EQ(attentionChosen(*root(groups, "setcount")), c.chosen) << c.seats;
  }
  // Nothing is stored about sold cars or photos, and both defaults are still named after the
  // seats.
  EXPECT_EQ(atten_editing::filterValueText(conditions({{"setcount", "5,8,9,10,11,20"}})),
            "5座,7座以上,含已售车源,含无图车源");
}

// The location is one entry: the city if there is one, else the province, else 全国, which is not
// selected.
TEST_F(AttenEditingTest, PutsTheSubscriptionsAreaAsLocationAndNoCarAsBrand) {
  const struct {
    Json record;
    const char* title;
    long long selected;
  } cases[] = {
      {{{"pid", 440000}, {"cid", 440100}, {"city", "广州"}, {"province", "广东"}}, "广州", 1},
      {{{"pid", 440000}, {"province", "广东"}}, "广东", 1},
      {Json::object(), "全国", 0},
  };
  for (const auto& c : cases) {
    const auto groups = atten_editing::filterArrayModelForEditting(conditions(c.record));
    // A reference into the tree that `groups` owns, so `groups` has to stay alive while it is
    // used.
    const auto& location = root(groups, "location")->items.front()->items;
    ASSERT_EQ(location.size(), 1u) << c.record.dump();
    EXPECT_EQ(location.front()->title, c.title);
    EXPECT_EQ(location.front()->selected, c.selected);
  }
  // A stored brand and series do not reach the brand item, which stays at 不限 and unselected.
  const auto groups =
      atten_editing::filterArrayModelForEditting(conditions({{"brandId", 33}, {"seriesId", 692}}));
  const auto& brand = root(groups, "brand")->items.front()->items;
  ASSERT_EQ(brand.size(), 1u);
  EXPECT_EQ(brand.front()->title, "不限");
  EXPECT_EQ(brand.front()->selected, 0);
}

// An upper end of 65535 is written as 以上: 50-65535 becomes 50万以上 and 20-65535 becomes 20-100万以上.
// Source and photo kinds are titled even when nothing is stored, and they come last.
TEST_F(AttenEditingTest, TitlesChoicesCustomRangesAndSourceKinds) {
  const struct {
    Json record;
    std::vector<std::string> titles;
  } cases[] = {
      {Json::object(), {"含已售车源", "含无图车源"}},
      {{{"priceregion", "50-65535"}, {"dealertype", "9"}, {"ispic", "1"}},
       {"50万以上", "在售车源", "有图车源"}},
      {{{"priceregion", "20-65535"}}, {"20-100万以上", "含已售车源", "含无图车源"}},
      {{{"mileageregion", "3-6"}, {"haswarranty", 1}},
       {"原厂质保", "3-6万公里", "含已售车源", "含无图车源"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(atten_editing::filterTitlesArrayFromAttentionModel(conditions(c.record)), c.titles)
        << c.record.dump();
  EXPECT_EQ(atten_editing::filterValueText(conditions(Json::object())), "含已售车源,含无图车源");
}

}  // namespace
