// The simulator as a newcomer meets it (run under a display, e.g. xvfb-run -a), each start a
// fresh process of `qv-sim` against its own sandbox server:
//  - FirstFrame: from the process start on a fresh sandbox to the window's first frame, against
//    the process start of an empty GTK window to its first frame (both without GTK's GL probe).
//  - ColdStart: from the process start with a signed-in sandbox to the home tab's page content on
//    screen in the simulator's window on the real clock (the page loaded, drawn by the engine and
//    shown by the window), the start-up advert skipped by tapping its countdown as a user would,
//    once the window shows it; the teardown and the memory report after are not counted. Beside
//    it the times to the first frame, to the countdown on screen (where the tap comes) and from
//    the tap to the content, and against it a bare WebKitGTK window's start to the same page
//    drawn. ColdStartNoAdvert: the same start when the server has no advert.
//  - EveryScreenTourMemory: a tour of every screen (the tours of sim/tours after signing in, one
//    after another, each from the home tab) against a sandbox server in a process of its own, then
//    the application process's memory, before and after a memory warning (resident, split into
//    anonymous and file-backed pages; proportional; shared clean; written pages) and, resident,
//    once three tabs are drawn again after the warning, with the web
//    engine's processes beside it (proportional set size, so memory they share is counted once),
//    against a bare WebKitGTK window's processes showing the same home page, measured in the same
//    way beside it; and how many of the screens the tour closed are still alive.
//  - FullScreenFrameWhileScrolling: a full-screen redraw at scale 2 after each scroll step of the
//    tallest scroll view on screen after the tour, median and worst against the 16.7 ms a frame
//    may take. While no screen of the tour scrolls, a list of car rows in a window over the
//    application stands in for one.

#include <benchmark/benchmark.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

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
#include "sim/server/SandboxServer.h"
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

constexpr const char* kPageDrawn = "page drawn\n";
constexpr const char* kHomePage = "/wdx/index/?cid=0&pid=0";

// The alternative to the application's home tab: a bare WebKitGTK view of the phone's size
// loading the same page. Writes "page drawn" once a frame after the load's end is drawn; with
// `reportMemory`, then what its processes hold (after a second for the engine to settle).
int barePage(int argc, char** argv, const std::string& url, bool reportMemory) {
  setenv("GDK_GL", "disable", 0);
  if (!gtk_init_check(&argc, &argv)) return 1;
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 375, 667);
  GtkWidget* view = webkit_web_view_new();
  gtk_container_add(GTK_CONTAINER(window), view);
  static bool finished = false, drawn = false;
  static bool memory = false;
  memory = reportMemory;
  g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView* page, WebKitLoadEvent event) {
                     if (event != WEBKIT_LOAD_FINISHED) return;
                     finished = true;
                     gtk_widget_queue_draw(GTK_WIDGET(page));
                   }),
                   nullptr);
  g_signal_connect_after(
      window, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer) -> gboolean {
        if (!finished || drawn) return FALSE;
        drawn = true;
        std::fputs(kPageDrawn, stderr);
        std::fflush(stderr);
        g_timeout_add(memory ? 1000 : 0, [](gpointer) -> gboolean {
          if (memory) std::fputs(sim::describeMemory(sim::processTreeMemory()).c_str(), stderr);
          gtk_main_quit();
          return G_SOURCE_REMOVE;
        }, nullptr);
        return FALSE;
      }),
      nullptr);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), url.c_str());
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}

// A sandbox server of this process, for the bare page's loads.
const sandbox::SandboxServer& pageServer() {
  static const benchsupport::ScratchFolder folder("qv-bench-server");
  static auto* server = [] {
    auto* started = new sandbox::SandboxServer(sandbox::ServerOptions{
        .fixtures = fs::path(QV_SOURCE_DIR) / "resources/sandbox", .dataFolder = folder.path()});
    started->start();
    return started;
  }();
  return *server;
}

std::vector<std::string> barePageRun(bool reportMemory) {
  std::vector<std::string> arguments{"/proc/self/exe", "--bare-page",
                                     pageServer().address() + kHomePage};
  if (reportMemory) arguments.push_back("--memory");
  return arguments;
}

