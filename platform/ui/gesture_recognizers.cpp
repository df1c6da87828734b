/*
 * Turns streams of touches into taps, pans, long presses and swipes. Each class records a start
 * point in window coordinates when touches land, measures later events against it and asks
 * setState for a new state, which the base class may delay or turn into a failure. Tap and long
 * press also depend on named delayed calls, which are cancelled when touches settle the matter
 * first, and again in reset and the destructor. Pan keeps its last point and time as well, and
 * converts translation and velocity to a view's coordinates only when asked.
 */
#include "platform/ui/gesture_recognizers.h"

#include <cmath>

#include "platform/base/timer.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace ui {
namespace {

double distance(const Point& a, const Point& b) { return std::hypot(a.x - b.x, a.y - b.y); }

Point centroid(const TouchSet& touches) {
  Point p;
  for (auto& touch : touches) {
    Point t = touch->locationInView(nullptr);
    p.x += t.x / double(touches.size());
    p.y += t.y / double(touches.size());
  }
  return p;
}

template <typename T>
std::shared_ptr<T> makeRecognizer(GestureRecognizer::Action action) {
  auto recognizer = std::make_shared<T>();
  if (action) recognizer->addTarget(nullptr, std::move(action));
  return recognizer;
}

constexpr const char* kTimeoutName = "gesture-timeout";

}  // namespace

QV_REGISTER_CLASS(TapGestureRecognizer)
QV_REGISTER_CLASS(PanGestureRecognizer)
QV_REGISTER_CLASS(LongPressGestureRecognizer)
QV_REGISTER_CLASS(SwipeGestureRecognizer)

// ---- Tap ----

std::shared_ptr<TapGestureRecognizer> TapGestureRecognizer::create(Action action) {
  return makeRecognizer<TapGestureRecognizer>(std::move(action));
}

// The delayed call captures a raw this, so it must not outlive the recogniser.
TapGestureRecognizer::~TapGestureRecognizer() { base::cancelPreviousPerformRequests(this); }

void TapGestureRecognizer::touchesBegan(const TouchSet&, const Event&) {
  base::cancelPreviousPerformRequests(this, kTimeoutName);
  if (int(touches().size()) > touchesRequired_) return setState(State::Failed);
  if (touches().size() == 1) start_ = touches().front()->locationInView(nullptr);
}

void TapGestureRecognizer::touchesMoved(const TouchSet& moved, const Event&) {
  for (auto& touch : moved) {
    if (distance(touch->locationInView(nullptr), start_) > kAllowableMovement) {
      return setState(State::Failed);
    }
  }
}

void TapGestureRecognizer::touchesEnded(const TouchSet& ended, const Event&) {
  // A tap counts when its last finger lifts.
  if (ended.size() < touches().size()) return;
  // With two taps required, the first lift makes tapsSeen_ 1 and starts the 0.35 s wait; the
  // second makes it 2 and asks for Ended.
  if (++tapsSeen_ >= tapsRequired_) return setState(State::Ended);
  base::performAfterDelay(
      self(), kMaximumTapGap, [this] { fail(); }, kTimeoutName);
}

void TapGestureRecognizer::reset() {
  base::cancelPreviousPerformRequests(this);
  // Without this, the taps of a failed sequence would count towards the next one.
  tapsSeen_ = 0;
}

// ---- Pan ----

std::shared_ptr<PanGestureRecognizer> PanGestureRecognizer::create(Action action) {
  return makeRecognizer<PanGestureRecognizer>(std::move(action));
}

void PanGestureRecognizer::touchesBegan(const TouchSet& began, const Event& event) {
  if (touches().size() > maximumTouches_) {
    if (state() == State::Possible) return setState(State::Failed);
    // A pan under way goes on with the fingers it has.
    for (auto& touch : began) ignoreTouch(touch);
    return;
  }
  Point p = centroid(touches());
  // Fingers that join a running pan leave origin_ alone, so translation keeps its earlier zero
  // point.
  if (state() == State::Possible) origin_ = p;
  lastPoint_ = p;
  lastTime_ = event.timestamp();
}

void PanGestureRecognizer::touchesMoved(const TouchSet&, const Event& event) {
  Point p = centroid(touches());
  double dt = event.timestamp() - lastTime_;
  // Events with equal timestamps keep the previous velocity instead of dividing by zero; 8 points
  // in 0.02 s give 400 points per second.
  if (dt > 0) velocity_ = {(p.x - lastPoint_.x) / dt, (p.y - lastPoint_.y) / dt};
  lastPoint_ = p;
  lastTime_ = event.timestamp();
  if (state() == State::Possible) {
    // origin_ does not move when the pan begins, so the first translation includes the hysteresis:
    // from (100, 100) to (106, 108) is 10 points, reported as (6, 8) in window coordinates.
    if (touches().size() >= minimumTouches_ && distance(p, origin_) >= kHysteresis) {
      setState(State::Began);
    }
  } else if (state() == State::Began || state() == State::Changed) {
    setState(State::Changed);
  }
}

void PanGestureRecognizer::touchesEnded(const TouchSet& ended, const Event&) {
  if (ended.size() < touches().size()) return;  // fingers remain
  if (state() == State::Began || state() == State::Changed) {
    setState(State::Ended);
  } else if (state() == State::Possible) {
    setState(State::Failed);
  }
}

void PanGestureRecognizer::touchesCancelled(const TouchSet&, const Event&) {
  setState(hasRecognized() ? State::Cancelled : State::Failed);
}

