#include "tests/support/base/test_environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/base/dispatch_queue.h"
#include "platform/base/run_loop.h"
#include "platform/base/sandbox.h"

namespace qvtest {
namespace {

constexpr double kLeftWorkSliceSeconds = 1;

std::shared_ptr<base::ManualClock> g_clock;
std::string g_sandbox;

// Gives each test its own sandbox and clock, and removes them afterwards.
class PerTestSetup : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    std::string pattern = (std::filesystem::temp_directory_path() / "qvtest-XXXXXX").string();
    g_sandbox = ::mkdtemp(pattern.data()) ? pattern : std::string();
    base::Sandbox::open(g_sandbox);
    g_clock = std::make_shared<base::ManualClock>();
    base::Clock::install(g_clock);
  }

  void OnTestEnd(const ::testing::TestInfo&) override {
    // Work the test left on the queues (a photo being written, a thumbnail) lands in its own
    // sandbox, not in the next test's, however slowly a loaded machine runs it: low-priority
    // workers beside busy programs took up to nine seconds. A block that never ends is a hang,
    // for the program's timeout.
    while (!base::RunLoop::main().runUntil(
        [] { return base::DispatchQueue::blocksUnderWay() == 0; }, kLeftWorkSliceSeconds)) {
    }
    drainMainLoop();
    base::Clock::install(nullptr);
    g_clock.reset();
    std::error_code ignored;
    if (!g_sandbox.empty()) std::filesystem::remove_all(g_sandbox, ignored);
  }
};

}  // namespace

base::ManualClock& clock() { return *g_clock; }

void advance(double seconds) {
  g_clock->advance(seconds);
  drainMainLoop();
}

void advanceFrameByFrame(double seconds) {
  constexpr double kFrame = 1.0 / 60;
  for (double t = 0; t < seconds; t += kFrame) advance(kFrame);
}

bool runUntil(const std::function<bool()>& done, double timeoutSeconds) {
  // The limit counts only time in which no dispatched block was under way: a loaded machine runs
  // the workers late, and a verdict must not depend on how fast they run. A block that never
  // ends is a hang, for the test program's timeout.
  constexpr double kSliceSeconds = 0.1;
  double waited = 0;
  while (true) {
    const bool working = base::DispatchQueue::blocksUnderWay() > 0;
    const auto start = std::chrono::steady_clock::now();
    if (base::RunLoop::main().runUntil(done, std::min(kSliceSeconds, timeoutSeconds))) return true;
    if (!working && base::DispatchQueue::blocksUnderWay() == 0)
      waited += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (waited >= timeoutSeconds) return false;
  }
}

void drainMainLoop() { base::RunLoop::main().runUntilIdle(); }

bool finishWork(double timeoutSeconds) {
  do {
    if (!runUntil([] { return base::DispatchQueue::blocksUnderWay() == 0; }, timeoutSeconds))
      return false;
    drainMainLoop();
  } while (base::DispatchQueue::blocksUnderWay() > 0);
  return true;
}

const std::string& sandboxRoot() { return g_sandbox; }

void installPerTestSetup() {
  ::testing::UnitTest::GetInstance()->listeners().Append(new PerTestSetup());
}

}  // namespace qvtest
