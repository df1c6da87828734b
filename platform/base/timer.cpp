/*
 * Implements timers for the main run loop and, on top of them, delayed tasks that can be cancelled
 * by owner. A timer computes its fire date from the active clock and registers with the loop,
 * which calls it back when due. Firing and invalidating both work on a copy of the callback or a
 * kept reference, so a callback may stop its own timer. Delayed tasks are one-shot timers recorded
 * in a map by owner address, and an entry leaves the map before its task runs.
 */
#include "platform/base/timer.h"

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/base/run_loop.h"

namespace base {

Timer::Timer(double interval, bool repeats, Callback callback)
    : interval_(std::max(interval, 0.0)), repeats_(repeats), callback_(std::move(callback)) {}

std::shared_ptr<Timer> Timer::schedule(double interval, bool repeats, Callback callback) {
  auto timer = std::make_shared<Timer>(interval, repeats, std::move(callback));
  // Set before the loop gets the timer, which would otherwise see a fire date of 0.
  timer->fireDate_ = Clock::current().now() + timer->interval_;
  RunLoop::main().schedule(timer);
  return timer;
}

void Timer::setFireDate(double date) {
  fireDate_ = date;
  RunLoop::main().wakeUp();
}

void Timer::fire() {
  if (!valid_) return;
  // Invalidating may drop the last other reference; this one keeps the timer alive until the
  // callback returns.
  auto self = shared_from_this();
  Callback callback = callback_;
  // Comes before the callback, so a one-shot timer is already invalid inside it and a nested
  // fire() does nothing.
  if (!repeats_) invalidate();
  if (callback) callback(*this);
}

void Timer::invalidate() {
  if (!valid_) return;
  valid_ = false;
  RunLoop::main().unschedule(this);
  // A running callback is a copy, so dropping ours here is safe from inside it.
  callback_ = nullptr;
}

void Timer::fireFromLoop(double now) {
  auto self = shared_from_this();
  if (repeats_) {
    if (interval_ <= 0) {
      fireDate_ = now;
    } else {
      // Skip the periods the clock jumped over; the next date stays on the timer's grid.
      double missed = std::floor((now - fireDate_) / interval_) + 1;
      // With fire date 10, interval 2 and now 15, missed is floor(2.5) + 1 = 3 and the next date
      // is 16. It is set before the callback runs, so a setFireDate() made there is not
      // overwritten.
      fireDate_ += missed * interval_;
    }
  } else {
    valid_ = false;
    RunLoop::main().unschedule(this);
  }
  Callback callback = callback_;
  if (!repeats_) callback_ = nullptr;
  if (callback) callback(*this);
}

namespace {

struct DelayedRequest {
  std::string name;
  std::shared_ptr<Timer> timer;
};

// Main thread only.
std::multimap<const void*, DelayedRequest>& delayedRequests() {
  static auto* requests = new std::multimap<const void*, DelayedRequest>();
  return *requests;
}

// Finds the entry by timer, as one owner may have several requests, even with the same name. The
// owner's address is only a key and is never dereferenced.
void forget(const void* owner, const Timer* timer) {
  auto [begin, end] = delayedRequests().equal_range(owner);
  for (auto it = begin; it != end; ++it) {
    if (it->second.timer.get() == timer) {
      delayedRequests().erase(it);
      return;
    }
  }
}

}  // namespace

void performAfterDelay(const void* owner, double delay, std::function<void()> task,
                       const char* name) {
  auto timer = Timer::schedule(delay, false, [owner, task = std::move(task)](Timer& self) {
    // Removed first, so the task can cancel its owner's requests or post a new one without meeting
    // its own entry.
    forget(owner, &self);
    task();
  });
  delayedRequests().emplace(owner, DelayedRequest{name ? name : "", timer});
}

void cancelPreviousPerformRequests(const void* owner) {
  auto [begin, end] = delayedRequests().equal_range(owner);
  std::vector<std::shared_ptr<Timer>> cancelled;
  for (auto it = begin; it != end; ++it) cancelled.push_back(it->second.timer);
  // Entries go before any timer is invalidated: that destroys the task and what it captured, and a
  // destructor there may call back into this map. The vector keeps the timers alive meanwhile.
  delayedRequests().erase(begin, end);
  for (auto& timer : cancelled) timer->invalidate();
}

void cancelPreviousPerformRequests(const void* owner, const char* name) {
  auto [begin, end] = delayedRequests().equal_range(owner);
  std::vector<std::shared_ptr<Timer>> cancelled;
  for (auto it = begin; it != end;) {
    // Compares the characters, not the pointers. A null name selects the requests made without a
    // name.
    if (it->second.name == (name ? name : "")) {
      cancelled.push_back(it->second.timer);
      it = delayedRequests().erase(it);
    } else {
      ++it;
    }
  }
  for (auto& timer : cancelled) timer->invalidate();
}

}  // namespace base
