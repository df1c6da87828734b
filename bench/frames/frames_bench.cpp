// Frames of the real application as a person meets them (run under a display, e.g. xvfb-run -a,
// pinned to one core with taskset): the application launched in this process against the sandbox
// server, signed in, the advert skipped by tapping its countdown; then, at scale 2, a tab switch
// and back, the city picker opening over the home tab (its web view included), the car picker
// presented over it, and the city picker's list scrolled by a finger. A frame is the main loop's
// work since the frame before (the tap, the screen's building, timers, animations) plus the layout
// and the drawing of what changed into a screen-sized picture kept from frame to frame, as the
// simulator's window draws it. Frames come every 16.7 ms of wall time while the animations run.
// Counters: median_ms and worst_ms of a case's frames, against 16.7 ms and 33 ms, and the same of
// the main thread's processor time (median_cpu_ms, worst_cpu_ms), which a busy machine inflates
// less.

#include <benchmark/benchmark.h>
#include <gtk/gtk.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/catalogue/TQSelectCarViewController.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/TQHomeView.h"
#include "app/uikit/TQViewController.h"
#include "bench/support/bench_sandbox.h"
#include "bench/support/frame_budget.h"
#include "bench/support/sandboxed_application.h"
#include "bench/support/scroll_views.h"
#include "platform/base/run_loop.h"
#include "platform/base/sandbox.h"
#include "platform/ui/event_dispatcher.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/renderer.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/window.h"
#include "sim/simulator/ScriptRunner.h"
#include "tests/support/ui/view_driver.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kWorstFrameMs = 33;
constexpr double kScale = 2;

// The demo dealer signs in past the advert, as the first-run tour does.
constexpr const char* kSignIn = R"(
waitfor "点击跳过5s" 30
tap 315 40
waitfor "提交" 30
tap "请输入帐号"
type "qvdemo"
tap "请输入密码"
type "qv2026"
tap "换行"
waitgone "正在登录..." 10
waitgone "qvdemo" 5
wait 1
)";

// The tabs lie along the bottom of a 375 × 667 screen, five to a row.
constexpr ui::Point kHomeTab{37, 642};
constexpr ui::Point kBuyingTab{112, 642};
// A finger's drag over a list: moves, one a frame, of so many points.
constexpr int kDragMoves = 20;
constexpr double kDragStep = 12;

// The application of this process, launched and signed in once; its folders go at exit.
struct SignedIn {
  benchsupport::ScratchFolder folder{"qv-bench-frames"};
  benchsupport::SandboxedApplication application{folder.path()};
  bool ready = false;

  SignedIn() {
    sim::ScriptRunner runner(folder.path() / "shots", kScale);
    ready = runner.run(kSignIn, "sign-in").passed;
  }
  static SignedIn& shared() {
    static SignedIn signedIn;
    return signedIn;
  }
};

void tap(ui::Point at) {
  auto& touches = ui::EventDispatcher::shared();
  touches.touchDown(0, at);
  touches.touchUp(0, at);
}

// Frames into one screen-sized picture, each timed from the loop's pending work to the drawn
// picture.
class FrameClock {
 public:
  FrameClock() { frame(); }

  // One frame, with `action` (a tap, a scroll step) at its start; answers its milliseconds.
  double frame(const std::function<void()>& action = {}) {
    const auto start = Clock::now();
    const double startCpu = threadCpuMs();
    if (action) action();
    base::RunLoop::main().runUntilIdle();
    for (const auto& window : ui::Window::windows()) window->layoutIfNeeded();
    renderer_.renderScreen();
    const auto end = Clock::now();
    lastCpuMs_ = threadCpuMs() - startCpu;
    std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
    return std::chrono::duration<double, std::milli>(end - start).count();
  }
  // The action's frame and those after it for `seconds`, recorded.
  void record(const std::function<void()>& action, double seconds) {
    for (int i = 0; i == 0 || i < seconds / benchsupport::kFrameSeconds; ++i) {
      times_.push_back(frame(i == 0 ? action : std::function<void()>()));
      cpuTimes_.push_back(lastCpuMs_);
    }
  }
  // Frames for `seconds` that are not recorded: what settles after a case.
  void settle(double seconds) {
    for (int i = 0; i < seconds / benchsupport::kFrameSeconds; ++i) frame();
  }
  void report(benchmark::State& state) {
    if (times_.empty()) return;
    std::sort(times_.begin(), times_.end());
    std::sort(cpuTimes_.begin(), cpuTimes_.end());
    state.counters["median_ms"] = times_[times_.size() / 2];
    state.counters["worst_ms"] = times_.back();
    state.counters["median_cpu_ms"] = cpuTimes_[cpuTimes_.size() / 2];
    state.counters["worst_cpu_ms"] = cpuTimes_.back();
    state.counters["frames"] = static_cast<double>(times_.size());
    state.counters["budget_ms"] = 1000 * benchsupport::kFrameSeconds;
    state.counters["worst_budget_ms"] = kWorstFrameMs;
  }

