#include "platform/ui/display_changes.h"

#include "platform/base/run_loop.h"

namespace ui {
namespace {

struct DisplayChanges {
  std::uint64_t count = 0;
  std::function<void()> handler;
  bool callPosted = false;
};

DisplayChanges& changes() {
  // Lives for the whole process: views freed while statics are torn down still note changes.
  static auto* state = new DisplayChanges();
  return *state;
}

}  // namespace

std::uint64_t displayChangeCount() { return changes().count; }

void setDisplayChangedHandler(std::function<void()> handler) {
  changes().handler = std::move(handler);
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

}  // namespace ui
