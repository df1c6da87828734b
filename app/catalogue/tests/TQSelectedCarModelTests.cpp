/*
 * Checks how car choices become sectioned lists, search results, request parameters and filter
 * items. Most tests look up a brand, series or spec by ID, hand it to TQSelectedCarModel and
 * compare titles and names, in order, with literal text. The parent passed in picks the level:
 * none gives brands, a brand gives its series, a series gives its specs by year. The expected
 * names belong to particular catalogue records, so a change in that data can fail these tests
 * while the code stays the same.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/catalogue/TQSelectedCarModel.h"
#include "app/records/TQFilterItemModel.h"
#include "platform/base/keyed_archive.h"

namespace {

std::shared_ptr<TQBrandModel> brand(const char* id) {
  return TQBrandModel::brandModelByBrandID(id);
}
std::shared_ptr<TQSeriesModel> series(const char* id) {
  return TQSeriesModel::seriesModelBySeriesID(id);
}

std::vector<std::string> titles(const std::vector<TQCarSection>& level) {
  std::vector<std::string> result;
  for (const auto& section : level) result.push_back(section.SectionTitle);
  return result;
}

// Rows arrive as base::Model pointers, so each is cast to the type the caller expects. A row of
// another type turns into "?", which fails the comparison at that position instead of
// dereferencing a null pointer.
template <class Row>
std::vector<std::string> names(const std::vector<std::shared_ptr<base::Model>>& rows) {
  std::vector<std::string> result;
  for (const auto& row : rows) {
    auto typed = std::dynamic_pointer_cast<Row>(row);
    result.push_back(typed ? typed->Name.value_or("") : "?");
  }
  return result;
}

using Names = std::vector<std::string>;

// Limit type 0 puts the "*" section ahead of the letters; limit type 2 drops that section and
// keeps the letters unchanged.
TEST(TQSelectedCarModelTest, BrandLevelByLetterWithOptionalUnlimitedRow) {
  auto level = TQSelectedCarModel::carsBrandArrayWitLimitType(0);
  // Fatal on failure, because the checks below index sections 0 and 1.
  ASSERT_GE(level.size(), 2u);
  EXPECT_EQ(level[0].SectionTitle, "*");
  EXPECT_EQ(names<TQBrandModel>(level[0].SectionBodyDatas), Names{"不限品牌"});
  EXPECT_EQ(level[1].SectionTitle, "A");
  auto letters = titles(level);
  EXPECT_TRUE(std::is_sorted(letters.begin() + 1, letters.end()));
  // The set discards duplicates, so equal sizes prove that no letter heads two sections.
  EXPECT_EQ(std::set<std::string>(letters.begin(), letters.end()).size(), letters.size());

  auto limited = TQSelectedCarModel::carsBrandArrayWitLimitType(2);
  EXPECT_EQ(titles(limited), Names(letters.begin() + 1, letters.end()));
}

// With a brand as parent, the all-series row leads and each manufacturer then gets its own
// section; brand 1 spans three of them.
TEST(TQSelectedCarModelTest, SeriesLevelGroupsByManufacturerInSeriesOrder) {
  auto level = TQSelectedCarModel::carsArrayWithModel(brand("1"), 0, 1);
  EXPECT_EQ(titles(level), (Names{"", "一汽-大众", "上汽大众", "大众(进口)"}));
  EXPECT_EQ(names<TQSeriesModel>(level[0].SectionBodyDatas), Names{"全部车系"});
  EXPECT_EQ(names<TQSeriesModel>(level[1].SectionBodyDatas),
            (Names{"速腾", "捷达", "迈腾", "高尔夫"}));
  EXPECT_EQ(names<TQSeriesModel>(level[2].SectionBodyDatas), (Names{"朗逸", "帕萨特", "途观"}));
}

TEST(TQSelectedCarModelTest, SpecLevelByYearNewestFirst) {
  struct Case {
    unsigned selectionType;
    Names year2017;
  };
  // Selection type 0 adds an all-year row at the top of the year, making three rows for 2017; type
  // 1 lists just the two specs.
  const Case cases[] = {
      {0, {"2017款 全部", "2017款 1.5L 自动时尚型", "2017款 1.5L 自动舒适型"}},
      {1, {"2017款 1.5L 自动时尚型", "2017款 1.5L 自动舒适型"}},
  };
  for (const auto& c : cases) {
    auto level = TQSelectedCarModel::carsArrayWithModel(series("145"), 0, c.selectionType);
    EXPECT_EQ(titles(level), (Names{"", "2017款", "2015款", "2013款"})) << c.selectionType;
    EXPECT_EQ(names<TQYearModel>(level[0].SectionBodyDatas), Names{"全部车型"});
    EXPECT_EQ(names<TQYearModel>(level[1].SectionBodyDatas), c.year2017) << c.selectionType;
    // Under selection type 0 this is the all-year row, so that row too must carry its year and the
    // ID of the series it belongs to.
    auto first = std::dynamic_pointer_cast<TQYearModel>(level[1].SectionBodyDatas[0]);
    EXPECT_EQ(first->Year, "2017款");
    EXPECT_EQ(first->FatherId, "145");
  }
  // Specs are the last level, so a spec as parent has nothing below it.
  EXPECT_TRUE(TQSelectedCarModel::carsArrayWithModel(TQYearModel::specModelBySpecID("11204"), 0, 0)
                  .empty());
  EXPECT_EQ(titles(TQSelectedCarModel::carsArrayWithModel(series("145"), 2, 1)),
            (Names{"2017款", "2015款", "2013款"}));
}

// A source list narrows each level to the IDs it names. Unlike the catalogue lists above, these
// keep their leading unlimited section even with limit type 2.
TEST(TQSelectedCarModelTest, LevelsFromASourceListFollowItsOrder) {
  // IDs appear both as numbers and as strings, and both forms must match. Brand 424242, series
  // 99999 and spec 1 are there to show that they add no section.
  auto source = base::Json::parse(R"([
    {"brandid": 33, "Serieslist": [{"seriesid": "692", "Speclist": [{"specid": 11480}]}]},
    {"brandid": "1", "Serieslist": [
       {"seriesid": 164, "Speclist": [{"specid": "11204"}, {"specid": 12005}, {"specid": 1}]},
       {"seriesid": 145, "Speclist": []},
       {"seriesid": 99999}]},
    {"brandid": "424242"}
  ])");
  auto brands = TQSelectedCarModel::carsArrayWithModel(nullptr, 2, 1, source);
  EXPECT_EQ(titles(brands), (Names{"*", "A", "D"}));

  auto seriesLevel = TQSelectedCarModel::carsArrayWithModel(brand("1"), 2, 1, source);
  // Series 164 precedes 145 in the source, so its manufacturer comes first, the reverse of the
  // catalogue order expected for brand 1 earlier.
  EXPECT_EQ(titles(seriesLevel), (Names{"", "上汽大众", "一汽-大众"}));
  EXPECT_EQ(names<TQSeriesModel>(seriesLevel[0].SectionBodyDatas), Names{"全部车系"});

  auto specs = TQSelectedCarModel::carsArrayWithModel(series("164"), 2, 0, source);
  EXPECT_EQ(titles(specs), (Names{"", "2016", "2018"}));  // the catalogue's years, no all-year rows

  // An empty source array is not the same as passing no source: it leaves just the unlimited
  // section rather than the whole catalogue.
  EXPECT_EQ(titles(TQSelectedCarModel::carsArrayWithModel(nullptr, 0, 0,
                                                          base::Json::array())),
            Names{"*"});
}

TEST(TQSelectedCarModelTest, KeywordSearch) {
  struct Case {
    const char* keyword;
    Names expected;
  };
  // Order matters in these lists. The cases also cover a blank keyword, a match that ignores case
  // ("jeep" finds "Jeep") and a quote character inside the keyword.
  const Case cases[] = {
      {"   ", {}},
      // Brands and series containing the name, then the brand's other series.
      {"奥迪", {"奥迪", "奥迪A6L", "奥迪A4L", "奥迪Q5", "奥迪A4", "R8"}},
      {"北京", {"北京", "北京X7", "BJ40", "BJ80"}},
      // Series of another maker whose names hold the brand's.
      {"哈弗", {"哈弗", "哈弗H6", "哈弗H2", "哈弗H9", "哈弗F7"}},
      // An exact series also brings its specs.
      {"奥迪A4", {"奥迪A4L", "奥迪A4", "2017款 45 TFSI allroad quattro 时尚型"}},
      {"jeep", {"Jeep"}},
      {"O'Neil", {}},
      {"不存在", {}},
  };
  for (const auto& c : cases) {
    auto found = TQSelectedCarModel::fuzzySearchCar(c.keyword);
    Names got;
    // Results mix brands, series and specs in one list, so each row is tried against all three
    // types to collect names in their returned order.
    for (const auto& row : found) {
      if (auto b = std::dynamic_pointer_cast<TQBrandModel>(row)) got.push_back(*b->Name);
      if (auto s = std::dynamic_pointer_cast<TQSeriesModel>(row)) got.push_back(*s->Name);
      if (auto y = std::dynamic_pointer_cast<TQYearModel>(row)) got.push_back(*y->Name);
    }
    EXPECT_EQ(got, c.expected) << c.keyword;
  }
}

std::shared_ptr<TQYearModel> spec(const char* id) { return TQYearModel::specModelBySpecID(id); }

TEST(TQSelectedCarModelTest, ParamsTextsAndEmptiness) {
  TQSelectedCarModel selection;
  EXPECT_TRUE(selection.isNull());
  EXPECT_EQ(TQSelectedCarModel::selectedCarParamsFromModel(selection).dump(), "{}");
  EXPECT_EQ(selection.convertModelIDToString(), "");

  // A spec alone, with neither brand nor series set, is enough to make the selection count as
  // non-null.
  selection.models = {spec("11204")};
  EXPECT_FALSE(selection.isNull());

  selection.mBrand = brand("1");
  selection.models.push_back(spec("11205"));
  // Several specs share one key, joined by commas. No series key appears because mSeries is set
  // only further down.
  EXPECT_EQ(TQSelectedCarModel::selectedCarParamsFromModel(selection).dump(),
            R"({"brandid":"1","specid":"11204,11205"})");
  EXPECT_EQ(selection.convertModelNameToString(), "2016款 1.6L 自动舒适版,2016款 1.6L 自动豪华版");

  // Setting the series first means the archive round trip covers brand, series and specs together.
  selection.mSeries = series("164");
  auto restored = base::unarchive<std::shared_ptr<TQSelectedCarModel>>(
      base::archivedData(std::make_shared<TQSelectedCarModel>(selection)));
  ASSERT_TRUE(restored && *restored);
  EXPECT_TRUE((*restored)->isEqualToModel(selection));
}

// Runs both overloads on the same selection: with a parent item the result is a brand, series,
// spec chain; without one it is a flat list of the deepest level chosen.
TEST(TQSelectedCarModelTest, FilterItemsShowTheDeepestChoice) {
  struct Case {
    const char* brandId;
    const char* seriesId;
    std::vector<const char*> specIds;
    Names nested;  // titles from the top item down, first spec only
    long long parentSelected;
    Names flat;
  };
  const Case cases[] = {
      {nullptr, nullptr, {}, {"不限"}, 0, {"品牌"}},
      {"1", nullptr, {}, {"大众"}, 1, {"大众"}},
      {"1", "164", {}, {"大众", "朗逸"}, 1, {"朗逸"}},
      {"1",
       "164",
       {"11204", "11205"},
       {"大众", "朗逸", "2016款 1.6L 自动舒适版"},
       1,
       {"2016款 1.6L 自动舒适版", "2016款 1.6L 自动豪华版"}},
  };
  for (const auto& c : cases) {
    TQSelectedCarModel selection;
    if (c.brandId) selection.mBrand = brand(c.brandId);
    if (c.seriesId) selection.mSeries = series(c.seriesId);
    for (auto id : c.specIds) selection.models.push_back(spec(id));
    TQFilterItemModel parent;
    // Starts from the opposite value, so the later check passes only if the call really writes the
    // field: when 0 is expected, the parent begins at 1.
    parent.selected = 1 - c.parentSelected;
    auto items = TQSelectedCarModel::selectedCarFilterItemModelFromCarModel(selection, parent);
    ASSERT_EQ(items.size(), 1u);
    Names nested;
    // Follows the first child at each step and stops at an item without children, so sibling specs
    // are left to the size check below.
    for (auto item = items[0]; item; item = item->items.empty() ? nullptr : item->items[0])
      nested.push_back(item->title.value_or(""));
    EXPECT_EQ(nested, c.nested);
    EXPECT_EQ(parent.selected, c.parentSelected);
    EXPECT_EQ(items[0]->selected, c.parentSelected);
    if (c.specIds.size() > 1) {
      // Brand, then series, then all chosen specs side by side: two specs give two items here.
      EXPECT_EQ(items[0]->items[0]->items.size(), c.specIds.size());
    }

    Names flat;
    for (const auto& item : TQSelectedCarModel::selectedCarFilterItemModelFromCarModel(selection)) {
      flat.push_back(item->title.value_or(""));
      EXPECT_FALSE(item->key);
    }
    EXPECT_EQ(flat, c.flat);
  }
}

}  // namespace
