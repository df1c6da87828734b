// The market car list where a user waits, each against a 16.7 ms frame ("frameShare"): a first
// page of 24 cars from the server letting the answer go to the drawn rows (cells made, loopback
// transfer included); a scroll frame that crosses a page boundary (a row made, the page banner
// retitled); one cell filled with a car; the filter bar rebuilt after a panel closed.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/core/network/APIHelper.h"
#include "app/market/TQCarInfoCell.h"
#include "app/market/TQCarListView.h"
#include "app/market/TQPageBannerView.h"
#include "app/market/TQSearchResultView.h"
#include "bench/market/MarketBench.h"
#include "bench/support/frame_budget.h"
#include "bench/support/frame_share.h"
#include "bench/support/screen_stack.h"
#include "platform/base/run_loop.h"
#include "platform/base/value.h"
#include "platform/ui/screen.h"

namespace {

using benchsupport::drain;
using benchsupport::reportFrameShare;
using marketbench::kSearchPath;
using marketbench::PublicSiteServer;
using marketbench::ShippedDefinition;

// A market car, every third one with a deposit badge.
base::Json carJson(int id) {
  auto car = marketbench::carJson(id);
  car["isbailcar"] = id % 3;
  car["state"] = 1;
  return car;
}

std::string pageJson(int count) {
  base::Json list = base::Json::array();
  for (int id = 1; id <= count; ++id) list.push_back(carJson(id));
  return marketbench::pageJson(list);
}

// The list's request held at the gate (refresh and request not timed); timed: the gate opening,
// the answer read, 24 cars made, the table reloaded and drawn.
void BM_FirstPageAnswerToDrawnRows(benchmark::State& state) {
  benchsupport::ScreenStack stack;
  PublicSiteServer site;
  auto& server = site.server;
  const std::string body = pageJson(24);
  server.on("GET", kSearchPath, [&body](const qvtest::ReceivedRequest&) {
    auto reply = qvtest::Reply::json(body);
    reply.gate = "page";
    return reply;
  });
  const auto navigator = stack.navigator();
  auto list = TQCarListView::create(navigator->vMain()->bounds());
  navigator->vMain()->subviews().back()->addSubview(list);
  for (auto _ : state) {
    state.PauseTiming();
    server.closeGate("page");
    list->refreshCarList();
    base::RunLoop::main().runUntil([&] { return server.waitingAt("page") == 1; });
    stack.frame();
    state.ResumeTiming();
    server.openGate("page");
    base::RunLoop::main().runUntil([&] { return APIHelper::runningCount() == 0; });
    drain();
    stack.frame();
  }
  reportFrameShare(state);
  list->removeFromSuperview();
}
BENCHMARK(BM_FirstPageAnswerToDrawnRows)->Unit(benchmark::kMillisecond);

// 48 cars shown; each frame scrolls one row across the boundary of pages 1 and 2 and back.
void BM_ScrollFrameAcrossAPageBoundary(benchmark::State& state) {
  benchsupport::ScreenStack stack;
  const auto navigator = stack.navigator();
  auto list = TQCarListView::create(navigator->vMain()->bounds());
  navigator->vMain()->subviews().back()->addSubview(list);
  TQCarListView::Cars cars;
  for (int id = 1; id <= 48; ++id) cars.push_back(TQCarInfoModel::initWithJson(carJson(id)));
  list->refreshCarListWithCarListModels(cars, 120);
  stack.advance(3);
  stack.frame();
  auto table = list->tvCarList();
  list->scrollViewWillBeginDragging(*table);
  const double row = TQCarInfoCell::rowHeight();
  const double boundary = 24 * row - table->bounds().height() / 2;
  bool down = false;
  for (auto _ : state) {
    down = !down;
    table->setContentOffset({0, boundary + (down ? row : -row)});
    drain();
    stack.frame();
  }
  reportFrameShare(state);
  list->removeFromSuperview();
}
BENCHMARK(BM_ScrollFrameAcrossAPageBoundary)->Unit(benchmark::kMillisecond);

// One reused cell filled with the next car: texts, frames, badge and tag images.
void BM_CellFill(benchmark::State& state) {
  benchsupport::ScreenStack stack;
  auto cell = TQCarInfoCell::create(ui::TableViewCellStyle::Default, "TQCarInfoCell", 0,
                                    ui::Screen::main().bounds().width());
  std::vector<std::shared_ptr<TQCarInfoModel>> cars;
  for (int id = 1; id <= 8; ++id) cars.push_back(TQCarInfoModel::initWithJson(carJson(id)));
  size_t next = 0;
  for (auto _ : state) {
    cell->makeView(cars[next++ % cars.size()], false);
    cell->layoutIfNeeded();
  }
  reportFrameShare(state);
}
BENCHMARK(BM_CellFill)->Unit(benchmark::kMicrosecond);

// The keyword result screen's bar rebuilt from its state, as after a panel closed, and drawn.
void BM_BarRebuild(benchmark::State& state) {
  benchsupport::ScreenStack stack;
  ShippedDefinition definition;
  PublicSiteServer site;
  site.server.on("GET", kSearchPath, qvtest::Reply::json(pageJson(0)));
  const auto navigator = stack.navigator();
  auto screen = TQSearchResultView::create(navigator->vMain()->bounds(), "奥迪");
  navigator->vMain()->subviews().back()->addSubview(screen);
  base::RunLoop::main().runUntil([&] { return APIHelper::runningCount() == 0; });
  stack.frame();
  for (auto _ : state) {
    screen->updateFilterBar(screen->arrBar());
    drain();
    stack.frame();
  }
  reportFrameShare(state);
  screen->removeFromSuperview();
}
BENCHMARK(BM_BarRebuild)->Unit(benchmark::kMillisecond);

}  // namespace