// "<prefix>memory: …" lines of `report` (sim::describeMemory): the first process, and the
// proportional sizes of the web engine's processes (the first one's too when `firstIsEngine`) and
// of the others.
struct TreeMemory {
  sim::ProcessMemory first;
  double webKb = 0, webDirtyKb = 0, othersKb = 0;
};
TreeMemory treeMemory(const std::string& report, const std::string& prefix, bool firstIsEngine) {
  TreeMemory tree;
  bool firstSeen = false;
  std::istringstream lines(report);
  const std::string key = prefix + "memory: ";
  for (std::string line; std::getline(lines, line);) {
    const auto at = line.find(key);
    if (at == std::string::npos) continue;
    const auto process = sim::parseMemoryLine(line.substr(at + key.size()));
    if (!process) continue;
    const bool first = !firstSeen;
    if (first) tree.first = *process, firstSeen = true;
    if (first ? firstIsEngine : sim::isWebEngineProcess(process->name)) {
      tree.webKb += process->proportionalKb;
      tree.webDirtyKb += process->dirtyKb;
    } else if (!first) {
      tree.othersKb += process->proportionalKb;
    }
  }
  return tree;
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

// A sandbox signed in once, untimed (a fresh sandbox starts under the login screen instead), in
// `folder`; empty when signing in failed, with the simulator's last words in `failure`.
std::string signedInSandbox(const fs::path& folder, std::string& failure) {
  const std::string sandbox = (folder / "sandbox").string();
  const fs::path signIn = folder / "sign-in.txt";
  std::ofstream(signIn) << kSkipAdvert
                        << "waitfor \"提交\" 60\ntap \"请输入帐号\"\ntype \"qvdemo\"\n"
                           "tap \"请输入密码\"\ntype \"qv2026\"\ntap \"换行\"\n"
                           "waitgone \"qvdemo\" 30\n";
  const auto run = benchsupport::runChild(
      {QV_SIM_PROGRAM, "--sandbox", sandbox, "--script", signIn.string()}, kScriptPassed);
  if (run.markedMs >= 0) return sandbox;
  failure = run.output.substr(run.output.size() - std::min<size_t>(run.output.size(), 600));
  return {};
}

// Starts of the signed-in simulator in its window to the home tab's page content drawn and shown
// (the script's pass is told once the window shows its last step), after `beforePage` (the
// advert's skip, or nothing), against a bare WebKitGTK window's start to the same page drawn.
// `steps` are noted on the way, their mean times reported under `stepNames`.
void startToHomePage(benchmark::State& state, const std::vector<std::string>& variant,
                     const std::string& beforePage, const std::vector<std::string>& steps,
                     const std::vector<std::string>& stepNames) {
  const benchsupport::ScratchFolder folder("qv-bench-sim");
  std::string failure;
  const std::string sandbox = signedInSandbox(folder.path(), failure);
  if (sandbox.empty()) {
    state.SkipWithError(("signing in failed (is there a display?) " + failure).c_str());
    return;
  }
  const fs::path home = folder.path() / "home.txt";
  std::ofstream(home) << beforePage << "waitpage 60\n";
  std::vector<std::string> arguments{QV_SIM_PROGRAM, "--sandbox", sandbox, "--script",
                                     home.string(), "--window", "--verbose"};
  arguments.insert(arguments.end(), variant.begin(), variant.end());
  double sim = 0, bare = 0;
  std::vector<double> stepTotals(steps.size(), 0);
  for (auto _ : state) {
    const auto run = benchsupport::runChild(arguments, kScriptPassed, steps);
    const double bareMs = timedRun(barePageRun(false), kPageDrawn);
    if (run.markedMs < 0 || bareMs < 0) {
      failure = run.markedMs < 0 ? run.output.substr(run.output.size() -
                                                     std::min<size_t>(run.output.size(), 600))
                                 : "the bare page failed";
      state.SkipWithError(failure.c_str());
      return;
    }
    for (size_t i = 0; i < steps.size(); ++i) stepTotals[i] += run.stepMs[i];
    sim += run.markedMs, bare += bareMs;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["simulator_ms"] = sim / runs;
  state.counters["bare_webkit_page_ms"] = bare / runs;
  state.counters["ratio"] = sim / bare;
  for (size_t i = 0; i < steps.size(); ++i) state.counters[stepNames[i]] = stepTotals[i] / runs;
  // From the skip (the step after the countdown) to the content.
  if (steps.size() > 1) state.counters["skip_to_content_ms"] = (sim - stepTotals[1]) / runs;
}

void ColdStart(benchmark::State& state) {
  startToHomePage(state, {}, kSkipAdvert, {kFirstFrame, "home.txt:2: tap"},
                  {"first_frame_ms", "advert_countdown_ms"});
}
BENCHMARK(ColdStart)->Iterations(3)->Unit(benchmark::kMillisecond);

void ColdStartNoAdvert(benchmark::State& state) {
  startToHomePage(state, {"--variant", "no-advert"}, "", {kFirstFrame}, {"first_frame_ms"});
}
BENCHMARK(ColdStartNoAdvert)->Iterations(3)->Unit(benchmark::kMillisecond);

// The tours that chain into a tour of every screen: each after its sign-in (through its first
// "waitgone \"qvdemo\"") and up to a kill (which would start the application afresh) or the
// logout, then every screen closed and the home tab shown for the next. Those that only look
// come before those that change the sandbox's cars. Left out: the advert's, the account's (signed
// out), the first run's (which ends with a memory warning), the dealer's day (a second round of
// the same screens), the sync's (its sites answer only in a variant of their own) and the car
// detail's (it files the car the purchase list's tour files; that tour opens the detail too).
constexpr const char* kChainedTours[] = {
    "market-list",   "buying",        "purchase-list",     "leads",     "leads-customers",
    "leads-sales",   "market-search", "market-filter",     "shop",      "statistics-wallet",
    "share",         "feedback-programmes", "inventory",   "republish", "edit",
    "valuation",     "publish",       "publish-photos",    "intake",    "shop-manage",
    "shop-credentials", "staff",      "sync-accounts",     "settings"};
// The publishing tour waits for the form's submit layer, which a prompt answer takes away before
// the step looks; the other tours of the chain do not mind the slow answer.
constexpr const char* kChainVariant = "slow-publish";
constexpr const char* kSignedIn = "waitgone \"qvdemo\"";
constexpr const char* kEnds[] = {"kill", "tap \"退出当前账号\""};

// Empty, with the tour's name in `missing`, when a tour of the chain is not there: a renamed tour
// would otherwise leave its screens out of the measure unnoticed.
std::string everyScreenTour(std::string& missing) {
  const fs::path tours = fs::path(QV_SOURCE_DIR) / "sim/tours";
  std::string chained;
  bool signedIn = false;
  for (const char* name : kChainedTours) {
    std::ifstream file(tours / (std::string(name) + ".txt"));
    if (!file) {
      missing = name;
      return {};
    }
    bool body = false;
    for (std::string line; std::getline(file, line);) {
      if (std::any_of(std::begin(kEnds), std::end(kEnds),
                      [&](const char* end) { return line.rfind(end, 0) == 0; }))
        break;
      // The first tour signs in; the others start after their own sign-in.
      if (body || !signedIn) chained += line + "\n";
      if (!body && line.rfind(kSignedIn, 0) == 0) body = signedIn = true;
    }
    chained += "closeall\nwait 1\ntap 37 642\nwait 2\n";
  }
  // After the warning, the leads, shop and home tabs drawn again: what their frames take back of
  // what the warning let go.
  return chained +
         "memory toured\nlow-memory\nwait 2\nmemory warned\n"
         "tap 262 642\nwait 3\nscreenshot redrawn-leads\ntap 337 642\nwait 3\n"
         "screenshot redrawn-shop\ntap 37 642\nwait 3\nscreenshot redrawn-home\nmemory redrawn\n";
}

// What a "<prefix>memory closed_alive: <count> <class> …" line of `report` says after its colon:
// the screens closed during the tour that are still alive.
std::string closedScreensAlive(const std::string& report, const std::string& prefix) {
  std::istringstream lines(report);
  const std::string key = prefix + "memory closed_alive: ";
  for (std::string line; std::getline(lines, line);) {
    if (const auto at = line.find(key); at != std::string::npos)
      return line.substr(at + key.size());
  }
  return {};
}

// The application's memory in a few measures, as counters named `<name>_<measure>_MB`: resident,
// anonymous and file-backed; proportional; file pages shared and clean; and written pages
// (anonymous or of files), what a phone counts against an application.
void reportApplicationMemory(benchmark::State& state, const std::string& name,
                             const sim::ProcessMemory& memory) {
  const auto megabytes = [](long kb) { return static_cast<double>(kb) / 1024.0; };
  state.counters[name + "_MB"] = megabytes(memory.residentKb);
  state.counters[name + "_anonymous_MB"] = megabytes(memory.anonymousKb);
  state.counters[name + "_file_backed_MB"] = megabytes(memory.residentKb - memory.anonymousKb);
  state.counters[name + "_pss_MB"] = megabytes(memory.proportionalKb);
  state.counters[name + "_shared_clean_MB"] = megabytes(memory.sharedCleanKb);
  state.counters[name + "_dirty_MB"] = megabytes(memory.dirtyKb);
}

// The application against a sandbox server of its own process, as a phone's would talk to a
// server elsewhere: the server's memory is not the application's.
void EveryScreenTourMemory(benchmark::State& state) {
  const benchsupport::ScratchFolder folder("qv-bench-tour");
  const fs::path tour = folder.path() / "every-screen.txt";
  std::string missing;
  const std::string tourSteps = everyScreenTour(missing);
  if (tourSteps.empty()) {
    state.SkipWithError(("no tour " + missing + " in sim/tours").c_str());
    return;
  }
  std::ofstream(tour) << tourSteps;
  std::string report, bareReport;
  for (auto _ : state) {
    const benchsupport::BackgroundChild server(
        {QV_SANDBOX_SERVER_PROGRAM, "--port", "0", "--variant", kChainVariant, "--data",
         (folder.path() / "server").string()},
        (folder.path() / "server.log").string());
    const std::string address = server.awaitLine("sandbox server at ", 60);
    if (address.empty()) {
      state.SkipWithError("the sandbox server did not start");
      return;
    }
    const auto run = benchsupport::runChild(
        {QV_SIM_PROGRAM, "--fresh", "--verbose", "--server", address, "--script", tour.string(),
         "--output", folder.string()},
        kScriptPassed);
    const auto bare = benchsupport::runChild(barePageRun(true), kPageDrawn);
    if (run.markedMs < 0 || bare.markedMs < 0) {
      const std::string& output = run.markedMs < 0 ? run.output : bare.output;
      state.SkipWithError(
          ("the tour failed (is there a display?) " +
           output.substr(output.size() - std::min<size_t>(output.size(), 600)))
              .c_str());
      return;
    }
    report = run.output, bareReport = bare.output;
  }
  const TreeMemory toured = treeMemory(report, "toured ", false);
  const TreeMemory warned = treeMemory(report, "warned ", false);
  const TreeMemory bare = treeMemory(bareReport, "", true);
  reportApplicationMemory(state, "resident", toured.first);
  reportApplicationMemory(state, "resident_after_warning", warned.first);
  state.counters["resident_redrawn_after_warning_MB"] =
      treeMemory(report, "redrawn ", false).first.residentKb / 1024.0;
  state.counters["web_engine_pss_MB"] = toured.webKb / 1024.0;
  state.counters["web_engine_pss_after_warning_MB"] = warned.webKb / 1024.0;
  state.counters["bare_webkit_pss_MB"] = bare.webKb / 1024.0;
  state.counters["web_engine_ratio"] = bare.webKb > 0 ? toured.webKb / bare.webKb : 0;
  // Proportional sizes move with what other programs of the machine map of the same libraries;
  // the written pages are the engine's own.
  state.counters["web_engine_dirty_MB"] = toured.webDirtyKb / 1024.0;
  state.counters["bare_webkit_dirty_MB"] = bare.webDirtyKb / 1024.0;
  state.counters["web_engine_dirty_ratio"] =
      bare.webDirtyKb > 0 ? toured.webDirtyKb / bare.webDirtyKb : 0;
  state.counters["other_helpers_pss_MB"] = toured.othersKb / 1024.0;
  // Closed screens that something still holds, each with its views and models: none, by class.
  const std::string closedAlive = closedScreensAlive(report, "toured ");
  state.counters["closed_screens_alive"] = std::atof(closedAlive.c_str());
  if (std::atof(closedAlive.c_str()) > 0) state.SetLabel("closed yet alive: " + closedAlive);
}
BENCHMARK(EveryScreenTourMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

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
  if (argc >= 3 && std::string(argv[1]) == "--bare-page")
    return barePage(argc, argv, argv[2], argc == 4 && std::string(argv[3]) == "--memory");
  if (!gtk_init_check(&argc, &argv)) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
