#include "platform/base/run_loop.h"

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/base/clock.h"
#include "platform/base/timer.h"

namespace base {
namespace {

constexpr gint64 kPollMicroseconds = 5000;

// What wakes a loop run until a condition: its deadline, and with an interval, each interval
// before it.
struct WakeSource {
  GSource source;
  gint64 deadline;
  gint64 interval;  // none: the deadline alone

  gint64 next() const {
    return interval > 0 ? std::min(deadline, g_get_monotonic_time() + interval) : deadline;
  }
};

gboolean wakeAgain(GSource* source, GSourceFunc, gpointer) {
  g_source_set_ready_time(source, reinterpret_cast<WakeSource*>(source)->next());
  return G_SOURCE_CONTINUE;
}

GSourceFuncs wakeFuncs = {nullptr, nullptr, wakeAgain, nullptr, nullptr, nullptr};

}  // namespace

// One GLib source carries both the posted tasks and the timers, so that their wake-ups follow the
// active clock instead of GLib's own time.
struct RunLoop::State {
  struct Source {
    GSource base;
    State* state;
  };

  GMainContext* context = nullptr;
  Source* source = nullptr;
  std::thread::id mainThread;

  mutable std::mutex tasksMutex;
  std::deque<std::function<void()>> tasks;
  // Run one a turn by a source of GLib's idle priority, below the default one (tasks, timers,
  // input) and GDK's redraws.
  std::deque<std::function<void()>> idleTasks;
  // While above zero the idle tasks wait: a run of what is ready now would never end while each
  // idle task is ready, and is not the idle moment they wait for.
  int idleHeld = 0;

  // Main thread only.
  std::vector<std::shared_ptr<Timer>> timers;
  std::vector<bool*> quitFlags;

  bool hasTasks() const {
    std::lock_guard lock(tasksMutex);
    return !tasks.empty();
  }

  const std::shared_ptr<Timer>* earliestTimer() const {
    const std::shared_ptr<Timer>* best = nullptr;
    for (const auto& timer : timers) {
      if (!best || timer->fireDate() < (*best)->fireDate()) best = &timer;
    }
    return best;
  }

  bool timerDue() const {
    const auto* timer = earliestTimer();
    return timer && (*timer)->fireDate() <= Clock::current().now();
  }

  // Milliseconds until the next timer is due on the real clock; -1 when only a moved manual
  // clock (which wakes the loop itself) can make one due.
  int waitMilliseconds() const {
    const auto* timer = earliestTimer();
    if (!timer || dynamic_cast<const SystemClock*>(&Clock::current()) == nullptr) return -1;
    double seconds = (*timer)->fireDate() - Clock::current().now();
    if (seconds <= 0) return 0;
    return static_cast<int>(std::min(std::ceil(seconds * 1000.0), 1.0e9));
  }

  void dispatch() {
    // Only what was queued before this dispatch runs now; a task that runs a nested loop leaves
    // the rest to that loop, which takes them in the same order.
    size_t count;
    {
      std::lock_guard lock(tasksMutex);
      count = tasks.size();
    }
    for (size_t i = 0; i < count; ++i) {
      std::function<void()> task;
      {
        std::lock_guard lock(tasksMutex);
        if (tasks.empty()) break;
        task = std::move(tasks.front());
        tasks.pop_front();
      }
      task();
    }
    fireDueTimers();
  }

  void fireDueTimers() {
    const double now = Clock::current().now();
    // Each timer fires at most once per dispatch, so a timer re-armed for "now" cannot spin here.
    std::vector<const Timer*> fired;
    for (;;) {
      std::shared_ptr<Timer> next;
      for (const auto& timer : timers) {
        if (timer->fireDate() > now) continue;
        if (std::find(fired.begin(), fired.end(), timer.get()) != fired.end()) continue;
        if (!next || timer->fireDate() < next->fireDate()) next = timer;
      }
      if (!next) return;
      fired.push_back(next.get());
      next->fireFromLoop(now);
    }
  }

  static gboolean prepare(GSource* source, gint* timeout) {
    State* state = reinterpret_cast<Source*>(source)->state;
    if (state->hasTasks() || state->timerDue()) {
      *timeout = 0;
      return TRUE;
    }
    *timeout = state->waitMilliseconds();
    return FALSE;
  }

  static gboolean check(GSource* source) {
    State* state = reinterpret_cast<Source*>(source)->state;
    return state->hasTasks() || state->timerDue();
  }

  static gboolean dispatchSource(GSource* source, GSourceFunc, gpointer) {
    reinterpret_cast<Source*>(source)->state->dispatch();
    return G_SOURCE_CONTINUE;
  }

  bool idleTaskReady() const {
    std::lock_guard lock(tasksMutex);
    return idleHeld == 0 && !idleTasks.empty();
  }

  static gboolean prepareIdle(GSource* source, gint* timeout) {
    *timeout = -1;
    return reinterpret_cast<Source*>(source)->state->idleTaskReady();
  }

  static gboolean checkIdle(GSource* source) {
    return reinterpret_cast<Source*>(source)->state->idleTaskReady();
  }

