// One keystroke in the city search, from the typed letter to the reloaded, laid-out result list:
// the change empties the list, the search falls due 0.3 s later on a manual clock (the wait is not
// work and is not timed), runs on the region database and reloads the list. Counters: "frameRatio"
// is the work against one 16.7 ms frame; "cellsCreated" the cells made per keystroke (the list's
// own reuse keeps it near 0 after the first), "cellsCreatedFirst" those of the first keystroke;
// "rows" the results. The letters: "b" fills the
// screen with results, "bei" lists three.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>

#include "app/catalogue/TQSelectCitySearchView.h"
#include "bench/support/frame_budget.h"
#include "platform/base/clock.h"
#include "platform/base/run_loop.h"
#include "platform/ui/table_view_cell.h"

namespace {

using benchsupport::kFrameSeconds;

void BM_SearchKeystrokeToReloadedList(benchmark::State& state, const std::string& prefix,
                                      const std::string& letter) {
  auto clock = std::make_shared<base::ManualClock>();
  base::Clock::install(clock);
  auto& loop = base::RunLoop::main();
  // The panel of a 375-point screen.
  auto search = TQSelectCitySearchView::create({0, 0, 307.5, 667}, 1);
  auto& field = *search->tfSearch();
  auto& list = *search->searchTableView();
  field.insertText(prefix);
  clock->advance(TQSelectCitySearchView::kSearchDelay);
  loop.runUntilIdle();
  list.layoutIfNeeded();

  std::set<const ui::TableViewCell*> seen;
  for (const auto& cell : list.visibleCells()) seen.insert(cell.get());
  double seconds = 0;
  int created = 0, createdFirst = -1;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    field.insertText(letter);
    clock->advance(TQSelectCitySearchView::kSearchDelay);
    loop.runUntilIdle();
    list.layoutIfNeeded();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    const int before = created;
    for (const auto& cell : list.visibleCells()) created += seen.insert(cell.get()).second;
    if (createdFirst < 0) createdFirst = created - before;
    for (size_t i = 0; i < letter.size(); ++i) field.deleteBackward();
    clock->advance(TQSelectCitySearchView::kSearchDelay);
    loop.runUntilIdle();
    list.layoutIfNeeded();
    for (const auto& cell : list.visibleCells()) seen.insert(cell.get());
    state.ResumeTiming();
  }
  const double keystrokes = double(state.iterations());
  state.counters["frameRatio"] = seconds / keystrokes / kFrameSeconds;
  state.counters["cellsCreated"] = created / keystrokes;
  state.counters["cellsCreatedFirst"] = createdFirst;
  field.insertText(letter);
  clock->advance(TQSelectCitySearchView::kSearchDelay);
  loop.runUntilIdle();
  state.counters["rows"] = double(search->arrData().size());
  search.reset();
  loop.runUntilIdle();
  base::Clock::install(nullptr);
}
BENCHMARK_CAPTURE(BM_SearchKeystrokeToReloadedList, b, "", "b")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchKeystrokeToReloadedList, bei, "be", "i")->Unit(benchmark::kMillisecond);

}  // namespace
