// The UI kit's costs that a frame pays: laying a long filter bar out again after a badge change,
// drawing the tab bar with its live blur, and a captured blur of a whole screen.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/uikit/KZBlurView.h"
#include "app/uikit/TQTabBar.h"
#include "app/uikit/TQTabBarItem.h"
#include "bench/support/frame_share.h"
#include "platform/base/run_loop.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/label.h"
#include "platform/ui/renderer.h"

namespace {

using benchsupport::reportFrameShare;

std::vector<std::shared_ptr<TQTabBarItem>> filterItems(int count, double width, double height) {
  std::vector<std::shared_ptr<TQTabBarItem>> items;
  for (int i = 0; i < count; ++i) {
    items.push_back(TQTabBarItem::create({0, 0, width, height}, "筛选" + std::to_string(i)));
  }
  return items;
}

// adjustTabItems of a 40-item filter bar after a badge changed one item's width; the counter
// "frameShare" is the share of a 16.7 ms frame one call takes.
void BM_AdjustFortyItemFilterBar(benchmark::State& state) {
  auto bar = TQTabBar::create(filterItems(40, 75, 40));
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Widens and narrows item 20 in turn, without the bar's own re-layout.
    bar->itemAtIndex(20)->setBlockBadgeValueDidChange({});
    bar->itemAtIndex(20)->setBadgeValue(++round % 2 ? "150" : std::optional<std::string>());
    state.ResumeTiming();
    bar->adjustTabItems();
  }
  reportFrameShare(state);
}
BENCHMARK(BM_AdjustFortyItemFilterBar);

// A 375 × 49 five-tab bar over a page, drawn at scale 2 with and without its blur; the counter
// "blurRatio" is how many times longer the blurred bar takes.
void BM_RenderTabBarWithBlurRatio(benchmark::State& state) {
  auto page = ui::View::create({0, 0, 375, 49});
  page->setBackgroundColor(ui::Color::white());
  auto text = ui::Label::create({10, 10, 355, 30});
  text->setText(std::string("宝马3系 2015款 320Li 时尚型"));
  page->addSubview(text);
  auto plain = TQTabBar::create(filterItems(5, 75, 49));
  auto blurred = TQTabBar::create(filterItems(5, 75, 49));
  blurred->setEnableBlurStyle(true);
  page->layoutIfNeeded();
  auto draw = [&](const std::shared_ptr<TQTabBar>& bar) {
    page->addSubview(bar);
    const auto start = std::chrono::steady_clock::now();
    ui::GraphicsContext context({375, 49}, true, 2);
    ui::renderView(*page, context);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    bar->removeFromSuperview();
    return took.count();
  };
  double withBlur = 0, without = 0;
  for (auto _ : state) {
    without += draw(plain);
    withBlur += draw(blurred);
  }
  state.counters["blurRatio"] = without > 0 ? withBlur / without : 0;
  state.counters["blurredMs"] = 1000 * withBlur / double(state.iterations());
}
BENCHMARK(BM_RenderTabBarWithBlurRatio)->Unit(benchmark::kMillisecond);

// refreshBlurImage of a full 375 × 667 screen, to the blurred picture shown (made on a worker).
void BM_CapturedBlurOfAFullScreen(benchmark::State& state) {
  auto screen = ui::View::create({0, 0, 375, 667});
  screen->setBackgroundColor(ui::Color::white());
  for (int row = 0; row < 12; ++row) {
    auto label = ui::Label::create({15, 10 + row * 54.0, 345, 44});
    label->setText("车源 " + std::to_string(row) + " 宝马3系 2015款 12.8万");
    screen->addSubview(label);
  }
  auto blur = KZBlurView::create(screen->bounds(), screen);
  for (auto _ : state) {
    const auto shown = blur->image();
    blur->refreshBlurImage();
    base::RunLoop::main().runUntil([&] { return blur->image() != shown; });
    benchmark::DoNotOptimize(blur->image());
  }
}
BENCHMARK(BM_CapturedBlurOfAFullScreen)->Unit(benchmark::kMillisecond);

}  // namespace
