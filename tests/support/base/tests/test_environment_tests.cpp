#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "platform/base/dispatch_queue.h"
#include "tests/support/base/test_environment.h"

namespace qvtest {
namespace {

// A worker that runs past the wait's limit in real time, as it does on a loaded machine: the wait
// still ends with the worker's result.
TEST(RunUntilTest, WaitsForWorkersHoweverLongTheyRun) {
  constexpr double kLimit = 0.05;
  std::atomic<bool> released{false};
  std::atomic<bool> finished{false};
  base::DispatchQueue::global(base::DispatchQueue::Priority::Low).async([&] {
    while (!released) std::this_thread::yield();
    finished = true;
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(runUntil(
      [&] {
        // Held until the limit has long passed.
        if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(4 * kLimit))
          released = true;
        return finished.load();
      },
      kLimit));
  released = true;
  EXPECT_TRUE(runUntil([] { return base::DispatchQueue::blocksUnderWay() == 0; }));
}

// A worker's count drops as it ends, with its result still queued for the main loop, and that
// result may start another worker: the wait ends once both results are in.
TEST(FinishWorkTest, EndsWithWhatWorkersHandedBackToTheMainLoop) {
  int landed = 0;
  std::function<void()> work = [&] {
    base::DispatchQueue::global(base::DispatchQueue::Priority::Low).async([&] {
      base::dispatchMain([&] {
        if (++landed == 1) work();
      });
    });
  };
  work();
  while (base::DispatchQueue::blocksUnderWay() > 0) std::this_thread::yield();
  EXPECT_TRUE(finishWork());
  EXPECT_EQ(landed, 2);
}

}  // namespace
}  // namespace qvtest
