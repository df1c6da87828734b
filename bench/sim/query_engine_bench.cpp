// The sandbox server's query engine, each new answer against the plain page over the same set:
//  - PageWithThreeCounts: a page of 24 of the market's listings with three counts of the whole
//    set beside it (one over a window of days), against the page alone.
//  - PageOfGroups: a page of 20 groups of 300 leads grouped by mobile, against a page of 20 of
//    the same leads.
// Counters: "plainUs" and "newUs", the microseconds of one query each, and "ratio" of the two.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sim/server/QueryEngine.h"

namespace {

using sandbox::Json;
using Clock = std::chrono::steady_clock;

std::vector<Json> marketListings() {
  std::ifstream file(std::filesystem::path(QV_SOURCE_DIR) / "resources/sandbox/data/market.json");
  const Json list = Json::parse(file);
  return {list.begin(), list.end()};
}

// 300 leads of 100 customers, three each, a day apart.
std::vector<Json> threeHundredLeads() {
  std::vector<Json> leads;
  for (int n = 0; n < 300; ++n) {
    const int day = 1 + n % 28;
    leads.push_back({{"id", n + 1},
                     {"mobile", "139" + std::to_string(10000000 + (n * 37) % 100)},
                     {"state", 1 + n % 3},
                     {"carname", "大众 朗逸"},
                     {"createtime", "2026-11-" + std::string(day < 10 ? "0" : "") +
                                        std::to_string(day) + " 10:00:00"}});
  }
  return leads;
}

Json rule(const std::string& answer) {
  return Json::parse(R"({"records": "set",
    "filters": [{"param": "state", "field": "state", "how": "in"}],
    "order": {"param": "orderby", "default": "0", "orders": {"0": ["-publishdate", "-createtime"]}},
    "answer": )" + answer +
                     "}");
}

double microsecondsOf(const sandbox::QueryRule& query, const std::vector<Json>& records,
                      const sandbox::Params& params, sandbox::TimePoint now) {
  const auto start = Clock::now();
  benchmark::DoNotOptimize(query.answer(records, params, now));
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

void compare(benchmark::State& state, const sandbox::QueryRule& plain,
             const sandbox::QueryRule& measured, const std::vector<Json>& records,
             const sandbox::Params& params) {
  const auto now = std::chrono::system_clock::now();
  double plainTotal = 0, measuredTotal = 0;
  for (auto _ : state) {
    plainTotal += microsecondsOf(plain, records, params, now);
    measuredTotal += microsecondsOf(measured, records, params, now);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["plainUs"] = plainTotal / runs;
  state.counters["newUs"] = measuredTotal / runs;
  state.counters["ratio"] = measuredTotal / plainTotal;
}

void BM_PageWithThreeCounts(benchmark::State& state) {
  const auto listings = marketListings();
  const std::string page = R"({"shape": "page", "list": "carlist", "index": "pageindex",
                               "size": "pagesize", "defaultSize": 24)";
  const sandbox::QueryRule plain(rule(page + "}"));
  const sandbox::QueryRule counted(rule(page + R"(, "counts": {
      "fresh": {"window": {"field": "publishdate", "days": 3}},
      "certified": {"fromtype": 55},
      "withphotos": {"where": {"_haspic": 1}, "flag": true}}})"));
  compare(state, plain, counted, listings, {{"state", "1"}});
}
BENCHMARK(BM_PageWithThreeCounts)->Unit(benchmark::kMicrosecond);

void BM_PageOfGroups(benchmark::State& state) {
  const auto leads = threeHundredLeads();
  const sandbox::QueryRule plain(rule(R"({"shape": "page", "list": "slist", "index": "pageindex",
                                          "size": "pagesize", "defaultSize": 20})"));
  const sandbox::QueryRule grouped(rule(R"({"shape": "groupPage", "by": "mobile",
      "fields": ["mobile", "carname"], "list": "slist", "members": "carlist",
      "index": "pageindex", "size": "pagesize", "defaultSize": 20})"));
  compare(state, plain, grouped, leads, {});
}
BENCHMARK(BM_PageOfGroups)->Unit(benchmark::kMicrosecond);

}  // namespace
