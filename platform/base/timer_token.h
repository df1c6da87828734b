#pragma once
// Ties a timer to the object that holds the token: the timer is invalidated when the token is
// destroyed, reset or given another timer, so a view's repeating timer stops with the view.
//
// clang-format off
//   refreshTimer_ = base::Timer::schedule(30, true, [this](base::Timer&) { refresh(); });
// clang-format on

#include <memory>

#include "platform/base/timer.h"

namespace base {

class TimerToken {
 public:
  TimerToken() = default;
  TimerToken(std::shared_ptr<Timer> timer) : timer_(std::move(timer)) {}  // NOLINT: implicit
  TimerToken(TimerToken&& other) noexcept = default;
  TimerToken& operator=(TimerToken&& other) noexcept;
  TimerToken(const TimerToken&) = delete;
  TimerToken& operator=(const TimerToken&) = delete;
  ~TimerToken() { invalidate(); }

  // Invalidates the timer now and lets go of it.
  void invalidate();
  Timer* get() const { return timer_.get(); }
  Timer* operator->() const { return timer_.get(); }
  // True while the timer is scheduled.
  bool isValid() const { return timer_ && timer_->isValid(); }

 private:
  std::shared_ptr<Timer> timer_;
};

}  // namespace base
