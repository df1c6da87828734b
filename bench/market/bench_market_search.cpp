// The market's keyword search where a user waits, each against a 16.7 ms frame ("frameShare"):
// the screen opened to the end of its 0.4 s animation; one keystroke in its field (the microphone,
// the host told, the lookup put off again); a search to its first page of 24 cars drawn under the
// filter bar (the history saved, the result screen made, loopback transfer included); the
// history's cloud filled with 10 bubbles and drawn.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/core/network/APIHelper.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/market/TQSearchHistoryView.h"
#include "app/market/TQSearchView.h"
#include "bench/market/MarketBench.h"
#include "bench/support/frame_budget.h"
#include "bench/support/frame_share.h"
#include "bench/support/screen_stack.h"
#include "platform/base/run_loop.h"
#include "platform/base/value.h"
#include "platform/ui/keyboard.h"

namespace {

using benchsupport::drain;
using benchsupport::reportFrameShare;

// The search screen with its cancel button on the stack, its opening run to the end.
struct OpenSearch {
  benchsupport::ScreenStack stack;
  std::shared_ptr<TQSearchView> search;

  OpenSearch() {
    search = TQSearchView::create(stack.navigator()->vMain()->bounds(), true);
    stack.navigator()->openView(search, 0, 0);
    stack.advance(1);
    stack.frame();
  }
  ~OpenSearch() {
    search->resignKeyBoard();
    stack.navigator()->closeView(search, 0);
    stack.advance(1);
  }
};

void BM_OpenToAnimationEnd(benchmark::State& state) {
  benchsupport::ScreenStack stack;
  const auto navigator = stack.navigator();
  for (auto _ : state) {
    auto search = TQSearchView::create(navigator->vMain()->bounds(), true);
    navigator->openView(search, 0, 0);
    drain();
    stack.frame();
    stack.advance(TQSearchView::kAnimationDuration);
    stack.frame();
    state.PauseTiming();
    navigator->closeView(search, 0);
    stack.advance(1);
    stack.frame();
    state.ResumeTiming();
  }
  reportFrameShare(state);
}
BENCHMARK(BM_OpenToAnimationEnd)->Unit(benchmark::kMillisecond);

// One keystroke a round: a character typed into the empty field, then taken back (which brings
// the history back), alternately.
void BM_Keystroke(benchmark::State& state) {
  OpenSearch open;
  open.search->tfSearch()->becomeFirstResponder();
  open.stack.advance(1);
  bool typed = false;
  for (auto _ : state) {
    typed ? ui::Keyboard::shared().pressDelete() : ui::Keyboard::shared().typeText("奥");
    typed = !typed;
    drain();
    open.stack.frame();
  }
  reportFrameShare(state);
}
BENCHMARK(BM_Keystroke)->Unit(benchmark::kMillisecond);

// "奥迪" searched with the search key, up to its first page drawn; between rounds the field is
// emptied, which takes the result list away.
void BM_SearchToFirstPage(benchmark::State& state) {
  marketbench::ShippedDefinition definition;
  marketbench::PublicSiteServer site;
  base::Json cars = base::Json::array();
  for (int id = 1; id <= 24; ++id) cars.push_back(marketbench::carJson(id));
  site.server.on("GET", marketbench::kSearchPath, qvtest::Reply::json(marketbench::pageJson(cars)));
  {
    OpenSearch open;
    auto& field = *open.search->tfSearch();
    for (auto _ : state) {
      state.PauseTiming();
      field.becomeFirstResponder();
      while (!field.text().empty()) ui::Keyboard::shared().pressDelete();
      ui::Keyboard::shared().typeText("奥迪");
      open.stack.advance(1);
      open.stack.frame();
      state.ResumeTiming();
      open.search->textFieldShouldReturn(field);
      base::RunLoop::main().runUntil([] { return APIHelper::runningCount() == 0; });
      drain();
      open.stack.frame();
    }
  }
  reportFrameShare(state);
}
BENCHMARK(BM_SearchToFirstPage)->Unit(benchmark::kMillisecond);

// Ten stored keywords filled into the cloud and the frame drawn; the bubbles' fade-in chain runs
// out between rounds.
void BM_HistoryFillOfTen(benchmark::State& state) {
  benchsupport::ScreenStack stack;
  base::Json history = base::Json::array();
  for (const char* keyword : {"奥迪", "宝马3系", "朗逸", "本田雅阁", "丰田卡罗拉", "奔驰C级",
                              "大众帕萨特", "日产轩逸", "别克英朗", "马自达6"}) {
    history.push_back({{"seriesId", ""}, {"keyword", keyword}});
  }
  TQCacheManager::setSearchHistory(history);
  const auto navigator = stack.navigator();
  auto panel = TQSearchHistoryView::create(navigator->vMain()->bounds());
  navigator->vMain()->subviews().back()->addSubview(panel);
  stack.advance(1);
  stack.frame();
  for (auto _ : state) {
    panel->refreshSearchHistoryList();
    drain();
    stack.frame();
    state.PauseTiming();
    stack.advance(1);
    stack.frame();
    state.ResumeTiming();
  }
  reportFrameShare(state);
  panel->removeFromSuperview();
}
BENCHMARK(BM_HistoryFillOfTen)->Unit(benchmark::kMillisecond);

}  // namespace
