// A date step of the web sale-car page from the text of its "showWidget" message to the laid-out
// card, and the date columns of a 20-year range alone; each reports its share of a 60 Hz frame.

#include <benchmark/benchmark.h>

#include <string>

#include "app/saleforms/TQSalesCarCoverView.h"
#include "app/saleforms/TQSalesCarJSModel.h"
#include "bench/support/frame_budget.h"
#include "platform/base/value.h"

namespace {

using benchsupport::drain;
using benchsupport::kFrameSeconds;
using benchsupport::secondsOf;

// The argument as the page's bridge hands it over: JSON text.
const std::string kDateStep = R"({"inputtype":3,"title":"首次上牌时间","key":"firstregtime",
  "unit":"","subtitle":"","data":[{"value":"2012-6"}],
  "datepicker":{"min":"1997-3","max":"2016-5","format":"yyyy-MM"},
  "btn_pre":"上一项","btn_next":"下一项","btn_display":1})";

void BM_ShowWidgetDateStep(benchmark::State& state) {
  auto cover = TQSalesCarCoverView::create({0, 0, 375, 667});
  drain();
  double seconds = 0;
  for (auto _ : state) {
    seconds += secondsOf([&] {
      auto step = TQSalesCarJSModel::modelWithStep(*base::parseJson(kDateStep));
      if (!step->dateFormat.empty()) step->createRegistDate();
      cover->setHidden(false);
      cover->changeStyleWithModel(step);
      cover->layoutIfNeeded();
      drain();
    });
    benchmark::DoNotOptimize(cover->getCurrentRegistDate());
  }
  const double each = seconds / double(state.iterations());
  state.counters["ms"] = 1000 * each;
  state.counters["frameShare"] = each / kFrameSeconds;
}
BENCHMARK(BM_ShowWidgetDateStep)->Unit(benchmark::kMillisecond);

void BM_CreateRegistDateTwentyYears(benchmark::State& state) {
  auto step = TQSalesCarJSModel::modelWithStep(*base::parseJson(kDateStep));
  double seconds = 0;
  for (auto _ : state) {
    seconds += secondsOf([&] { step->createRegistDate(); });
    benchmark::DoNotOptimize(step->yearArray.data());
  }
  const double each = seconds / double(state.iterations());
  state.counters["us"] = 1e6 * each;
  state.counters["frameShare"] = each / kFrameSeconds;
}
BENCHMARK(BM_CreateRegistDateTwentyYears)->Unit(benchmark::kMicrosecond);

}  // namespace
