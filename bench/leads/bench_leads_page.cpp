// A page of 24 sales chances read into records with their kinds and lines and grouped by day, as
// the leads tab's request does, against parsing the same answer alone: the ratio is what the
// records add to what any reader of the page pays.

#include <benchmark/benchmark.h>

#include <string>

#include "app/leads/TQSalesChanceModel.h"
#include "platform/base/value.h"

namespace {

const std::string& answerText() {
  static const std::string text = [] {
    base::Json list = base::Json::array();
    for (int i = 0; i < 24; ++i) {
      list.push_back({{"cdrid", 880001 + i},
                      {"orderid", "QV" + std::to_string(20260000 + i)},
                      {"phone", "1380013" + std::to_string(8000 + i)},
                      {"customer", "王先生"},
                      {"tracestate", i % 3 * 5},
                      {"flag", i % 4 == 0},
                      {"carid", 5200054 + i},
                      {"carname", "凯美瑞 2021款 2.0G 领先版"},
                      {"price", 9.55 + i},
                      {"pid", i % 5 ? 510000 : 0},
                      {"cid", i % 5 ? 510600 : 0},
                      {"pname", "四川"},
                      {"cname", "德阳"},
                      {"ordertype", i % 2 ? 15 : 1},
                      {"callstate", i % 3 ? 1 : 0},
                      {"createtime", "2026-12-0" + std::to_string(9 - i / 6) + " 1" +
                                         std::to_string(i % 10) + ":20:00"}});
    }
    return base::dumpJson(
        {{"returncode", 0},
         {"message", ""},
         {"result",
          {{"newcluelist", list}, {"offercount", 1}, {"misscount", 0}, {"answeredcount", 1}}}});
  }();
  return text;
}

void BM_ParsePage(benchmark::State& state) {
  const std::string& text = answerText();
  for (auto _ : state) benchmark::DoNotOptimize(base::parseJson(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParsePage);

void BM_PageIntoSections(benchmark::State& state) {
  const std::string& text = answerText();
  for (auto _ : state) {
    const auto answer = base::parseJson(text);
    auto page = TQSalesChanceModel::pageFromResult(base::member(*answer, "result"));
    if (!page || page->count != 24 || page->sections.size() != 4)
      state.SkipWithError("the page was not read into four days");
    benchmark::DoNotOptimize(page);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PageIntoSections);

}  // namespace
