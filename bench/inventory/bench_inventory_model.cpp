// The sale-car model where a user waits for it.
//
// A page of the own car lists (20 cars) read as the lists read it: the answer parsed, each car
// through initWithJson and setTextValue (value lists held as the configuration provider holds
// them, two region look-ups per car). Against parsing the same page with the bare JSON library,
// and against one frame. Counters: page_ms, ratio_to_bare_json (the page's time over the bare
// parse's) and frame_share (page_ms over 16.7 ms).
//
// The drafts box: reading 50 stored drafts through the store, against reading the same file as
// plain JSON (the archive decoded, no models made). Counters: drafts_ms and ratio_to_plain_json.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/core/storage/KZCacheManager.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/CarInfoEditTexts.h"
#include "app/core/util/ConfigValues.h"
#include "app/core/util/KZAppUDID.h"
#include "app/records/TQCarInfoEditModel.h"
#include "bench/support/bench_sandbox.h"
#include "bench/support/frame_budget.h"
#include "platform/base/keyed_archive.h"
#include "platform/base/user_defaults.h"
#include "platform/base/value.h"

namespace {

using Json = base::Json;

constexpr int kPageCars = 20;
constexpr int kDrafts = 50;
// Places of the region database the sandbox's dealer lists cars in.
const long long kPlaces[][2] = {
    {440000, 440100}, {110000, 110100}, {310000, 310100}, {320000, 320100}, {330000, 330100}};

Json listCar(int i) {
  const auto& place = kPlaces[i % std::size(kPlaces)];
  return Json{
      {"carid", 9000 + i},
      {"state", 1},
      {"vincode", "LSVAA4182E21234" + std::to_string(10 + i)},
      {"brandid", 15},
      {"brandname", "宝马"},
      {"seriesid", 66},
      {"seriesname", "3系"},
      {"productid", 19950 + i},
      {"productname", "2015款 320Li 时尚型"},
      {"carname", ""},
      {"displacement", "2.0"},
      {"gearbox", "自动"},
      {"purposeid", 1 + i % 5},
      {"colorid", 1 + i % 13},
      {"provinceid", place[0]},
      {"cityid", place[1]},
      {"firstregtime", "2015-06"},
      {"verifytime", "2017-06"},
      {"insurancedate", "2017-01"},
      {"veticaltaxtime", i % 2 ? "2016" : "已过期"},
      {"drivemileage", 3.5 + i},
      {"bookprice", 21.8 + i},
      {"saledealerprice", 20.5 + i},
      {"issaledealer", 1},
      {"isincludetransferfee", i % 2},
      {"isfixprice", 0},
      {"drivingpermit", 1},
      {"registration", 1},
      {"invoice", 2},
      {"views", 12 * i},
      {"sharetimes", i},
      {"imgurls", "http://img.example/cars/1.jpg,http://img.example/cars/2.jpg"},
      {"thumbimgurls", "http://img.example/cars/1s.jpg,http://img.example/cars/2s.jpg"},
      {"usercomment", "一手车，车况好，按时保养"},
      {"errortext", ""},
      {"validdate", "2016-07-01 10:00:00"},
      {"isrecommend", i % 3 ? 0 : 10},
      {"configs", "1,2,3,5,8"},
      {"salesperson", {{"salesid", 7}, {"salesname", "李明"}, {"salesphone", "13800000000"}}}};
}

std::string listPage() {
  Json cars = Json::array();
  for (int i = 0; i < kPageCars; ++i) cars.push_back(listCar(i));
  return base::dumpJson(Json{{"returncode", 0},
                             {"message", ""},
                             {"result", {{"rowcount", 120}, {"pageindex", 1}, {"list", cars}}}});
}

// The median of a few timed runs, for a ratio reported beside the benchmark's own time.
double medianSeconds(const std::function<void()>& work) {
  std::vector<double> times;
  for (int i = 0; i < 31; ++i) times.push_back(benchsupport::secondsOf(work));
  std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
  return times[times.size() / 2];
}

void parseBare(const std::string& page) {
  auto parsed = nlohmann::json::parse(page);
  benchmark::DoNotOptimize(parsed);
}

void readPage(const std::string& page) {
  auto answer = base::parseJson(page);
  std::vector<std::shared_ptr<TQCarInfoEditModel>> cars;
  for (const Json& car : (*answer)["result"]["list"]) {
    cars.push_back(TQCarInfoEditModel::initWithJson(car));
    CarInfoEditTexts::setTextValue(*cars.back());
  }
  benchmark::DoNotOptimize(cars);
}

// The configuration provider loads the value lists once and keeps them.
class KeptValueLists {
 public:
  KeptValueLists() : saved_(ConfigValues::slots()) {
    ConfigValues::slots().filterValues = [values = ConfigValues::shippedFilterValues()] {
      return values;
    };
  }
  ~KeptValueLists() { ConfigValues::slots() = saved_; }

