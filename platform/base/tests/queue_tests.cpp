/*
 * Checks that blocks and operations run in the right order, on the right thread and within the
 * concurrency limit. Where the order of waiting work matters, a Gate holds the first operation
 * inside a worker, the test thread waits until it is in there, arranges what has to queue behind
 * it, then opens the gate and waits for the work to end before reading the results. Work captures
 * the test's locals by reference, so a test must not return while such work can still run.
 */
#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/dispatch_queue.h"
#include "platform/base/operation_queue.h"
#include "platform/base/run_loop.h"
#include "tests/support/base/test_environment.h"

namespace {

using base::DispatchQueue;
using base::Operation;
using base::OperationQueue;

// Holds operations inside their work until released, so tests see how many run at once.
class Gate {
 public:
  // Counts the caller in and holds it until open() has been called; open_ is not reset, so later
  // callers go straight through. With six callers on a queue of limit 4, inside_ climbs to 4 and
  // stays there until then.
  void pass() {
    std::unique_lock lock(mutex_);
    ++inside_;
    maxInside_ = std::max(maxInside_, inside_);
    // Held callers and waitForInside() sleep on the same condition variable, so all sleepers are
    // woken; notify_one could pick a held caller and leave the test thread asleep.
    changed_.notify_all();
    changed_.wait(lock, [this] { return open_; });
    --inside_;
  }
  void open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  // Looks for exactly count, and answers false after ten seconds instead of hanging the test;
  // callers that come in later show only in maxInside().
  bool waitForInside(int count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return inside_ == count; });
  }
  int maxInside() {
    std::lock_guard lock(mutex_);
    return maxInside_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int inside_ = 0, maxInside_ = 0;
  bool open_ = false;
};

