/*
 * Checks how the filter definition is read, shared, copied, turned into parameters and rebuilt
 * from parameters when its version changes. The definition is a tree: groups hold filters, most
 * filters hold sections and these hold options, while a switch is a filter without children. A
 * choice is a mark on the nodes, so the tests mark nodes, directly or through the fixture's
 * helpers, and compare the parameters that the tree then gives. The carry-over runs the other way,
 * from parameters to a marked tree. The last two tests run it through the cache, where the saved
 * filter must be in place before the provider is created.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>

#include "app/catalogue/TQSelectedCarModel.h"
#include "app/core/network/APIHelper.h"
#include "app/core/session/TQAreaModel.h"
#include "app/core/storage/KZCacheManager.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/market/TQFilterItemModelUtil.h"
#include "app/records/TQFilterBaseModel.h"
#include "app/records/TQFilterItemModel.h"
#include "app/shell/TQConfigProvider.h"
#include "app/shell/tests/ShellTest.h"
#include "platform/base/value.h"
#include "tests/support/base/test_environment.h"

namespace {

using base::Json;
using FilterItems = TQConfigProvider::FilterItems;

class TQConfigProviderFilterTest : public shelltest::ShellTest {
 protected:
  void TearDown() override {
    // Requests still running get a chance to end before the base class takes its set-up down. The
    // result is not checked, so reaching the limit of 5 does not fail the test.
    qvtest::runUntil([] { return APIHelper::runningCount() == 0; }, 5);
    ShellTest::TearDown();
  }

  static Json params(const FilterItems& groups) {
    return TQFilterItemModelUtil::dictionaryFilterResultModelFromFilter(groups);
  }

  // "key=value" of every chosen leaf: the leaf's own key, else its filter's.
  static std::vector<std::string> chosenLeaves(const FilterItems& groups) {
    std::vector<std::string> chosen;
    // A std::function, because the lambda has to call itself by name to go down the tree.
    std::function<void(const TQFilterItemModel&, const std::string&)> walk =
        [&](const TQFilterItemModel& node, const std::string& filterKey) {
          // A node without children is a leaf at whatever depth it stands. A switch such as
          // "ispic" is therefore a leaf itself and is reported under its own key.
          if (node.items.empty()) {
            // Only the leaf's own mark counts, not those of its section or filter. A preset price
            // without a key gives "priceregion=3-5", while the custom entry's leaf has its own key
            // and gives "CustomPrices=3-7".
            if (node.selected)
              chosen.push_back(node.key.value_or(filterKey) + "=" + node.value.value_or(""));
            return;
          }
          // The filter's key is handed down unchanged, so a leaf without a key falls back on its
          // filter and not on its section.
          for (const auto& child : node.items) walk(*child, filterKey);
        };
    for (const auto& group : groups) {
      for (const auto& filter : group->items) walk(*filter, filter->key.value_or(""));
    }
    // The leaves come in the order of the tree, so expected lists must follow the definition and
    // not the order of the parameters passed in.
    return chosen;
  }

  // Returns the first filter with this key from any group. The result is the tree's own node, so
  // marking it changes the tree.
  static std::shared_ptr<TQFilterItemModel> filterWithKey(const FilterItems& groups,
                                                          const std::string& key) {
    for (const auto& group : groups) {
      for (const auto& filter : group->items) {
        // The key is optional, and a filter without one equals no text, not even an empty one.
        if (filter->key == key) return filter;
      }
    }
    // Records the failure without ending the test; the caller then gets a fresh, empty item that
    // belongs to no tree, instead of null.
    ADD_FAILURE() << "no filter " << key;
    return std::make_shared<TQFilterItemModel>();
  }

  // Unlike filterWithKey, a missing key is no failure here: null is the answer that lets a test
  // check that a filter is absent.
  static std::shared_ptr<TQFilterItemModel> groupHolding(const FilterItems& groups,
                                                         const std::string& key) {
    for (const auto& group : groups) {
      for (const auto& filter : group->items) {
        if (filter->key == key) return group;
      }
    }
    return nullptr;
  }

  // Chooses the options of the filter `key` whose values are listed, and their sections.
  static void choose(const FilterItems& groups, const std::string& key,
                     const std::vector<std::string>& values) {
    auto filter = filterWithKey(groups, key);
    for (const auto& section : filter->items) {
      for (const auto& option : section->items) {
        // An option without a value compares as empty text. A listed value that no option has is
        // passed over silently, and earlier choices are not cleared.
        if (std::find(values.begin(), values.end(), option->value.value_or("")) == values.end())
          continue;
        // The option and its section are marked together; the filter's own mark is left as it is.
        option->selected = 1;
        section->selected = 1;
      }
    }
  }
};

TEST_F(TQConfigProviderFilterTest, DefinitionModelTakesOnlyWhatItsPartsCanBe) {
  struct Case {
    const char* name;
    Json definition;
    std::vector<std::string> groupTitles;
    std::optional<std::string> version;
    bool partsBuilt;
  };
  // A lone object counts as a list of one group, and list entries that are not objects (3 and "x")
  // are dropped while "a" and "b" stay. A number in place of the groups gives none, and a null
  // version counts as no version.
  const Case cases[] = {
      {"one group as an object",
       {{"filter", {{"title", "a"}}}, {"version", "2"}},
       {"a"},
       "2",
       true},
      {"array with other values",
       {{"filter", Json::array({{{"title", "a"}}, 3, "x", {{"title", "b"}}})}},
       {"a", "b"},
       std::nullopt,
       true},
      {"null version, no config", {{"version", nullptr}, {"filter", 5}}, {}, std::nullopt, true},
      {"not a dictionary", Json::array({1}), {}, std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Even an array in place of the dictionary gives a model rather than null; only its config and
    // order are then missing.
    auto model = TQFilterBaseModel::modelObjectWithDictionary(c.definition);
    std::vector<std::string> titles;
    for (const auto& group : model->filter) titles.push_back(group->title.value_or(""));
    EXPECT_EQ(titles, c.groupTitles);
    EXPECT_EQ(model->version, c.version);
    // Has to stop the test on a mismatch, because the price settings are read through config
    // below.
    ASSERT_EQ(model->config != nullptr, c.partsBuilt);
    EXPECT_EQ(model->order != nullptr, c.partsBuilt);
    if (c.partsBuilt) {
      // None of the definitions has a config entry, yet the model builds the part and its custom
      // prices, with empty values.
      ASSERT_NE(model->config->customPrices, nullptr);
      EXPECT_TRUE(model->config->customPrices->startRangeValue.empty());
    }
  }
}

TEST_F(TQConfigProviderFilterTest, ItemTypeIsTheTypesNumberFromZeroToSeven) {
  // Leading digits are enough, so "3abc" gives 3. Numbers outside the range, such as "8" and "-1",
  // fall back to 0, as do an empty and an absent type.
  const std::pair<std::optional<std::string>, long long> cases[] = {
      {"2", 2}, {"7", 7}, {"3abc", 3}, {"8", 0}, {"-1", 0}, {"", 0}, {std::nullopt, 0}};
  for (const auto& [type, expected] : cases) {
    TQFilterItemModel item;
    item.type = type;
    EXPECT_EQ(item.itemType(), expected) << type.value_or("<none>");
  }
}

// The shared definition is one set of objects; separate copies are new on every call.
TEST_F(TQConfigProviderFilterTest, SharedDefinitionAndSeparateCopies) {
  auto provider = TQConfigProvider::sharedProvider();
  auto shared = provider->filter();
  // The second group is indexed from here on, so a different count has to end the test.
  ASSERT_EQ(shared.size(), 2u);
  // Comparing the pointers shows that both calls hand out the very same object, not an equal one.
  EXPECT_EQ(provider->filter()[1], shared[1]);
  EXPECT_EQ(provider->order(), provider->order());
  EXPECT_EQ(provider->filterVersion(), provider->filterBaseModel()->version);
  ASSERT_TRUE(provider->config()->customPrices);
  EXPECT_EQ(provider->config()->customPrices->unit, "万");

  // The choice is made on the list fetched earlier and read back through a new call, which works
  // only because both hold the same nodes.
  choose(shared, "gearboxid", {"2"});
  EXPECT_EQ(params(provider->filter()), (Json{{"gearboxid", "2"}}));
  auto separate = provider->separateFilterArray();
  ASSERT_EQ(separate.size(), shared.size());
  EXPECT_NE(separate[1], shared[1]);
  // The copy was made after the gearbox was chosen and still has no choice: separate copies start
  // from the definition, not from the marks on the shared tree.
  EXPECT_EQ(params(separate), Json::object());
  EXPECT_NE(provider->separateOrder(), provider->order());
  EXPECT_EQ(provider->separateOrder()->items.size(), provider->order()->items.size());

  // Reloading replaces the shared objects and so drops the choice made above. The old list is
  // still held here, so a new object cannot have the address of an old one.
  EXPECT_TRUE(provider->reloadFilterBaseModel());
  EXPECT_NE(provider->filter()[1], shared[1]);
  EXPECT_EQ(params(provider->filter()), Json::object());

  // The subscription definition has no switches.
  auto attention = provider->separateFilterAttentionArray();
  // One group is left of the two in the full definition, and the switch "dealertype" is in none.
  EXPECT_EQ(attention.size(), 1u);
  EXPECT_EQ(groupHolding(attention, "dealertype"), nullptr);
  EXPECT_NE(provider->separateFilterAttentionArray()[0], attention[0]);
}

TEST_F(TQConfigProviderFilterTest, ParametersFollowEachFiltersType) {
  auto groups = TQConfigProvider::sharedProvider()->separateFilterArray();
  // Single choice: the first chosen option that is not "不限"; a later section's choice wins.
  auto price = filterWithKey(groups, "priceregion");
  // Marks the unlimited option and a real one in the first section, then an option in the second
  // section, whose "3-7" is what the parameters must hold.
  price->items[0]->selected = 1;
  price->items[0]->items[0]->selected = 1;  // 不限
  price->items[0]->items[2]->selected = 1;
  price->items[1]->selected = 1;
  price->items[1]->items[0]->selected = 1;
  price->items[1]->items[0]->value = "3-7";
  // Keyed by the option itself: repeated keys collect their values.
  auto service = filterWithKey(groups, "service");
  service->items[0]->selected = 1;
  for (const auto& option : service->items[0]->items) option->selected = 1;
  // Gives the third option the key of another one in the section, so that "haswarranty" occurs
  // twice; its values 1 and 2 come out as "1,2", while "isnewcar" keeps its single 1.
  service->items[0]->items[2]->key = "haswarranty";
  service->items[0]->items[2]->value = "2";
  // A switch that is on but has no value sends nothing.
  auto ispic = filterWithKey(groups, "ispic");
  ispic->selected = 1;
  ispic->value.reset();
  EXPECT_EQ(params(groups),
            (Json{{"priceregion", "3-7"}, {"haswarranty", "1,2"}, {"isnewcar", "1"}}));
}

// The carry-over: parameters of the old filter choose the options of the shipped definition.
TEST_F(TQConfigProviderFilterTest, CarriedParametersChooseTheMatchingOptions) {
  struct Case {
    const char* name;
    Json in;
    std::vector<std::string> chosen;
    Json out;
  };
  // Each case gives the parameters put in, the leaves they must mark and the parameters read back.
  // "3-5" is a preset, while "3-7" matches none and goes to the custom entry, yet returns as
  // "priceregion". One seat option has the whole list "8,9,10,11,20" as its value, so
  // "5,7,8,9,10,11,20" marks three options, not seven. Level 99 has no option and is dropped. A
  // switch's default, such as "dealertype" 9, leaves it off and sends nothing.
  const Case cases[] = {
      {"preset price", {{"priceregion", "3-5"}}, {"priceregion=3-5"}, {{"priceregion", "3-5"}}},
      {"custom price", {{"priceregion", "3-7"}}, {"CustomPrices=3-7"}, {{"priceregion", "3-7"}}},
      {"custom mileage and preset age",
       {{"mileageregion", "2-6"}, {"registeageregion", "0-3"}},
       {"CustomMileages=2-6", "registeageregion=0-3"},
       {{"mileageregion", "2-6"}, {"registeageregion", "0-3"}}},
      {"seats with the above-seven option",
       {{"setcount", "5,7,8,9,10,11,20"}},
       {"setcount=5", "setcount=7", "setcount=8,9,10,11,20"},
       {{"setcount", "5,7,8,9,10,11,20"}}},
      {"above-seven option alone",
       {{"setcount", "8,9,10,11,20"}},
       {"setcount=8,9,10,11,20"},
       {{"setcount", "8,9,10,11,20"}}},
      {"plain seat counts",
       {{"setcount", "4,5"}},
       {"setcount=4", "setcount=5"},
       {{"setcount", "4,5"}}},
      {"levels", {{"levelid", "3,5,99"}}, {"levelid=3", "levelid=5"}, {{"levelid", "3,5"}}},
      {"dealer type default", {{"dealertype", "9"}}, {}, Json::object()},
      {"dealer type other", {{"dealertype", "0"}}, {"dealertype=0"}, {{"dealertype", "0"}}},
      {"pictures default", {{"ispic", "1"}}, {}, Json::object()},
      {"pictures other", {{"ispic", "0"}}, {"ispic=0"}, {{"ispic", "0"}}},
      {"keyed by option",
       {{"haswarranty", "1"}, {"isnewcar", "1"}, {"powertrain", "2"}},
       {"haswarranty=1", "isnewcar=1", "powertrain=2"},
       {{"haswarranty", "1"}, {"isnewcar", "1"}, {"powertrain", "2"}}},
      {"not a text", {{"gearboxid", 2}, {"priceregion", 5}}, {}, Json::object()},
      {"gone from the definition", {{"oldkey", "1"}}, {}, Json::object()},
  };
  auto provider = TQConfigProvider::sharedProvider();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case uses the same provider, and the exact comparisons below also show that no choice
    // of an earlier case stays behind.
    auto groups = provider->filterArrayModelForUpdate(c.in);
    EXPECT_EQ(chosenLeaves(groups), c.chosen);
    EXPECT_EQ(params(groups), c.out);
  }

  // A chosen switch takes its group along; a preset leaves the custom entry empty.
  auto groups = provider->filterArrayModelForUpdate({{"dealertype", "0"}, {"priceregion", "3-5"}});
  EXPECT_EQ(groupHolding(groups, "dealertype")->selected, 1);
  // The custom entry is the filter's last section. An earlier case filled it with "3-7", so the
  // unset value also shows that each call gives a tree of its own.
  auto custom = filterWithKey(groups, "priceregion")->items.back();
  EXPECT_EQ(custom->selected, 0);
  EXPECT_EQ(custom->items[0]->value, std::nullopt);
}

// A new version rebuilds the saved filter: its conditions carried, location and brand from what
// the application holds now.
TEST_F(TQConfigProviderFilterTest, ANewVersionCarriesTheSavedFilterOver) {
  auto provider = TQConfigProvider::sharedProvider();
  auto saved = provider->separateFilterArray();
  // The second value is a single option's value, commas included, so two options are marked here.
  choose(saved, "setcount", {"5", "8,9,10,11,20"});
  auto price = filterWithKey(saved, "priceregion");
  // The second section is the custom price: its one leaf has to be marked and also given the range
  // as its value.
  price->items[1]->selected = 1;
  price->items[1]->items[0]->selected = 1;
  price->items[1]->items[0]->value = "3-7";
  filterWithKey(saved, "ispic")->selected = 1;
  // The provider takes the old filter from this cache, so it has to be saved before the provider
  // is created below.
  ASSERT_TRUE(TQCacheManager::setCurrentMultiFilter(saved));

  // The area and the car are set apart from the saved filter, in which neither location nor brand
  // was chosen. Finding them in the result shows that they come from the current state.
  auto area = std::make_shared<TQAreaModel>();
  area->pid = "1";
  area->pName = "北京";
  area->cid = "110100";
  area->cName = "北京";
  TQAreaModel::setCurrentArea(area);
  auto car = std::make_shared<TQSelectedCarModel>();
  car->mBrand->BrandId = "33";
  car->mBrand->Name = "奥迪";
  TQCacheManager::setCurrentSelectdCarModel(car);

  // The stored version must differ from the definition's and be set before the provider is
  // created, since the difference is what starts the rebuild.
  KZCacheManager::sharedCacheManagerForApp()->setConfigVersion("0.0.1");
  // The returned provider is not needed: the rebuilt filter is read back from the cache.
  TQConfigProvider::create();

  auto carried = TQCacheManager::currentMultiFilter();
  ASSERT_TRUE(carried);
  // The two seat options join into one list, and the marked picture switch sends its value 0.
  // Location and brand are marked too but do not appear among these parameters, so they are
  // checked on the tree below.
  EXPECT_EQ(params(*carried),
            (Json{{"priceregion", "3-7"}, {"setcount", "5,8,9,10,11,20"}, {"ispic", "0"}}));
  auto location = filterWithKey(*carried, "location");
  EXPECT_EQ(location->selected, 1);
  // Exactly one entry is expected, the current area; the same holds for the brand below.
  ASSERT_EQ(location->items.at(0)->items.size(), 1u);
  EXPECT_EQ(location->items[0]->items[0]->title, "北京");
  auto brand = filterWithKey(*carried, "brand");
  EXPECT_EQ(brand->selected, 1);
  ASSERT_EQ(brand->items.at(0)->items.size(), 1u);
  EXPECT_EQ(brand->items[0]->items[0]->value, "33");
}

TEST_F(TQConfigProviderFilterTest, WithoutASavedFilterANewVersionSavesAFreshOne) {
  TQConfigProvider::create();  // a first run
  auto carried = TQCacheManager::currentMultiFilter();
  ASSERT_TRUE(carried);
  EXPECT_EQ(carried->size(), 2u);
  EXPECT_EQ(params(*carried), Json::object());
  // Looks at the marks themselves, which the empty parameters do not settle: a chosen "不限", for
  // one, is left out of the parameters.
  EXPECT_TRUE(chosenLeaves(*carried).empty());
  auto location = filterWithKey(*carried, "location");
  // With no current area set, the location's first entry is the whole country, present but not
  // marked as a choice.
  EXPECT_EQ(location->items.at(0)->items.at(0)->title, "全国");
}

}  // namespace
