// What a dealer waits for on the valuation and republish screens, each against a 60 Hz frame:
// the valuation form opened to its first drawn frame, the city row opened (both wheel columns
// filled from the region database, the preselected values written) and drawn, one mileage
// keystroke, the result page built with its styled price lines and drawn, the republish screen
// built and drawn.

#include <benchmark/benchmark.h>

#include "app/publishing/TQCarRePublishViewController.h"
#include "app/publishing/TQEvaluationDetailView.h"
#include "app/publishing/TQEvaluationPriceModel.h"
#include "app/publishing/TQEvaluationView.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/records/TQEvaluationModel.h"
#include "bench/support/frame_budget.h"
#include "bench/support/screen_stack.h"

namespace {

using benchsupport::kFrameSeconds;
using benchsupport::secondsOf;

void report(benchmark::State& state, double seconds) {
  const double each = seconds / double(state.iterations());
  state.counters["ms"] = 1000 * each;
  state.counters["frameShare"] = each / kFrameSeconds;
}

// Opens `screen` without animation over the stack's first screen and draws it; closes it after.
template <class Make>
void timeOpened(benchmark::State& state, Make make) {
  benchsupport::ScreenStack stack;
  double seconds = 0;
  for (auto _ : state) {
    std::shared_ptr<TQView> screen;
    seconds += secondsOf([&] {
      screen = make(stack.navigator()->vMain()->bounds());
      stack.navigator()->openView(screen, 0, 0);
      stack.frame();
    });
    stack.navigator()->closeView(screen, 0);
    stack.advance(1);
    stack.frame();
  }
  report(state, seconds);
}

void BM_ValuationFormFirstFrame(benchmark::State& state) {
  timeOpened(state, [](const ui::Rect& bounds) { return TQEvaluationView::create(bounds); });
}
BENCHMARK(BM_ValuationFormFirstFrame)->Unit(benchmark::kMillisecond);

void BM_ValuationCityRowOpened(benchmark::State& state) {
  benchsupport::ScreenStack stack;
  auto form = TQEvaluationView::create(stack.navigator()->vMain()->bounds());
  stack.navigator()->openView(form, 0, 0);
  stack.frame();
  auto& city = *form->field(TQEvaluationView::kCityTag);
  double seconds = 0;
  for (auto _ : state) {
    seconds += secondsOf([&] {
      city.becomeFirstResponder();
      stack.frame();
    });
    form->closeKeyBoard();
    stack.advance(1);
    stack.frame();
  }
  report(state, seconds);
}
BENCHMARK(BM_ValuationCityRowOpened)->Unit(benchmark::kMillisecond);

void BM_ValuationMileageKeystroke(benchmark::State& state) {
  benchsupport::ScreenStack stack;
  auto form = TQEvaluationView::create(stack.navigator()->vMain()->bounds());
  stack.navigator()->openView(form, 0, 0);
  auto& mileage = *form->field(TQEvaluationView::kMileageTag);
  mileage.becomeFirstResponder();
  stack.advance(1);
  stack.frame();
  double seconds = 0;
  for (auto _ : state) {
    seconds += secondsOf([&] {
      mileage.insertText("7");
      stack.frame();
    });
    mileage.deleteBackward();
    stack.frame();
  }
  report(state, seconds);
}
BENCHMARK(BM_ValuationMileageKeystroke)->Unit(benchmark::kMillisecond);

void BM_ValuationResultPage(benchmark::State& state) {
  TQEvaluationModel evaluation;
  evaluation.seriesidText = "宝马3系";
  evaluation.specidText = "2015款 320Li 时尚型";
  evaluation.pidText = "北京";
  evaluation.cidText = "北京";
  evaluation.mileageText = "5.2万公里";
  evaluation.firstregtimeText = "2015年";
  auto price = std::make_shared<TQEvaluationPriceModel>();
  price->referenceprice = "9.35";
  price->newcarprice = "15.98";
  timeOpened(state, [&](const ui::Rect& bounds) {
    auto page = TQEvaluationDetailView::create(bounds, evaluation);
    page->reloadPriceView(price);
    return page;
  });
}
BENCHMARK(BM_ValuationResultPage)->Unit(benchmark::kMillisecond);

void BM_RepublishScreenBuilt(benchmark::State& state) {
  auto car = TQCarInfoEditModel::create();
  car->carid = 3100007;
  car->carname = "速腾 2018款 280TSI 自动舒适型";
  car->bookprice = 9.8;
  car->bookpriceText = "9.8";
  timeOpened(state, [&](const ui::Rect& bounds) {
    return TQCarRePublishViewController::create(bounds, car);
  });
}
BENCHMARK(BM_RepublishScreenBuilt)->Unit(benchmark::kMillisecond);

}  // namespace
