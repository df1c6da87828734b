/*
 * Keeps the switch at its fixed size and turns a touch released on or near it into an animated
 * toggle followed by a value-changed action.
 */
#include "platform/ui/switch_control.h"

namespace ui {

QV_REGISTER_CLASS(Switch)

void Switch::setFrame(const Rect& frame) {
  Control::setFrame(Rect(frame.origin, sizeThatFits(frame.size)));
}

void Switch::setOn(bool on, bool animated) {
  if (on_ == on) return;
  if (animated) {
    View::transition(sharedFromThis(), 0.25, AnimationOption::AllowUserInteraction, [this, on] {
      on_ = on;
      didChangeOn();
    });
  } else {
    on_ = on;
    didChangeOn();
  }
  setNeedsDisplay();
}

void Switch::touchesEnded(const TouchSet& touches, const Event& event) {
  // Read first, since the base class handles the end of the touch and may clear the tracking.
  bool wasTracking = isTracking();
  Control::touchesEnded(touches, event);
  if (!isEnabled() || !wasTracking || touches.empty()) return;
  Point p = touches.front()->locationInView(this);
  if (!bounds().insetBy(-kTouchSlop, -kTouchSlop).contains(p)) return;
  setOn(!on_, true);
  sendActionsForControlEvents(ControlEvent::ValueChanged, &event);
}

}  // namespace ui
