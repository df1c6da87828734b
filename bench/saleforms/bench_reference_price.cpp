// The edit form's reference-price band: an answer turned into the band's fragment and loaded until
// the page has finished, against a bare web view loading the same text. Each load alternates
// between prices and the no-data display, as answers and cancels do. Wall time: the page loads in
// the web process as much as in ours. Run under a display (xvfb-run).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/records/TQCarInfoEditModel.h"
#include "app/records/TQReferencePriceModel.h"
#include "app/saleforms/TQSaleCarEditView.h"
#include "bench/support/bench_sandbox.h"
#include "bench/support/frame_budget.h"
#include "platform/base/run_loop.h"
#include "platform/web/web_view.h"

namespace {

using benchsupport::kFrameSeconds;
using benchsupport::secondsOf;

class LoadCounter : public web::WebViewDelegate {
 public:
  void webViewDidFinishLoad(web::WebView&) override { ++finished; }
  int finished = 0;
};

std::shared_ptr<TQReferencePriceModel> sandboxPrices() {
  auto prices = std::make_shared<TQReferencePriceModel>();
  prices->referenceprice = "11.35";
  prices->newcarprice = "15.98";
  return prices;
}

// Loads with `load` (prices on even rounds, none on odd ones), each until the page has finished.
void measureLoads(benchmark::State& state, LoadCounter& counter,
                  const std::function<void(const std::shared_ptr<TQReferencePriceModel>&)>& load) {
  const auto prices = sandboxPrices();
  const auto loadAndWait = [&](const std::shared_ptr<TQReferencePriceModel>& answer) {
    const int before = counter.finished;
    load(answer);
    base::RunLoop::main().runUntil([&] { return counter.finished > before; }, 30);
  };
  // The web process and the page start with the first loads, which are not what is measured.
  loadAndWait(prices);
  loadAndWait(nullptr);
  double seconds = 0;
  long round = 0;
  for (auto _ : state) {
    seconds += secondsOf([&] { loadAndWait(round++ % 2 == 0 ? prices : nullptr); });
  }
  const double each = seconds / double(state.iterations());
  state.counters["ms"] = 1000 * each;
  state.counters["frameShare"] = each / kFrameSeconds;
}

// A form over a car without a model version (it asks nothing), its band reporting its loads.
struct BandFixture {
  BandFixture() {
    auto car = TQCarInfoEditModel::create();
    car->carid = 1;
    form = TQSaleCarEditView::create({0, 0, 375, 667}, car, true);
    form->wvReferencePrice()->setDelegate(counter);
    base::RunLoop::main().runUntilIdle();
  }
  benchsupport::ScratchSandbox sandbox{"qv-bench-price"};
  std::shared_ptr<LoadCounter> counter = std::make_shared<LoadCounter>();
  std::shared_ptr<TQSaleCarEditView> form;
};

void BM_BandLoadsAnswer(benchmark::State& state) {
  BandFixture f;
  measureLoads(state, *f.counter, [&](const std::shared_ptr<TQReferencePriceModel>& answer) {
    f.form->loadReferencePrice(answer);
  });
}
BENCHMARK(BM_BandLoadsAnswer)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareWebViewLoadsSameText(benchmark::State& state) {
  auto counter = std::make_shared<LoadCounter>();
  auto view = web::WebView::create({9, 55, 365, 41});
  view->setDelegate(counter);
  const std::string texts[2] = {TQSaleCarEditView::referencePriceHTML(sandboxPrices().get()),
                                TQSaleCarEditView::referencePriceHTML(nullptr)};
  measureLoads(state, *counter, [&](const std::shared_ptr<TQReferencePriceModel>& answer) {
    view->loadHTMLString(texts[answer ? 0 : 1]);
  });
}
BENCHMARK(BM_BareWebViewLoadsSameText)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
