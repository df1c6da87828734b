// The full sale-car form against a 16.7 ms frame, on a screen of the view stack as the photo check
// screen holds it: built by initView to its first drawn frame, and at work with the frame drawn
// after each step: a tap on the transfer count's stepper, a tap on a colour button (selected, then
// cleared) and a keystroke in a comment of 1000 characters (a character deleted, then typed).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/saleforms/TQSaleCarView.h"
#include "bench/saleforms/SaleFormBench.h"
#include "bench/support/frame_budget.h"
#include "bench/support/screen_stack.h"
#include "platform/ui/button.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/placeholder_text_view.h"

namespace {

using benchsupport::drain;
using benchsupport::kFrameSeconds;

void frameShare(benchmark::State& state) {
  state.counters["frameShare"] =
      benchmark::Counter(double(state.iterations()) * kFrameSeconds,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The stack with a host screen on top; the form fills it below the check screen's bars.
struct HostedForm {
  benchsupport::ScreenStack stack;
  salebench::KeptFormLists lists;
  std::shared_ptr<TQView> host;
  std::shared_ptr<TQSaleCarView> form;

  HostedForm() {
    salebench::signIn(true);
    host = TQView::create(stack.navigator()->vMain()->bounds());
    stack.navigator()->openView(host, 0, 0);
    drain();
    stack.frame();
  }
  std::shared_ptr<TQSaleCarView> makeForm() {
    const ui::Rect bounds = host->bounds();
    auto made = TQSaleCarView::create({0, 108, bounds.width(), bounds.height() - 108});
    host->addSubview(made);
    made->initView();
    return made;
  }
  // The form built and scrolled to its middle, where the price and other sections show.
  void build() {
    form = makeForm();
    form->svMain()->setContentOffset({0, form->svMain()->contentSize().height / 2});
    drain();
    stack.frame();
  }
};

void BM_FullFormInitViewToFirstFrame(benchmark::State& state) {
  HostedForm hosted;
  for (auto _ : state) {
    auto form = hosted.makeForm();
    drain();
    hosted.stack.frame();
    state.PauseTiming();
    form->removeFromSuperview();
    form.reset();
    drain();
    hosted.stack.frame();
    state.ResumeTiming();
  }
  frameShare(state);
}
BENCHMARK(BM_FullFormInitViewToFirstFrame)->Unit(benchmark::kMillisecond);

// "+" and "-" in turn, so the count stays between 1 and 2.
void BM_FullFormStepperTap(benchmark::State& state) {
  HostedForm hosted;
  hosted.build();
  const auto& stepper = hosted.form->numStepper();
  bool plus = true;
  for (auto _ : state) {
    hosted.form->onClickStepper(plus ? *stepper.plus : *stepper.minus);
    plus = !plus;
    drain();
    hosted.stack.frame();
  }
  frameShare(state);
}
BENCHMARK(BM_FullFormStepperTap)->Unit(benchmark::kMillisecond);

void BM_FullFormColourTap(benchmark::State& state) {
  HostedForm hosted;
  hosted.build();
  auto& form = *hosted.form;
  const auto& colour = form.colourButtons().at(1).button;
  for (auto _ : state) {
    form.onClickColour(*colour);
    drain();
    hosted.stack.frame();
  }
  frameShare(state);
}
BENCHMARK(BM_FullFormColourTap)->Unit(benchmark::kMillisecond);

void BM_FullFormCommentKeystroke(benchmark::State& state) {
  HostedForm hosted;
  hosted.build();
  auto& comment = *hosted.form->textView();
  std::string text;
  for (int n = 0; n < 1000; ++n) text += "好";
  comment.setText(text);
  comment.becomeFirstResponder();
  drain();
  hosted.stack.frame();
  bool typed = false;
  for (auto _ : state) {
    typed ? ui::Keyboard::shared().pressDelete() : ui::Keyboard::shared().typeText("车");
    typed = !typed;
    drain();
    hosted.stack.frame();
  }
  frameShare(state);
}
BENCHMARK(BM_FullFormCommentKeystroke)->Unit(benchmark::kMillisecond);

}  // namespace
