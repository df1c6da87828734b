/*
 * Carries each finger's touch from hit-testing to the gesture recognisers and then to the view.
 * touchesDown makes a Record for each finger that lands on a view; later moves, lifts and cancels
 * find it by finger number and do nothing without one. In each phase the recognisers hear the
 * touch first, and the view hears it only if none of them has claimed it or is holding it back.
 * Recognisers report back through recognizerStateChanged, which makes rivals fail and wakes those
 * that wait. Whatever was held back is decided in settle(), which PhaseGuard puts off until the
 * running phase is over.
 */
#include "platform/ui/event_dispatcher.h"

#include <algorithm>
#include <cmath>

#include "platform/base/clock.h"
#include "platform/ui/gesture_recognizer.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace ui {
namespace {

// Taps closer than this in time and place count as one multi-tap.
constexpr double kMultiTapInterval = 0.35;
constexpr double kMultiTapDistance = 20;

using RecognizerState = GestureRecognizerState;

// The scroll views round `view`, innermost first, may keep a touch from it (touchesShouldBegin).
bool scrollViewsLetBegin(View& view, const TouchSet& touches, const Event& event) {
  // The walk starts at the superview, so a scroll view that was hit itself is not asked about its
  // own touch. The first refusal ends it, and scroll views further out are then not asked.
  for (auto v = view.superview(); v; v = v->superview()) {
    auto* scroll = dynamic_cast<ScrollView*>(v.get());
    if (scroll && !scroll->letContentTouchesBegin(touches, event, view)) return false;
  }
  return true;
}

// A recogniser in one of these states hears no more moves or ends and joins no new touch until
// settle() resets it.
bool isFinished(const GestureRecognizer& g) {
  return g.state() == RecognizerState::Ended || g.state() == RecognizerState::Cancelled ||
         g.state() == RecognizerState::Failed;
}

}  // namespace

// One finger's touch, from landing until the finger is up and the view is done with it. It can
// outlive the finger while a recogniser holds the end back, so two records may carry the same
// finger number, at most one of them with the finger still down.
struct EventDispatcher::Record {
  int finger = 0;
  std::shared_ptr<Touch> touch;
  std::shared_ptr<View> view;  // kept while the touch lives, as the phone's touch keeps it
  // Fixed when the finger lands: a recogniser added to a view later does not join a touch already
  // under way.
  std::vector<std::shared_ptr<GestureRecognizer>> recognizers;
  // Stays false when a recogniser won first or a scroll view refused the touch; the view then
  // hears no move, end or cancel either, so it never gets a later phase without a begin.
  bool beganDelivered = false;
  bool beganHeld = false;
  bool endedHeld = false;
  bool viewDone = false;  // the view has seen the last of this touch (or never will)
  bool fingerUp = false;

  // A recogniser that still decides and asks to hold the view's touches back.
  bool isHeldBy(bool (GestureRecognizer::*flag)() const) const {
    // The flag is a member function pointer, so one test serves both delaysTouchesBegan and
    // delaysTouchesEnded. A recogniser that leaves Possible, by winning or by failing, stops
    // holding.
    return std::any_of(recognizers.begin(), recognizers.end(), [flag](auto& g) {
      return g->isEnabled() && g->state() == RecognizerState::Possible && ((*g).*flag)();
    });
  }
  bool cancelledByRecognizer() const {
    return std::any_of(recognizers.begin(), recognizers.end(),
                       [](auto& g) { return g->hasRecognized() && g->cancelsTouchesInView(); });
  }
};

// Marks a touch phase in progress; when it ends, what the phase decided is settled.
struct EventDispatcher::PhaseGuard {
  // A count and not a flag, because a handler may feed in another touch: only the outermost phase
  // brings it to zero. It has to drop before settle() is called, or settle() would merely note
  // that it is wanted and return.
  explicit PhaseGuard(EventDispatcher& d) : dispatcher(d) { ++dispatcher.handingOut_; }
  ~PhaseGuard() {
    --dispatcher.handingOut_;
    dispatcher.settle();
  }
  EventDispatcher& dispatcher;
};

EventDispatcher& EventDispatcher::shared() {
  // Never deleted, so it still works while other statics are torn down at exit.
  static auto* dispatcher = new EventDispatcher();
  return *dispatcher;
}

// Defined here because the vector of unique_ptr needs the full Record, which the header only
// declares.
EventDispatcher::EventDispatcher() = default;
EventDispatcher::~EventDispatcher() = default;

