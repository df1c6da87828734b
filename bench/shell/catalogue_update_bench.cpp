// The start-up catalogue update with an answer of 5,000 new specs (50 brands of 5 series of 20),
// from the request to the committed transaction over loopback, against the same work by hand: a
// plain GET of the same answer (libcurl, its connection kept), parsed in order, and its rows
// inserted through the SQLite C interface in one transaction with statements prepared once (the
// floor under any updater). Compare BM_CatalogueUpdate with BM_CatalogueUpdateByHand for the
// ratio. Each iteration starts from a fresh copy of the shipped catalogue, made outside the
// timing.

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <sqlite3.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "app/core/network/APIHelper.h"
#include "app/core/network/APIServers.h"
#include "app/shell/TQConfigProvider.h"
#include "bench/support/bench_sandbox.h"
#include "platform/base/bundle.h"
#include "platform/base/run_loop.h"
#include "platform/base/sandbox.h"
#include "platform/net/reachability.h"
#include "tests/support/net/test_server.h"

namespace {

using Json = base::Json;

// These three counts shape the answer and the item totals alike: 50 brand rows, 250 series rows
// and 5,000 spec rows.
constexpr int kBrands = 50;
constexpr int kSeriesPerBrand = 5;
constexpr int kSpecsPerSeries = 20;
// Above every id of the shipped catalogue.
constexpr long long kFirstId = 100000;

long long brandId(int b) { return kFirstId + b; }
// Series are numbered straight through across the brands, so no two share an id: brand 2, series 3
// gives 100000 + 2 * 5 + 3 = 100013.
long long seriesId(int b, int s) { return kFirstId + b * kSeriesPerBrand + s; }
// The series' running number times 20, plus the place within it: (2, 3, 4) gives 100000 + 13 * 20
// + 4 = 100264, and the last spec is 104999. A spec may share its number with a brand or series,
// which go into tables of their own.
long long specId(int b, int s, int p) {
  return kFirstId + (b * kSeriesPerBrand + s) * kSpecsPerSeries + p;
}

// Builds the answer as brands holding series holding specs. A spec does not name its series, nor a
// series its brand: the parent is known only from the nesting, so a reader has to carry it down.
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
    server_.setRecording(false);
    // The answer is built and turned into text once, here, so neither cost falls into a timed
    // round.
    server_.on("GET", kNewCarsPath, qvtest::Reply::json(newCarsAnswer().dump()));
  }

  // The sandbox is entered before the two catalogue paths are looked up, so that they are taken
  // with this sandbox current. Both lookups must yield a path, since they are dereferenced
  // unchecked.
  void enter() {
    sandbox_.enter();
    net::Reachability::forceStatus(net::NetworkStatus::ReachableViaWiFi);
    APIServers::setAddress(APIServers::kPublicSite, server_.baseUrl());
    shipped_ = *base::Bundle::mainBundle().pathForResource("Cars", "sqlite");
    copy_ = *TQConfigProvider::cacheConfigDbPathForCars();
  }

  std::string newCarsUrl() const { return server_.baseUrl() + kNewCarsPath + "?lastproductid=1"; }

  // The working copy as shipped again.
  const std::string& freshCatalogue() const {
    // From the second round on the copy already exists, and without overwrite_existing copy_file
    // would throw. Overwriting also drops the rows the last round inserted, so the same ids can go
    // in again.
    std::filesystem::copy_file(shipped_, copy_, std::filesystem::copy_options::overwrite_existing);
    return copy_;
  }

 private:
  static constexpr const char* kNewCarsPath = "/phone/v34/product/getnewcars.ashx";
  benchsupport::ScratchSandbox sandbox_{"qv-bench-catalogue-update"};
  qvtest::TestServer server_;
  std::string shipped_;
  std::string copy_;
};

