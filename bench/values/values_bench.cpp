// Mapping a 2,000-entry server list of 40-field records, archiving and unarchiving it, against
// plain nlohmann parsing of the same text into the same ordered JSON type the project keeps
// (keys in the order they came). Each benchmark reports records per second.

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "platform/base/keyed_archive.h"
#include "platform/base/model.h"
#include "platform/base/value.h"

namespace {

// The length of the list that listText writes, the multiplier in recordsProcessed and the count
// BM_UnarchiveList checks, so changing it here keeps all three in step.
constexpr int kRecords = 2000;

// Nested in each BenchCar as salesperson, so mapping and archiving a car also covers a model
// inside a model.
struct BenchSeller : base::Model {
  QV_MODEL(BenchSeller, base::Model)
  QV_FIELD(std::string, salesid);
  QV_FIELD(std::string, salesname);
  QV_FIELD(std::string, salesphone);
  QV_FIELD(int, salestype);
};
QV_DEFINE_MODEL(BenchSeller)

// 40 fields of the kinds a list answer carries.
struct BenchCar : base::Model {
  QV_MODEL(BenchCar, base::Model)
  QV_FIELD(std::string, carname);
  QV_FIELD(std::string, brandname);
  QV_FIELD(std::string, seriesname);
  QV_FIELD(std::string, productname);
  QV_FIELD(std::string, vincode);
  QV_FIELD(std::string, usercomment);
  QV_FIELD(std::string, gearbox);
  QV_FIELD(std::string, displacement);
  QV_FIELD(std::string, colorname);
  QV_FIELD(std::string, cityname);
  QV_FIELD(std::string, provincename);
  QV_FIELD(std::string, firstregtime);
  QV_FIELD(std::string, verifytime);
  QV_FIELD(std::string, insurancedate);
  QV_FIELD(std::string, dctionimg);
  QV_FIELD(long long, carid);
  QV_FIELD(long long, brandid);
  QV_FIELD(long long, seriesid);
  QV_FIELD(long long, productid);
  QV_FIELD(long long, cityid);
  QV_FIELD(long long, provinceid);
  QV_FIELD(long long, colorid);
  QV_FIELD(int, state);
  QV_FIELD(long long, views);
  QV_FIELD(int, sharetimes);
  QV_FIELD(double, bookprice);
  // Read from the key "saledealerprice", not from the member's own name; listText writes the value
  // there as the text "23.5", although the field is a double.
  QV_FIELD(double, pifaprice, .json = "saledealerprice");
  QV_FIELD(double, drivemileage);
  QV_FIELD(double, bailmoney);
  QV_FIELD(double, transferfee);
  QV_FIELD(bool, isnewcar);
  QV_FIELD(bool, isfixprice);
  QV_FIELD(bool, isrecommend);
  // Holds JSON as it came, so its kind may vary: listText gives a number here and an object for
  // extension.
  QV_FIELD(base::Json, levelid);
  QV_FIELD(base::Json, extension);
  // listText sends null for this field in each record, which exercises the empty optional.
  QV_FIELD(std::optional<std::string>, errortext);
  QV_FIELD(std::vector<std::string>, imgurls);
  QV_FIELD(BenchSeller, salesperson);
  QV_FIELD(base::Date, publishtime);
  // The dotted key is a path: listText nests "mobile" inside a "responsibleperson" object and
  // writes no flat key of this name.
  QV_FIELD(std::string, responsiblePersonMobile, "responsibleperson.mobile");
};
// The field count is asserted just below, so adding or removing a field in BenchCar stops the
// build until that number is changed too.
QV_DEFINE_MODEL(BenchCar)
static_assert(base::detail::ownFieldCount<BenchCar>() == 40);

std::string listText() {
  base::Json list = base::Json::array();
  for (int i = 0; i < kRecords; ++i) {
    // Makes records differ: for i = 7 the name ends in "7", carid is the text "1000007", productid
    // is 24519 and views is 49.
    std::string n = std::to_string(i);
    // nlohmann turns a braced list into an object only when each element is a pair starting with a
    // string; one entry of another shape would make the whole car an array. The inner list of
    // imgurls holds bare strings, so it stays an array.
    base::Json car = {
        {"carname", "宝马3系 2016款 320Li 时尚型 " + n},
        {"brandname", "宝马"},
        {"seriesname", "宝马3系"},
        {"productname", "2016款 320Li 时尚型"},
        {"vincode", "LBV3A2105GMA" + n},
        {"usercomment", "一手车，4S店保养，无事故"},
        {"gearbox", "自动"},
        {"displacement", "2.0T"},
        {"colorname", "白色"},
        {"cityname", "北京"},
        {"provincename", "北京"},
        {"firstregtime", "2016-05"},
        {"verifytime", "2020-05"},
        {"insurancedate", "2019-05"},
        {"dctionimg", "https://img.example.com/d/" + n + ".jpg"},
        {"carid", std::to_string(1000000 + i)},  // numbers as texts, as servers send them
        {"brandid", 15},
        {"seriesid", "66"},
        {"productid", 24512 + i},
        {"cityid", 110100},
        {"provinceid", "110000"},
        {"colorid", 3},
        {"state", 1},
        {"views", i * 7},
        {"sharetimes", "2"},
        {"bookprice", 25.8},
        {"saledealerprice", "23.5"},
        {"drivemileage", 4.2},
        {"bailmoney", 0},
        {"transferfee", "0.5"},
        {"isnewcar", 0},
        {"isfixprice", "1"},
        {"isrecommend", true},
        {"levelid", 3},
        {"extension", {{"key", "v"}}},
        {"errortext", nullptr},
        {"imgurls", {"https://img.example.com/1.jpg", "https://img.example.com/2.jpg"}},
        {"salesperson",
         {{"salesid", n},
          {"salesname", "王小明"},
          {"salesphone", "13800138000"},
          {"salestype", 1}}},
        {"publishtime", 1700000000.5 + i},
        {"responsibleperson", {{"mobile", "13900139000"}}},
        {"unknownkey", "ignored"}};
    // The car is not used again, so moving it avoids a deep copy of its members.
    list.push_back(std::move(car));
  }
  return base::dumpJson(list);
}

const std::string& text() {
  // Built on the first call and then shared by reference, so the benchmarks all work on identical
  // bytes.
  static const std::string value = listText();
  return value;
}

// Call it after the timing loop, when the iteration count is final: 50 iterations give 100,000
// records, which the library divides by the measured time.
void recordsProcessed(benchmark::State& state) {
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRecords);
}

