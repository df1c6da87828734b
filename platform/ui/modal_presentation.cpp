/*
 * Keeps a stack of modal windows, one for each presented view, and animates them in and out.
 * Presenting records the current key window, shows the new one and pushes an entry; dismissing
 * marks the topmost remaining entry as leaving, hands key status back and removes the entry once
 * the transition ends. Between those two moments the entry is still on the stack but no longer
 * counts as presented.
 */
#include "platform/ui/modal_presentation.h"

#include <algorithm>
#include <vector>

#include "platform/base/run_loop.h"
#include "platform/base/sandbox.h"
#include "platform/ui/color.h"
#include "platform/ui/overlay_window.h"
#include "platform/ui/screen.h"

namespace ui {
namespace {

struct Presented {
  std::shared_ptr<OverlayWindow> window;
  std::shared_ptr<View> view;
  // The key window before this presentation, key again after it.
  std::weak_ptr<Window> previousKey;
  // Kept so that dismissal can run the matching transition in reverse.
  ModalTransitionStyle transition = ModalTransitionStyle::CoverVertical;
  bool leaving = false;
};

struct Presentations {
  std::vector<Presented> stack;
  unsigned generation = 0;
};

Presentations& presentations() {
  static auto* state = new Presentations();
  // A fresh sandbox is a fresh run of the application: nothing is presented there.
  if (state->generation != base::Sandbox::generation()) {
    // Hidden explicitly, since a running animation's callbacks may still hold the window after its
    // entry is dropped.
    for (auto& p : state->stack) p.window->setHidden(true);
    state->stack.clear();
    state->generation = base::Sandbox::generation();
  }
  return *state;
}

void finishPresentation(std::function<void()> completion) {
  // Posted rather than called, so the caller's own code returns before its completion runs.
  if (completion) base::RunLoop::main().post(std::move(completion));
}

}  // namespace

void presentModalView(const std::shared_ptr<View>& view, bool animated,
                      std::function<void()> completion, ModalPresentation how) {
  if (!view) return;
  auto& state = presentations();
  Rect screen = Screen::main().bounds();
  // Above the application's windows, below the keyboard, alerts and overlays.
  auto window = OverlayWindow::create(kWindowLevelNormal + 1);
  window->setPassesTouchesThrough(false);
  // The phone takes the presenter's views away under a full-screen presentation.
  if (how.style == ModalPresentationStyle::FullScreen) window->setBackgroundColor(Color::black());
  window->setRootView(view);
  // Must be read before the next line, which makes the new window key.
  std::weak_ptr<Window> previousKey = Window::keyWindow();
  window->makeKeyAndVisible();
  // Pushed before the transition starts, so presentedModalView() reports the view while it is
  // still moving in.
  state.stack.push_back({window, view, previousKey, how.transition});
  if (!animated) return finishPresentation(std::move(completion));
  auto done = [completion = std::move(completion)](bool) {
    if (completion) completion();
  };
  if (how.transition == ModalTransitionStyle::CrossDissolve) {
    window->setAlpha(0);
    View::animate(
        kModalPresentationDuration, [window] { window->setAlpha(1); }, done);
    return;
  }
  // Starts one screen height down: on a screen 480 high the window slides from y 480 to 0.
  window->setFrame(screen.offsetBy(0, screen.height()));
  View::animate(
      kModalPresentationDuration, [window, screen] { window->setFrame(screen); }, done);
}

void dismissModalView(bool animated, std::function<void()> completion) {
  auto& state = presentations();
  // Skips entries already on their way out. With A below B, two quick dismissals take B and then
  // A, even while B is still animating.
  auto it =
      std::find_if(state.stack.rbegin(), state.stack.rend(), [](auto& p) { return !p.leaving; });
  if (it == state.stack.rend()) return finishPresentation(std::move(completion));
  it->leaving = true;
  auto window = it->window;
  // Key status is returned only if this window still has it; a window that became key in the
  // meantime keeps it.
  if (auto previous = it->previousKey.lock(); previous && window->isKeyWindow()) {
    previous->makeKeyWindow();
  }
  auto done = [window, completion = std::move(completion)](bool) {
    window->setHidden(true);
    window->setRootView(nullptr);
    // Looked up by window, because the stack may have grown or shrunk during the animation and an
    // iterator from before it could be invalid.
    std::erase_if(presentations().stack, [&](auto& p) { return p.window == window; });
    if (completion) completion();
  };
  if (!animated) {
    // The window disappears at once, but the stack entry and the completion wait for the main
    // loop. The leaving flag already hides the entry from lookups.
    base::RunLoop::main().post([done] { done(true); });
    window->setHidden(true);
    return;
  }
  if (it->transition == ModalTransitionStyle::CrossDissolve) {
    View::animate(
        kModalPresentationDuration, [window] { window->setAlpha(0); }, done);
    return;
  }
  Rect away = window->frame().offsetBy(0, Screen::main().bounds().height());
  View::animate(
      kModalPresentationDuration, [window, away] { window->setFrame(away); }, done);
}

std::shared_ptr<View> presentedModalView() {
  auto& state = presentations();
  for (auto it = state.stack.rbegin(); it != state.stack.rend(); ++it) {
    // During a dismissal this yields the view beneath the departing one, or null if there is none.
    if (!it->leaving) return it->view;
  }
  return nullptr;
}

}  // namespace ui
