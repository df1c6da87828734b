// The start-up catalogue update with an answer of 5,000 new specs (50 brands of 5 series of 20),
// from the request to the committed transaction over loopback, against the same rows inserted
// through the SQLite C interface in one transaction with statements prepared once (the floor under
// any writer). Compare BM_CatalogueUpdate with BM_CatalogueInsertsRaw for the ratio. Each
// iteration starts from a fresh copy of the shipped catalogue, made outside the timing.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "app/core/network/APIHelper.h"
#include "app/core/network/APIServers.h"
#include "app/shell/TQConfigProvider.h"
#include "platform/base/bundle.h"
#include "platform/base/run_loop.h"
#include "platform/base/sandbox.h"
#include "platform/net/reachability.h"
#include "tests/support/net/test_server.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr int kBrands = 50;
constexpr int kSeriesPerBrand = 5;
constexpr int kSpecsPerSeries = 20;
// Above every id of the shipped catalogue.
constexpr long long kFirstId = 100000;

long long brandId(int b) { return kFirstId + b; }
long long seriesId(int b, int s) { return kFirstId + b * kSeriesPerBrand + s; }
long long specId(int b, int s, int p) {
  return kFirstId + (b * kSeriesPerBrand + s) * kSpecsPerSeries + p;
}

Json newCarsAnswer() {
  Json brands = Json::array();
  for (int b = 0; b < kBrands; ++b) {
    Json seriesList = Json::array();
    for (int s = 0; s < kSeriesPerBrand; ++s) {
      Json specs = Json::array();
      for (int p = 0; p < kSpecsPerSeries; ++p) {
        specs.push_back({{"productid", specId(b, s, p)},
                         {"productname", "2024款 1.5T 自动豪华型 " + std::to_string(p)},
                         {"productyear", 2024}});
      }
      seriesList.push_back({{"seriesid", seriesId(b, s)},
                            {"seriesname", "车系 " + std::to_string(s)},
                            {"factoryid", b},
                            {"factoryname", "厂商 " + std::to_string(b)},
                            {"orderby", s},
                            {"productlist", specs}});
    }
    brands.push_back({{"brandid", brandId(b)},
                      {"brandname", "品牌 " + std::to_string(b)},
                      {"firstletter", "P"},
                      {"logourl", "logo/" + std::to_string(brandId(b)) + ".png"},
                      {"serieslist", seriesList}});
  }
  return {{"returncode", 0}, {"message", ""}, {"result", {{"brandidlist", brands}}}};
}

// A sandbox of its own whose public site is the loopback server; taken again at the start of each
// benchmark, since the program's other benchmarks open sandboxes of their own.
class Setting {
 public:
  Setting() {
    std::filesystem::remove_all(root_);
    server_.setRecording(false);
    server_.on("GET", "/phone/v34/product/getnewcars.ashx",
               qvtest::Reply::json(newCarsAnswer().dump()));
  }

  void enter() {
    base::Sandbox::open(root_.string());
    net::Reachability::forceStatus(net::NetworkStatus::ReachableViaWiFi);
    APIServers::setAddress(APIServers::kPublicSite, server_.baseUrl());
    shipped_ = *base::Bundle::mainBundle().pathForResource("Cars", "sqlite");
    copy_ = *TQConfigProvider::cacheConfigDbPathForCars();
  }

  // The working copy as shipped again.
  const std::string& freshCatalogue() const {
    std::filesystem::copy_file(shipped_, copy_, std::filesystem::copy_options::overwrite_existing);
    return copy_;
  }

 private:
  std::filesystem::path root_ = std::filesystem::temp_directory_path() /
                                ("qv-bench-catalogue-update-" + std::to_string(::getpid()));
  qvtest::TestServer server_;
  std::string shipped_;
  std::string copy_;
};

Setting& setting() {
  static Setting once;
  once.enter();
  return once;
}

void BM_CatalogueUpdate(benchmark::State& state) {
  auto& s = setting();
  auto provider = std::make_shared<TQConfigProvider>();
  for (auto _ : state) {
    state.PauseTiming();
    s.freshCatalogue();
    state.ResumeTiming();
    provider->updateCarsDB();
    base::RunLoop::main().runUntil([] { return APIHelper::runningCount() == 0; }, 30);
  }
  state.SetItemsProcessed(state.iterations() * kBrands * kSeriesPerBrand * kSpecsPerSeries);
}
BENCHMARK(BM_CatalogueUpdate)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CatalogueInsertsRaw(benchmark::State& state) {
  auto& s = setting();
  for (auto _ : state) {
    state.PauseTiming();
    const std::string path = s.freshCatalogue();
    state.ResumeTiming();
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "begin transaction", nullptr, nullptr, nullptr);
    sqlite3_stmt *spec = nullptr, *series = nullptr, *brand = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO CarSpec (SpecId, Name, Year, FatherId) VALUES (?, ?, ?, ?)",
                       -1, &spec, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO CarSeries (SeriesId, Name, FatherId, FactoryId, FactoryName, "
                       "Orderby) VALUES (?, ?, ?, ?, ?, ?)",
                       -1, &series, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO CarBrand (BrandId, Name, FirstLetter, LogoUrl) "
                       "VALUES (?, ?, ?, ?)",
                       -1, &brand, nullptr);
    auto text = [](sqlite3_stmt* st, int i, const std::string& v) {
      sqlite3_bind_text(st, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    };
    auto run = [](sqlite3_stmt* st) {
      sqlite3_step(st);
      sqlite3_reset(st);
    };
    for (int b = 0; b < kBrands; ++b) {
      for (int se = 0; se < kSeriesPerBrand; ++se) {
        for (int p = 0; p < kSpecsPerSeries; ++p) {
          sqlite3_bind_int64(spec, 1, specId(b, se, p));
          text(spec, 2, "2024款 1.5T 自动豪华型 " + std::to_string(p));
          sqlite3_bind_int64(spec, 3, 2024);
          sqlite3_bind_int64(spec, 4, seriesId(b, se));
          run(spec);
        }
        sqlite3_bind_int64(series, 1, seriesId(b, se));
        text(series, 2, "车系 " + std::to_string(se));
        sqlite3_bind_int64(series, 3, brandId(b));
        sqlite3_bind_int64(series, 4, b);
        text(series, 5, "厂商 " + std::to_string(b));
        sqlite3_bind_int64(series, 6, se);
        run(series);
      }
      sqlite3_bind_int64(brand, 1, brandId(b));
      text(brand, 2, "品牌 " + std::to_string(b));
      text(brand, 3, "P");
      text(brand, 4, "logo/" + std::to_string(brandId(b)) + ".png");
      run(brand);
    }
    sqlite3_finalize(spec);
    sqlite3_finalize(series);
    sqlite3_finalize(brand);
    sqlite3_exec(db, "commit transaction", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
  }
  state.SetItemsProcessed(state.iterations() * kBrands * kSeriesPerBrand * kSpecsPerSeries);
}
BENCHMARK(BM_CatalogueInsertsRaw)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
