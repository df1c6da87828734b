#pragma once
// Touches and the event that carries them. A touch keeps its identity from began to ended or
// cancelled; its view is the one hit-testing chose when it began.

#include <memory>
#include <vector>

#include "platform/ui/geometry.h"

namespace ui {

class View;
class Window;
class GestureRecognizer;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

class Touch {
 public:
  TouchPhase phase() const { return phase_; }
  // Taps in quick succession at nearly the same place count up (1 for a single tap).
  int tapCount() const { return tapCount_; }
  // Seconds on the active clock's monotonic scale.
  double timestamp() const { return timestamp_; }
  std::shared_ptr<View> view() const { return view_.lock(); }
  std::shared_ptr<Window> window() const { return window_.lock(); }
  // The location in `view`'s coordinates; nullptr means window coordinates.
  Point locationInView(const View* view) const;
  Point previousLocationInView(const View* view) const;
  // The recognisers that receive this touch.
  const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const {
    return recognizers_;
  }

 private:
  friend class EventDispatcher;
  TouchPhase phase_ = TouchPhase::Began;
  int tapCount_ = 1;
  double timestamp_ = 0;
  Point location_;          // window coordinates
  Point previousLocation_;  // window coordinates
  std::weak_ptr<View> view_;
  std::weak_ptr<Window> window_;
  std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
};

using TouchSet = std::vector<std::shared_ptr<Touch>>;

class Event {
 public:
  double timestamp() const { return timestamp_; }
  const TouchSet& allTouches() const { return touches_; }
  // The touches whose view is `view`.
  TouchSet touchesForView(const View* view) const;

 private:
  friend class EventDispatcher;
  double timestamp_ = 0;
  TouchSet touches_;
};

}  // namespace ui
