// Shared records where a list reads many of them.
//
// A salesperson picker's answer (100 salespeople) read through the salesperson's own reader,
// which checks each value's kind and makes the display texts, against the derived mapping of the
// same objects (the field table alone). Counters: reads_us (the 100 reads) and
// ratio_to_derived_mapping.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/records/SalesPersonModel.h"
#include "bench/support/frame_budget.h"
#include "platform/base/value.h"

namespace {

using Json = base::Json;

constexpr int kSalespeople = 100;

Json salespeople() {
  Json list = Json::array();
  for (int i = 0; i < kSalespeople; ++i) {
    list.push_back(Json{{"salesid", 5001 + i},
                        {"salesname", "销售" + std::to_string(i)},
                        {"salesphone", "138" + std::to_string(10000000 + i)},
                        {"salesqq", std::to_string(633286827 + i)},
                        {"salestype", i % 3 ? 1 : 0},
                        {"salesimgurl", "http://img.example/sales/" + std::to_string(i) + ".jpg"},
                        {"description", "二手车顾问"},
                        {"saleslinktime", 20 + i}});
  }
  return list;
}

void readAll(const Json& list) {
  std::vector<std::shared_ptr<SalesPersonModel>> people;
  people.reserve(list.size());
  for (const Json& entry : list) people.push_back(SalesPersonModel::initWithJson(entry));
  benchmark::DoNotOptimize(people);
}

void mapAll(const Json& list) {
  std::vector<std::shared_ptr<SalesPersonModel>> people;
  people.reserve(list.size());
  for (const Json& entry : list) {
    people.push_back(std::make_shared<SalesPersonModel>());
    people.back()->mapJson(entry);
  }
  benchmark::DoNotOptimize(people);
}

void HundredSalespersonReads(benchmark::State& state) {
  const Json list = salespeople();
  double reads = 0;
  double mapped = 0;
  for (auto _ : state) {
    reads += benchsupport::secondsOf([&] { readAll(list); });
    mapped += benchsupport::secondsOf([&] { mapAll(list); });
  }
  state.counters["reads_us"] = 1e6 * reads / double(state.iterations());
  state.counters["ratio_to_derived_mapping"] = reads / mapped;
  state.SetItemsProcessed(state.iterations() * kSalespeople);
}
BENCHMARK(HundredSalespersonReads)->Unit(benchmark::kMicrosecond);

}  // namespace