// The baseline for BM_ParseJson, which reads the same text through the project's own function.
void BM_PlainNlohmannParse(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(base::Json::parse(text()));
  recordsProcessed(state);
}
BENCHMARK(BM_PlainNlohmannParse)->Unit(benchmark::kMillisecond);

void BM_ParseJson(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(base::parseJson(text()));
  recordsProcessed(state);
}
BENCHMARK(BM_ParseJson)->Unit(benchmark::kMillisecond);

void BM_MapParsedList(benchmark::State& state) {
  // Parsed once before the loop, so only the mapping is timed; the list is passed unmoved and
  // serves each iteration.
  base::Json list = *base::parseJson(text());
  for (auto _ : state) benchmark::DoNotOptimize(base::modelsFromJson<BenchCar>(list));
  recordsProcessed(state);
}
BENCHMARK(BM_MapParsedList)->Unit(benchmark::kMillisecond);

void BM_ParseAndMapList(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(base::modelsFromJson<BenchCar>(*base::parseJson(text())));
  recordsProcessed(state);
}
BENCHMARK(BM_ParseAndMapList)->Unit(benchmark::kMillisecond);

void BM_ArchiveList(benchmark::State& state) {
  auto cars = base::modelsFromJson<BenchCar>(*base::parseJson(text()));
  // Outlives the loop because the bytes are local to one iteration; the counter reports the last
  // archive's size, not a sum or an average.
  std::size_t size = 0;
  for (auto _ : state) {
    auto bytes = base::archivedData(cars);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["archive_bytes"] = static_cast<double>(size);
  recordsProcessed(state);
}
BENCHMARK(BM_ArchiveList)->Unit(benchmark::kMillisecond);

void BM_UnarchiveList(benchmark::State& state) {
  // Parsing, mapping and archiving happen once, outside the timing.
  auto bytes = base::archivedData(base::modelsFromJson<BenchCar>(*base::parseJson(text())));
  for (auto _ : state) {
    auto cars = base::unarchive<std::vector<BenchCar>>(bytes);
    // An empty result is tested before its size is read; a failed or short result is reported as
    // an error instead of passing as a fast run.
    if (!cars || cars->size() != kRecords) state.SkipWithError("unarchive failed");
    benchmark::DoNotOptimize(cars);
  }
  recordsProcessed(state);
}
BENCHMARK(BM_UnarchiveList)->Unit(benchmark::kMillisecond);

}  // namespace
