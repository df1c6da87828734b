#pragma once
// Turns touches on the screen into touch events: finds the window and view by hit-testing,
// hands the touches to the gesture recognisers of that view and its ancestors, and to the view,
// holding back or cancelling the view's touches as the recognisers decide. The view driver of the
// tests and the simulator's window feed it.

#include <memory>
#include <utility>
#include <vector>

#include "platform/ui/geometry.h"
#include "platform/ui/touch.h"

namespace ui {

class GestureRecognizer;
class View;

class EventDispatcher {
 public:
  static EventDispatcher& shared();

  // Touch input in screen coordinates (points); `finger` tells simultaneous touches apart.
  // A touch that lands on no view is dropped, and so are touches while interaction events are
  // ignored.
  void touchDown(int finger, const Point& screenPoint);
  // Fingers that land at the same moment: each view hears its touch begin in one event that holds
  // them all (a pinch, a two-finger tap).
  void touchesDown(const std::vector<std::pair<int, Point>>& fingers);
  void touchMove(int finger, const Point& screenPoint);
  void touchUp(int finger, const Point& screenPoint);
  void touchCancel(int finger);

  // Nested, as on the phone: touches are ignored until every begin has its end.
  void beginIgnoringInteractionEvents() { ++ignoring_; }
  void endIgnoringInteractionEvents() {
    if (ignoring_ > 0) --ignoring_;
  }
  bool isIgnoringInteractionEvents() const { return ignoring_ > 0; }

  // True while a finger is down or a view's touch is held back for recognisers to decide.
  bool hasPendingTouches() const { return !records_.empty(); }
  // The view the touch of `finger` went to, while it is down.
  std::shared_ptr<View> viewOfFinger(int finger) const;

  // ---- For gesture recognisers ----
  void recognizerStateChanged(GestureRecognizer& recognizer);
  // True when the recogniser takes part in the touches now being handled.
  bool isInvolved(const GestureRecognizer& recognizer) const;
  // True when both receive at least one common touch.
  bool shareTouches(const GestureRecognizer& a, const GestureRecognizer& b) const;
  const std::vector<std::shared_ptr<GestureRecognizer>>& involvedRecognizers() const {
    return involved_;
  }

 private:
  struct Record;
  struct PhaseGuard;
  EventDispatcher();
  ~EventDispatcher();
  Record* recordOf(int finger) const;
  // The touch of a finger landing at the point, with its view and recognisers; none when it lands
  // on no view.
  std::unique_ptr<Record> makeRecord(int finger, const Point& screenPoint, double now);
  void refreshEventTouches(double timestamp);
  void deliverBegan(Record& record);
  void settle();

  std::vector<std::unique_ptr<Record>> records_;
  std::vector<std::shared_ptr<GestureRecognizer>> involved_;
  Event event_;
  int ignoring_ = 0;
  bool settling_ = false;
  int handingOut_ = 0;
  bool settleAgain_ = false;
  // For counting taps in quick succession at one place.
  double lastTapTime_ = -1;
  Point lastTapPoint_;
  int lastTapCount_ = 0;
};

}  // namespace ui
