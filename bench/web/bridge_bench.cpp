// What the JavaScript bridge costs on a real page: a round trip started by the page (its call, the
// native handler, the reply, the page's callback) against one bare synchronous evaluation; a
// document's load to the finish its web view's delegate hears behind the bridge, which injects the
// page script first, against the same load without one; native handling of commands the page
// queued a hundred at a time; and escaping a native batch of a hundred commands against writing its
// JSON alone. Run under a display (xvfb-run).

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/web/KZJBCommand.h"
#include "app/web/KZJavascriptBridge.h"
#include "platform/base/run_loop.h"
#include "platform/web/web_view.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kBridgePage = R"(<html><body><script>
  window.roundTrips = 0;
  function roundTrip() {
    KZJavascriptBridge.invoke('echo', {n: 1}, function () {
      KZJavascriptBridge.invoke('finished');
    });
  }
  function queue(count) {
    for (var i = 0; i < count; ++i) KZJavascriptBridge.invoke('count', {i: i});
  }
</script>bench</body></html>)";

class FinishDelegate : public web::WebViewDelegate {
 public:
  void webViewDidFinishLoad(web::WebView&) override { finished = true; }
  bool finished = false;
};

// A page with the bridge injected and its handlers bound, kept for the whole run.
struct BridgeFixture {
  BridgeFixture() {
    base::RunLoop::main();
    delegate = std::make_shared<FinishDelegate>();
    view = web::WebView::create({0, 0, 375, 667});
    view->setDelegate(delegate);
    bridge = KZJavascriptBridge::initWhitWebview(view);
    bridge->bindMethod("echo", [](const auto& args, auto respond) { respond(args); });
    bridge->bindMethod("finished", [this](const auto&, auto) { ++finishedTrips; });
    bridge->bindMethod("count", [this](const auto&, auto) { ++counted; });
    view->loadHTMLString(kBridgePage, "http://bench.local/");
    base::RunLoop::main().runUntil([&] { return delegate->finished; }, 30);
    base::RunLoop::main().runUntil(
        [&] {
          return view->stringByEvaluatingJavaScriptFromString("typeof KZJavascriptBridge") ==
                 "object";
        },
        30);
  }
  std::shared_ptr<FinishDelegate> delegate;
  std::shared_ptr<web::WebView> view;
  std::shared_ptr<KZJavascriptBridge> bridge;
  long finishedTrips = 0;
  long counted = 0;
};

BridgeFixture& bridgeFixture() {
  static BridgeFixture f;
  return f;
}

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// "ratio": a round trip's time over a bare synchronous evaluation's on the same page.
void BM_BridgeRoundTrip(benchmark::State& state) {
  auto& f = bridgeFixture();
  double tripSeconds = 0, evaluationSeconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    const long before = f.finishedTrips;
    f.view->stringByEvaluatingJavaScriptFromString("roundTrip(); 1");
    base::RunLoop::main().runUntil([&] { return f.finishedTrips > before; }, 10);
    tripSeconds += secondsSince(start);

    state.PauseTiming();
    start = Clock::now();
    benchmark::DoNotOptimize(f.view->stringByEvaluatingJavaScriptFromString("window.roundTrips"));
    evaluationSeconds += secondsSince(start);
    state.ResumeTiming();
  }
  state.counters["ratio"] = evaluationSeconds > 0 ? tripSeconds / evaluationSeconds : 0;
}
BENCHMARK(BM_BridgeRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

// "extra_ms": how much later, on average, a new document's finish reaches the delegate behind the
// bridge than the same document's finish reaches a web view's own delegate; "ratio": the two loads'
// times. The bridge holds the finish until its script is in the document.
void BM_LoadFinishBehindTheBridge(benchmark::State& state) {
  base::RunLoop::main();
  auto delegate = std::make_shared<FinishDelegate>();
  auto bridged = web::WebView::create({0, 0, 375, 667});
  bridged->setDelegate(delegate);
  auto bridge = KZJavascriptBridge::initWhitWebview(bridged);
  auto bareDelegate = std::make_shared<FinishDelegate>();
  auto bare = web::WebView::create({0, 0, 375, 667});
  bare->setDelegate(bareDelegate);
  const auto loadSeconds = [](web::WebView& view, FinishDelegate& heard) {
    heard.finished = false;
    const auto start = Clock::now();
    view.loadHTMLString("<html><body>car</body></html>", "http://bench.local/");
    base::RunLoop::main().runUntil([&] { return heard.finished; }, 30);
    return secondsSince(start);
  };
  double bridgedSeconds = 0, bareSeconds = 0;
  for (auto _ : state) {
    bridgedSeconds += loadSeconds(*bridged, *delegate);
    state.PauseTiming();
    bareSeconds += loadSeconds(*bare, *bareDelegate);
    state.ResumeTiming();
  }
  const double loads = double(state.iterations());
  state.counters["extra_ms"] = loads > 0 ? (bridgedSeconds - bareSeconds) / loads * 1000 : 0;
  state.counters["ratio"] = bareSeconds > 0 ? bridgedSeconds / bareSeconds : 0;
}
BENCHMARK(BM_LoadFinishBehindTheBridge)->Unit(benchmark::kMillisecond)->UseRealTime();

// Commands the page queued, fetched by native code in batches of a hundred.
void BM_FetchedCommandBatches(benchmark::State& state) {
  auto& f = bridgeFixture();
  constexpr int kBatch = 100;
  for (auto _ : state) {
    const long target = f.counted + kBatch;
    f.view->stringByEvaluatingJavaScriptFromString("queue(" + std::to_string(kBatch) + "); 1");
    base::RunLoop::main().runUntil([&] { return f.counted >= target; }, 10);
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_FetchedCommandBatches)->Unit(benchmark::kMillisecond)->UseRealTime();

base::Json hundredCommands() {
  base::Json batch = base::Json::array();
  for (int i = 0; i < 100; ++i) {
    batch.push_back(KZJBCommand::initWhitReturnCallbackId(
                        "js_callback_" + std::to_string(i),
                        base::Json{{"title", "好车 'line'\n\"quoted\" \\ end"}, {"n", i}})
                        .toJson());
  }
  return batch;
}

// "ratio": escaping the batch into a script literal over writing its JSON alone.
void BM_EscapeHundredCommandBatch(benchmark::State& state) {
  const base::Json batch = hundredCommands();
  double escapeSeconds = 0, dumpSeconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    benchmark::DoNotOptimize(KZJavascriptBridge::escapedArgument(batch));
    escapeSeconds += secondsSince(start);
    start = Clock::now();
    benchmark::DoNotOptimize(batch.dump());
    dumpSeconds += secondsSince(start);
  }
  state.counters["ratio"] = dumpSeconds > 0 ? escapeSeconds / dumpSeconds : 0;
}
BENCHMARK(BM_EscapeHundredCommandBatch)->Unit(benchmark::kMicrosecond);

}  // namespace
