// A page of 24 of the dealer's own customers read into records, with the day each row shows,
// against parsing the same answer alone: the ratio is what the records add to what any reader of
// the page pays.

#include <benchmark/benchmark.h>

#include <string>

#include "app/leads/TQCustomerInfoModel.h"
#include "platform/base/value.h"

namespace {

const std::string& customersText() {
  static const std::string text = [] {
    base::Json list = base::Json::array();
    for (int i = 0; i < 24; ++i) {
      list.push_back({{"cdrid", 770001 + i},
                      {"customer", "王先生"},
                      {"phone", "1380013" + std::to_string(8000 + i)},
                      {"tracestate", i % 7 * 5},
                      {"createdate", "2026/11/" + std::to_string(10 + i) + " 14:20:00"},
                      {"tracecount", i % 5},
                      {"tracesalesname", i % 3 ? "李明" : ""},
                      {"isNew", i % 9 == 0}});
    }
    return base::dumpJson({{"returncode", 0}, {"message", ""}, {"result", {{"cluelist", list}}}});
  }();
  return text;
}

void BM_ParseCustomers(benchmark::State& state) {
  const std::string& text = customersText();
  for (auto _ : state) benchmark::DoNotOptimize(base::parseJson(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseCustomers);

void BM_CustomersIntoRecords(benchmark::State& state) {
  const std::string& text = customersText();
  for (auto _ : state) {
    const auto answer = base::parseJson(text);
    const auto customers = TQCustomerInfoModel::customersFromResult(base::member(*answer, "result"));
    if (customers.size() != 24) state.SkipWithError("the page was not read into 24 customers");
    for (const auto& customer : customers) benchmark::DoNotOptimize(customer->createDate());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CustomersIntoRecords);

}  // namespace
