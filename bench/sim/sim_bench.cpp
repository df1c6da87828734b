// The simulator as a newcomer meets it (run under a display, e.g. xvfb-run -a):
//  - ColdStart: process start of `qv-sim --fresh` to the home tab on screen against the sandbox
//    server (a script that waits for the leads badge the home tab shows from the server's count,
//    then quits), as a ratio to the process start of an empty GTK window to its first frame.
//  - TourThenResidentMemory: the first-run tour in this process, then its resident memory.
//  - FullScreenFrameWhileScrolling: a full-screen redraw at scale 2 after each scroll step of the
//    tallest scroll view on screen after the tour, median and worst against the 16.7 ms a frame
//    may take. While no screen of the tour scrolls, a list of car rows in a window over the
//    application stands in for one.

#include <benchmark/benchmark.h>
#include <gtk/gtk.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/core/network/APIServers.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/LaunchApplication.h"
#include "platform/base/run_loop.h"
#include "platform/base/sandbox.h"
#include "platform/ui/color.h"
#include "platform/ui/label.h"
#include "platform/ui/renderer.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/window.h"
#include "sim/server/SandboxServer.h"
#include "sim/simulator/ScriptRunner.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kFrameBudgetMs = 16.7;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

fs::path scratchFolder(const char* name) {
  std::string pattern = (fs::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
  return ::mkdtemp(pattern.data());
}

// Runs the program to its end; answers the wall time in ms, or a negative number on failure.
double timedRun(std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const auto start = Clock::now();
  pid_t child = 0;
  if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return -1;
  return millisecondsSince(start);
}

// The process that is measured against: an empty window of the phone's size, shown and drawn
// once, then closed.
int emptyWindow(int argc, char** argv) {
  if (!gtk_init_check(&argc, &argv)) return 1;
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 375, 667);
  GtkWidget* area = gtk_drawing_area_new();
  gtk_container_add(GTK_CONTAINER(window), area);
  g_signal_connect(area, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer) {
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

void ColdStart(benchmark::State& state) {
  const fs::path folder = scratchFolder("qvbench-sim");
  const fs::path script = folder / "home.txt";
  std::ofstream(script) << "waitfor \"12\" 60\n";
  double sim = 0, empty = 0;
  for (auto _ : state) {
    const double simMs = timedRun(
        {QV_SIM_PROGRAM, "--fresh", "--script", script.string(), "--output", folder.string()});
    const double emptyMs = timedRun({"/proc/self/exe", "--empty-window"});
    if (simMs < 0 || emptyMs < 0) {
      state.SkipWithError("a process failed (is there a display?)");
      break;
    }
    sim += simMs, empty += emptyMs;
  }
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  if (empty <= 0) return;
  const double runs = static_cast<double>(state.iterations());
  state.counters["simulator_ms"] = sim / runs;
  state.counters["empty_window_ms"] = empty / runs;
  state.counters["ratio"] = sim / empty;
}
BENCHMARK(ColdStart)->Iterations(3)->Unit(benchmark::kMillisecond);

// The application of this process, launched once against an in-process sandbox server.
struct Application {
  fs::path folder = scratchFolder("qvbench-tour");
  std::unique_ptr<sandbox::SandboxServer> server;
  std::shared_ptr<AppDelegate> delegate;

  Application() {
    base::Sandbox::open((folder / "sandbox").string());
    server = std::make_unique<sandbox::SandboxServer>(
        sandbox::ServerOptions{.fixtures = fs::path(QV_SOURCE_DIR) / "resources/sandbox",
                               .dataFolder = folder / "server"});
    server->start();
    for (int role = APIServers::kApi; role <= APIServers::kForumSite; ++role)
      APIServers::setAddress(static_cast<APIServers::Role>(role), server->address());
    delegate = launchApplication();
  }
  static Application& shared() {
    static auto* application = new Application();
    return *application;
  }
};

long residentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

void TourThenResidentMemory(benchmark::State& state) {
  auto& application = Application::shared();
  for (auto _ : state) {
    sim::ScriptRunner runner(application.folder / "shots", 2);
    auto result = runner.runFile(fs::path(QV_SOURCE_DIR) / "sim/tours/first-run.txt");
    if (!result.passed) {
      state.SkipWithError(result.failure.c_str());
      return;
    }
  }
  state.counters["resident_MB"] = residentKilobytes() / 1024.0;
}
BENCHMARK(TourThenResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

std::shared_ptr<ui::ScrollView> tallestScrollView() {
  std::shared_ptr<ui::ScrollView> tallest;
  std::vector<std::shared_ptr<ui::View>> pending;
  for (auto& window : ui::Window::windowsFrontToBack()) pending.push_back(window);
  while (!pending.empty()) {
    auto view = pending.back();
    pending.pop_back();
    if (view->isHidden()) continue;
    auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(view);
    if (scroll && scroll->maximumContentOffset().y > scroll->minimumContentOffset().y &&
        (!tallest || scroll->contentSize().height > tallest->contentSize().height))
      tallest = scroll;
    for (auto& child : view->subviews()) pending.push_back(child);
  }
  return tallest;
}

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
  Application::shared();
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
