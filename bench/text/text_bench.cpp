// Text operations on every request's path: signing sorts the parameter keys numerically.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/text.h"

namespace {

// Thirty keys shaped like a signed request's parameters, in no particular order.
std::vector<std::string> parameterKeys() {
  std::vector<std::string> keys = {
      "appversion", "_appid",   "udid",     "sign",   "timestamp", "cityid", "page",   "size",
      "carid",      "brandid",  "serialid", "p10",    "p2",        "p1",     "mobile", "token",
      "userid",     "dvid",     "channel",  "os",     "osversion", "lat",    "lng",    "keyword",
      "sort",       "minprice", "maxprice", "minage", "maxage",    "mileage"};
  std::reverse(keys.begin(), keys.end());
  return keys;
}

void NumericSortOf30Keys(benchmark::State& state) {
  const std::vector<std::string> unsorted = parameterKeys();
  for (auto _ : state) {
    std::vector<std::string> keys = unsorted;
    std::stable_sort(keys.begin(), keys.end(), base::NumericLess());
    benchmark::DoNotOptimize(keys.data());
  }
}
BENCHMARK(NumericSortOf30Keys);

// The copy inside the loop above, alone, to tell it apart from the sorting.
void CopyOf30Keys(benchmark::State& state) {
  const std::vector<std::string> unsorted = parameterKeys();
  for (auto _ : state) {
    std::vector<std::string> keys = unsorted;
    benchmark::DoNotOptimize(keys.data());
  }
}
BENCHMARK(CopyOf30Keys);

}  // namespace
