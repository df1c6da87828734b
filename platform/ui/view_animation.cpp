// Block animations on the clock. The model changes at once; what runs on the clock is the
// bookkeeping of the phone's animations: which views are animating (and so take no touches) and
// when the completion runs.

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/base/run_loop.h"
#include "platform/base/timer.h"
#include "platform/ui/view.h"

namespace ui {
namespace {

struct RunningBlock {
  std::vector<std::weak_ptr<View>> views;
  bool allowsInteraction = false;
  View::Completion completion;
  std::shared_ptr<base::Timer> timer;
  bool done = false;
};

struct AnimationState {
  // Blocks whose animations are being collected, innermost last.
  std::vector<std::shared_ptr<RunningBlock>> collecting;
  std::vector<std::shared_ptr<RunningBlock>> running;
  int withoutAnimation = 0;
  bool enabled = true;
};

AnimationState& state() {
  static auto* s = new AnimationState();
  return *s;
}

void finish(const std::shared_ptr<RunningBlock>& block, bool finished) {
  if (block->done) return;
  block->done = true;
  if (block->timer) block->timer->invalidate();
  std::erase(state().running, block);
  for (auto& weak : block->views) {
    if (auto view = weak.lock()) view->endAnimationBlock(block->allowsInteraction);
  }
  if (block->completion) block->completion(finished);
}

void run(double duration, double delay, AnimationOptions options,
         const std::function<void()>& animations, View::Completion completion,
         const std::shared_ptr<View>& transitionView) {
  auto& s = state();
  auto block = std::make_shared<RunningBlock>();
  block->allowsInteraction = options & AnimationOption::AllowUserInteraction;
  block->completion = std::move(completion);
  bool animated = s.enabled && s.withoutAnimation == 0;
  if (transitionView) block->views.push_back(transitionView);
  s.collecting.push_back(block);
  if (animations) animations();
  s.collecting.pop_back();
  if (!animated) block->views.clear();

  // Each view counts once per block.
  std::vector<std::weak_ptr<View>> unique;
  for (auto& weak : block->views) {
    auto view = weak.lock();
    if (!view) continue;
    bool seen =
        std::any_of(unique.begin(), unique.end(), [&](auto& u) { return u.lock() == view; });
    if (!seen) {
      unique.push_back(view);
      view->beginAnimationBlock(block->allowsInteraction);
    }
  }
  block->views = std::move(unique);
  s.running.push_back(block);

  if (animated && (options & AnimationOption::Repeat)) return;  // runs until ended
  double total = animated ? std::max(0.0, duration) + std::max(0.0, delay) : 0;
  std::weak_ptr<RunningBlock> weak = block;
  if (total <= 0) {
    base::RunLoop::main().post([weak] {
      if (auto b = weak.lock()) finish(b, true);
    });
  } else {
    block->timer = base::Timer::schedule(total, false, [weak](base::Timer&) {
      if (auto b = weak.lock()) finish(b, true);
    });
  }
}

}  // namespace

void View::animate(double duration, double delay, AnimationOptions options,
                   const std::function<void()>& animations, Completion completion) {
  run(duration, delay, options, animations, std::move(completion), nullptr);
}

void View::animate(double duration, const std::function<void()>& animations,
                   Completion completion) {
  run(duration, 0, 0, animations, std::move(completion), nullptr);
}

void View::transition(const std::shared_ptr<View>& view, double duration, AnimationOptions options,
                      const std::function<void()>& animations, Completion completion) {
  run(duration, 0, options, animations, std::move(completion), view);
}

void View::performWithoutAnimation(const std::function<void()>& actions) {
  ++state().withoutAnimation;
  actions();
  --state().withoutAnimation;
}

bool View::areAnimationsEnabled() { return state().enabled; }

void View::setAnimationsEnabled(bool enabled) { state().enabled = enabled; }

void View::noteAnimatedChange() {
  auto& s = state();
  if (s.collecting.empty() || s.withoutAnimation > 0) return;
  if (auto self = weak_from_this().lock()) {
    s.collecting.back()->views.push_back(std::static_pointer_cast<View>(self));
  }
}

void View::cancelAnimations() {
  auto running = state().running;
  for (auto& block : running) {
    bool mine = std::any_of(block->views.begin(), block->views.end(),
                            [this](auto& weak) { return weak.lock().get() == this; });
    if (!mine) continue;
    // The completion hears of it on the main loop, as a completion never runs inside the
    // call that ended it.
    if (block->timer) block->timer->invalidate();
    block->timer.reset();
    for (auto& w : block->views) {
      if (auto view = w.lock()) view->endAnimationBlock(block->allowsInteraction);
    }
    block->views.clear();
    std::erase(state().running, block);
    base::RunLoop::main().post([block] { finish(block, false); });
  }
}

}  // namespace ui
