#pragma once
// The main run loop, on GLib's default main context. Everything visible and every completion,
// notification and timer runs here; other threads hand work over with post().

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace base {

class Timer;

class RunLoop {
 public:
  // The loop of the main thread: the thread that first asks for it.
  static RunLoop& main();

  bool isMainThread() const;

  // Queues `task` to run on the main loop. Safe from any thread; always asynchronous, also when
  // called on the main thread; tasks run in the order they were posted.
  void post(std::function<void()> task);
  // Queues `task` to run on the main loop once nothing else is ready there: input, posted tasks,
  // timers and frames go first, and runUntilIdle() leaves it. For work that can wait for a gap,
  // like preparing what a later screen needs while a launch awaits its pages. One such task a
  // turn, in the order posted; safe from any thread.
  void postWhenIdle(std::function<void()> task);

  // What may change the answer of a condition the loop runs until.
  enum class Changes {
    // Work on the main thread, after which the loop looks at the condition anyway.
    OnMainThread,
    // Also other threads, without a post: the loop looks every few milliseconds, which wakes an
    // idle process two hundred times a second.
    OnAnyThread,
  };
  // Runs the loop (nested when called from a task) until `done` answers true or `timeoutSeconds`
  // of real time pass; answers the last value of `done`.
  bool runUntil(const std::function<bool()>& done, double timeoutSeconds = 10.0,
                Changes changes = Changes::OnAnyThread);
  // Runs everything that is ready now (posted tasks, due timers, other sources) without waiting,
  // but for the work posted for idle moments: each of those would be ready in turn.
  void runUntilIdle();
  // Runs until quit() is called for this level; levels nest.
  void run();
  void quit();

  // Makes a waiting loop look again at its tasks and timers (used when the clock moves).
  void wakeUp();

  // Fire date (active clock) of the earliest scheduled timer; absent when none is scheduled.
  std::optional<double> nextTimerFireDate() const;
  size_t scheduledTimerCount() const;

 private:
  friend class Timer;
  struct State;
  RunLoop();
  void schedule(std::shared_ptr<Timer> timer);
  void unschedule(const Timer* timer);
  std::unique_ptr<State> state_;
};

}  // namespace base