 private:
  ConfigValues::Slots saved_;
};

void ListPageThroughTheModel(benchmark::State& state) {
  benchsupport::BenchSandbox sandbox;
  KeptValueLists lists;
  const std::string page = listPage();
  readPage(page);  // the region database opened once, as after the first page
  const double bare = medianSeconds([&] { parseBare(page); });
  for (auto _ : state) readPage(page);
  const double page_s = medianSeconds([&] { readPage(page); });
  state.counters["page_ms"] = 1000 * page_s;
  state.counters["ratio_to_bare_json"] = page_s / bare;
  state.counters["frame_share"] = page_s / benchsupport::kFrameSeconds;
  state.SetItemsProcessed(state.iterations() * kPageCars);
}
BENCHMARK(ListPageThroughTheModel)->Unit(benchmark::kMicrosecond);

void ListPageBareJson(benchmark::State& state) {
  const std::string page = listPage();
  for (auto _ : state) parseBare(page);
  state.SetItemsProcessed(state.iterations() * kPageCars);
}
BENCHMARK(ListPageBareJson)->Unit(benchmark::kMicrosecond);

// 50 drafts as the forms leave them: unpublished cars with their texts filled.
void storeDrafts() {
  base::UserDefaults::standardUserDefaults().setString(std::string("1"),
                                                       "carInfoEditDraftsShouldExchange");
  TQCacheManager::Drafts drafts;
  for (int i = 0; i < kDrafts; ++i) {
    auto draft = TQCarInfoEditModel::initWithJson(listCar(i));
    draft->carid = -1'700'000'000.25 - i;
    CarInfoEditTexts::setTextValue(*draft);
    drafts.push_back(std::move(draft));
  }
  TQCacheManager::setCurrentCarInfoEditDrafts(drafts);
}

void readPlainJson() {
  auto bytes = TQCacheManager::sharedCacheManagerForApp()->loadCacheWithDirName(
      KZCacheManager::kDataDir, "kCacheCarInfoEditDrafts-" + KZAppUDID::udid());
  auto list = base::unarchive<Json>(*bytes);
  benchmark::DoNotOptimize(list);
}

void readDrafts() {
  auto drafts = TQCacheManager::currentCarInfoEditDrafts();
  benchmark::DoNotOptimize(drafts);
}

void FiftyDraftsThroughTheStore(benchmark::State& state) {
  benchsupport::BenchSandbox sandbox;
  KeptValueLists lists;
  storeDrafts();
  const double plain = medianSeconds(readPlainJson);
  for (auto _ : state) readDrafts();
  const double drafts_s = medianSeconds(readDrafts);
  state.counters["drafts_ms"] = 1000 * drafts_s;
  state.counters["ratio_to_plain_json"] = drafts_s / plain;
  state.SetItemsProcessed(state.iterations() * kDrafts);
}
BENCHMARK(FiftyDraftsThroughTheStore)->Unit(benchmark::kMicrosecond);

void FiftyDraftsAsPlainJson(benchmark::State& state) {
  benchsupport::BenchSandbox sandbox;
  KeptValueLists lists;
  storeDrafts();
  for (auto _ : state) readPlainJson();
  state.SetItemsProcessed(state.iterations() * kDrafts);
}
BENCHMARK(FiftyDraftsAsPlainJson)->Unit(benchmark::kMicrosecond);

}  // namespace
