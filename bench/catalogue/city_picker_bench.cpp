// The city picker on the shipped region data: opening it to the end of its slide-in (level 0
// built and laid out), and a province tap to its pushed, laid-out list of cities. Counters: the
// time as a share of a 16.7 ms frame ("frameRatio") and the rows built ("cells").

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "app/catalogue/KZLocationHelper.h"
#include "app/catalogue/TQProvinceModel.h"
#include "app/catalogue/TQSelectCityCells.h"
#include "app/catalogue/TQSelectCityViewController.h"
#include "app/core/session/TQAreaModel.h"
#include "bench/support/bench_sandbox.h"
#include "bench/support/frame_budget.h"
#include "platform/base/clock.h"
#include "platform/base/run_loop.h"
#include "platform/base/sandbox.h"

namespace {

using benchsupport::drain;
using benchsupport::kFrameSeconds;
using benchsupport::secondsOf;

int cellsIn(const ui::View& view) {
  int count = dynamic_cast<const TQSelectCityCell*>(&view) ? 1 : 0;
  for (const auto& child : view.subviews()) count += cellsIn(*child);
  return count;
}

// A sandbox with three recent cities, and a manual clock so that animations and the tap
// debounce follow the benchmark rather than the wall.
std::shared_ptr<base::ManualClock> setUp() {
  static const auto clock = [] {
    static const benchsupport::ScratchSandbox sandbox("qv-bench-city-picker");
    for (const char* city : {"310100", "440300", "440100"}) {
      TQAreaModel::setRecentlyArea(TQAreaModel::areaModelWithCityid(city));
    }
    auto manual = std::make_shared<base::ManualClock>();
    base::Clock::install(manual);
    return manual;
  }();
  return clock;
}

std::shared_ptr<TQSelectCityViewController> openPicker(ui::View& host, base::ManualClock& clock) {
  auto picker = TQSelectCityViewController::create(host.bounds(), 0, 1);
  host.addSubview(picker);
  host.layoutIfNeeded();
  clock.advance(TQSelectCityViewController::kSlideDuration);
  drain();
  return picker;
}

void closePicker(const std::shared_ptr<TQSelectCityViewController>& picker,
                 base::ManualClock& clock) {
  picker->removeFromSuperview();
  KZLocationHelper::shareLocationHelper()->stopLocation();
  clock.advance(1);  // past every animation and the tap debounce
  drain();
}

void BM_CityPickerOpenToSlideIn(benchmark::State& state) {
  auto clock = setUp();
  auto host = ui::View::create({0, 0, 375, 667});
  double seconds = 0;
  int cells = 0;
  for (auto _ : state) {
    std::shared_ptr<TQSelectCityViewController> picker;
    seconds += secondsOf([&] { picker = openPicker(*host, *clock); });
    state.PauseTiming();
    cells = cellsIn(*picker);
    closePicker(picker, *clock);
    state.ResumeTiming();
  }
  state.counters["frameRatio"] = seconds / double(state.iterations()) / kFrameSeconds;
  state.counters["cells"] = cells;
}
BENCHMARK(BM_CityPickerOpenToSlideIn)->Unit(benchmark::kMillisecond);

void BM_CityPickerProvinceTapToPushedLevel(benchmark::State& state) {
  auto clock = setUp();
  auto host = ui::View::create({0, 0, 375, 667});
  auto guangdong = TQProvinceModel::loadModelByProvinceId(440000);
  double seconds = 0;
  int cells = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto picker = openPicker(*host, *clock);
    clock->advance(1);
    const int before = cellsIn(*picker);
    state.ResumeTiming();
    seconds += secondsOf([&] {
      picker->didSelectModel(guangdong, "G", {0, 0}, 0);
      drain();
      host->layoutIfNeeded();
    });
    state.PauseTiming();
    cells = cellsIn(*picker) - before;
    closePicker(picker, *clock);
    state.ResumeTiming();
  }
  state.counters["frameRatio"] = seconds / double(state.iterations()) / kFrameSeconds;
  state.counters["cells"] = cells;
}
BENCHMARK(BM_CityPickerProvinceTapToPushedLevel)->Unit(benchmark::kMillisecond);

}  // namespace
