/*
 * Keeps a list of target/action entries, each with a mask of the control events it answers, and
 * turns touches into those events. While the control is enabled, the four touch handlers first
 * update the tracking, inside and highlighted flags and then send the matching events; a disabled
 * control leaves touches to View. Entries whose weakly held target is gone are dropped when an
 * entry is added or events are sent, and merely skipped by the const queries. Code that sends
 * events must expect an action to change the list or release the control.
 */
#include "platform/ui/control.h"

#include <algorithm>

#include "platform/ui/gesture_recognizers.h"

namespace ui {

QV_REGISTER_CLASS(Control)

void Control::addTarget(const void* target, Action action, ControlEvents events, std::string name) {
  addEntry({target, std::move(name), events, std::move(action)});
}

void Control::addEntry(TargetAction added) {
  // An entry with no action or an empty mask could never run, so it isn't stored.
  if (!added.action || added.events == 0) return;
  // A new target may have been made where a freed one lived.
  std::erase_if(actions_, [](const TargetAction& entry) { return entry.targetGone(); });
  // A repeated target and name only widens the first entry's mask: the first action stays and the
  // new one is discarded. Unnamed entries are never merged, so adding one twice runs it twice.
  if (!added.name.empty()) {
    for (auto& entry : actions_) {
      if (entry.target == added.target && entry.name == added.name) {
        entry.events |= added.events;
        return;
      }
    }
  }
  actions_.push_back(std::move(added));
}

void Control::removeTarget(const void* target, ControlEvents events, const std::string& name) {
  for (auto& entry : actions_) {
    bool targetMatches = target == nullptr || entry.target == target;
    bool nameMatches = name.empty() || entry.name == name;
    // Clears just the given bits: an entry for TouchDown and TouchUpInside (1 | 64 = 65) that
    // loses TouchUpInside keeps 1 and stays in the list.
    if (targetMatches && nameMatches) entry.events &= ~events;
  }
  std::erase_if(actions_, [](const TargetAction& entry) { return entry.events == 0; });
}

std::vector<const void*> Control::allTargets() const {
  std::vector<const void*> targets;
  for (const auto& entry : actions_) {
    // Entries added with a nullptr target aren't gone, so the result can contain a nullptr.
    if (entry.targetGone()) continue;
    if (std::find(targets.begin(), targets.end(), entry.target) == targets.end()) {
      targets.push_back(entry.target);
    }
  }
  return targets;
}

ControlEvents Control::allControlEvents() const {
  ControlEvents events = 0;
  for (const auto& entry : actions_) {
    if (!entry.targetGone()) events |= entry.events;
  }
  return events;
}

void Control::sendActionsForControlEvents(ControlEvents events, const Event* event) {
  // Actions may add or remove actions or free the screen that owns this control.
  auto keep = sharedFromThis();
  std::erase_if(actions_, [](const TargetAction& entry) { return entry.targetGone(); });
  // The due actions are copied out first, because one that adds or removes entries would
  // invalidate an iteration over actions_. An entry is taken once even if several of its bits
  // match, and one removed by an earlier action still runs this time.
  std::vector<Action> due;
  for (const auto& entry : actions_) {
    if (entry.events & events) due.push_back(entry.action);
  }
  for (auto& action : due) action(*this, event);
}

void Control::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Sets the flag directly rather than through setHighlighted, so disabling gives a single
  // stateDidChange with both flags already updated.
  if (!enabled) highlighted_ = false;
  stateDidChange();
}

void Control::setSelected(bool selected) {
  if (selected_ == selected) return;
  selected_ = selected;
  stateDidChange();
}

void Control::setHighlighted(bool highlighted) {
  if (highlighted_ == highlighted) return;
  highlighted_ = highlighted;
  stateDidChange();
}

ControlStates Control::state() const {
  ControlStates s = ControlState::Normal;
  if (highlighted_) s |= ControlState::Highlighted;
  if (!enabled_) s |= ControlState::Disabled;
  if (selected_) s |= ControlState::Selected;
  return s;
}

