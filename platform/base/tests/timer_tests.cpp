/*
 * Drives one-shot and repeating timers, delayed calls and timer tokens by moving the clock with
 * qvtest::advance instead of waiting. Callbacks that fall due run inside that call, so counters
 * and logs can be checked right after it. Scheduled work belongs to the main run loop, and its
 * timer count shows whether anything is left behind. Delayed calls are cancelled by owner address,
 * with or without a name, while a token ends its timer when it is destroyed or given another one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/base/run_loop.h"
#include "platform/base/timer.h"
#include "platform/base/timer_token.h"
#include "tests/support/base/test_environment.h"

namespace {

using base::Timer;

TEST(Timer, NeverFiresBeforeItsDate) {
  int fired = 0;
  auto timer = Timer::schedule(2.0, false, [&](Timer&) { ++fired; });
  // Stops a millisecond short of the date. The next step lands on it, and a timer whose date
  // equals the current time counts as due.
  qvtest::advance(1.999);
  EXPECT_EQ(fired, 0);
  qvtest::advance(0.001);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(timer->isValid());
  qvtest::advance(10);
  EXPECT_EQ(fired, 1);
}

TEST(Timer, DueTimersFireInDateOrderWhenTheClockJumps) {
  std::vector<std::string> log;
  // Scheduled in the order 3, 1, 2, so a log in scheduling order would read c, a, b and fail.
  auto c = Timer::schedule(3, false, [&](Timer&) { log.push_back("c"); });
  auto a = Timer::schedule(1, false, [&](Timer&) { log.push_back("a"); });
  auto b = Timer::schedule(2, false, [&](Timer&) { log.push_back("b"); });
  qvtest::advance(5);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
}

// Catch-up rule: a repeating timer fires once for a jump over several periods and keeps its grid.
TEST(Timer, RepeatingTimerSkipsMissedPeriods) {
  const double start = base::now();
  std::vector<double> firedAt;
  auto timer = Timer::schedule(1.0, true, [&](Timer&) { firedAt.push_back(base::now() - start); });
  // The dates 1, 2 and 3 all pass in this jump but give one call. The next date is 4.0, on the
  // grid counted from the start, and not 3.5 + 1 = 4.5. The steps below then reach 4.0 and 5.0,
  // one call each.
  qvtest::advance(3.5);
  ASSERT_EQ(firedAt.size(), 1u);
  EXPECT_DOUBLE_EQ(timer->fireDate() - start, 4.0);
  qvtest::advance(0.5);
  EXPECT_EQ(firedAt.size(), 2u);
  qvtest::advance(1.0);
  EXPECT_EQ(firedAt.size(), 3u);
  // The run loop keeps a repeating timer going even without this pointer, and its callback refers
  // to locals of this test, so it has to be stopped before they go away.
  timer->invalidate();
}

TEST(Timer, PauseByDistantFutureAndResume) {
  int fired = 0;
  auto timer = Timer::schedule(1.0, true, [&](Timer&) { ++fired; });
  // Pausing only moves the date: the timer stays valid, and a later setFireDate starts it again.
  timer->setFireDate(Timer::kDistantFuture);
  qvtest::advance(10);
  EXPECT_EQ(fired, 0);
  timer->setFireDate(base::now() + 0.5);
  qvtest::advance(0.5);
  EXPECT_EQ(fired, 1);
  timer->invalidate();
}

TEST(Timer, FireNowKeepsARepeatingScheduleAndEndsAOneShot) {
  int repeating = 0, once = 0;
  auto r = Timer::schedule(1.0, true, [&](Timer&) { ++repeating; });
  auto o = Timer::schedule(1.0, false, [&](Timer&) { ++once; });
  // A call to fire() leaves this date alone, so the repeating timer still runs at 1.0 and reaches
  // 2. The one-shot is used up by the manual call and stays at 1.
  const double date = r->fireDate();
  r->fire();
  o->fire();
  EXPECT_EQ(repeating, 1);
  EXPECT_EQ(once, 1);
  EXPECT_TRUE(r->isValid());
  EXPECT_DOUBLE_EQ(r->fireDate(), date);
  EXPECT_FALSE(o->isValid());
  qvtest::advance(1.0);
  EXPECT_EQ(repeating, 2);
  EXPECT_EQ(once, 1);
  r->invalidate();
}

TEST(Timer, InvalidateInsideItsOwnCallbackIsSafe) {
  int fired = 0;
  std::weak_ptr<Timer> weak;
  {
    auto timer = Timer::schedule(1.0, true, [&, guard = std::make_shared<int>(7)](Timer& self) {
      ++fired;
      self.invalidate();
      EXPECT_EQ(*guard, 7);  // captures stay alive until the callback returns
    });
    // From the end of this block on, the test holds no strong reference, so the weak one expires
    // only when the run loop lets the timer go.
    weak = timer;
  }
  // A single jump gives a repeating timer one call at most, so a second jump is needed to show
  // that it has stopped.
  qvtest::advance(5);
  qvtest::advance(5);
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(base::RunLoop::main().scheduledTimerCount(), 0u);
}

TEST(DelayedCall, RunsOnceAfterItsDelay) {
  int owner = 0, ran = 0;
  base::performAfterDelay(&owner, 0.3, [&] { ++ran; });
  qvtest::advance(0.2);
  EXPECT_EQ(ran, 0);
  qvtest::advance(0.1);
  qvtest::advance(1);
  EXPECT_EQ(ran, 1);
}

TEST(DelayedCall, CancelByOwnerAndByName) {
  int owner = 0, other = 0;
  std::vector<std::string> log;
  base::performAfterDelay(
      &owner, 1, [&] { log.push_back("hide"); }, "hide");
  base::performAfterDelay(
      &owner, 1, [&] { log.push_back("show"); }, "show");
  // Due at the same moment as "show" but requested later, and the expected log has them in the
  // order of the requests.
  base::performAfterDelay(&other, 1, [&] { log.push_back("other"); });
  base::cancelPreviousPerformRequests(&owner, "hide");
  qvtest::advance(1);
  EXPECT_EQ(log, (std::vector<std::string>{"show", "other"}));

  log.clear();
  base::performAfterDelay(
      &owner, 1, [&] { log.push_back("a"); }, "a");
  base::performAfterDelay(
      &owner, 2, [&] { log.push_back("b"); }, "b");
  // Without a name, all of this owner's pending requests go, whatever name they were given.
  base::cancelPreviousPerformRequests(&owner);
  qvtest::advance(3);
  EXPECT_TRUE(log.empty());
}

TEST(DelayedCall, CancellingFromInsideARequestIsSafe) {
  int owner = 0;
  std::vector<std::string> log;
  base::performAfterDelay(&owner, 1, [&] {
    log.push_back("first");
    base::cancelPreviousPerformRequests(&owner);
  });
  // Both dates lie within the one advance(5) below, so the cancellation made at 1 has to reach
  // this request before the same jump gets to it.
  base::performAfterDelay(&owner, 2, [&] { log.push_back("second"); });
  qvtest::advance(5);
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
}

// An owner-tied request runs while its owner lives, is skipped once it is gone (whether given as
// a shared or a weak reference), and is still cancelled by the owner's address.
TEST(DelayedCall, TiedToAnOwnerSkipsOnceTheOwnerIsGone) {
  std::vector<std::string> log;
  auto kept = std::make_shared<int>(1);
  auto freed = std::make_shared<int>(2);
  auto cancelled = std::make_shared<int>(3);
  std::weak_ptr<int> freedLater = freed;
  base::performAfterDelay(kept, 1, [&] { log.push_back("kept"); });
  base::performAfterDelay(freed, 1, [&] { log.push_back("freed"); });
  base::performAfterDelay(freedLater, 1, [&] { log.push_back("freed, weakly given"); });
  base::performAfterDelay(
      cancelled, 1, [&] { log.push_back("cancelled"); }, "hide");
  base::cancelPreviousPerformRequests(cancelled.get(), "hide");
  // Pending requests do not hold their owner, so this frees it and both of its requests are
  // skipped.
  freed.reset();
  qvtest::advance(1);
  EXPECT_EQ(log, (std::vector<std::string>{"kept"}));

  // An owner already gone when the request is made schedules nothing.
  base::performAfterDelay(freedLater, 1, [&] { log.push_back("late"); });
  base::performAfterDelay(std::shared_ptr<int>(), 1, [&] { log.push_back("null"); });
  EXPECT_EQ(base::RunLoop::main().scheduledTimerCount(), 0u);
}

// The task may drop the last other reference to its owner; the owner lives until it returns.
TEST(DelayedCall, TheOwnerLivesWhileItsTaskRuns) {
  auto owner = std::make_shared<std::vector<int>>();
  std::weak_ptr<std::vector<int>> watch = owner;
  bool aliveAtEnd = false;
  // The task captures owner by reference, so the reset empties the test's own pointer. The raw
  // pointer is still usable afterwards because the running call holds the vector.
  base::performAfterDelay(owner, 1, [&, raw = owner.get()] {
    owner.reset();
    raw->push_back(1);
    aliveAtEnd = !watch.expired();
  });
  qvtest::advance(1);
  EXPECT_TRUE(aliveAtEnd);
  EXPECT_TRUE(watch.expired());
}

TEST(TimerToken, StopsItsTimerWhenDestroyedReplacedOrInvalidated) {
  int first = 0, second = 0;
  std::weak_ptr<Timer> firstTimer;
  {
    base::TimerToken token = Timer::schedule(1, true, [&](Timer&) { ++first; });
    // A weak reference lets the test see the first timer freed without keeping it alive itself.
    firstTimer = std::weak_ptr<Timer>(token.get()->shared_from_this());
    qvtest::advance(1);
    EXPECT_EQ(first, 1);
    token = Timer::schedule(1, true, [&](Timer&) { ++second; });
    qvtest::advance(1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // Moving hands the running timer over without stopping it, so second still reaches 2. The end
    // of the block destroys the new token and stops the timer.
    base::TimerToken moved = std::move(token);
    EXPECT_FALSE(token.isValid());
    qvtest::advance(1);
    EXPECT_EQ(second, 2);
  }
  qvtest::advance(5);
  EXPECT_EQ(second, 2);
  EXPECT_TRUE(firstTimer.expired());
  EXPECT_EQ(base::RunLoop::main().scheduledTimerCount(), 0u);
}

// A timer whose callback frees the token's holder (a view closed from its own timer).
TEST(TimerToken, HolderFreedFromInsideTheTimersCallback) {
  struct Holder {
    base::TimerToken timer;
  };
  int fired = 0;
  auto holder = std::make_shared<Holder>();
  // The lambda captures holder by reference, so the reset destroys the token, which stops the
  // timer while its own callback is still running.
  holder->timer = Timer::schedule(1, true, [&](Timer&) {
    ++fired;
    holder.reset();
  });
  qvtest::advance(3);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(base::RunLoop::main().scheduledTimerCount(), 0u);
}

}  // namespace
