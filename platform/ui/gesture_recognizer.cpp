/*
 * Keeps the state machine common to the recognisers and the list of touches each one follows.
 * Touches enter through the receive methods, which update that list and then call the subclass
 * hook; the hook answers with setState. There a begin or recognition must pass failure
 * requirements, vetoes and exclusion before enterState stores it, runs the actions and tells the
 * event dispatcher. A request held up by a requirement waits in pendingState_ until
 * requirementSettled replays it. resetIfFinished returns a finished recogniser to Possible, the
 * only state from which arbitration runs.
 */
#include "platform/ui/gesture_recognizer.h"

#include <algorithm>

#include "platform/ui/event_dispatcher.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace ui {

GestureRecognizer::~GestureRecognizer() = default;

void GestureRecognizer::addTarget(const void* target, Action action) {
  if (action) actions_.push_back({target, std::move(action)});
}

void GestureRecognizer::removeTarget(const void* target) {
  std::erase_if(actions_, [target](const TargetAction& entry) {
    return target == nullptr || entry.target == target;
  });
}

void GestureRecognizer::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  if (!enabled) {
    if (state_ == State::Began || state_ == State::Changed) {
      // The actions run here while isEnabled() still answers true, since the flag changes last.
      enterState(State::Cancelled);
    } else if (state_ == State::Possible && EventDispatcher::shared().isInvolved(*this)) {
      enterState(State::Failed);
    }
  }
  enabled_ = enabled;
}

void GestureRecognizer::requireGestureRecognizerToFail(
    const std::shared_ptr<GestureRecognizer>& other) {
  if (other && other.get() != this) requiredToFail_.push_back(other);
}

bool GestureRecognizer::requiresFailureOf(const GestureRecognizer& other) const {
  return std::any_of(requiredToFail_.begin(), requiredToFail_.end(),
                     [&other](auto& weak) { return weak.lock().get() == &other; });
}

Point GestureRecognizer::locationInView(const View* view) const {
  Point p = lastLocation_;
  if (!touches_.empty()) {
    p = {};
    for (auto& touch : touches_) {
      Point t = touch->locationInView(nullptr);
      // Adding each touch's share gives the mean: touches at (10, 20) and (30, 40) give (20, 30).
      p.x += t.x / double(touches_.size());
      p.y += t.y / double(touches_.size());
    }
  }
  auto window = lastWindow_.lock();
  if (!view || view == window.get()) return p;
  return view->convertPointFromView(p, window.get());
}

Point GestureRecognizer::locationOfTouch(size_t index, const View* view) const {
  if (index >= touches_.size()) return locationInView(view);
  return touches_[index]->locationInView(view);
}

void GestureRecognizer::receiveTouchesBegan(const TouchSet& touches, const Event& event) {
  // An action run from the hook may drop the last outside reference; keep holds the object alive
  // until the method returns.
  auto keep = shared_from_this();
  for (auto& touch : touches) {
    touches_.push_back(touch);
    lastLocation_ = touch->locationInView(nullptr);
    lastWindow_ = touch->window();
  }
  touchesBegan(touches, event);
}

TouchSet GestureRecognizer::followed(const TouchSet& touches) const {
  TouchSet mine;
  for (auto& touch : touches) {
    if (std::find(touches_.begin(), touches_.end(), touch) != touches_.end()) mine.push_back(touch);
  }
  return mine;
}

void GestureRecognizer::receiveTouchesMoved(const TouchSet& touches, const Event& event) {
  auto keep = shared_from_this();
  TouchSet mine = followed(touches);
  if (mine.empty()) return;
  for (auto& touch : mine) lastLocation_ = touch->locationInView(nullptr);
  touchesMoved(mine, event);
}

void GestureRecognizer::receiveTouchesEnded(const TouchSet& touches, const Event& event) {
  auto keep = shared_from_this();
  TouchSet mine = followed(touches);
  if (mine.empty()) return;
  for (auto& touch : mine) lastLocation_ = touch->locationInView(nullptr);
  touchesEnded(mine, event);
  // Touches leave the list only after the hook, because subclasses compare the ended count with
  // touches().size() to tell whether fingers remain.
  for (auto& touch : mine) std::erase(touches_, touch);
}

