// The sale-car edit form against a 16.7 ms frame: from its creation with a car to the first drawn
// frame of the form opened on the view stack, for a dealer (six basic rows, the licence, report and
// warranty rows, three photo strips) and for another account (four basic rows, the document
// buttons). The car has every value the form shows and no photos, so no download runs into the
// figures.

#include <benchmark/benchmark.h>

#include <memory>

#include "app/saleforms/TQSaleCarEditView.h"
#include "bench/saleforms/SaleFormBench.h"
#include "bench/support/frame_budget.h"
#include "bench/support/frame_share.h"
#include "bench/support/screen_stack.h"
#include "platform/base/value.h"

namespace {

using benchsupport::drain;
using salebench::editedCar;
using salebench::KeptFormLists;
using salebench::signIn;

// Argument 1: a dealer; 0: a personal account. Closing the form is not timed.
void BM_EditFormToFirstFrame(benchmark::State& state) {
  benchsupport::ScreenStack stack;
  KeptFormLists lists;
  signIn(state.range(0) == 1);
  const auto car = editedCar();
  const auto& navigator = stack.navigator();
  for (auto _ : state) {
    auto form = TQSaleCarEditView::create(navigator->vMain()->bounds(), car, true, 0);
    navigator->openView(form, 0, 0);
    drain();
    stack.frame();
    state.PauseTiming();
    navigator->closeView(form, 0);
    form.reset();
    stack.advance(1);
    stack.frame();
    state.ResumeTiming();
  }
  benchsupport::reportFrameShare(state);
}
BENCHMARK(BM_EditFormToFirstFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
