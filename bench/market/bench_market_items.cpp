// A page of the market search (24 cars, as the sandbox answers it) read into list items, against
// parsing the same answer alone: the ratio is what making the items adds to what any reader of
// the answer pays.

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "app/records/TQCarInfoModel.h"
#include "platform/base/bundle.h"
#include "platform/base/files.h"
#include "platform/base/value.h"

namespace {

constexpr std::size_t kPageSize = 24;

// The envelope of the first page, the listings without the fields for the server's queries.
const std::string& answerText() {
  static const std::string text = [] {
    const auto path = base::Bundle::mainBundle().pathForResource("market", "json");
    const auto bytes = path ? base::files::readFile(*path) : std::nullopt;
    const auto listings = bytes ? base::parseJson(*bytes) : std::nullopt;
    if (!listings || listings->size() < kPageSize)
      throw std::runtime_error("no market listings among the resources");
    base::Json page = base::Json::array();
    for (std::size_t i = 0; i < kPageSize; ++i) {
      base::Json car = base::Json::object();
      for (const auto& [key, value] : (*listings)[i].items())
        if (!key.starts_with('_')) car[key] = value;
      page.push_back(std::move(car));
    }
    const base::Json answer = {
        {"returncode", 0},
        {"message", ""},
        {"result",
         {{"rowcount", listings->size()}, {"pagecount", 27}, {"pageindex", 1}, {"carlist", page}}}};
    return base::dumpJson(answer);
  }();
  return text;
}

void BM_ParseSearchAnswer(benchmark::State& state) {
  const std::string& text = answerText();
  for (auto _ : state) benchmark::DoNotOptimize(base::parseJson(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseSearchAnswer);

void BM_SearchAnswerIntoItems(benchmark::State& state) {
  const std::string& text = answerText();
  for (auto _ : state) {
    const auto answer = base::parseJson(text);
    auto cars =
        TQCarInfoModel::itemsWithList(base::member(base::member(*answer, "result"), "carlist"));
    if (cars.size() != kPageSize) state.SkipWithError("the page lost cars");
    benchmark::DoNotOptimize(cars);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kPageSize));
}
BENCHMARK(BM_SearchAnswerIntoItems);

}  // namespace