// Skips lifted fingers, so a finger number can be used again while the end of its previous touch
// is still held back.
EventDispatcher::Record* EventDispatcher::recordOf(int finger) const {
  for (auto& record : records_) {
    if (record->finger == finger && !record->fingerUp) return record.get();
  }
  return nullptr;
}

std::shared_ptr<View> EventDispatcher::viewOfFinger(int finger) const {
  Record* record = recordOf(finger);
  return record ? record->view : nullptr;
}

bool EventDispatcher::isInvolved(const GestureRecognizer& recognizer) const {
  return std::any_of(involved_.begin(), involved_.end(),
                     [&](auto& g) { return g.get() == &recognizer; });
}

// Both must be on the same record: with one recogniser on finger 1 only and the other on finger 2
// only, the answer is false. Lifted touches count as long as their record remains.
bool EventDispatcher::shareTouches(const GestureRecognizer& a, const GestureRecognizer& b) const {
  for (auto& record : records_) {
    bool hasA = false, hasB = false;
    for (auto& g : record->recognizers) {
      hasA |= g.get() == &a;
      hasB |= g.get() == &b;
    }
    if (hasA && hasB) return true;
  }
  return false;
}

// Lifted touches whose end is still held back are listed too, since their records are still there.
void EventDispatcher::refreshEventTouches(double timestamp) {
  event_.timestamp_ = timestamp;
  event_.touches_.clear();
  for (auto& record : records_) event_.touches_.push_back(record->touch);
}

void EventDispatcher::touchDown(int finger, const Point& screenPoint) {
  touchesDown({{finger, screenPoint}});
}

void EventDispatcher::touchesDown(const std::vector<std::pair<int, Point>>& fingers) {
  // Only new touches are ignored; a finger already down still moves, lifts and cancels, so its
  // record can finish.
  if (isIgnoringInteractionEvents()) return;
  double now = base::Clock::current().monotonic();
  std::vector<Record*> began;
  for (auto& [finger, point] : fingers) {
    if (recordOf(finger)) continue;
    auto record = makeRecord(finger, point, now);
    if (!record) continue;
    began.push_back(record.get());
    // Added inside the loop, so that makeRecord's exclusive-touch test for the next finger already
    // sees this one.
    records_.push_back(std::move(record));
  }
  if (began.empty()) return;
  // Every touch that begins together is in the event that each of them begins with.
  refreshEventTouches(now);
  PhaseGuard guard(*this);
  for (Record* r : began) {
    for (auto& g : std::vector(r->recognizers)) g->receiveTouchesBegan({r->touch}, event_);
    // A recogniser may win on the landing itself. The view has heard nothing yet, so it is marked
    // done without a cancel.
    if (r->cancelledByRecognizer()) {
      r->viewDone = true;
    } else if (r->isHeldBy(&GestureRecognizer::delaysTouchesBegan)) {
      r->beganHeld = true;
    } else {
      deliverBegan(*r);
    }
  }
}

