// The simulator as a newcomer meets it (run under a display, e.g. xvfb-run -a), each start a
// fresh process of `qv-sim` against its own sandbox server:
//  - FirstFrame: from the process start on a fresh sandbox to the window's first frame, against
//    the process start of an empty GTK window to its first frame (both without GTK's GL probe).
//  - ColdStart: from the process start with a signed-in sandbox to the home tab on screen in the
//    simulator's window on the real clock (the leads badge the home tab shows from the server's
//    count is there and the window has shown it), the start-up advert skipped by tapping its
//    countdown as a user would, once the window shows it; the teardown and the memory report
//    after are not counted. Beside it the times to the first frame and to the countdown on
//    screen, where the tap comes.
//  - TourThenResidentMemory: the first-run tour, then the application process's resident memory,
//    with the web engine's processes beside it (proportional set size, so memory they share is
//    counted once).
//  - FullScreenFrameWhileScrolling: a full-screen redraw at scale 2 after each scroll step of the
//    tallest scroll view on screen after the tour, median and worst against the 16.7 ms a frame
//    may take. While no screen of the tour scrolls, a list of car rows in a window over the
//    application stands in for one.

#include <benchmark/benchmark.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/shell/AppDelegate.h"
#include "bench/support/bench_sandbox.h"
#include "bench/support/child_process.h"
#include "bench/support/sandboxed_application.h"
#include "bench/support/scroll_views.h"
#include "platform/base/run_loop.h"
#include "platform/base/sandbox.h"
#include "platform/ui/color.h"
#include "platform/ui/label.h"
#include "platform/ui/renderer.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/window.h"
#include "sim/simulator/MemoryReport.h"
#include "sim/simulator/ScriptRunner.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using benchsupport::timedRun;

constexpr double kFrameBudgetMs = 16.7;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

constexpr const char* kFirstFrame = "first frame\n";
constexpr const char* kScriptPassed = "script passed";
// The skip area of the start-up advert lies below its countdown.
constexpr const char* kSkipAdvert = "waitfor \"点击跳过5s\" 30\ntap 315 40\n";

// The process that is measured against: an empty window of the phone's size, shown and drawn
// once, then closed.
int emptyWindow(int argc, char** argv) {
  // As the simulator does: a window that draws without GL need not probe for it.
  setenv("GDK_GL", "disable", 0);
  if (!gtk_init_check(&argc, &argv)) return 1;
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 375, 667);
  GtkWidget* area = gtk_drawing_area_new();
  gtk_container_add(GTK_CONTAINER(window), area);
  g_signal_connect(area, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer) {
                     std::fputs(kFirstFrame, stderr);
                     std::fflush(stderr);
                     g_idle_add(
                         [](gpointer) -> gboolean {
                           gtk_main_quit();
                           return G_SOURCE_REMOVE;
                         },
                         nullptr);
                     return FALSE;
                   }),
                   nullptr);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}

// Adds the mean of `ms` over the iterations and its ratio to the empty window's.
void reportAgainstEmptyWindow(benchmark::State& state, const char* name, double ms, double empty) {
  if (empty <= 0) return;
  const double runs = static_cast<double>(state.iterations());
  state.counters[name] = ms / runs;
  state.counters["empty_window_ms"] = empty / runs;
  state.counters["ratio"] = ms / empty;
}

void FirstFrame(benchmark::State& state) {
  const benchsupport::ScratchFolder folder("qv-bench-sim");
  const std::string shot = (folder.path() / "first.png").string();
  double first = 0, empty = 0;
  for (auto _ : state) {
    // --screenshot ends the run once the start has settled.
    const double firstMs =
        timedRun({QV_SIM_PROGRAM, "--fresh", "--verbose", "--screenshot", shot}, kFirstFrame);
    const double emptyMs = timedRun({"/proc/self/exe", "--empty-window"}, kFirstFrame);
    if (firstMs < 0 || emptyMs < 0) {
      state.SkipWithError("a process failed (is there a display?)");
      return;
    }
    first += firstMs, empty += emptyMs;
  }
  reportAgainstEmptyWindow(state, "first_frame_ms", first, empty);
}
BENCHMARK(FirstFrame)->Iterations(3)->Unit(benchmark::kMillisecond);

