/*
 * Supplies the time from either the system or a clock moved by hand. Readers take the active clock
 * through an atomic pointer without locking, while a shared pointer beside it keeps an installed
 * clock alive.
 */
#include "platform/base/clock.h"

#include <glib.h>

#include <atomic>
#include <mutex>

#include "platform/base/run_loop.h"

namespace base {
namespace {

std::mutex g_clockMutex;
std::shared_ptr<Clock> g_clock;
std::atomic<Clock*> g_active{nullptr};

SystemClock& systemClock() {
  static SystemClock clock;
  return clock;
}

}  // namespace

Clock& Clock::current() {
  Clock* active = g_active.load(std::memory_order_acquire);
  return active ? *active : systemClock();
}

void Clock::install(std::shared_ptr<Clock> clock) {
  std::lock_guard lock(g_clockMutex);
  // Published before g_clock lets go of the previous clock, and read from `clock` before the move
  // empties it.
  g_active.store(clock.get(), std::memory_order_release);
  g_clock = std::move(clock);
}

double SystemClock::now() const { return static_cast<double>(g_get_real_time()) / 1e6; }

double SystemClock::monotonic() const { return static_cast<double>(g_get_monotonic_time()) / 1e6; }

ManualClock::ManualClock(double start) : wall_(start), start_(start) {}

double ManualClock::now() const { return wall_; }

double ManualClock::monotonic() const { return wall_ - start_; }

void ManualClock::advance(double seconds) {
  if (seconds > 0) wall_ += seconds;
  RunLoop::main().wakeUp();
}

// With start 100 and wall 150, setting 120 moves the start to 70, so monotonic() stays at 50.
void ManualClock::set(double wallTime) {
  // Monotonic time must not go back, so the start moves with a backwards set.
  if (wallTime < wall_) start_ = start_ - (wall_ - wallTime);
  wall_ = wallTime;
  RunLoop::main().wakeUp();
}

}  // namespace base
