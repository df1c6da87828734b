// Block animations. The model changes at once, as on the phone; what the block changed is drawn
// on its way there by layer animations made from the values on screen when the block first
// touched each view, so an interrupted animation goes on from where it shows. Beside them runs
// the bookkeeping: which views are animating (and so take no touches) and when the completion
// runs.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/run_loop.h"
#include "platform/base/timer.h"
#include "platform/ui/layer.h"
#include "platform/ui/view.h"

namespace ui {
namespace {

// A view's animatable values, as its model holds them or as the screen shows them.
struct ViewValues {
  Point position;
  Size size;
  double opacity = 1;
  Color background;
  AffineTransform transform;
};

ViewValues modelValues(const View& view) {
  return {view.center(), view.bounds().size, view.alpha(),
          view.backgroundColor().value_or(Color::clear()), view.transform()};
}

template <typename T>
T presented(const Layer& layer, const char* keyPath, const T& model) {
  const auto value = layer.presentationValue(keyPath);
  const T* shown = value ? std::get_if<T>(&*value) : nullptr;
  return shown ? *shown : model;
}

ViewValues shownValues(const View& view) {
  ViewValues values = modelValues(view);
  const Layer& layer = *view.layer();
  if (!layer.hasAnimations()) return values;
  values.position = presented(layer, "position", values.position);
  values.opacity = presented(layer, "opacity", values.opacity);
  values.background = presented(layer, "backgroundColor", values.background);
  values.transform = presented(layer, "transform", values.transform);
  return values;
}

// A view as a block first changed it.
struct ChangedView {
  std::weak_ptr<View> view;
  ViewValues before;
  ViewValues shown;
  // Outside any superview then (made in the block, say), or put into one in the block: it had
  // no place on screen to go from.
  bool fromNowhere = false;
};

// A layer animation a block made, found again by its key while it is still the one running.
struct MadeAnimation {
  std::weak_ptr<View> view;
  std::string key;
  std::shared_ptr<const LayerAnimation> animation;
};

struct RunningBlock {
  std::vector<ChangedView> changed;
  // Views put into a superview during the block (a cell taken for a row): they show at their
  // new place at once.
  std::vector<const View*> entered;
  bool allowsInteraction = false;
  // A repeating block runs until ended.
  bool endless = false;
  View::Completion completion;
  std::shared_ptr<base::Timer> timer;
  bool done = false;