void PanGestureRecognizer::reset() { velocity_ = {}; }

Point PanGestureRecognizer::windowDeltaInView(const Point& delta, const View* view) const {
  auto window = touchWindow();
  if (!view || view == window.get()) return delta;
  // Converting both ends and subtracting cancels any fixed offset between window and view, which
  // must not affect a distance or a velocity.
  Point a = view->convertPointFromView({0, 0}, window.get());
  Point b = view->convertPointFromView(delta, window.get());
  return {b.x - a.x, b.y - a.y};
}

Point PanGestureRecognizer::translationInView(const View* view) const {
  return windowDeltaInView({lastPoint_.x - origin_.x, lastPoint_.y - origin_.y}, view);
}

void PanGestureRecognizer::setTranslation(const Point& translation, const View* view) {
  // The inverse of windowDeltaInView for the same view: a window delta that maps to `translation`.
  Point unit = windowDeltaInView({1, 0}, view), unitY = windowDeltaInView({0, 1}, view);
  // unit and unitY are the columns of a 2 by 2 matrix, inverted here by Cramer's rule. In a view
  // at twice the window's scale they are (0.5, 0) and (0, 0.5), det is 0.25, and a translation of
  // (10, 0) needs a window delta of (20, 0). With det zero there is no inverse, and the
  // translation itself serves as the window delta.
  double det = unit.x * unitY.y - unit.y * unitY.x;
  Point delta = translation;
  if (det != 0) {
    delta = {(translation.x * unitY.y - translation.y * unitY.x) / det,
             (unit.x * translation.y - unit.y * translation.x) / det};
  }
  origin_ = {lastPoint_.x - delta.x, lastPoint_.y - delta.y};
}

Point PanGestureRecognizer::velocityInView(const View* view) const {
  return windowDeltaInView(velocity_, view);
}

// ---- Long press ----

std::shared_ptr<LongPressGestureRecognizer> LongPressGestureRecognizer::create(Action action) {
  return makeRecognizer<LongPressGestureRecognizer>(std::move(action));
}

LongPressGestureRecognizer::~LongPressGestureRecognizer() {
  base::cancelPreviousPerformRequests(this);
}

void LongPressGestureRecognizer::touchesBegan(const TouchSet&, const Event&) {
  if (touches().size() > 1) return setState(State::Failed);
  start_ = touches().front()->locationInView(nullptr);
  base::performAfterDelay(
      self(), minimumPressDuration_,
      [this] {
        // A second finger fails the gesture without cancelling this call, so the state is checked
        // again when it fires.
        if (state() == State::Possible && numberOfTouches() > 0) setState(State::Began);
      },
      kTimeoutName);
}

void LongPressGestureRecognizer::touchesMoved(const TouchSet& moved, const Event&) {
  if (state() == State::Possible) {
    if (distance(moved.front()->locationInView(nullptr), start_) > allowableMovement_) {
      base::cancelPreviousPerformRequests(this, kTimeoutName);
      setState(State::Failed);
    }
  } else if (state() == State::Began || state() == State::Changed) {
    setState(State::Changed);
  }
}

void LongPressGestureRecognizer::touchesEnded(const TouchSet&, const Event&) {
  base::cancelPreviousPerformRequests(this, kTimeoutName);
  // A press still waiting for its time or for another recogniser is in Possible, so lifting fails
  // it.
  setState(hasRecognized() ? State::Ended : State::Failed);
}

void LongPressGestureRecognizer::reset() { base::cancelPreviousPerformRequests(this); }

// ---- Swipe ----

std::shared_ptr<SwipeGestureRecognizer> SwipeGestureRecognizer::create(Action action) {
  return makeRecognizer<SwipeGestureRecognizer>(std::move(action));
}

void SwipeGestureRecognizer::touchesBegan(const TouchSet&, const Event& event) {
  if (int(touches().size()) > touchesRequired_) return setState(State::Failed);
  // Taken again whenever a finger lands, so the jump in the centroid does not count as travel; the
  // time limit restarts with it.
  start_ = centroid(touches());
  startTime_ = event.timestamp();
}

void SwipeGestureRecognizer::touchesMoved(const TouchSet&, const Event& event) {
  if (state() != State::Possible) return;
  if (event.timestamp() - startTime_ > kMaximumDuration) return setState(State::Failed);
  if (int(touches().size()) < touchesRequired_) return;
  Point p = centroid(touches());
  double dx = p.x - start_.x, dy = p.y - start_.y;
  const double slope = std::tan(M_PI / 6);  // within 30° of the direction
  auto along = [&](SwipeDirections direction, double primary, double across) {
    // The slope is about 0.577, so 60 points to the right allow some 34.6 points of vertical
    // drift: (60, 30) matches Right, (60, 40) does not.
    return (direction_ & direction) && primary >= kMinimumDistance &&
           std::fabs(across) <= primary * slope;
  };
  // y grows downwards, so Down tests dy and Up tests -dy. Without a match the state stays
  // Possible, and later moves are tried until the time limit.
  if (along(SwipeDirection::Right, dx, dy) || along(SwipeDirection::Left, -dx, dy) ||
      along(SwipeDirection::Down, dy, dx) || along(SwipeDirection::Up, -dy, dx)) {
    setState(State::Ended);
  }
}

void SwipeGestureRecognizer::touchesEnded(const TouchSet&, const Event&) {
  if (state() == State::Possible) setState(State::Failed);
}

}  // namespace ui