void GestureRecognizer::receiveTouchesCancelled(const TouchSet& touches, const Event& event) {
  auto keep = shared_from_this();
  TouchSet mine = followed(touches);
  if (mine.empty()) return;
  touchesCancelled(mine, event);
  for (auto& touch : mine) std::erase(touches_, touch);
}

void GestureRecognizer::touchesCancelled(const TouchSet&, const Event&) {
  setState(hasRecognized() ? State::Cancelled : State::Failed);
}

void GestureRecognizer::resetIfFinished() {
  if (state_ != State::Ended && state_ != State::Cancelled && state_ != State::Failed) return;
  // Assigned directly, so neither the actions nor the dispatcher hear of the return to Possible.
  state_ = State::Possible;
  pendingState_.reset();
  touches_.clear();
  reset();
}

bool GestureRecognizer::shouldBegin() {
  if (auto d = delegate()) {
    if (auto answer = d->gestureRecognizerShouldBegin(*this); answer && !*answer) return false;
  }
  auto own = view();
  if (own && !own->gestureRecognizerShouldBegin(*this)) return false;
  // The views under the touches, up to the recogniser's own, may refuse too (a control refuses
  // the single-tap recognisers of the views around it).
  for (auto& touch : touches_) {
    for (auto v = touch->view(); v && v != own; v = v->superview()) {
      if (!v->gestureRecognizerShouldBegin(*this)) return false;
    }
  }
  return true;
}

bool GestureRecognizer::allowsSimultaneousRecognition(GestureRecognizer& other) {
  auto ask = [](GestureRecognizer& a, GestureRecognizer& b) {
    auto d = a.delegate();
    if (!d) return false;
    auto answer = d->gestureRecognizerShouldRecognizeSimultaneously(a, b);
    return answer.value_or(false);
  };
  // One yes from either delegate is enough; a missing delegate or std::nullopt counts as no.
  return ask(*this, other) || ask(other, *this);
}

void GestureRecognizer::setState(State state) {
  bool beginning = state_ == State::Possible && (state == State::Began || state == State::Ended);
  if (!beginning) {
    // While a begin is on hold, a Changed must not slip past arbitration; the held state stays as
    // it is.
    if (state_ == State::Possible && pendingState_ && state == State::Changed) return;
    enterState(state);
    return;
  }
  auto& dispatcher = EventDispatcher::shared();
  for (auto& weak : requiredToFail_) {
    auto other = weak.lock();
    // A requirement that is gone or takes no part in the current touches cannot hold this one up.
    if (!other || !dispatcher.isInvolved(*other)) continue;
    if (other->hasRecognized()) return enterState(State::Failed);
    // Still undecided: the wanted state is remembered and state_ stays Possible. A failed or
    // cancelled requirement lets the loop go on.
    if (other->state() == State::Possible) {
      pendingState_ = state;
      return;
    }
  }
  if (!shouldBegin()) return enterState(State::Failed);
  // A rival in Ended still blocks until it is reset, as hasRecognized() includes that state.
  for (auto& other : dispatcher.involvedRecognizers()) {
    if (other.get() != this && other->hasRecognized() && dispatcher.shareTouches(*this, *other) &&
        !allowsSimultaneousRecognition(*other)) {
      return enterState(State::Failed);
    }
  }
  enterState(state);
}

void GestureRecognizer::requirementSettled() {
  if (!pendingState_ || state_ != State::Possible) return;
  State wanted = *pendingState_;
  // Cleared first because setState runs the whole arbitration again and may store a new wait when
  // another requirement is still Possible.
  pendingState_.reset();
  setState(wanted);
}

void GestureRecognizer::fail() {
  if (state_ == State::Possible) enterState(State::Failed);
}

void GestureRecognizer::enterState(State state) {
  auto keep = shared_from_this();
  state_ = state;
  pendingState_.reset();
  if (state != State::Failed && state != State::Possible) sendActions();
  EventDispatcher::shared().recognizerStateChanged(*this);
}

void GestureRecognizer::sendActions() {
  // The copy lets an action add or remove targets without disturbing the loop; a target removed
  // midway still gets its call this time.
  auto due = actions_;
  for (auto& entry : due) entry.action(*this);
}

}  // namespace ui
