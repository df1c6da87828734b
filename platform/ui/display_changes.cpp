#include "platform/ui/display_changes.h"

#include <deque>
#include <utility>

#include "platform/base/run_loop.h"

namespace ui {
namespace {

struct DisplayChanges {
  std::uint64_t count = 0;
  std::function<void()> handler;
  bool callPosted = false;
  // Whether the host in place has shown a frame, and the work waiting for it.
  bool frameShown = false;
  std::deque<std::function<void()>> afterFirstFrame;
  std::deque<std::function<void()>> afterNextFrame;
  bool releasePosted = false;
};

DisplayChanges& changes() {
  // Lives for the whole process: views freed while statics are torn down still note changes.
  static auto* state = new DisplayChanges();
  return *state;
}

// Runs the waiting work on the main loop, outside the host's drawing that ended the wait; work
// added meanwhile joins the end of the line.
void releaseWaitingWork() {
  auto& state = changes();
  // What waited for this frame joins the line; what it adds waits for the frame after.
  for (auto& task : state.afterNextFrame) state.afterFirstFrame.push_back(std::move(task));
  state.afterNextFrame.clear();
  if (state.afterFirstFrame.empty() || state.releasePosted) return;
  state.releasePosted = true;
  base::RunLoop::main().post([] {
    auto& posted = changes();
    while (!posted.afterFirstFrame.empty()) {
      auto task = std::move(posted.afterFirstFrame.front());
      posted.afterFirstFrame.pop_front();
      task();
    }
    posted.releasePosted = false;
  });
}

}  // namespace

std::uint64_t displayChangeCount() { return changes().count; }

void setDisplayChangedHandler(std::function<void()> handler) {
  auto& state = changes();
  state.handler = std::move(handler);
  state.frameShown = false;
  if (!state.handler) releaseWaitingWork();
}

void noteDisplayChange() {
  auto& state = changes();
  ++state.count;
  if (!state.handler || state.callPosted) return;
  state.callPosted = true;
  base::RunLoop::main().post([] {
    auto& posted = changes();
    // Changes made by the handler itself ask for one more call.
    posted.callPosted = false;
    if (auto handler = posted.handler) handler();
  });
}

void afterFirstFrame(std::function<void()> task) {
  auto& state = changes();
  if ((!state.handler || state.frameShown) && state.afterFirstFrame.empty()) {
    task();
    return;
  }
  state.afterFirstFrame.push_back(std::move(task));
}

void afterNextFrame(std::function<void()> task) {
  auto& state = changes();
  if (!state.handler) return task();
  state.afterNextFrame.push_back(std::move(task));
}

void noteFrameShown() {
  changes().frameShown = true;
  releaseWaitingWork();
}

}  // namespace ui
