// The sales leads: a list page of 20 customers read into one record per customer's car, as the
// lists do, against parsing the answer alone; and the heights of 20 rows measured with one sizing
// row, as the lists measure them, against making and laying out a row for each.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/leads/TQSalesLeadsCell.h"
#include "app/leads/TQSalesLeadsModel.h"
#include "platform/base/value.h"

namespace {

// Builds the answer on the first call and hands out the same string afterwards, so each benchmark
// calls it ahead of its timed loop and the building is never measured.
const std::string& answerText() {
  static const std::string text = [] {
    base::Json groups = base::Json::array();
    for (int i = 0; i < 20; ++i) {
      base::Json cars = base::Json::array();
      // Group i gets i % 3 + 1 cars, so groups 0, 1 and 2 hold 1, 2 and 3. Over 20 groups that is
      // 7 × 1 + 7 × 2 + 6 × 3 = 39 cars. Since c stays below 3, i * 3 + c never repeats an id.
      for (int c = 0; c <= i % 3; ++c)
        cars.push_back({{"carid", 5200054 + i * 3 + c},
                        {"carname", "凯美瑞 2021款 2.0G 领先版"},
                        {"mileage", "7.39"},
                        {"registdate", "2021-05-15"},
                        {"price", "9.55"},
                        {"image", "http://127.0.0.1/sandbox/photos/thumb/saloon-5-front.png"},
                        {"state", 1},
                        {"OfferType", c == 1 ? 5 : 0},
                        {"appointmenttime", "2026-12-20 12:00:00Z"},
                        {"leavemessage", c == 1 ? "周六下午到店，请先确认车况" : ""},
                        {"offerid", 770000 + i * 3 + c}});
      groups.push_back({{"name", "王先生"},
                        {"mobile", "1390000" + std::to_string(1000 + i)},
                        {"carcount", cars.size()},
                        {"remark", i % 4 == 0 ? "周末来店看车，要求再便宜五千" : ""},
                        {"carlist", cars}});
    }
    return base::dumpJson({{"returncode", 0},
                           {"message", ""},
                           {"result", {{"slist", groups}, {"pagecount", 3}}}});
  }();
  return text;
}

std::vector<std::shared_ptr<TQSalesLeadsModel>> pageRecords() {
  const auto answer = base::parseJson(answerText());
  auto records = TQSalesLeadsModel::recordsOfGroups(
      base::member(base::member(*answer, "result"), "slist"));
  // The 39 cars are cut to 20 rows. With fewer than 20 records this would pad with null pointers
  // instead, which the row benchmarks would pass on to makeView.
  records.resize(20);
  return records;
}

void BM_ParseLeadPage(benchmark::State& state) {
  const std::string& text = answerText();
  // The parsed value is also destroyed inside the timed loop, so freeing it is part of the figure.
  for (auto _ : state) benchmark::DoNotOptimize(base::parseJson(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseLeadPage);

void BM_LeadPageIntoRecords(benchmark::State& state) {
  const std::string& text = answerText();
  for (auto _ : state) {
    const auto answer = base::parseJson(text);
    auto records = TQSalesLeadsModel::recordsOfGroups(
        base::member(base::member(*answer, "result"), "slist"));
    // 39 follows from the car counts in answerText, so change both together.
    if (records.size() != 39) state.SkipWithError("the page did not give a record per car");
    benchmark::DoNotOptimize(records);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LeadPageIntoRecords);

void BM_RowHeightsWithTheSizingRow(benchmark::State& state) {
  const auto records = pageRecords();
  // Made once outside the loop, so the figure leaves out the cost of creating a row.
  auto sizing = TQSalesLeadsCell::create("tmpCell", 375);
  for (auto _ : state) {
    double total = 0;
    for (const auto& record : records) {
      // The height is read straight after each fill because the next record overwrites the row's
      // content.
      sizing->makeView(record, false);
      total += sizing->cellHeight();
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_RowHeightsWithTheSizingRow);

void BM_RowsMadeAndLaidOut(benchmark::State& state) {
  const auto records = pageRecords();
  for (auto _ : state) {
    for (const auto& record : records) {
      // A new row for each record, released at the end of the pass, so one iteration covers
      // creating, filling, laying out and destroying 20 rows.
      auto row = TQSalesLeadsCell::create("cell", 375);
      row->makeView(record, false);
      // The frame takes its height from the filled row, so makeView has to come first.
      row->setFrame({0, 0, 375, row->cellHeight()});
      row->layoutIfNeeded();
      benchmark::DoNotOptimize(row);
    }
  }
}
BENCHMARK(BM_RowsMadeAndLaidOut);

}  // namespace
