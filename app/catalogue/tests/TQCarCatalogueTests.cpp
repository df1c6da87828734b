/*
 * Checks the car catalogue's lookups of brands, series and specs, and the records that are built
 * from JSON for filters and viewed cars. Lookups take ids as text and accept only whole numbers,
 * and they read a working copy of the database that can gain rows after shipping. The JSON records
 * are also sent through an archive and back, to show that their fields survive storage.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/catalogue/TQBrandModel.h"
#include "app/catalogue/TQCarFilterModels.h"
#include "app/core/storage/KZDatabaseHelper.h"
#include "app/core/storage/TQCacheManager.h"
#include "platform/base/keyed_archive.h"

namespace {

TEST(TQCarCatalogueTest, LooksUpRowsByIntegerIdOnly) {
  struct Case {
    const char* id;
    const char* name;  // null: none
  };
  // Spaces around a number are tolerated, so " 15 " finds brand 15. Text after the number makes
  // the whole id invalid, so "33 or 1=1" finds nothing and not brand 33.
  const Case cases[] = {
      {"33", "奥迪"},
      {" 15 ", "宝马"},
      {"0", nullptr},
      {"", nullptr},
      {"abc", nullptr},
      {"33 or 1=1", nullptr},
      {"33;DROP TABLE CarBrand", nullptr},
  };
  for (const auto& c : cases) {
    auto brand = TQBrandModel::brandModelByBrandID(c.id);
    // A missing brand and a brand without a name both read as empty text here, so the null cases
    // accept either.
    EXPECT_EQ(brand ? brand->Name.value_or("") : "", c.name ? c.name : "") << c.id;
  }
  auto series = TQSeriesModel::seriesModelBySeriesID("164");
  ASSERT_TRUE(series);
  EXPECT_EQ(series->Name, "朗逸");
  EXPECT_EQ(series->FatherId, "1");
  EXPECT_EQ(series->FactoryName, "上汽大众");
  auto spec = TQYearModel::specModelBySpecID("11204");
  ASSERT_TRUE(spec);
  EXPECT_EQ(spec->Year, "2016");
  EXPECT_EQ(spec->FatherId, "164");
  EXPECT_TRUE(TQBrandModel::brandModelByBrandID("33"));  // the table survived
}

TEST(TQCarCatalogueTest, ReadsTheWorkingCopyWithTheUpdateRows) {
  auto path = TQCacheManager::cacheConfigDbPathForResource("Cars");
  ASSERT_TRUE(path);
  // The row is added to the working copy only. Finding id 900 afterwards shows that lookups read
  // this copy and not the shipped file.
  ASSERT_TRUE(KZDatabaseHelper(*path).insertTable(
      "INSERT INTO CarBrand (BrandId, Name, FirstLetter) VALUES (?, ?, ?)",
      {900LL, std::string("新品牌"), std::string("X")}));
  auto brand = TQBrandModel::brandModelByBrandID("900");
  ASSERT_TRUE(brand);
  EXPECT_EQ(brand->Name, "新品牌");
  // The insert gives no brand type, and the missing column reads as zero.
  EXPECT_EQ(brand->brandType, 0u);
}

TEST(TQCarCatalogueTest, SpecsOfACommaListOfIds) {
  struct Case {
    const char* ids;
    std::size_t count;
  };
  // An unknown id such as 99999 is just skipped, so two of three are found. One malformed item
  // spoils the whole list: "11204," ends in an empty item and gives 0, not 1.
  const Case cases[] = {
      {"11204,11205,99999", 2}, {"11204", 1},          {"", 0}, {"11204,", 0},
      {"11204,abc", 0},         {"11204) or (1=1", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TQYearModel::carSpecModelArrayBySpecIDs(c.ids).size(), c.count) << c.ids;
}

TEST(TQCarCatalogueTest, FilterRecordsFallBackToTheCatalogueName) {
  struct Case {
    base::Json json;
    const char* name;  // null: none
  };
  // BrandName wins over Name when both are present. An id alone gives no name, although 33 is a
  // known brand in the catalogue, and null JSON still produces a record.
  const Case cases[] = {
      {{{"BrandName", "宝马"}, {"BrandId", "15"}}, "宝马"},
      {{{"Name", "奥迪"}, {"BrandId", "33"}}, "奥迪"},
      {{{"BrandName", "宝马"}, {"Name", "别名"}}, "宝马"},
      {{{"BrandId", "33"}}, nullptr},
      {nullptr, nullptr},
  };
  for (const auto& c : cases) {
    auto brand = TQCarBrandModel::initWithJson(c.json);
    ASSERT_TRUE(brand);
    EXPECT_EQ(brand->name, c.name ? std::optional<std::string>(c.name) : std::nullopt)
        << c.json.dump();
  }
  auto series = TQCarSeriesModel::initWithJson({{"Name", "朗逸"}, {"SeriesId", "164"}});
  EXPECT_EQ(series->name, "朗逸");
  EXPECT_EQ(series->seriesId, "164");

  auto restored = base::unarchive<std::shared_ptr<TQCarBrandModel>>(
      base::archivedData(TQCarBrandModel::initWithJson({{"Name", "奥迪"}})));
  // Both levels are checked because unarchiving can fail as a whole or give back a null record.
  ASSERT_TRUE(restored && *restored);
  EXPECT_EQ((*restored)->name, "奥迪");
}

TEST(TQCarCatalogueTest, ViewedCarKeepsItsFieldsThroughAnArchive) {
  // The JSON keys differ from the field names: "id" becomes telePhone and "logo" becomes phoneId.
  auto car =
      TQViewCarModel::initWithJson({{"id", "13800000000"}, {"logo", "p1"}, {"Name", "门店"}});
  EXPECT_EQ(car->telePhone, "13800000000");
  EXPECT_EQ(car->phoneId, "p1");
  auto restored = base::unarchive<std::shared_ptr<TQViewCarModel>>(base::archivedData(car));
  ASSERT_TRUE(restored && *restored);
  EXPECT_TRUE((*restored)->isEqualToModel(*car));
}

}  // namespace
