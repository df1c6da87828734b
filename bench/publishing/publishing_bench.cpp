// A date step of the web sale-car page from the text of its "showWidget" message to the laid-out
// card, and the date columns of a 20-year range alone; each reports its share of a 60 Hz frame.
// And on a real page in the publishing form (run under a display, xvfb-run): the page's
// "showWidget" through the bridge to the form's laid-out editor, against the bridge's bare echo.

#include <benchmark/benchmark.h>

#include <string>

#include "app/publishing/TQSalesCarInfoSubmitController.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/saleforms/TQSalesCarCoverView.h"
#include "app/saleforms/TQSalesCarJSModel.h"
#include "app/web/TQWebView.h"
#include "bench/support/bench_sandbox.h"
#include "bench/support/frame_budget.h"
#include "platform/base/run_loop.h"
#include "platform/base/value.h"
#include "platform/web/web_view.h"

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

// The page calls a native method, then "benchDone": native code handles calls in order, so once
// "benchDone" arrived the method before it has run.
constexpr const char* kBridgePage = R"(<html><body><script>
  function send(name, args) {
    KZJavascriptBridge.invoke(name, args);
    KZJavascriptBridge.invoke('benchDone');
  }
</script>bench</body></html>)";

// The publishing form with the bench page in its web view, kept for the whole run.
struct FormFixture {
  FormFixture() {
    base::RunLoop::main();
    form =
        TQSalesCarInfoSubmitController::create({0, 0, 375, 667}, TQCarInfoEditModel::create(), 1);
    form->bindSubMethod("benchEcho", [](const auto&, auto) {});
    form->bindSubMethod("benchDone", [this](const auto&, auto) { ++done; });
    form->loadHTMLString(kBridgePage, "http://bench.local/");
    base::RunLoop::main().runUntil(
        [&] {
          return evaluate("typeof send === 'function' && typeof KZJavascriptBridge") == "object";
        },
        30);
  }
  std::string evaluate(const std::string& script) {
    return form->wvMain()->wvBaseMain()->stringByEvaluatingJavaScriptFromString(script);
  }
  // From the page's call to its handler having run; `after` runs before the clock stops.
  double trip(const std::string& name, const std::string& args,
              const std::function<void()>& after) {
    return secondsOf([&] {
      const long before = done;
      evaluate("send('" + name + "', " + args + "); 1");
      base::RunLoop::main().runUntil([&] { return done > before; }, 10);
      after();
    });
  }
  benchsupport::ScratchSandbox sandbox{"qv-bench-publishing"};
  std::shared_ptr<TQSalesCarInfoSubmitController> form;
  long done = 0;
};

FormFixture& formFixture() {
  static FormFixture fixture;
  return fixture;
}

// "ratio": the date step's trip to the laid-out editor over a bare echo's trip on the same page.
void BM_PageShowWidgetToHandler(benchmark::State& state) {
  auto& f = formFixture();
  double stepSeconds = 0, echoSeconds = 0;
  for (auto _ : state) {
    stepSeconds += f.trip("showWidget", kDateStep, [&] { f.form->inputView()->layoutIfNeeded(); });
    state.PauseTiming();
    echoSeconds += f.trip("benchEcho", "{n: 1}", [] {});
    state.ResumeTiming();
  }
  const double each = stepSeconds / double(state.iterations());
  state.counters["ms"] = 1000 * each;
  state.counters["frameShare"] = each / kFrameSeconds;
  state.counters["ratio"] = echoSeconds > 0 ? stepSeconds / echoSeconds : 0;
}
BENCHMARK(BM_PageShowWidgetToHandler)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