  bool hasChanged(const View* view) const {
    return std::any_of(changed.begin(), changed.end(),
                       [view](auto& c) { return c.view.lock().get() == view; });
  }
};

struct AnimationState {
  // Blocks whose animations are being collected, innermost last.
  std::vector<std::shared_ptr<RunningBlock>> collecting;
  std::vector<std::shared_ptr<RunningBlock>> running;
  // What blocks drew that may still run, whether or not their block has ended.
  std::vector<MadeAnimation> made;
  int withoutAnimation = 0;
  bool enabled = true;
};

AnimationState& state() {
  static auto* s = new AnimationState();
  return *s;
}

TimingFunction timingOf(AnimationOptions options) {
  switch (options & (3 << 16)) {
    case AnimationOption::CurveEaseIn:
      return TimingFunction::EaseIn;
    case AnimationOption::CurveEaseOut:
      return TimingFunction::EaseOut;
    case AnimationOption::CurveLinear:
      return TimingFunction::Linear;
    default:
      return TimingFunction::EaseInEaseOut;
  }
}

// Draws the block's changes of `view` on their way: each value the block changed goes from what
// showed to its new model value.
void animateChanges(const ChangedView& changed, double duration, double delay,
                    AnimationOptions options) {
  auto view = changed.view.lock();
  if (!view || changed.fromNowhere) return;
  const ViewValues after = modelValues(*view);
  const ViewValues& before = changed.before;
  auto add = [&](const char* keyPath, bool differs, AnimationValue from, AnimationValue to) {
    if (!differs || from == to) return;
    auto animation = BasicAnimation::create(keyPath);
    animation->setFromValue(std::move(from));
    animation->setToValue(std::move(to));
    animation->setDuration(duration);
    animation->setBeginOffset(delay);
    animation->setFillsBackwards(true);
    animation->setTimingFunction(timingOf(options));
    if (options & AnimationOption::Repeat) animation->setRepeatCount(INFINITY);
    animation->setAutoreverses(options & AnimationOption::Autoreverse);
    view->layer()->addAnimation(animation, keyPath);
    state().made.push_back({view, keyPath, view->layer()->animationForKey(keyPath)});
  };
  // A view that changes size shows its new size at once (its content is laid out for it), and
  // its origin, not its centre, goes the way: a panel that grows downwards stays at its top.
  const Size grown{after.size.width - before.size.width, after.size.height - before.size.height};
  const Point from{changed.shown.position.x + grown.width / 2,
                   changed.shown.position.y + grown.height / 2};
  add("position", before.position != after.position, from, after.position);
  add("opacity", before.opacity != after.opacity, changed.shown.opacity, after.opacity);
  add("backgroundColor", before.background != after.background, changed.shown.background,
      after.background);
  add("transform", before.transform != after.transform, changed.shown.transform,
      after.transform);
}

// Takes off `view`'s layer the animations blocks made for it that still run (none for nullptr),
// and forgets those that ended.
void removeMadeAnimations(const View* view) {
  std::erase_if(state().made, [view](const MadeAnimation& made) {
    auto owner = made.view.lock();
    if (!owner) return true;
    const bool running = owner->layer()->animationForKey(made.key) == made.animation;
    if (running && owner.get() == view) owner->layer()->removeAnimationForKey(made.key);
    return !running || owner.get() == view;
  });
}

void endInteractionBlocking(RunningBlock& block) {
  for (auto& changed : block.changed) {
    if (auto view = changed.view.lock()) view->endAnimationBlock(block.allowsInteraction);
  }
  block.changed.clear();
}

void finish(const std::shared_ptr<RunningBlock>& block, bool finished) {
  if (block->done) return;
  block->done = true;
  if (block->timer) block->timer->invalidate();
  std::erase(state().running, block);
  endInteractionBlocking(*block);
  if (block->completion) block->completion(finished);
}

void run(double duration, double delay, AnimationOptions options,
         const std::function<void()>& animations, View::Completion completion,
         const std::shared_ptr<View>& transitionView) {
  auto& s = state();
  removeMadeAnimations(nullptr);
  auto block = std::make_shared<RunningBlock>();
  block->allowsInteraction = options & AnimationOption::AllowUserInteraction;
  block->completion = std::move(completion);
  bool animated = s.enabled && s.withoutAnimation == 0;
  if (transitionView) {
    block->changed.push_back({transitionView, modelValues(*transitionView), {}});
  }
  s.collecting.push_back(block);
  if (animations) animations();
  s.collecting.pop_back();
  if (!animated) block->changed.clear();

  // A transition's own changes show at once, as its new content does.
  if (!transitionView && duration > 0) {
    for (auto& changed : block->changed) {
      if (std::ranges::find(block->entered, changed.view.lock().get()) != block->entered.end())
        changed.fromNowhere = true;
      animateChanges(changed, duration, std::max(0.0, delay), options);
    }
  }
  for (const auto& changed : block->changed) {
    if (auto view = changed.view.lock()) view->beginAnimationBlock(block->allowsInteraction);
  }
  s.running.push_back(block);

  block->endless = animated && (options & AnimationOption::Repeat);
  if (block->endless) return;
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

bool View::animationsInFlight() {
  const auto& running = state().running;
  return std::any_of(running.begin(), running.end(), [](auto& b) { return !b->endless; }) ||
         Layer::endingAnimationsInFlight();
}

void View::noteAnimatedChange() {
  auto& s = state();
  if (s.collecting.empty() || s.withoutAnimation > 0) return;
  auto& block = *s.collecting.back();
  if (block.hasChanged(this)) return;
  if (auto self = weak_from_this().lock()) {
    block.changed.push_back({std::static_pointer_cast<View>(self), modelValues(*this),
                             shownValues(*this), superview() == nullptr});
  }
}

void View::noteEnteredSuperview() {
  auto& s = state();
  if (!s.collecting.empty()) s.collecting.back()->entered.push_back(this);
}

void View::removeBlockAnimations() { removeMadeAnimations(this); }

void View::cancelAnimations() {
  removeMadeAnimations(this);
  auto running = state().running;
  for (auto& block : running) {
    if (!block->hasChanged(this)) continue;
    // The completion hears of it on the main loop, as a completion never runs inside the
    // call that ended it.
    if (block->timer) block->timer->invalidate();
    block->timer.reset();
    endInteractionBlocking(*block);
    std::erase(state().running, block);
    base::RunLoop::main().post([block] { finish(block, false); });
  }
}

}  // namespace ui
