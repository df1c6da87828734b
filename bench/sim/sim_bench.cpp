// The simulator as a newcomer meets it (run under a display, e.g. xvfb-run -a):
//  - ColdStart: process start of `qv-sim` with a signed-in sandbox to the home tab on screen
//    against the sandbox server (its script passes once the leads badge the home tab shows from
//    the server's count is there; the teardown after is not counted), as a ratio to the process
//    start of an empty GTK window to its first frame.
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
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/core/network/APIServers.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/LaunchApplication.h"
#include "bench/support/scroll_views.h"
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

// Runs the program to its end; answers the wall time in ms from its start to the first line of its
// standard error that holds `marker` (what comes after, the teardown, is not counted), or a
// negative number when it failed or never wrote the marker.
double timedRun(std::vector<std::string> arguments, const std::string& marker) {
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  const auto start = Clock::now();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  double markedMs = -1;
  std::string pending;
  char buffer[4096];
  for (ssize_t got; spawned == 0 && (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
    pending.append(buffer, static_cast<size_t>(got));
    if (markedMs < 0 && pending.find(marker) != std::string::npos)
      markedMs = millisecondsSince(start);
    if (pending.size() > marker.size()) pending.erase(0, pending.size() - marker.size());
  }
  ::close(pipeEnds[0]);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return -1;
  return markedMs;
}

constexpr const char* kFirstFrame = "first frame\n";
constexpr const char* kScriptPassed = "script passed";

// The process that is measured against: an empty window of the phone's size, shown and drawn
// once, then closed.
int emptyWindow(int argc, char** argv) {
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

void ColdStart(benchmark::State& state) {
  const fs::path folder = scratchFolder("qvbench-sim");
  const std::string sandbox = (folder / "sandbox").string();
  // Signed in once, untimed: a fresh sandbox starts under the login screen instead.
  const fs::path signIn = folder / "sign-in.txt";
  std::ofstream(signIn) << "waitfor \"提交\" 60\ntap \"请输入帐号\"\ntype \"qvdemo\"\n"
                           "tap \"请输入密码\"\ntype \"qv2026\"\ntap \"换行\"\n"
                           "waitgone \"qvdemo\" 30\n";
  const fs::path home = folder / "home.txt";
  std::ofstream(home) << "waitfor \"12\" 60\n";
  auto simulator = [&](const fs::path& script) {
    return timedRun({QV_SIM_PROGRAM, "--sandbox", sandbox, "--script", script.string(), "--output",
                     folder.string()},
                    kScriptPassed);
  };
  if (simulator(signIn) < 0) state.SkipWithError("signing in failed (is there a display?)");
  double sim = 0, empty = 0;
  for (auto _ : state) {
    const double simMs = simulator(home);
    const double emptyMs = timedRun({"/proc/self/exe", "--empty-window"}, kFirstFrame);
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