 private:
  // The main thread's processor time: on a busy machine, the frame's own work without the time
  // the thread waited for a core.
  static double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
  }

  ui::GraphicsContext surface_{ui::Screen::main().bounds().size, true, kScale};
  ui::FrameRenderer renderer_{surface_};
  std::vector<double> times_, cpuTimes_;
  double lastCpuMs_ = 0;
};

bool signedIn(benchmark::State& state) {
  if (SignedIn::shared().ready) return true;
  state.SkipWithError("signing in failed (is there a display?)");
  return false;
}

template <typename T>
std::shared_ptr<T> find(const std::shared_ptr<ui::View>& view) {
  if (auto found = std::dynamic_pointer_cast<T>(view)) return found;
  for (const auto& child : view->subviews())
    if (auto found = find<T>(child)) return found;
  return nullptr;
}

template <typename T>
std::shared_ptr<T> onScreen() {
  for (const auto& window : ui::Window::windowsFrontToBack())
    if (auto found = find<T>(window)) return found;
  return nullptr;
}

void TabSwitchFrames(benchmark::State& state) {
  if (!signedIn(state)) return;
  FrameClock frames;
  for (auto _ : state) {
    frames.record([] { tap(kBuyingTab); }, 0.5);
    frames.record([] { tap(kHomeTab); }, 0.5);
  }
  frames.report(state);
}
BENCHMARK(TabSwitchFrames)->Iterations(5)->Unit(benchmark::kMillisecond);

void CityPickerOpeningFrames(benchmark::State& state) {
  if (!signedIn(state)) return;
  FrameClock frames;
  frames.settle(0.5);
  for (auto _ : state) {
    auto home = onScreen<TQHomeView>();
    if (!home) {
      state.SkipWithError("the home tab is not on screen");
      return;
    }
    frames.record([&] { home->openSelectCity(); }, 0.5);
    if (auto picker = onScreen<TQSelectCityViewController>()) picker->closeSelf();
    frames.settle(1);
  }
  frames.report(state);
}
BENCHMARK(CityPickerOpeningFrames)->Iterations(5)->Unit(benchmark::kMillisecond);

void CarPickerOpeningFrames(benchmark::State& state) {
  if (!signedIn(state)) return;
  FrameClock frames;
  frames.settle(0.5);
  for (auto _ : state) {
    std::shared_ptr<TQSelectCarViewController> picker;
    frames.record(
        [&] {
          picker = TQSelectCarViewController::create(0, 0);
          TQViewController::sharedNavigator()->presentViewController(picker, true);
        },
        0.5);
    picker->closeSelf();
    picker.reset();
    frames.settle(1);
  }
  frames.report(state);
}
BENCHMARK(CarPickerOpeningFrames)->Iterations(5)->Unit(benchmark::kMillisecond);

// The city picker's list of provinces over the home tab, scrolled by a finger through the
// windows' hit-testing and the list's pan: a drag up over 20 frames, the lift and the glide after
// it, then the same back down.
void ListScrollFrames(benchmark::State& state) {
  if (!signedIn(state)) return;
  FrameClock frames;
  auto home = onScreen<TQHomeView>();
  if (!home) {
    state.SkipWithError("the home tab is not on screen");
    return;
  }
  frames.record([&] { home->openSelectCity(); }, 1);
  auto list = benchsupport::tallestScrollView();
  if (!list) {
    state.SkipWithError("the city picker showed no list that scrolls");
    return;
  }
  const ui::Point start = qvtest::ViewDriver().screenPointOf(*list);
  auto& touches = ui::EventDispatcher::shared();
  FrameClock scrolling;
  for (auto _ : state) {
    for (const double direction : {-1.0, 1.0}) {
      ui::Point at = start;
      scrolling.record([&] { touches.touchDown(0, at); }, 0);
      for (int i = 0; i < kDragMoves; ++i) {
        scrolling.record(
            [&] {
              at.y += direction * kDragStep;
              touches.touchMove(0, at);
            },
            0);
      }
      scrolling.record([&] { touches.touchUp(0, at); }, 0.5);
    }
  }
  scrolling.report(state);
  if (auto picker = onScreen<TQSelectCityViewController>()) picker->closeSelf();
  frames.settle(1);
}
BENCHMARK(ListScrollFrames)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!gtk_init_check(&argc, &argv)) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
