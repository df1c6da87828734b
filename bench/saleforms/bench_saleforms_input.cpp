// The edit form at work against a 16.7 ms frame: a keystroke in the mileage (its value written,
// the observed key asking a new reference price) and the opening of the first-registration row
// (two picks, three due dates, the cards restacked), each with the frame drawn after it.

#include <benchmark/benchmark.h>

#include <memory>

#include "app/saleforms/TQSaleCarEditView.h"
#include "bench/saleforms/SaleFormBench.h"
#include "bench/support/frame_budget.h"
#include "bench/support/screen_stack.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/text_field.h"

namespace {

using benchsupport::drain;
using benchsupport::kFrameSeconds;

struct OpenForm {
  benchsupport::ScreenStack stack;
  salebench::KeptFormLists lists;
  std::shared_ptr<TQSaleCarEditView> form;

  OpenForm() {
    salebench::signIn(true);
    form = TQSaleCarEditView::create(stack.navigator()->vMain()->bounds(), salebench::editedCar(),
                                     true, 0);
    stack.navigator()->openView(form, 0, 0);
    drain();
    stack.frame();
  }
  std::shared_ptr<ui::TextField> field(int tag) {
    return std::dynamic_pointer_cast<ui::TextField>(form->svMain()->viewWithTag(tag));
  }
};

void frameShare(benchmark::State& state) {
  state.counters["frameShare"] =
      benchmark::Counter(double(state.iterations()) * kFrameSeconds,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One keystroke a round: a digit typed, then taken back, alternately.
void BM_MileageKeystroke(benchmark::State& state) {
  OpenForm open;
  auto mileage = open.field(TQSaleCarEditView::kTagMileage);
  mileage->setText("1");
  mileage->becomeFirstResponder();
  bool typed = false;
  for (auto _ : state) {
    typed ? ui::Keyboard::shared().pressDelete() : ui::Keyboard::shared().typeText("2");
    typed = !typed;
    drain();
    open.stack.frame();
  }
  frameShare(state);
}
BENCHMARK(BM_MileageKeystroke)->Unit(benchmark::kMillisecond);

void BM_OpenFirstRegistration(benchmark::State& state) {
  OpenForm open;
  auto first = open.field(TQSaleCarEditView::kTagLicenseRow);
  for (auto _ : state) {
    first->becomeFirstResponder();
    drain();
    open.stack.frame();
    state.PauseTiming();
    open.form->endEditing(true);
    drain();
    state.ResumeTiming();
  }
  frameShare(state);
}
BENCHMARK(BM_OpenFirstRegistration)->Unit(benchmark::kMillisecond);

}  // namespace