TEST(DispatchQueue, SerialQueueRunsInOrderOffTheMainThread) {
  auto queue = DispatchQueue::createSerial("test.serial");
  std::vector<int> order;
  std::atomic<bool> onMain{false};
  for (int i = 0; i < 100; ++i) {
    queue->async([&, i] {
      if (base::RunLoop::main().isMainThread()) onMain = true;
      order.push_back(i);
    });
  }
  // The empty block has its turn after the hundred queued before it, so once sync returns, order
  // is complete and can be read here without a lock.
  queue->sync([] {});
  ASSERT_EQ(order.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
  EXPECT_FALSE(onMain);
}

TEST(DispatchQueue, SyncFromInsideTheSameQueueRunsInline) {
  auto queue = DispatchQueue::createSerial("test.reentrant");
  bool ran = false;
  // The outer block holds the queue's one turn, so an inner sync that queued itself and waited
  // would never return.
  queue->sync([&] { queue->sync([&] { ran = queue->isCurrent(); }); });
  EXPECT_TRUE(ran);
}

// A trace of the scheduler names the threads that held the cores: each queue's thread carries
// the queue's label, cut to the 15 bytes the system keeps.
TEST(DispatchQueue, ThreadsCarryTheirQueuesNames) {
  auto serial = DispatchQueue::createSerial("net.image-cache.io");
  const struct {
    DispatchQueue& queue;
    std::string name;
  } cases[] = {
      {*serial, "net.image-cache"},
      {DispatchQueue::global(), "global.default"},
      {DispatchQueue::global(DispatchQueue::Priority::High), "global.default"},
      {DispatchQueue::global(DispatchQueue::Priority::Low), "global.low"},
      {DispatchQueue::global(DispatchQueue::Priority::Background), "global.low"},
  };
  for (const auto& c : cases) {
    std::string name;
    std::promise<void> done;
    c.queue.async([&] {
      // Fifteen bytes of name and the closing zero: net.image-cache.io is cut after the last
      // letter of cache.
      char buffer[16] = {};
      pthread_getname_np(pthread_self(), buffer, sizeof buffer);
      name = buffer;
      done.set_value();
    });
    // The name is a plain string written on another thread; set_value after the write and wait
    // before the read put the two in order.
    done.get_future().wait();
    EXPECT_EQ(name, c.name) << c.queue.label();
  }
}

TEST(DispatchQueue, ResultsHandedBackToTheMainLoop) {
  bool onMain = false;
  bool done = false;
  DispatchQueue::global(DispatchQueue::Priority::Low).async([&] {
    base::dispatchMain([&] {
      onMain = base::RunLoop::main().isMainThread();
      done = true;
    });
  });
  ASSERT_TRUE(qvtest::runUntil([&] { return done; }));
  EXPECT_TRUE(onMain);
}

// A block counts as under way from its async until it has run, whether it waits for its turn or
// runs: a caller that awaits work off the main thread must not see it settled meanwhile.
TEST(DispatchQueue, BlocksCountUnderWayUntilTheyHaveRun) {
  auto serial = DispatchQueue::createSerial("test.counted");
  // The serial queue's second block waits behind the first; the global pool runs both at once.
  const struct {
    DispatchQueue* queue;
    int inside;
  } cases[] = {{serial.get(), 1}, {&DispatchQueue::global(DispatchQueue::Priority::Low), 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.queue->label());
    // The count covers the whole process, so the test compares with what it was beforehand.
    const size_t before = DispatchQueue::blocksUnderWay();
    Gate gate;
    c.queue->async([&] { gate.pass(); });
    c.queue->async([&] { gate.pass(); });
    const bool inside = gate.waitForInside(c.inside);
    const size_t whileHeld = DispatchQueue::blocksUnderWay();
    gate.open();
    // The blocks refer to gate, a local of this round; the count back at its old value tells that
    // both have run.
    EXPECT_TRUE(qvtest::runUntil([&] { return DispatchQueue::blocksUnderWay() == before; }));
    EXPECT_TRUE(inside);
    EXPECT_EQ(whileHeld, before + 2);
  }
}

TEST(OperationQueue, RunsAtMostTheLimitAtOnce) {
  for (int limit : {1, 4}) {
    SCOPED_TRACE(limit);
    OperationQueue queue(limit);
    Gate gate;
    for (int i = 0; i < 6; ++i) queue.addOperation([&] { gate.pass(); });
    EXPECT_TRUE(gate.waitForInside(limit));
    // Waiting operations count as well as running ones: with limit 1, one is inside and five wait.
    EXPECT_EQ(queue.operationCount(), 6u);
    gate.open();
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(gate.maxInside(), limit);
    EXPECT_EQ(queue.operationCount(), 0u);
  }
}

TEST(OperationQueue, LimitOfZeroHoldsOperationsUntilRaised) {
  OperationQueue queue(0);
  std::atomic<bool> ran{false};
  queue.addOperation([&] { ran = true; });
  EXPECT_FALSE(qvtest::runUntil([&] { return ran.load(); }, 0.05));
  // Nothing is added after this, so raising the limit must itself start the waiting operation, or
  // the next line would never return.
  queue.setMaxConcurrentOperationCount(1);
  queue.waitUntilAllOperationsAreFinished();
  EXPECT_TRUE(ran);
}

TEST(OperationQueue, HigherPriorityWaitingOperationStartsFirst) {
  OperationQueue queue(1);
  Gate gate;
  std::vector<std::string> order;
  std::mutex orderMutex;
  queue.addOperation([&] { gate.pass(); });
  // The only slot has to be taken before low and high are added, or low could start at once and
  // not be compared with high.
  EXPECT_TRUE(gate.waitForInside(1));
  auto low = std::make_shared<base::BlockOperation>([&] {
    std::lock_guard lock(orderMutex);
    order.push_back("low");
  });
  low->setQueuePriority(Operation::QueuePriority::Low);
  auto high = std::make_shared<base::BlockOperation>([&] {
    std::lock_guard lock(orderMutex);
    order.push_back("high");
  });
  high->setQueuePriority(Operation::QueuePriority::VeryHigh);
  queue.addOperation(low);
  queue.addOperation(high);
  auto listed = queue.operations();
  EXPECT_EQ(listed.size(), 3u);
  // A plain check rather than an ASSERT, which would return with the gate still shut and the first
  // operation held in it.
  if (listed.size() == 3u) {
    EXPECT_EQ(listed[1], high);
    EXPECT_EQ(listed[2], low);
  }
  gate.open();
  queue.waitUntilAllOperationsAreFinished();
  EXPECT_EQ(order, (std::vector<std::string>{"high", "low"}));
}

// A priority changed while waiting moves the operation; equal priorities keep the order of adding.
TEST(OperationQueue, PriorityChangedWhileWaitingDecidesTheOrder) {
  OperationQueue queue(1);
  Gate gate;
  std::vector<int> order;
  std::mutex orderMutex;
  queue.addOperation([&] { gate.pass(); });
  EXPECT_TRUE(gate.waitForInside(1));
  std::vector<std::shared_ptr<Operation>> added;
  for (int i = 0; i < 5; ++i) {
    auto operation = std::make_shared<base::BlockOperation>([&, i] {
      std::lock_guard lock(orderMutex);
      order.push_back(i);
    });
    queue.addOperation(operation);
    added.push_back(operation);
  }
  // Operation 3 turns High before 1 does, yet 1 must run first, as equals go by the order of
  // adding and not of the change; the detour of 3 through VeryHigh must not count either. High
  // gives 1, 3, the untouched ones 2, 4, and Low 0.
  added[3]->setQueuePriority(Operation::QueuePriority::High);
  added[1]->setQueuePriority(Operation::QueuePriority::High);
  added[0]->setQueuePriority(Operation::QueuePriority::Low);
  added[3]->setQueuePriority(Operation::QueuePriority::VeryHigh);
  added[3]->setQueuePriority(Operation::QueuePriority::High);
  gate.open();
  queue.waitUntilAllOperationsAreFinished();
  EXPECT_EQ(order, (std::vector<int>{1, 3, 2, 4, 0}));
  EXPECT_EQ(queue.operationCount(), 0u);
}

TEST(OperationQueue, CancelledWaitingOperationSkipsItsWorkButCompletesOnTheMainLoop) {
  OperationQueue queue(1);
  Gate gate;
  queue.addOperation([&] { gate.pass(); });
  EXPECT_TRUE(gate.waitForInside(1));
  bool worked = false, completed = false, completedOnMain = false;
  auto operation = std::make_shared<base::BlockOperation>([&] { worked = true; });
  operation->setCompletionBlock([&] {
    completed = true;
    completedOnMain = base::RunLoop::main().isMainThread();
  });
  queue.addOperation(operation);
  // The first operation is already in its work and stays in the gate; the second still waits for
  // the slot, so its work must be skipped.
  queue.cancelAllOperations();
  gate.open();
  ASSERT_TRUE(qvtest::runUntil([&] { return completed; }));
  EXPECT_FALSE(worked);
  EXPECT_TRUE(operation->isCancelled());
  EXPECT_TRUE(operation->isFinished());
  EXPECT_TRUE(completedOnMain);
}

// Finishes when told to from the main loop, as a network exchange would.
class MainLoopFinishedOperation : public Operation {
 public:
  std::atomic<bool> started{false};
  void finishNow() { finish(); }

 protected:
  void main() override { started = true; }
  // With true, the return of main() does not end the operation; it stays executing until finish()
  // is called.
  bool isAsynchronous() const override { return true; }
};

TEST(OperationQueue, AsynchronousOperationHoldsItsSlotUntilFinished) {
  OperationQueue queue(1);
  auto first = std::make_shared<MainLoopFinishedOperation>();
  auto second = std::make_shared<MainLoopFinishedOperation>();
  queue.addOperation(first);
  queue.addOperation(second);
  ASSERT_TRUE(qvtest::runUntil([&] { return first->started.load(); }));
  EXPECT_FALSE(qvtest::runUntil([&] { return second->started.load(); }, 0.1));
  EXPECT_TRUE(first->isExecuting());
  first->finishNow();
  ASSERT_TRUE(qvtest::runUntil([&] { return second->started.load(); }));
  // The second operation has to be told as well, or the wait below would not end.
  second->finishNow();
  queue.waitUntilAllOperationsAreFinished();
}

}  // namespace
