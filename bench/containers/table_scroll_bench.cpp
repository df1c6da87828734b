// A 1,000-row table of text cells scrolled through 100 screens, frame by frame as a fling moves
// it (a quarter of a screen a frame, down to the end and back up): what a frame costs with the
// table's layout (cells taken back and reused, the new rows filled in and laid out) and with
// rendering the screen as well, against the 16.7 ms a frame may take at 60 frames a second.
//
// Counters: frame_ms is the time of one frame; budget is frame_ms / 16.7; cells_made counts the
// cells the data source had to make (the rest were reused).

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/base/run_loop.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/renderer.h"
#include "platform/ui/table_view.h"

namespace {

constexpr int kRows = 1000;
constexpr double kScreenHeight = 667;
constexpr int kFramesPerScreen = 4;
constexpr int kScreens = 100;
constexpr double kFrameBudgetMs = 1000.0 / 60;

class TextRows : public ui::TableViewDataSource {
 public:
  int made = 0;
  int tableViewNumberOfRowsInSection(ui::TableView&, int) override { return kRows; }
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                    ui::IndexPath p) override {
    auto cell = table.dequeueReusableCell("text");
    if (!cell) {
      cell = ui::TableViewCell::create(ui::TableViewCellStyle::Subtitle, "text");
      ++made;
    }
    cell->textLabel()->setText("2015款 奥迪A6L 35 FSI 舒适型 第" + std::to_string(p.row) + "辆");
    cell->detailTextLabel()->setText("12.8万公里 · 2016年上牌 · 北京");
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    return cell;
  }
};

void scrollThroughScreens(benchmark::State& state, bool render) {
  auto rows = std::make_shared<TextRows>();
  auto table = ui::TableView::create({0, 0, 375, kScreenHeight});
  table->setDataSource(rows);
  table->setRowHeight(60);
  table->layoutIfNeeded();
  ui::GraphicsContext context({375, kScreenHeight}, true, 2);
  double step = kScreenHeight / kFramesPerScreen;
  double end = table->maximumContentOffset().y;
  int frames = 0;
  double y = 0, direction = 1;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (int frame = 0; frame < kScreens * kFramesPerScreen; ++frame) {
      y += direction * step;
      if (y >= end || y <= 0) {
        y = y >= end ? end : 0;
        direction = -direction;
      }
      table->setContentOffset({0, y});
      // The main loop's layout pass, as the screen gets before each frame.
      base::RunLoop::main().runUntilIdle();
      table->layoutIfNeeded();
      if (render) {
        context.saveGState();
        context.translate(0, -y);
        ui::renderView(*table, context);
        context.restoreGState();
      }
      ++frames;
    }
  }
  double elapsedMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  double frameMs = frames > 0 ? elapsedMs / frames : 0;
  state.counters["frame_ms"] = frameMs;
  state.counters["budget"] = frameMs / kFrameBudgetMs;
  state.counters["cells_made"] = rows->made;
  state.counters["visible_cells"] = double(table->visibleCells().size());
}

void BM_ScrollThousandRowTableLayout(benchmark::State& state) {
  scrollThroughScreens(state, false);
}
BENCHMARK(BM_ScrollThousandRowTableLayout)->Unit(benchmark::kMillisecond);

void BM_ScrollThousandRowTableLayoutAndRender(benchmark::State& state) {
  scrollThroughScreens(state, true);
}
BENCHMARK(BM_ScrollThousandRowTableLayoutAndRender)->Unit(benchmark::kMillisecond);

}  // namespace
