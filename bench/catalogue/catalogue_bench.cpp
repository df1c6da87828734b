// The catalogue's look-ups per call against the same statements on one open SQLite connection
// (the least any caller could pay; the ratio is what opening per call and mapping rows add): the
// region search, the located-city match, and the car picker's largest brand, series and spec
// levels.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "app/catalogue/TQCityModel.h"
#include "app/catalogue/TQSelectedCarModel.h"
#include "app/core/session/TQAreaModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "bench/support/bench_sandbox.h"
#include "platform/base/bundle.h"
#include "platform/base/sandbox.h"

namespace {

constexpr const char* kSearchPrefix = "bei%";
constexpr const char* kLocatedText = "广州市天河区";
// The brand and the series with the most rows below them.
constexpr const char* kLargestBrand = "1";
constexpr const char* kLargestSeries = "164";

// This file's throw-away sandbox, entered again by each benchmark that reads through the
// application: the program's screen benchmarks open and remove sandboxes of their own, and a
// look-up in a removed one would make it anew and leave it behind.
void enterCatalogueSandbox() {
  static const benchsupport::ScratchSandbox sandbox("qv-bench-catalogue");
  sandbox.enter();
}

std::string carsCopy() { return *TQCacheManager::cacheConfigDbPathForResource("Cars"); }

std::string regionPath() {
  return *base::Bundle::mainBundle().pathForResource("ChinaCountry", "sqlite");
}

// Steps a statement to its end, reading every column as text, as the helper does.
int stepAll(sqlite3* db, const char* sql, const std::string& text = {}) {
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (!text.empty()) sqlite3_bind_text(statement, 1, text.c_str(), -1, SQLITE_TRANSIENT);
  int rows = 0;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    for (int i = 0; i < sqlite3_column_count(statement); ++i)
      benchmark::DoNotOptimize(sqlite3_column_text(statement, i));
    ++rows;
  }
  sqlite3_finalize(statement);
  return rows;
}

template <class F>
void onOpenConnection(benchmark::State& state, const std::string& path, F&& body) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  for (auto _ : state) benchmark::DoNotOptimize(body(db));
  sqlite3_close_v2(db);
}

void BM_RegionSearch_Catalogue(benchmark::State& state) {
  enterCatalogueSandbox();
  for (auto _ : state) benchmark::DoNotOptimize(TQAreaModel::fuzzySearchWithName("bei"));
}
BENCHMARK(BM_RegionSearch_Catalogue);

void BM_RegionSearch_Raw(benchmark::State& state) {
  onOpenConnection(state, regionPath(), [](sqlite3* db) {
    return stepAll(db,
                   "select ProvinceId as PI, ProvinceName as PN, lat, lng, FirstCharacter as FL "
                   "from Province where FirstCharacter like ?1 or ProvinceName like ?1 or Pinyin "
                   "like ?1 order by Pinyin;",
                   kSearchPrefix) +
           stepAll(db,
                   "select CityId as CI, CityName as CN, lat, lng, FirstCharacter as FL from City "
                   "where (FirstCharacter like ?1 or CityName like ?1 or Pinyin like ?1) and "
                   "CityId not in (110100, 310100, 500100, 120100, 0) order by Pinyin;",
                   kSearchPrefix);
  });
}
BENCHMARK(BM_RegionSearch_Raw);

void BM_LocatedCity_Catalogue(benchmark::State& state) {
  enterCatalogueSandbox();
  for (auto _ : state)
    benchmark::DoNotOptimize(TQCityModel::cityModelWithLocationCity(kLocatedText));
}
BENCHMARK(BM_LocatedCity_Catalogue);

void BM_LocatedCity_Raw(benchmark::State& state) {
  onOpenConnection(state, regionPath(), [](sqlite3* db) {
    return stepAll(db,
                   "select CityId as CI, CityName as CN, FirstCharacter as FL, lat, lng from City "
                   "where CityId != 0 order by CityId;");
  });
}
BENCHMARK(BM_LocatedCity_Raw);

void BM_CarLevels_Catalogue(benchmark::State& state) {
  enterCatalogueSandbox();
  carsCopy();
  auto brand = TQBrandModel::brandModelByBrandID(kLargestBrand);
  auto series = TQSeriesModel::seriesModelBySeriesID(kLargestSeries);
  for (auto _ : state) {
    benchmark::DoNotOptimize(TQSelectedCarModel::carsBrandArrayWitLimitType(0));
    benchmark::DoNotOptimize(TQSelectedCarModel::carsArrayWithModel(brand, 0, 1));
    benchmark::DoNotOptimize(TQSelectedCarModel::carsArrayWithModel(series, 0, 0));
  }
}
BENCHMARK(BM_CarLevels_Catalogue);

void BM_CarLevels_Raw(benchmark::State& state) {
  enterCatalogueSandbox();
  onOpenConnection(state, carsCopy(), [](sqlite3* db) {
    return stepAll(db, "SELECT * FROM CarBrand ORDER BY FirstLetter") +
           stepAll(db, "SELECT * FROM CarSeries WHERE FatherId = ?1 ORDER BY Orderby",
                   kLargestBrand) +
           stepAll(db, "SELECT * FROM CarSpec WHERE FatherId = ?1 ORDER BY Year DESC",
                   kLargestSeries);
  });
}
BENCHMARK(BM_CarLevels_Raw);

}  // namespace
