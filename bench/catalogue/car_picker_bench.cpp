// The car picker on the full catalogue, presented over an opener screen in a key window: opened
// to the first frame drawn after its slide-in, and a tap on the brand with the most series to its
// pushed level drawn. Time runs on a manual clock, so the slides end when the clock is moved, not
// after their real duration. Counters: "frameShare", the share of a 16.7 ms frame each takes, and
// "cells", the rows the shown level made.

#include <benchmark/benchmark.h>

#include <memory>

#include "app/catalogue/TQSelectCarViewController.h"
#include "app/uikit/TQViewController.h"
#include "bench/support/frame_share.h"
#include "bench/support/screen_stack.h"
#include "platform/base/run_loop.h"
#include "platform/ui/table_view.h"

namespace {

using benchsupport::reportFrameShare;

constexpr const char* kPickerLargestBrand = "1";

class Picker : public benchsupport::ScreenStack {
 public:
  // Presented over the opener screen as the openers present it, up to the first frame drawn
  // after the slide-in, the backdrop captured and blurred.
  std::shared_ptr<TQSelectCarViewController> open() {
    auto picker = TQSelectCarViewController::create(0, 0);
    navigator()->presentViewController(picker, false);
    base::RunLoop::main().runUntilIdle();
    advance(TQSelectCarViewController::kSlideDuration);
    frame();
    return picker;
  }
  // Closes the picker and lets the tap debounce pass.
  void close(TQSelectCarViewController& picker) {
    picker.closeSelf();
    advance(TQSelectCarViewController::kSlideDuration);
    advance(0.3);
    frame();
  }
  static double cellsAt(TQSelectCarViewController& picker, int64_t level) {
    auto child = picker.tableView()->childViewAtLevel(level);
    return child ? double(child->tableView()->visibleCells().size()) : 0;
  }
};

void BM_CarPickerOpenToEndOfSlideIn(benchmark::State& state) {
  Picker env;
  double cells = 0;
  for (auto _ : state) {
    auto picker = env.open();
    state.PauseTiming();
    cells = Picker::cellsAt(*picker, 0);
    env.close(*picker);
    state.ResumeTiming();
  }
  reportFrameShare(state);
  state.counters["cells"] = cells;
}
BENCHMARK(BM_CarPickerOpenToEndOfSlideIn)->Unit(benchmark::kMillisecond);

void BM_CarPickerBrandTapToPushedLevel(benchmark::State& state) {
  Picker env;
  double cells = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto picker = env.open();
    auto panel = picker->tableView();
    auto brands = panel->childViewAtLevel(0)->tableView();
    ui::IndexPath largest;
    const auto& sections = *picker->loadDataWithLevel(0);
    for (size_t s = 0; s < sections.size(); ++s) {
      for (size_t r = 0; r < sections[s].SectionBodyDatas.size(); ++r) {
        auto brand = std::dynamic_pointer_cast<TQBrandModel>(sections[s].SectionBodyDatas[r]);
        if (brand && brand->BrandId == kPickerLargestBrand) largest = {int(s), int(r)};
      }
    }
    state.ResumeTiming();
    panel->tableViewDidSelectRowAtIndexPath(*brands, largest);
    base::RunLoop::main().runUntilIdle();
    env.advance(KZMutableTableView::kSlideDuration);
    env.frame();
    state.PauseTiming();
    cells = Picker::cellsAt(*picker, 1);
    env.close(*picker);
    state.ResumeTiming();
  }
  reportFrameShare(state);
  state.counters["cells"] = cells;
}
BENCHMARK(BM_CarPickerBrandTapToPushedLevel)->Unit(benchmark::kMillisecond);

}  // namespace