std::unique_ptr<EventDispatcher::Record> EventDispatcher::makeRecord(int finger,
                                                                     const Point& screenPoint,
                                                                     double now) {
  std::shared_ptr<Window> window;
  std::shared_ptr<View> hit;
  Point windowPoint;
  // The frontmost window whose hit test finds a view takes the touch. The break leaves windowPoint
  // in that window's coordinates, which become the touch's location.
  for (auto& candidate : Window::windowsFrontToBack()) {
    Rect frame = candidate->frame();
    windowPoint = {screenPoint.x - frame.origin.x, screenPoint.y - frame.origin.y};
    hit = candidate->hitTest(windowPoint, &event_);
    if (hit) {
      window = candidate;
      break;
    }
  }
  if (!hit) return nullptr;

  // An exclusive-touch view takes no second touch and lets none go elsewhere meanwhile.
  for (auto& other : records_) {
    // A lifted finger whose end is merely held back does not block a new touch.
    if (other->fingerUp) continue;
    if (hit->isExclusiveTouch() || (other->view && other->view->isExclusiveTouch())) {
      return nullptr;
    }
  }

  auto touch = std::make_shared<Touch>();
  touch->phase_ = TouchPhase::Began;
  touch->timestamp_ = now;
  touch->location_ = touch->previousLocation_ = windowPoint;
  touch->view_ = hit;
  touch->window_ = window;
  // Time and distance run from the last lift to this landing. A lift at 10.00 s at (100, 100) and
  // a landing at 10.30 s at (112, 116) are 0.30 s and 20 points apart, both within the limits, so
  // a count of 1 becomes 2.
  bool repeat = now - lastTapTime_ <= kMultiTapInterval &&
                std::hypot(screenPoint.x - lastTapPoint_.x, screenPoint.y - lastTapPoint_.y) <=
                    kMultiTapDistance;
  touch->tapCount_ = repeat ? lastTapCount_ + 1 : 1;

  auto record = std::make_unique<Record>();
  record->finger = finger;
  record->touch = touch;
  record->view = hit;
  // Recognisers of the hit view first, then of each ancestor.
  for (auto v = hit; v; v = v->superview()) {
    for (auto& g : v->gestureRecognizers()) {
      if (!g->isEnabled() || isFinished(*g)) continue;
      if (auto d = g->delegate()) {
        auto answer = d->gestureRecognizerShouldReceiveTouch(*g, *touch);
        // No delegate, or a delegate that gives no answer, lets the recogniser have the touch;
        // only an explicit no keeps it out.
        if (answer && !*answer) continue;
      }
      record->recognizers.push_back(g);
    }
  }
  touch->recognizers_ = record->recognizers;
  // The list gathers the recognisers of all touches, each once, and is emptied only when no record
  // remains, so recognisers of different fingers can still affect one another.
  for (auto& g : record->recognizers) {
    if (!isInvolved(*g)) involved_.push_back(g);
  }
  return record;
}

void EventDispatcher::deliverBegan(Record& r) {
  r.beganHeld = false;
  // A refused touch goes on as one the view heard nothing of, so that recognisers still waiting
  // for one another settle with it.
  if (!scrollViewsLetBegin(*r.view, {r.touch}, event_)) return;
  // Set before the view is told, so that a cancel arriving from inside that call is passed on to
  // it.
  r.beganDelivered = true;
  r.view->deliverTouchesBegan({r.touch}, event_);
}

void EventDispatcher::touchMove(int finger, const Point& screenPoint) {
  Record* r = recordOf(finger);
  if (!r) return;
  double now = base::Clock::current().monotonic();
  auto window = r->touch->window();
  // Read anew at each move, so a window that has moved is allowed for: with its origin at (0, 20),
  // screen point (50, 120) becomes (50, 100). Without a window the screen point is used as it is.
  Point origin = window ? window->frame().origin : Point{};
  r->touch->previousLocation_ = r->touch->location_;
  r->touch->location_ = {screenPoint.x - origin.x, screenPoint.y - origin.y};
  r->touch->phase_ = TouchPhase::Moved;
  r->touch->timestamp_ = now;
  refreshEventTouches(now);
  PhaseGuard guard(*this);
  auto touch = r->touch;
  auto view = r->view;
  for (auto& g : std::vector(r->recognizers)) {
    if (!isFinished(*g)) g->receiveTouchesMoved({touch}, event_);
  }
  // Moves made while the begin is held back are dropped, not replayed; the touch object itself
  // carries the latest location when the begin is delivered.
  if (!r->viewDone && r->beganDelivered && !r->cancelledByRecognizer()) {
    view->deliverTouchesMoved({touch}, event_);
  }
}

void EventDispatcher::touchUp(int finger, const Point& screenPoint) {
  Record* r = recordOf(finger);
  if (!r) return;
  double now = base::Clock::current().monotonic();
  auto window = r->touch->window();
  Point origin = window ? window->frame().origin : Point{};
  r->touch->previousLocation_ = r->touch->location_;
  r->touch->location_ = {screenPoint.x - origin.x, screenPoint.y - origin.y};
  r->touch->phase_ = TouchPhase::Ended;
  r->touch->timestamp_ = now;
  // Set before the recognisers hear the end, so recordOf and viewOfFinger no longer find this
  // touch from inside their handlers.
  r->fingerUp = true;
  lastTapTime_ = now;
  lastTapPoint_ = screenPoint;
  // Keeps the count going: a touch landing soon enough after a double tap counts 3.
  lastTapCount_ = r->touch->tapCount();
  refreshEventTouches(now);
  PhaseGuard guard(*this);
  auto touch = r->touch;
  for (auto& g : std::vector(r->recognizers)) {
    if (!isFinished(*g)) g->receiveTouchesEnded({touch}, event_);
  }
  if (!r->viewDone) r->endedHeld = true;  // settle delivers it when nothing holds it back
}