// The server and its answer are made on the first call and shared by both benchmarks; only enter()
// runs again on each call.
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
    // updateCarsDB() is waited for by turning the main loop until no API request is running, so
    // the round's time covers the work that follows the call too.
    base::RunLoop::main().runUntil([] { return APIHelper::runningCount() == 0; }, 30);
  }
  state.SetItemsProcessed(state.iterations() * kBrands * kSeriesPerBrand * kSpecsPerSeries);
}
// Wall-clock time, because a round partly waits on the loopback server, which the CPU time of this
// thread would not show.
BENCHMARK(BM_CatalogueUpdate)->Unit(benchmark::kMillisecond)->UseRealTime();

// libcurl may hand over one body in several pieces, so each is appended. Returning anything but
// the full byte count would make it abort the transfer.
size_t appendBody(char* data, size_t size, size_t count, void* body) {
  static_cast<std::string*>(body)->append(data, size * count);
  return size * count;
}

void BM_CatalogueUpdateByHand(benchmark::State& state) {
  auto& s = setting();
  CURL* curl = curl_easy_init();
  const std::string url = s.newCarsUrl();
  std::string body;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  for (auto _ : state) {
    state.PauseTiming();
    const std::string path = s.freshCatalogue();
    // appendBody only adds, so without this the second round would parse two documents run
    // together, and Json::parse would throw.
    body.clear();
    state.ResumeTiming();
    if (curl_easy_perform(curl) != CURLE_OK) {
      state.SkipWithError("the GET failed");
      break;
    }
    const Json answer = Json::parse(body);
    sqlite3* db = nullptr;
    // Without the create flag, a missing copy is an error and not a new, empty database.
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // Outside a transaction SQLite would commit every one of the 5,300 inserts by itself, and the
    // commits would swamp the work being measured.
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
    // Parameter numbers start at 1. SQLITE_TRANSIENT has SQLite take its own copy of the bytes,
    // and get_ref throws if the value is not a string.
    auto text = [](sqlite3_stmt* st, int i, const Json& v) {
      const auto& t = v.get_ref<const std::string&>();
      sqlite3_bind_text(st, i, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    };
    auto number = [](sqlite3_stmt* st, int i, const Json& v) {
      sqlite3_bind_int64(st, i, v.get<long long>());
    };
    // The reset makes the statement ready to be bound and run again. It keeps the old bindings, so
    // callers set every parameter before each run.
    auto run = [](sqlite3_stmt* st) {
      sqlite3_step(st);
      sqlite3_reset(st);
    };
    for (const auto& b : answer["result"]["brandidlist"]) {
      for (const auto& se : b["serieslist"]) {
        for (const auto& p : se["productlist"]) {
          number(spec, 1, p["productid"]);
          text(spec, 2, p["productname"]);
          number(spec, 3, p["productyear"]);
          // FatherId comes from the enclosing series, as the spec itself does not carry it; the
          // series row below takes its own from the brand in the same way.
          number(spec, 4, se["seriesid"]);
          run(spec);
        }
        number(series, 1, se["seriesid"]);
        text(series, 2, se["seriesname"]);
        number(series, 3, b["brandid"]);
        number(series, 4, se["factoryid"]);
        text(series, 5, se["factoryname"]);
        number(series, 6, se["orderby"]);
        run(series);
      }
      number(brand, 1, b["brandid"]);
      text(brand, 2, b["brandname"]);
      text(brand, 3, b["firstletter"]);
      text(brand, 4, b["logourl"]);
      run(brand);
    }
    // The statements are finalized before the close, since sqlite3_close_v2 keeps a connection
    // alive while it still has unfinalized ones.
    sqlite3_finalize(spec);
    sqlite3_finalize(series);
    sqlite3_finalize(brand);
    sqlite3_exec(db, "commit transaction", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
  }
  curl_easy_cleanup(curl);
  // Counts specs only, as BM_CatalogueUpdate does, so the two item rates can be compared directly.
  state.SetItemsProcessed(state.iterations() * kBrands * kSeriesPerBrand * kSpecsPerSeries);
}
BENCHMARK(BM_CatalogueUpdateByHand)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