  static gboolean dispatchIdle(GSource* source, GSourceFunc, gpointer) {
    State* state = reinterpret_cast<Source*>(source)->state;
    std::function<void()> task;
    {
      std::lock_guard lock(state->tasksMutex);
      if (state->idleTasks.empty()) return G_SOURCE_CONTINUE;
      task = std::move(state->idleTasks.front());
      state->idleTasks.pop_front();
    }
    task();
    return G_SOURCE_CONTINUE;
  }
};

RunLoop::RunLoop() : state_(std::make_unique<State>()) {
  state_->context = g_main_context_default();
  state_->mainThread = std::this_thread::get_id();
  static GSourceFuncs funcs = {State::prepare, State::check, State::dispatchSource,
                               nullptr,        nullptr,      nullptr};
  GSource* source = g_source_new(&funcs, sizeof(State::Source));
  state_->source = reinterpret_cast<State::Source*>(source);
  state_->source->state = state_.get();
  // Nested loops (synchronous waits) must keep running posted tasks and timers.
  g_source_set_can_recurse(source, TRUE);
  g_source_set_name(source, "base::RunLoop");
  g_source_attach(source, state_->context);

  static GSourceFuncs idleFuncs = {
      State::prepareIdle, State::checkIdle, State::dispatchIdle, nullptr, nullptr, nullptr};
  GSource* idle = g_source_new(&idleFuncs, sizeof(State::Source));
  reinterpret_cast<State::Source*>(idle)->state = state_.get();
  g_source_set_priority(idle, G_PRIORITY_DEFAULT_IDLE);
  g_source_set_name(idle, "base::RunLoop idle");
  g_source_attach(idle, state_->context);
}

RunLoop& RunLoop::main() {
  // Lives for the whole process: tasks may still be posted while statics are torn down.
  static RunLoop* loop = new RunLoop();
  return *loop;
}

bool RunLoop::isMainThread() const { return std::this_thread::get_id() == state_->mainThread; }

void RunLoop::post(std::function<void()> task) {
  {
    std::lock_guard lock(state_->tasksMutex);
    state_->tasks.push_back(std::move(task));
  }
  // The main thread is not waiting in the loop while it posts: the loop's next look at its
  // sources finds the task. Only other threads need to wake it.
  if (!isMainThread()) g_main_context_wakeup(state_->context);
}

void RunLoop::postWhenIdle(std::function<void()> task) {
  {
    std::lock_guard lock(state_->tasksMutex);
    state_->idleTasks.push_back(std::move(task));
  }
  if (!isMainThread()) g_main_context_wakeup(state_->context);
}

void RunLoop::wakeUp() {
  // Code running on the main thread is not waiting in the loop, and the loop looks at its tasks
  // and timers afresh before it waits again; a wake-up from there only costs an idle turn.
  if (!isMainThread()) g_main_context_wakeup(state_->context);
}

bool RunLoop::runUntil(const std::function<bool()>& done, double timeoutSeconds, Changes changes) {
  const gint64 deadline =
      g_get_monotonic_time() + static_cast<gint64>(std::max(0.0, timeoutSeconds) * 1e6);
  // Wakes the loop at the deadline, and every few milliseconds where other threads change what
  // `done` looks at without a post.
  auto* wake = reinterpret_cast<WakeSource*>(g_source_new(&wakeFuncs, sizeof(WakeSource)));
  wake->deadline = deadline;
  wake->interval = changes == Changes::OnAnyThread ? kPollMicroseconds : 0;
  g_source_set_ready_time(&wake->source, wake->next());
  g_source_attach(&wake->source, state_->context);
  bool result = done();
  while (!result && g_get_monotonic_time() < deadline) {
    g_main_context_iteration(state_->context, TRUE);
    result = done();
  }
  g_source_destroy(&wake->source);
  g_source_unref(&wake->source);
  return result;
}

void RunLoop::runUntilIdle() {
  {
    std::lock_guard lock(state_->tasksMutex);
    ++state_->idleHeld;
  }
  // Bounded: some sources (a web engine's) can stay ready for a long time.
  for (int i = 0; i < 10000 && g_main_context_iteration(state_->context, FALSE); ++i) {
  }
  std::lock_guard lock(state_->tasksMutex);
  --state_->idleHeld;
}

void RunLoop::run() {
  bool quitRequested = false;
  state_->quitFlags.push_back(&quitRequested);
  while (!quitRequested) g_main_context_iteration(state_->context, TRUE);
  state_->quitFlags.pop_back();
}

void RunLoop::quit() {
  if (!isMainThread()) {
    post([this] { quit(); });
    return;
  }
  if (!state_->quitFlags.empty()) *state_->quitFlags.back() = true;
  wakeUp();
}

std::optional<double> RunLoop::nextTimerFireDate() const {
  const auto* timer = state_->earliestTimer();
  if (!timer) return std::nullopt;
  return (*timer)->fireDate();
}

size_t RunLoop::scheduledTimerCount() const { return state_->timers.size(); }

void RunLoop::schedule(std::shared_ptr<Timer> timer) {
  state_->timers.push_back(std::move(timer));
  wakeUp();
}

void RunLoop::unschedule(const Timer* timer) {
  auto& timers = state_->timers;
  timers.erase(std::remove_if(timers.begin(), timers.end(),
                              [timer](const auto& t) { return t.get() == timer; }),
               timers.end());
}

}  // namespace base