void EventDispatcher::touchCancel(int finger) {
  Record* r = recordOf(finger);
  if (!r) return;
  r->touch->phase_ = TouchPhase::Cancelled;
  r->fingerUp = true;
  refreshEventTouches(base::Clock::current().monotonic());
  PhaseGuard guard(*this);
  auto touch = r->touch;
  for (auto& g : std::vector(r->recognizers)) {
    if (!isFinished(*g)) g->receiveTouchesCancelled({touch}, event_);
  }
  // Unlike an end, a cancel waits for no recogniser. A begin still held back is thrown away, and
  // the view hears of the cancel only if it heard the begin.
  if (!r->viewDone) {
    r->viewDone = true;
    r->beganHeld = r->endedHeld = false;
    if (r->beganDelivered) r->view->deliverTouchesCancelled({touch}, event_);
  }
}

void EventDispatcher::recognizerStateChanged(GestureRecognizer& recognizer) {
  // A recogniser that decides after its touches are over (a tap waiting for the next tap) is
  // reset with the rest.
  if (!isInvolved(recognizer)) {
    involved_.push_back(recognizer.self());
  }
  if (recognizer.hasRecognized()) {
    // The winner makes the others of its touches fail, unless both may recognise together.
    for (auto& other : std::vector(involved_)) {
      if (other.get() == &recognizer || other->state() != RecognizerState::Possible) continue;
      if (!shareTouches(recognizer, *other)) continue;
      // One that requires the winner to fail has lost even where both may recognise together.
      // Recognisers already past Possible are left alone by the test above.
      if (other->requiresFailureOf(recognizer) ||
          !recognizer.allowsSimultaneousRecognition(*other)) {
        other->fail();
      }
    }
  }
  // Those waiting are told whichever way it went, recognised or failed, since either answers what
  // they were waiting for.
  if (isFinished(recognizer) || recognizer.hasRecognized()) {
    for (auto& other : std::vector(involved_)) {
      if (other->isWaitingForRequirements() && other->requiresFailureOf(recognizer)) {
        other->requirementSettled();
      }
    }
  }
  settle();
}

// Delivers or cancels what was held back, then drops the records that are over. A call made from
// inside a handler only sets settleAgain_, and the outer loop makes another pass, so deliveries do
// not nest.
void EventDispatcher::settle() {
  // Records stay put while a touch phase is handed out; the phase settles when it is done.
  if (settling_ || handingOut_ > 0) {
    settleAgain_ = true;
    return;
  }
  settling_ = true;
  do {
    settleAgain_ = false;
    std::vector<Record*> current;
    // A snapshot, as a view's handler may land another finger and grow records_. The pointers stay
    // good because records are erased only below, after the pass.
    for (auto& record : records_) current.push_back(record.get());
    for (Record* r : current) {
      if (r->viewDone) continue;
      auto touch = r->touch;
      // Tested before the held phases, so a touch that a recogniser has claimed loses its held
      // begin and end instead of delivering them late.
      if (r->cancelledByRecognizer()) {
        r->viewDone = true;
        r->beganHeld = r->endedHeld = false;
        if (r->beganDelivered) r->view->deliverTouchesCancelled({touch}, event_);
        continue;
      }
      if (r->beganHeld && !r->isHeldBy(&GestureRecognizer::delaysTouchesBegan)) {
        deliverBegan(*r);
      }
      // A begin still held keeps the end back too. For a quick tap with both held, the
      // recogniser's failure lets the begin out just above and the end here, in order and in the
      // same pass.
      if (r->endedHeld && !r->beganHeld && !r->isHeldBy(&GestureRecognizer::delaysTouchesEnded)) {
        r->endedHeld = false;
        r->viewDone = true;
        if (r->beganDelivered) r->view->deliverTouchesEnded({touch}, event_);
      }
    }
    // A finger still down keeps its record even when the view is done, since its recognisers go on
    // following it.
    std::erase_if(records_, [](auto& r) { return r->fingerUp && r->viewDone; });
  } while (settleAgain_);
  if (records_.empty()) {
    // The touches are over: finished recognisers start afresh.
    auto finished = std::move(involved_);
    involved_.clear();
    for (auto& g : finished) g->resetIfFinished();
  }
  settling_ = false;
}

}  // namespace ui
