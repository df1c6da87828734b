// The market's filter screen where a user waits, each against a 16.7 ms frame ("frameShare"):
// the screen from its creation to the drawn end of its slide-in; a tap on an option of an open
// multiple-choice panel to the drawn, reloaded panel; and the answer of a live count, from the
// server letting it go to the drawn, retitled confirm button (loopback transfer included).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/core/network/APIHelper.h"
#include "app/core/util/ConfigValues.h"
#include "app/market/TQFilterOptionView.h"
#include "app/market/TQMultiFilterView.h"
#include "app/records/TQFilterBaseModel.h"
#include "app/records/TQFilterItemModel.h"
#include "bench/market/MarketBench.h"
#include "bench/support/frame_budget.h"
#include "bench/support/frame_share.h"
#include "bench/support/screen_stack.h"
#include "platform/base/run_loop.h"
#include "platform/ui/button.h"

namespace {

using benchsupport::drain;
using benchsupport::reportFrameShare;
using marketbench::ShippedDefinition;

std::shared_ptr<TQFilterItemModel> rowOf(const TQMultiFilterView::FilterItems& groups,
                                         const std::string& key) {
  for (const auto& group : groups) {
    for (const auto& row : group->items) {
      if (row->key == key) return row;
    }
  }
  return nullptr;
}

// Creating the screen in style 1 on the definition's groups, opening it, and the frames until its
// container has slid in (the clock moved past the slide); closing is not timed.
void BM_FilterScreenToTheEndOfItsSlideIn(benchmark::State& state) {
  benchsupport::ScreenStack stack;
  ShippedDefinition definition;
  const auto navigator = stack.navigator();
  for (auto _ : state) {
    auto groups = ConfigValues::separateFilterDefinition()->filter;
    auto screen = TQMultiFilterView::create(navigator->vMain()->bounds(), 1, groups, 0);
    navigator->openView(screen, 0, 0);
    drain();
    stack.frame();
    stack.advance(TQMultiFilterView::kSlideDuration);
    stack.frame();
    state.PauseTiming();
    navigator->closeView(screen, 0);
    screen.reset();
    stack.advance(1);
    stack.frame();
    state.ResumeTiming();
  }
  reportFrameShare(state);
}
BENCHMARK(BM_FilterScreenToTheEndOfItsSlideIn)->Unit(benchmark::kMillisecond);

// The level panel (multiple choice) open over the filter screen; one tap on "SUV" toggles it, the
// table reloads and the frame is drawn.
void BM_OptionTapToTheReloadedPanel(benchmark::State& state) {
  benchsupport::ScreenStack stack;
  ShippedDefinition definition;
  const auto navigator = stack.navigator();
  auto groups = ConfigValues::separateFilterDefinition()->filter;
  auto levels = rowOf(groups, "levelid");
  auto panel = TQFilterOptionView::create(navigator->vMain()->bounds(), levels);
  navigator->openView(panel, 0, 0);
  stack.advance(1);
  stack.frame();
  const ui::IndexPath suv{0, 8};
  for (auto _ : state) {
    panel->tableViewDidSelectRowAtIndexPath(*panel->tvOption(), suv);
    drain();
    stack.frame();
  }
  reportFrameShare(state);
  navigator->closeView(panel, 0);
}
BENCHMARK(BM_OptionTapToTheReloadedPanel)->Unit(benchmark::kMillisecond);

// A count held at the server's gate (the change and the request are not timed); timed: the gate
// opening, the answer arriving and read, the button retitled and drawn.
void BM_CountAnswerToTheRetitledButton(benchmark::State& state) {
  benchsupport::ScreenStack stack;
  ShippedDefinition definition;
  marketbench::PublicSiteServer site;
  auto& server = site.server;
  int answer = 0;
  server.on("GET", marketbench::kSearchPath, [&answer](const qvtest::ReceivedRequest&) {
    auto reply = qvtest::Reply::json(R"({"returncode": 0, "message": "", "result": {"rowcount": )" +
                                     std::to_string(100 + answer % 50) + R"(, "carlist": []}})");
    reply.gate = "count";
    return reply;
  });
  const auto navigator = stack.navigator();
  auto screen = TQMultiFilterView::create(navigator->vMain()->bounds(), 6,
                                          ConfigValues::separateFilterDefinition()->filter, 0);
  navigator->openView(screen, 0, 0);
  stack.advance(1);
  stack.frame();
  for (auto _ : state) {
    state.PauseTiming();
    ++answer;
    server.closeGate("count");
    screen->getCarListCountAPI();
    base::RunLoop::main().runUntil([&] { return server.waitingAt("count") == 1; });
    stack.frame();
    const std::string expected = "查看" + std::to_string(100 + answer % 50) + "条车源";
    state.ResumeTiming();
    server.openGate("count");
    base::RunLoop::main().runUntil([&] { return screen->btnSure()->currentTitle() == expected; });
    stack.frame();
  }
  reportFrameShare(state);
  navigator->closeView(screen, 0);
}
BENCHMARK(BM_CountAnswerToTheRetitledButton)->Unit(benchmark::kMillisecond);

}  // namespace