void Control::setContentHorizontalAlignment(ContentHorizontalAlignment alignment) {
  horizontalAlignment_ = alignment;
  setNeedsLayout();
}

void Control::setContentVerticalAlignment(ContentVerticalAlignment alignment) {
  verticalAlignment_ = alignment;
  setNeedsLayout();
}

bool Control::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
  auto* tap = dynamic_cast<TapGestureRecognizer*>(&recognizer);
  // Recognisers on this control itself, multi-tap or multi-finger taps, and a disabled control all
  // fall through to View's answer.
  if (enabled_ && tap && tap->view().get() != this && tap->numberOfTapsRequired() == 1 &&
      tap->numberOfTouchesRequired() == 1) {
    return false;
  }
  return View::gestureRecognizerShouldBegin(recognizer);
}

bool Control::isInsideWithSlop(const Touch& touch) const {
  // A negative inset grows the rectangle: bounds 100 wide starting at 0 accept x from -70 to 170.
  return bounds().insetBy(-kTouchSlop, -kTouchSlop).contains(touch.locationInView(this));
}

void Control::touchesBegan(const TouchSet& touches, const Event& event) {
  if (!enabled_) return View::touchesBegan(touches, event);
  auto keep = sharedFromThis();
  const Touch& touch = *touches.front();
  // A false answer stops later moves from being handled, but the highlight and TouchDown below
  // still happen.
  tracking_ = beginTrackingWithTouch(touch, &event);
  touchInside_ = true;
  setHighlighted(true);
  ControlEvents events = ControlEvent::TouchDown;
  if (touch.tapCount() > 1) events |= ControlEvent::TouchDownRepeat;
  sendActionsForControlEvents(events, &event);
}

void Control::touchesMoved(const TouchSet& touches, const Event& event) {
  if (!enabled_) return View::touchesMoved(touches, event);
  if (!tracking_) return;
  auto keep = sharedFromThis();
  const Touch& touch = *touches.front();
  bool wasInside = touchInside_;
  touchInside_ = isInsideWithSlop(touch);
  setHighlighted(touchInside_);
  // If tracking stops here, this move still sends its drag events; the next one returns early.
  tracking_ = continueTrackingWithTouch(touch, &event);
  ControlEvents events =
      touchInside_ ? ControlEvent::TouchDragInside : ControlEvent::TouchDragOutside;
  // Crossing the edge adds to the drag event: leaving sends TouchDragOutside | TouchDragExit (8 |
  // 32 = 40) in one call.
  if (wasInside != touchInside_) {
    events |= touchInside_ ? ControlEvent::TouchDragEnter : ControlEvent::TouchDragExit;
  }
  sendActionsForControlEvents(events, &event);
}

void Control::touchesEnded(const TouchSet& touches, const Event& event) {
  if (!enabled_) return View::touchesEnded(touches, event);
  auto keep = sharedFromThis();
  const Touch& touch = *touches.front();
  // Measured again, since moves are ignored once tracking has stopped and the flag may be stale.
  touchInside_ = isInsideWithSlop(touch);
  tracking_ = false;
  setHighlighted(false);
  endTrackingWithTouch(&touch, &event);
  sendActionsForControlEvents(
      touchInside_ ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside, &event);
  // Cleared only after the actions, so they can still read isTouchInside(); `keep` makes this
  // write valid even if an action released the control.
  touchInside_ = false;
}

void Control::touchesCancelled(const TouchSet& touches, const Event& event) {
  if (!enabled_) return View::touchesCancelled(touches, event);
  auto keep = sharedFromThis();
  tracking_ = false;
  touchInside_ = false;
  setHighlighted(false);
  cancelTrackingWithEvent(&event);
  sendActionsForControlEvents(ControlEvent::TouchCancel, &event);
}

}  // namespace ui
