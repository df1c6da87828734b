// The choosing views' costs: a calendar page turn that finds its month views cached against one
// that builds them all, a push of a 3,000-row level with an index bar, and one frame of a
// selector-wheel drag with its live highlight.

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/uikit/KZMutableTableView.h"
#include "app/uikit/OstreldaView.h"
#include "app/uikit/UISelectorView.h"
#include "bench/support/frame_budget.h"
#include "bench/support/frame_share.h"
#include "platform/base/run_loop.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/label.h"
#include "platform/ui/renderer.h"
#include "platform/ui/table_view_cell.h"

namespace {

using benchsupport::drain;
using benchsupport::reportFrameShare;
using benchsupport::secondsOf;

// Turning to the next month builds one month view and moves the four it keeps; jumping a year
// builds all five. Counters: milliseconds of each and how many times longer the full build takes.
void BM_CalendarPageTurnCachedAgainstBuilt(benchmark::State& state) {
  auto calendar = OstreldaView::createNotDrag({0, 0, 375, 400});
  drain();
  double cached = 0, built = 0;
  for (auto _ : state) {
    OstreldaDay month = calendar->visibleMonth();
    month.month += 1;
    cached += secondsOf([&] { calendar->setVisibleMonth(month, false); });
    month.month += 12;
    built += secondsOf([&] { calendar->setVisibleMonth(month, false); });
    state.PauseTiming();
    drain();
    state.ResumeTiming();
  }
  const double turns = double(state.iterations());
  state.counters["cachedMs"] = 1000 * cached / turns;
  state.counters["builtMs"] = 1000 * built / turns;
  state.counters["buildRatio"] = cached > 0 ? built / cached : 0;
}
BENCHMARK(BM_CalendarPageTurnCachedAgainstBuilt)->Unit(benchmark::kMillisecond);

// A region-like client whose pushed level lists 3,000 places in 30 lettered sections.
class LongList : public KZMutableTableViewDataSource,
                 public KZMutableTableViewDelegate,
                 public KZMutableTableChildViewDelegate {
 public:
  std::optional<int> numberOfSectionsInTableView(KZMutableTableView&, int64_t) override {
    return 30;
  }
  std::optional<int> KZMutableTableViewNumberOfRowsInSection(KZMutableTableView&, int,
                                                             int64_t) override {
    return 100;
  }
  std::shared_ptr<ui::TableViewCell> KZMutableTableViewCellForRowAtIndexPath(
      KZMutableTableView& table, ui::IndexPath path, int64_t level) override {
    auto cell = table.dequeueReusableCellWithIdentifier("place", level);
    if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "place");
    cell->textLabel()->setText("地区 " + std::to_string(path.section * 100 + path.row));
    return cell;
  }
  std::optional<std::string> KZMutableTableViewTitleForHeaderInSection(KZMutableTableView&,
                                                                       int section,
                                                                       int64_t) override {
    return std::string(1, char('A' + section % 26));
  }
  void KZMutableTableViewDidClosed(KZMutableTableView&, uint64_t) override {}
  int64_t KZMutableTableViewSeletionMode(KZMutableTableView&, int64_t) override { return 1; }
  bool KZMutableTableViewHasTopBarAtLevel(KZMutableTableView&, int64_t) override { return true; }
  std::optional<bool> KZMutableTableViewHasIndexBarAtLevel(KZMutableTableView&, int64_t) override {
    return true;
  }
  std::optional<std::vector<std::string>> KZMutableTableViewIndexBarDataSourceAtLevel(
      KZMutableTableView&, int64_t) override {
    std::vector<std::string> titles;
    for (int i = 0; i < 30; ++i) titles.push_back(std::string(1, char('A' + i % 26)));
    return titles;
  }
};

// The push without animation, from the call to a laid-out level; the counter "frameShare" is the
// share of a 16.7 ms frame it takes.
void BM_PushThreeThousandRowLevelWithIndexBar(benchmark::State& state) {
  auto list = std::make_shared<LongList>();
  auto host = ui::View::create({0, 0, 320, 568});
  for (auto _ : state) {
    state.PauseTiming();
    auto table = KZMutableTableView::create(host->bounds(), 1);
    table->setDataSource(list);
    table->setDelegate(list);
    table->setChildDelegate(list);
    table->showInView(host, KZMutableTableChildView::kPlainTable,
                      ui::TableViewCellSeparatorStyle::SingleLine, {});
    host->layoutIfNeeded();
    state.ResumeTiming();
    table->pushNewViewWithType(KZMutableTableChildView::kPlainTable,
                               ui::TableViewCellSeparatorStyle::SingleLine, false);
    drain();
    host->layoutIfNeeded();
    state.PauseTiming();
    table->removeFromSuperview();
    drain();
    state.ResumeTiming();
  }
  reportFrameShare(state);
}
BENCHMARK(BM_PushThreeThousandRowLevelWithIndexBar)->Unit(benchmark::kMillisecond);

// One frame of a drag on the middle column of a three-column date wheel: the offset moves two
// points, the band's row is highlighted, the cells are laid out and the wheel is drawn at scale 2.
void BM_SelectorWheelDragFrame(benchmark::State& state) {
  auto selector = UISelectorView::create({0, 0, 320, 216});
  wheel::Columns columns(3);
  for (int i = 0; i < 200; ++i) {
    columns[0].push_back(std::to_string(1900 + i) + "年");
    columns[1].push_back(std::to_string(i % 12 + 1) + "月");
    columns[2].push_back(std::to_string(i % 31 + 1) + "日");
  }
  selector->setDataSource(std::make_shared<wheel::Columns>(columns));
  selector->layoutIfNeeded();
  auto& table = static_cast<ui::TableView&>(*selector->viewWithTag(wheel::kTableTag + 1));
  double y = table.contentOffset().y;
  double step = 2;
  for (auto _ : state) {
    if (y > 5000 || y < -93) step = -step;
    y += step;
    table.setContentOffset({0, y});
    selector->layoutIfNeeded();
    ui::GraphicsContext context({320, 216}, true, 2);
    ui::renderView(*selector, context);
  }
  reportFrameShare(state);
}
BENCHMARK(BM_SelectorWheelDragFrame)->Unit(benchmark::kMillisecond);

}  // namespace
