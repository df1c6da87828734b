// The simulator: the application in a phone-sized desktop window, or headless with a script of
// steps (or with a script in the window, on the real clock), against the sandbox server (started in
// this process on a free loopback port) or another server. See SimulatorOptions.h for the command
// line, ScriptRunner.h for scripts.

#include <gtk/gtk.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/core/network/APIHelper.h"
#include "app/core/network/APIServers.h"
#include "app/core/network/KZNetworkManager.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/LaunchApplication.h"
#include "app/stats/log/KZCollectAgent.h"
#include "platform/base/clock.h"
#include "platform/base/value.h"
#include "platform/base/sandbox.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/net/connection.h"
#include "platform/ui/window.h"
#include "sim/server/SandboxServer.h"
#include "sim/simulator/MemoryReport.h"
#include "sim/simulator/ScreenCapture.h"
#include "sim/simulator/ScriptRunner.h"
#include "sim/simulator/SimulatorOptions.h"
#include "sim/simulator/TimestampedConsole.h"
#include "sim/simulator/WindowHost.h"

namespace {

namespace fs = std::filesystem;

// How long the start may take before --screenshot draws the first screen.
constexpr guint kSettleSeconds = 3;
// How long the window may take to show a script's last screen.
constexpr int kShownSeconds = 30;
constexpr const char* kDemoAccount = "demo dealer qvdemo / qv2026";

// A sandbox folder of this run only, removed at the end.
class FreshFolder {
 public:
  FreshFolder() {
    std::string pattern = (fs::temp_directory_path() / "qv-sim-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~FreshFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

void logExchanges() {
  net::Connection::setExchangeObserver([](const net::ExchangeRecord& record) {
    std::string path = record.url;
    if (auto scheme = path.find("://"); scheme != std::string::npos) {
      auto slash = path.find('/', scheme + 3);
      path = slash == std::string::npos ? "/" : path.substr(slash);
    }
    path = path.substr(0, path.find('?'));
    sim::writeConsoleLine(
        "request " + record.method + " " + path + " " +
        (record.error
             ? "failed " + std::to_string(record.error->code) + " " + record.error->description
             : std::to_string(record.statusCode)) +
        " " + std::to_string(static_cast<long>(record.seconds * 1000 + 0.5)) + " ms");
  });
}

// The script's kill: the application ends as a killed process does, with no call on its way out
// (nothing is saved in the background, a running upload is never answered), and starts again on
// the sandbox it left, opened anew so that nothing read before is trusted. The sandbox server
// lives on, as a server does when a phone's application dies.
std::string killAndRelaunch(std::shared_ptr<AppDelegate>& delegate) {
  if (const auto& window = delegate->window()) {
    window->setHidden(true);
    window->setRootViewController(nullptr);
  }
  delegate.reset();
  base::Sandbox::open(base::Sandbox::root());
  delegate = launchApplication();
  return delegate ? std::string() : "the application did not start again";
}

// Writes "first frame" once the window has first been drawn: the end of the start as a user
// sees it.
void noteFirstFrame() {
  static bool noted = false;
  GList* windows = gtk_window_list_toplevels();
  for (GList* window = windows; window; window = window->next) {
    g_signal_connect_after(window->data, "draw",
                           G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer) -> gboolean {
                             if (!noted) sim::writeConsoleLine("first frame");
                             noted = true;
                             return FALSE;
                           }),
                           nullptr);
  }
  g_list_free(windows);
}

// `host`: the window the script runs in, or none (headless).
int runScript(const sim::SimulatorOptions& options, const sandbox::SandboxServer* server,
              std::shared_ptr<AppDelegate>& delegate, sim::WindowHost* host) {
  if (host) {
    host->show();
    if (options.verbose) noteFirstFrame();
  }
  sim::ScriptRunner runner(options.output, options.scale,
                           [](const std::string& step) { sim::writeConsoleLine(step); });
  runner.setKill([&delegate] { return killAndRelaunch(delegate); });
  runner.setServerAddress(server ? server->address() : options.server);
  if (host) {
    runner.setAwaitShown([host] { return host->awaitCurrentShown(kShownSeconds); });
    runner.setShownPicture([host] { return host->shownPicture(); });
  }
  runner.awaitAlso([] {
    return KZNetworkManager::sharedManager().operationCount() +
           static_cast<size_t>(std::max(0, APIHelper::runningCount()));
  });
  sim::ScriptResult result = runner.runFile(options.script);
  // In the window the last step counts once the user can see its screen.
  if (result.passed && host && !host->awaitShown(kShownSeconds)) {
    result.passed = false;
    result.failure = "the window did not show the last step's screen within " +
                     std::to_string(kShownSeconds) + " s";
  }
  if (!result.passed) {
    std::cerr << "script failed: " << result.failure << std::endl;
    return 1;
  }
  if (server && server->refusedCount() > 0) {
    std::cerr << "script failed: the sandbox server refused " << server->refusedCount()
              << " request(s); see its log above" << std::endl;
    return 1;
  }
  // The pass is told first: it ends the start a benchmark times, which the report does not.
  std::cerr << "script passed: " << result.stepsPassed << " steps" << std::endl;
  // What the tour left in memory, the web engine's processes beside the application's.
  if (options.verbose)
    std::cerr << sim::describeMemory(sim::processTreeMemory()) << sim::describeResidentParts()
              << std::flush;
  return 0;
}

// The analytics package's online parameters come from the sandbox server, asked beside the start;
// once they arrive, the application fetches them again, as it does when it becomes active.
void fetchOnlineParameters(const std::string& address) {
  net::Request request;
  request.url = address + sandbox::kOnlineParametersPath;
  auto reply = std::make_shared<std::string>();
  net::ConnectionHandlers handlers;
  handlers.data = [reply](std::string_view chunk) { reply->append(chunk); };
  handlers.finish = [reply] {
    const auto parameters = base::parseJson(*reply);
    if (!parameters || !parameters->is_object()) return;
    auto& analytics = device::StandIns::analytics();
    analytics.setOnlineParameters(*parameters);
    analytics.updateOnlineConfig();
  };
  net::Connection::start(std::move(request), std::move(handlers));
}

int runWindow(sim::WindowHost& host, const sim::SimulatorOptions& options) {
  host.show();
  if (options.verbose) noteFirstFrame();
  if (!options.screenshot.empty()) {
    g_timeout_add_seconds(
        kSettleSeconds,
        [](gpointer data) -> gboolean {
          const auto& opts = *static_cast<const sim::SimulatorOptions*>(data);
          std::string problem = sim::captureScreen(opts.screenshot, opts.scale);
          if (!problem.empty()) std::cerr << "qv-sim: " << problem << std::endl;
          gtk_main_quit();
          return G_SOURCE_REMOVE;
        },
        const_cast<sim::SimulatorOptions*>(&options));
  }
  gtk_main();
  return 0;
}

// A display that is there may still turn a connection away at a busy moment: once, on a machine
// loaded by a parallel test run, a tour stopped at its start with the display it shared with the
// others. It is asked again a few times before the simulator gives up; one that is not there costs
// the same short wait.
constexpr int kDisplayAttempts = 5;
constexpr unsigned kDisplayRetryMicroseconds = 400'000;

bool openDisplay(int& argc, char**& argv) {
  for (int attempt = 1;; ++attempt) {
    if (gtk_init_check(&argc, &argv)) return true;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display || attempt == kDisplayAttempts) return false;
    g_usleep(kDisplayRetryMicroseconds);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto parsed = sim::parseSimulatorOptions(argc, argv, error);
  if (!parsed) {
    std::cerr << "qv-sim: " << error << "\n" << sim::kSimulatorUsage;
    return 2;
  }
  const sim::SimulatorOptions& options = *parsed;
  if (options.fresh && !options.sandbox.empty()) {
    const char* home = std::getenv("HOME");
    const std::string problem = sim::emptySandboxFolder(options.sandbox, home ? home : "");
    if (!problem.empty()) {
      std::cerr << "qv-sim: " << problem << std::endl;
      return 2;
    }
  }
  sim::TimestampedConsole console;
  // Nothing here draws with GL: without this GTK probes the display's GL visuals at start, which
  // took seconds before the first frame.
  setenv("GDK_GL", "disable", 0);
  if (!openDisplay(argc, argv)) {
    const char* display = std::getenv("DISPLAY");
    if (display && *display) {
      std::cerr << "qv-sim: the display \"" << display << "\" could not be opened after "
                << kDisplayAttempts << " attempts\n";
    } else {
      std::cerr << "qv-sim: no display; run it in a desktop session, or headless as\n"
                   "  xvfb-run -a qv-sim --fresh --script sim/tours/first-run.txt\n";
    }
    return 1;
  }

  // A script runs on a clock of its own that only its waits move (ScriptRunner.h), from now on;
  // the window keeps the real one.
  if (!options.script.empty() && !options.window)
    base::Clock::install(std::make_shared<base::ManualClock>(base::SystemClock().now()));

  std::optional<FreshFolder> fresh;
  if (options.fresh && options.sandbox.empty()) fresh.emplace();
  const std::string sandboxFolder = fresh ? fresh->path() : options.sandbox;
  base::Sandbox::open(sandboxFolder.empty() ? std::nullopt : std::optional(sandboxFolder));

  std::unique_ptr<sandbox::SandboxServer> server;
  std::string address = options.server;
  if (address.empty()) {
    try {
      server = std::make_unique<sandbox::SandboxServer>(sandbox::ServerOptions{
          .fixtures = fs::path(QV_SOURCE_DIR) / "resources/sandbox",
          .dataFolder = fs::path(base::Sandbox::root()) / "sandbox-server",
          .log = [](const std::string& line) { sim::writeConsoleLine("server: " + line); },
          .logProblemsOnly = true,
          .variant = options.variant,
          // Read beside the application's start: its first requests wait for them, not its
          // first frame.
          .loadWhenStarted = true});
      server->start();
    } catch (const std::exception& failure) {
      std::cerr << "qv-sim: " << failure.what() << std::endl;
      return 1;
    }
    address = server->address();
    std::cerr << "sandbox server at " << address << "; " << kDemoAccount << std::endl;
  }
  APIServers::useSandbox(address);
  KZCollectAgent::setServerAddress(address);
  fetchOnlineParameters(address);
  if (options.verbose) logExchanges();

  // The window comes first: what the launch leaves for after the first frame waits for it.
  std::optional<sim::WindowHost> host;
  if (options.script.empty() || options.window) host.emplace(options.scale);
  auto delegate = launchApplication();
  const int status = options.script.empty()
                         ? runWindow(*host, options)
                         : runScript(options, server.get(), delegate, host ? &*host : nullptr);
  net::Connection::setExchangeObserver(nullptr);
  if (server) server->stop();
  return status;
}