void ColdStart(benchmark::State& state) {
  const benchsupport::ScratchFolder folder("qv-bench-sim");
  const std::string sandbox = (folder.path() / "sandbox").string();
  // Signed in once, untimed: a fresh sandbox starts under the login screen instead.
  const fs::path signIn = folder.path() / "sign-in.txt";
  std::ofstream(signIn) << kSkipAdvert
                        << "waitfor \"提交\" 60\ntap \"请输入帐号\"\ntype \"qvdemo\"\n"
                           "tap \"请输入密码\"\ntype \"qv2026\"\ntap \"换行\"\n"
                           "waitgone \"qvdemo\" 30\n";
  const fs::path home = folder.path() / "home.txt";
  std::ofstream(home) << kSkipAdvert << "waitfor \"12\" 60\n";
  // A failed run says why: the last lines the simulator wrote.
  std::string failure;
  // Signing in runs headless; the start that is timed runs in the window, where the work left for
  // after the first frame runs as the user meets it.
  // The steps noted on the way: the first frame, and the tap (the step after the countdown).
  const std::vector<std::string> steps{kFirstFrame, "home.txt:2: tap"};
  std::vector<double> stepTotals(steps.size(), 0);
  auto simulator = [&](const fs::path& script, bool window) {
    std::vector<std::string> arguments{QV_SIM_PROGRAM, "--sandbox", sandbox, "--script",
                                       script.string()};
    if (window) arguments.insert(arguments.end(), {"--window", "--verbose"});
    const auto run = benchsupport::runChild(std::move(arguments), kScriptPassed, steps);
    if (run.markedMs < 0)
      failure = script.filename().string() + ": " +
                run.output.substr(run.output.size() - std::min<size_t>(run.output.size(), 600));
    for (size_t i = 0; i < steps.size(); ++i) stepTotals[i] += run.stepMs[i];
    return run.markedMs;
  };
  if (simulator(signIn, false) < 0) {
    state.SkipWithError(("signing in failed (is there a display?) " + failure).c_str());
    return;
  }
  double sim = 0, empty = 0;
  std::fill(stepTotals.begin(), stepTotals.end(), 0);
  for (auto _ : state) {
    const double simMs = simulator(home, true);
    const double emptyMs = timedRun({"/proc/self/exe", "--empty-window"}, kFirstFrame);
    if (simMs < 0 || emptyMs < 0) {
      state.SkipWithError((simMs < 0 ? failure : "the empty window failed").c_str());
      return;
    }
    sim += simMs, empty += emptyMs;
  }
  reportAgainstEmptyWindow(state, "simulator_ms", sim, empty);
  const double runs = static_cast<double>(state.iterations());
  state.counters["first_frame_ms"] = stepTotals[0] / runs;
  state.counters["advert_countdown_ms"] = stepTotals[1] / runs;
}
BENCHMARK(ColdStart)->Iterations(3)->Unit(benchmark::kMillisecond);

