#pragma once
// The source of time for everything time-based: timers, delayed calls, animations, debounces.
// Tests install a ManualClock and advance it; the run loop fires what became due.

#include <atomic>
#include <memory>

namespace base {

class Clock {
 public:
  virtual ~Clock() = default;
  // Wall time: seconds since 1970, microsecond resolution.
  virtual double now() const = 0;
  // Seconds on a clock that never goes back; only differences are meaningful.
  virtual double monotonic() const = 0;

  // The active clock (the system clock unless one was installed).
  static Clock& current();
  // Installs `clock` as the active one; nullptr restores the system clock.
  static void install(std::shared_ptr<Clock> clock);
};

class SystemClock final : public Clock {
 public:
  double now() const override;
  double monotonic() const override;
};

// A clock that moves only when told to. Wakes the main run loop when moved so due timers fire.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(double start = 1'700'000'000.0);
  double now() const override;
  double monotonic() const override;
  void advance(double seconds);
  void set(double wallTime);

 private:
  std::atomic<double> wall_;
  std::atomic<double> start_;
};

// Shorthand for Clock::current().now().
inline double now() { return Clock::current().now(); }

}  // namespace base
