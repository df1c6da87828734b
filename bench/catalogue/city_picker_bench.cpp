// The city picker on the shipped region data, opened in the view stack over an opener screen in
// a key window: opening it to the first frame drawn after its slide-in (level 0 built and laid
// out, the backdrop captured and blurred), and a province tap to its pushed list of cities
// drawn. Counters: the time as a share of a 16.7 ms frame ("frameRatio") and the rows built
// ("cells").

#include <benchmark/benchmark.h>

#include <string>

#include "app/catalogue/KZLocationHelper.h"
#include "app/catalogue/TQProvinceModel.h"
#include "app/catalogue/TQSelectCityCells.h"
#include "app/catalogue/TQSelectCityViewController.h"
#include "app/core/session/TQAreaModel.h"
#include "bench/support/frame_budget.h"
#include "bench/support/screen_stack.h"
#include "platform/base/run_loop.h"

namespace {

using benchsupport::drain;
using benchsupport::kFrameSeconds;
using benchsupport::secondsOf;

int cellsIn(const ui::View& view) {
  int count = dynamic_cast<const TQSelectCityCell*>(&view) ? 1 : 0;
  for (const auto& child : view.subviews()) count += cellsIn(*child);
  return count;
}

// The view stack in a key window with an opener screen, three recent cities in its sandbox.
class CityPickerStack : public benchsupport::ScreenStack {
 public:
  CityPickerStack() {
    for (const char* city : {"310100", "440300", "440100"}) {
      TQAreaModel::setRecentlyArea(TQAreaModel::areaModelWithCityid(city));
    }
  }
  // Opened as the home tab opens it, to the end of its slide-in with its blurred backdrop made.
  std::shared_ptr<TQSelectCityViewController> open() {
    auto picker = TQSelectCityViewController::create(navigator()->vMain()->bounds(), 0, 1);
    navigator()->openView(picker, 0, 0);
    window()->layoutIfNeeded();
    advance(TQSelectCityViewController::kSlideDuration);
    return picker;
  }
  void close(const std::shared_ptr<TQSelectCityViewController>& picker) {
    picker->closeSelf();
    KZLocationHelper::shareLocationHelper()->stopLocation();
    advance(1);  // past every animation and the tap debounce
    frame();
  }
};

// From the call to the first drawn frame after the slide-in, the backdrop's capture and blur
// included.
void BM_CityPickerOpenToSlideIn(benchmark::State& state) {
  CityPickerStack stack;
  double seconds = 0;
  int cells = 0;
  for (auto _ : state) {
    std::shared_ptr<TQSelectCityViewController> picker;
    seconds += secondsOf([&] {
      picker = stack.open();
      stack.frame();
    });
    state.PauseTiming();
    cells = cellsIn(*picker);
    stack.close(picker);
    state.ResumeTiming();
  }
  state.counters["frameRatio"] = seconds / double(state.iterations()) / kFrameSeconds;
  state.counters["cells"] = cells;
}
BENCHMARK(BM_CityPickerOpenToSlideIn)->Unit(benchmark::kMillisecond);

void BM_CityPickerProvinceTapToPushedLevel(benchmark::State& state) {
  CityPickerStack stack;
  auto guangdong = TQProvinceModel::loadModelByProvinceId(440000);
  double seconds = 0;
  int cells = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto picker = stack.open();
    stack.advance(1);
    stack.frame();
    const int before = cellsIn(*picker);
    state.ResumeTiming();
    seconds += secondsOf([&] {
      picker->didSelectModel(guangdong, "G", {0, 0}, 0);
      drain();
      stack.frame();
    });
    state.PauseTiming();
    cells = cellsIn(*picker) - before;
    stack.close(picker);
    state.ResumeTiming();
  }
  state.counters["frameRatio"] = seconds / double(state.iterations()) / kFrameSeconds;
  state.counters["cells"] = cells;
}
BENCHMARK(BM_CityPickerProvinceTapToPushedLevel)->Unit(benchmark::kMillisecond);

}  // namespace