void TourThenResidentMemory(benchmark::State& state) {
  const benchsupport::ScratchFolder folder("qv-bench-tour");
  std::string report;
  for (auto _ : state) {
    const auto run =
        benchsupport::runChild({QV_SIM_PROGRAM, "--fresh", "--verbose", "--script",
                                (fs::path(QV_SOURCE_DIR) / "sim/tours/first-run.txt").string(),
                                "--output", folder.string()},
                               kScriptPassed);
    if (run.markedMs < 0) {
      state.SkipWithError("the tour failed (is there a display?)");
      return;
    }
    report = run.output;
  }
  // "memory: <name> pid=<pid> rss_kb=<n> pss_kb=<n>", the application's line first.
  double applicationKb = -1, webKb = 0, othersKb = 0;
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);) {
    const auto at = line.find("memory: ");
    if (at == std::string::npos) continue;
    std::istringstream fields(line.substr(at + 8));
    std::string name, pid, rss, pss;
    fields >> name >> pid >> rss >> pss;
    const double rssKb = std::atof(rss.c_str() + 7), pssKb = std::atof(pss.c_str() + 7);
    if (applicationKb < 0)
      applicationKb = rssKb;
    else
      (sim::isWebEngineProcess(name) ? webKb : othersKb) += pssKb;
  }
  state.counters["resident_MB"] = applicationKb / 1024.0;
  state.counters["web_engine_pss_MB"] = webKb / 1024.0;
  state.counters["other_helpers_pss_MB"] = othersKb / 1024.0;
}
BENCHMARK(TourThenResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// The application of this process, launched once against an in-process sandbox server; left to
// the end of the process, its folder removed at exit.
benchsupport::SandboxedApplication& application() {
  static const benchsupport::ScratchFolder folder("qv-bench-app");
  static auto* launched = new benchsupport::SandboxedApplication(folder.path());
  return *launched;
}

using benchsupport::tallestScrollView;

// A full-screen list of car rows in a window over the application.
std::shared_ptr<ui::Window> carListWindow() {
  auto window = ui::Window::create();
  auto list = ui::ScrollView::create(window->bounds());
  constexpr double kRowHeight = 88;
  constexpr int kRows = 60;
  list->setContentSize({window->bounds().size.width, kRowHeight * kRows});
  list->setBackgroundColor(ui::Color::white());
  for (int row = 0; row < kRows; ++row) {
    auto title = ui::Label::create({110, row * kRowHeight + 12, 250, 21});
    title->setText("宝马3系 2016款 320Li 时尚型 " + std::to_string(row + 1));
    auto detail = ui::Label::create({110, row * kRowHeight + 40, 250, 18});
    detail->setText("2016年上牌 / 3.2万公里 / 北京");
    auto photo = ui::View::create({12, row * kRowHeight + 10, 88, 66});
    photo->setBackgroundColor(ui::Color::fromHex(0xCCD9E6));
    for (auto view : {photo, std::shared_ptr<ui::View>(title), std::shared_ptr<ui::View>(detail)})
      list->addSubview(view);
  }
  window->setRootView(list);
  window->makeKeyAndVisible();
  window->layoutIfNeeded();
  return window;
}

void FullScreenFrameWhileScrolling(benchmark::State& state) {
  auto& launched = application();
  static const sim::ScriptResult toured =
      sim::ScriptRunner(launched.folder / "shots", 2)
          .runFile(fs::path(QV_SOURCE_DIR) / "sim/tours/first-run.txt");
  if (!toured.passed) {
    state.SkipWithError(toured.failure.c_str());
    return;
  }
  base::RunLoop::main().runUntilIdle();
  std::shared_ptr<ui::Window> standIn;
  auto scroll = tallestScrollView();
  if (!scroll) {
    standIn = carListWindow();
    scroll = tallestScrollView();
  }
  std::vector<double> frames;
  double step = 12;
  for (auto _ : state) {
    ui::Point offset = scroll->contentOffset();
    offset.y += step;
    if (offset.y > scroll->maximumContentOffset().y || offset.y < scroll->minimumContentOffset().y)
      step = -step, offset.y += 2 * step;
    scroll->setContentOffset(scroll->clampedContentOffset(offset));
    const auto start = Clock::now();
    benchmark::DoNotOptimize(ui::snapshotScreen(2));
    frames.push_back(millisecondsSince(start));
  }
  std::sort(frames.begin(), frames.end());
  state.counters["median_ms"] = frames[frames.size() / 2];
  state.counters["worst_ms"] = frames.back();
  state.counters["budget_ms"] = kFrameBudgetMs;
}
BENCHMARK(FullScreenFrameWhileScrolling)->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--empty-window") return emptyWindow(argc, argv);
  if (!gtk_init_check(&argc, &argv)) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
