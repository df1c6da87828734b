// The frame every screen lives in: what an open plus close of a screen costs on the view stack
// (200 views, with and without nested screens, whose calls the stack passes on), and what a launch
// costs up to a visible window, against making the main tab screen alone. Time runs on a manual
// clock, so animations end when the clock is moved, not after their real duration.

#include <benchmark/benchmark.h>

#include <memory>

#include "app/shell/AppDelegate.h"
#include "app/shell/LaunchApplication.h"
#include "app/shell/TQMainView.h"
#include "app/uikit/TQView.h"
#include "app/uikit/TQViewController.h"
#include "bench/support/bench_sandbox.h"
#include "platform/base/clock.h"
#include "platform/base/run_loop.h"
#include "platform/base/sandbox.h"
#include "platform/net/reachability.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"

namespace {

// A throw-away sandbox and a manual clock, offline.
class Sandbox : public benchsupport::BenchSandbox {
 public:
  Sandbox() { net::Reachability::forceStatus(net::NetworkStatus::NotReachable); }
};

constexpr int kViews = 200;

// A screen of 200 plain views, of which the last `nested` hold one screen each.
std::shared_ptr<TQView> screenOf(int nested) {
  auto screen = TQView::create(ui::Screen::main().bounds());
  for (int i = 0; i < kViews; ++i) {
    auto view = ui::View::create({0, double(i), 10, 1});
    if (i >= kViews - nested) view->addSubview(TQView::create({0, 0, 10, 1}));
    screen->addSubview(view);
  }
  return screen;
}

void BM_OpenAndCloseScreen(benchmark::State& state) {
  Sandbox sandbox;
  auto stack = TQViewController::create();
  stack->openView(TQView::create(ui::Screen::main().bounds()), 0, 0);
  for (auto _ : state) {
    state.PauseTiming();
    auto screen = screenOf(int(state.range(0)));
    state.ResumeTiming();
    stack->openView(screen, 1, 0);
    sandbox.advance(TQViewController::kShortDuration);
    stack->closeView(screen, 1);
    sandbox.advance(TQViewController::kShortDuration);
  }
}
BENCHMARK(BM_OpenAndCloseScreen)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);

void BM_LaunchToVisibleWindow(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto sandbox = std::make_unique<Sandbox>();
    state.ResumeTiming();
    auto delegate = launchApplication();
    benchmark::DoNotOptimize(delegate->window()->isKeyWindow());
    state.PauseTiming();
    delegate.reset();
    sandbox.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LaunchToVisibleWindow)->Unit(benchmark::kMillisecond);

void BM_MainTabScreenAlone(benchmark::State& state) {
  Sandbox sandbox;
  for (auto _ : state) {
    auto main = TQMainView::create(ui::Screen::main().bounds());
    benchmark::DoNotOptimize(main.get());
  }
}
BENCHMARK(BM_MainTabScreenAlone)->Unit(benchmark::kMillisecond);

}  // namespace
