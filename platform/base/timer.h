#pragma once
// Timers on the main run loop, driven by the active clock.
//
// Catch-up rule: a timer never fires before its fire date. When the clock has moved past several
// periods of a repeating timer at once, the timer fires once and its next fire date is the first
// multiple of its interval (counted from the missed date) that lies after now: missed periods are
// skipped, as the phone's timers did.

#include <functional>
#include <memory>

namespace base {

class Timer : public std::enable_shared_from_this<Timer> {
 public:
  using Callback = std::function<void(Timer&)>;
  // A date no timer reaches: a paused timer's fire date.
  static constexpr double kDistantFuture = 64092211200.0;  // the year 4001

  // Schedules a timer on the main loop (call on the main thread), first due `interval` seconds
  // from now. The run loop keeps it until it is invalidated (or has fired, when not repeating).
  static std::shared_ptr<Timer> schedule(double interval, bool repeats, Callback callback);

  double fireDate() const { return fireDate_; }
  // Moves the next firing; kDistantFuture pauses the timer, a date in the past makes it due now.
  void setFireDate(double date);
  double timeInterval() const { return interval_; }
  bool repeats() const { return repeats_; }
  bool isValid() const { return valid_; }

  // Runs the callback now. A one-shot timer is then invalidated; a repeating one keeps its
  // schedule.
  void fire();
  // Stops the timer for good; safe from inside its own callback.
  void invalidate();

  Timer(double interval, bool repeats, Callback callback);

 private:
  friend class RunLoop;
  // Called by the run loop when the fire date is reached.
  void fireFromLoop(double now);

  double interval_;
  bool repeats_;
  Callback callback_;
  double fireDate_ = 0;
  bool valid_ = true;
};

// The phone's perform-after-delay: runs `task` on the main loop `delay` seconds from now unless
// cancelled first. `owner` identifies the requester for cancellation; `name` tells its requests
// apart (the selector). A request keyed by address runs even after its owner is freed, unless the
// owner cancels it in its destructor; prefer the owner-tied form below.
void performAfterDelay(const void* owner, double delay, std::function<void()> task,
                       const char* name = "");
// Tied to an owner: the request is skipped once the owner is gone, and the owner lives while the
// task runs. It is cancelled like the others, by the owner's address.
template <typename T>
void performAfterDelay(const std::shared_ptr<T>& owner, double delay, std::function<void()> task,
                       const char* name = "") {
  if (!owner) return;
  std::weak_ptr<const void> weak = owner;
  performAfterDelay(
      static_cast<const void*>(owner.get()), delay,
      [weak, task = std::move(task)] {
        if (auto alive = weak.lock()) task();
      },
      name);
}
template <typename T>
void performAfterDelay(const std::weak_ptr<T>& owner, double delay, std::function<void()> task,
                       const char* name = "") {
  performAfterDelay(owner.lock(), delay, std::move(task), name);
}
// Cancels every pending request of `owner`, or only those with `name`. Safe from inside a request.
void cancelPreviousPerformRequests(const void* owner);
void cancelPreviousPerformRequests(const void* owner, const char* name);

}  // namespace base
