#include "platform/base/timer_token.h"

namespace base {

TimerToken& TimerToken::operator=(TimerToken&& other) noexcept {
  if (this != &other) {
    invalidate();
    timer_ = std::move(other.timer_);
  }
  return *this;
}

void TimerToken::invalidate() {
  // Taken out first: the timer's callback may own this token's holder.
  if (auto timer = std::move(timer_)) timer->invalidate();
}

}  // namespace base
