/*
 * Exercises the main run loop: tasks are posted, from the test's thread or others, then the loop
 * is run until a condition holds or time is up, and the recorded order is compared. Posted tasks
 * wait until the test turns the loop, so a plain vector can serve as the log as long as only
 * main-loop tasks and the test itself touch it. Tasks refer to the test's locals, so they have to
 * run before the test returns.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/run_loop.h"
#include "tests/support/base/test_environment.h"

namespace {

using base::RunLoop;

TEST(RunLoop, PostIsAsynchronousAndKeepsOrder) {
  std::vector<int> order;
  RunLoop::main().post([&] { order.push_back(1); });
  RunLoop::main().post([&] {
    order.push_back(2);
    // Queued only while the second task runs, when 3 is already in line, so 4 comes last.
    RunLoop::main().post([&] { order.push_back(4); });
  });
  RunLoop::main().post([&] { order.push_back(3); });
  // Even on the main thread post() only queues; nothing has run yet.
  EXPECT_TRUE(order.empty());
  ASSERT_TRUE(qvtest::runUntil([&] { return order.size() == 4; }));
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST(RunLoop, TasksPostedFromManyThreadsAllRunOnTheMainThread) {
  constexpr int kThreads = 8;
  constexpr int kPerThread = 2000;
  std::atomic<int> offMain{0};
  // ran and seen need no lock because tasks on the main thread alone change them; offMain is
  // atomic as it counts the very case in which that fails.
  int ran = 0;
  std::vector<std::vector<int>> seen(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        RunLoop::main().post([&, t, i] {
          if (!RunLoop::main().isMainThread()) ++offMain;
          seen[t].push_back(i);
          ++ran;
        });
      }
    });
  }
  ASSERT_TRUE(qvtest::runUntil([&] { return ran == kThreads * kPerThread; }, 30));
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(offMain.load(), 0);
  // How the eight threads' posts interleave is left open; only the order within one thread is
  // fixed.
  for (const auto& perThread : seen) {
    ASSERT_EQ(perThread.size(), static_cast<size_t>(kPerThread));
    for (int i = 0; i < kPerThread; ++i)
      ASSERT_EQ(perThread[i], i) << "order of one thread's posts";
  }
}

// Idle work waits for every task ready before it, those posted later included, and for the work
// they make ready in turn; posts from other threads wait alike.
TEST(RunLoop, WorkPostedForIdleMomentsWaitsUntilNothingElseIsReady) {
  std::vector<std::string> order;
  RunLoop::main().postWhenIdle([&] { order.push_back("idle"); });
  // Joined at once, so this idle post surely comes after the one above and the order of the two is
  // settled.
  std::thread([&] {
    RunLoop::main().postWhenIdle([&] { order.push_back("idle from a thread"); });
  }).join();
  RunLoop::main().post([&] {
    order.push_back("task");
    RunLoop::main().post([&] { order.push_back("task it posted"); });
  });
  EXPECT_TRUE(order.empty());
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(order, (std::vector<std::string>{"task", "task it posted"}))
      << "a run of what is ready leaves the idle work";
  ASSERT_TRUE(qvtest::runUntil([&] { return order.size() == 4; }));
  EXPECT_EQ(order,
            (std::vector<std::string>{"task", "task it posted", "idle", "idle from a thread"}));
}

TEST(RunLoop, NestedRunKeepsRunningLaterTasksInOrder) {
  std::vector<std::string> log;
  RunLoop::main().post([&] {
    log.push_back("outer begins");
    bool innerDone = false;
    RunLoop::main().post([&] {
      log.push_back("inner");
      innerDone = true;
    });
    // The task has to wait by running the loop again: simply blocking would keep the main thread
    // from the task that sets innerDone.
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return innerDone; }, 5));
    log.push_back("outer ends");
  });
  RunLoop::main().post([&] { log.push_back("second"); });
  ASSERT_TRUE(qvtest::runUntil([&] { return log.size() == 4; }));
  // "second" was queued before "inner", so the nested loop runs it first.
  EXPECT_EQ(log, (std::vector<std::string>{"outer begins", "second", "inner", "outer ends"}));
}

TEST(RunLoop, RunUntilGivesUpAfterItsTimeOut) {
  EXPECT_FALSE(qvtest::runUntil([] { return false; }, 0.05));
}

TEST(RunLoop, RunUntilSeesConditionsSetByOtherThreadsWithoutAPost) {
  std::atomic<bool> flag{false};
  std::thread worker([&] { flag = true; });
  // No post wakes the loop here, so by default runUntil must look at the condition again on its
  // own.
  EXPECT_TRUE(qvtest::runUntil([&] { return flag.load(); }, 5));
  worker.join();
}

// A wait on what only the main thread's work changes sleeps until such work or its deadline,
// where polling would look at the condition some forty times in 0.2 s.
TEST(RunLoop, RunUntilAMainThreadConditionWakesOnlyForWorkAndItsDeadline) {
  int looks = 0;
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(RunLoop::main().runUntil(
      [&] {
        ++looks;
        return false;
      },
      0.2, RunLoop::Changes::OnMainThread));
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(200));
  // The bound leaves room for a few stray wake-ups, yet is well below what polling would need.
  EXPECT_LE(looks, 10);

  // A plain bool will do, as the worker only posts and the write happens on the main thread.
  bool told = false;
  std::thread worker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    RunLoop::main().post([&] { told = true; });
  });
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return told; }, 30, RunLoop::Changes::OnMainThread));
  worker.join();
}

TEST(RunLoop, QuitEndsTheInnermostRun) {
  std::vector<std::string> log;
  RunLoop::main().post([&] {
    log.push_back("running");
    RunLoop::main().quit();
  });
  // This run has neither condition nor deadline; the quit() posted above is what makes it return.
  RunLoop::main().run();
  log.push_back("returned");
  EXPECT_EQ(log, (std::vector<std::string>{"running", "returned"}));
}

}  // namespace
