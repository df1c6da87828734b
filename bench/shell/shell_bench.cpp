// The frame every screen lives in: what an open plus close of a screen costs on the view stack
// (200 views, with and without nested screens, whose calls the stack passes on), and what a launch
// costs up to a visible window in a fresh process of this program (loading, the libraries' start
// and the application's), against making the main tab screen alone. Time runs on a manual clock,
// so animations end when the clock is moved, not after their real duration.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/shell/AppDelegate.h"
#include "app/shell/LaunchApplication.h"
#include "app/shell/TQMainView.h"
#include "app/uikit/TQView.h"
#include "app/uikit/TQViewController.h"
#include "bench/support/bench_sandbox.h"
#include "bench/support/child_process.h"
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

constexpr const char* kLaunchOnce = "--launch-once";
constexpr const char* kVisibleWindow = "visible window\n";

// The process BM_LaunchToVisibleWindow times: one launch in a fresh sandbox, then its mark.
int launchOnce() {
  Sandbox sandbox;
  auto delegate = launchApplication();
  if (!delegate->window()->isKeyWindow()) return 1;
  std::fputs(kVisibleWindow, stderr);
  std::fflush(stderr);
  return 0;
}

void BM_LaunchToVisibleWindow(benchmark::State& state) {
  for (auto _ : state) {
    const double ms = benchsupport::timedRun({"/proc/self/exe", kLaunchOnce}, kVisibleWindow);
    if (ms < 0) {
      state.SkipWithError("the launch failed");
      return;
    }
    state.SetIterationTime(ms / 1000);
  }
}
BENCHMARK(BM_LaunchToVisibleWindow)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MainTabScreenAlone(benchmark::State& state) {
  Sandbox sandbox;
  for (auto _ : state) {
    auto main = TQMainView::create(ui::Screen::main().bounds());
    benchmark::DoNotOptimize(main.get());
  }
}
BENCHMARK(BM_MainTabScreenAlone)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == kLaunchOnce) return launchOnce();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
