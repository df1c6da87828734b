#pragma once
// The concrete recognisers: tap, pan, long press, swipe. Distances are in points, times in
// seconds of the active clock (taps waiting for the next tap, long presses waiting to begin).

#include <cstdint>
#include <memory>

#include "platform/ui/gesture_recognizer.h"

namespace ui {

// Discrete: recognised when the required number of taps has ended, each within kMaximumTapGap of
// the previous one and without moving more than kAllowableMovement.
class TapGestureRecognizer : public GestureRecognizer {
  QV_CLASS(TapGestureRecognizer, GestureRecognizer)

 public:
  static std::shared_ptr<TapGestureRecognizer> create(Action action = {});
  static constexpr double kAllowableMovement = 10;
  static constexpr double kMaximumTapGap = 0.35;

  int numberOfTapsRequired() const { return tapsRequired_; }
  void setNumberOfTapsRequired(int taps) { tapsRequired_ = taps; }
  int numberOfTouchesRequired() const { return touchesRequired_; }
  void setNumberOfTouchesRequired(int touches) { touchesRequired_ = touches; }

  ~TapGestureRecognizer() override;

 protected:
  void touchesBegan(const TouchSet& touches, const Event& event) override;
  void touchesMoved(const TouchSet& touches, const Event& event) override;
  void touchesEnded(const TouchSet& touches, const Event& event) override;
  void reset() override;

 private:
  int tapsRequired_ = 1;
  int touchesRequired_ = 1;
  int tapsSeen_ = 0;
  Point start_;  // window coordinates
};

// Continuous: begins once a touch has moved kHysteresis points; translation counts from where
// the touch went down.
class PanGestureRecognizer : public GestureRecognizer {
  QV_CLASS(PanGestureRecognizer, GestureRecognizer)

 public:
  static std::shared_ptr<PanGestureRecognizer> create(Action action = {});
  static constexpr double kHysteresis = 10;

  size_t minimumNumberOfTouches() const { return minimumTouches_; }
  void setMinimumNumberOfTouches(size_t count) { minimumTouches_ = count; }
  size_t maximumNumberOfTouches() const { return maximumTouches_; }
  void setMaximumNumberOfTouches(size_t count) { maximumTouches_ = count; }

  Point translationInView(const View* view) const;
  void setTranslation(const Point& translation, const View* view);
  // Points per second in `view`'s coordinates, from the latest movement.
  Point velocityInView(const View* view) const;

 protected:
  void touchesBegan(const TouchSet& touches, const Event& event) override;
  void touchesMoved(const TouchSet& touches, const Event& event) override;
  void touchesEnded(const TouchSet& touches, const Event& event) override;
  void touchesCancelled(const TouchSet& touches, const Event& event) override;
  void reset() override;

 private:
  Point windowDeltaInView(const Point& delta, const View* view) const;
  size_t minimumTouches_ = 1;
  size_t maximumTouches_ = SIZE_MAX;
  Point origin_;    // window coordinates where translation is zero
  Point velocity_;  // window coordinates, points per second
  Point lastPoint_;
  double lastTime_ = 0;
};

// Continuous: begins after the touch has stayed down minimumPressDuration without moving more
// than allowableMovement; moving afterwards changes it, lifting ends it.
class LongPressGestureRecognizer : public GestureRecognizer {
  QV_CLASS(LongPressGestureRecognizer, GestureRecognizer)

 public:
  static std::shared_ptr<LongPressGestureRecognizer> create(Action action = {});
  ~LongPressGestureRecognizer() override;

  double minimumPressDuration() const { return minimumPressDuration_; }
  void setMinimumPressDuration(double seconds) { minimumPressDuration_ = seconds; }
  double allowableMovement() const { return allowableMovement_; }
  void setAllowableMovement(double points) { allowableMovement_ = points; }

 protected:
  void touchesBegan(const TouchSet& touches, const Event& event) override;
  void touchesMoved(const TouchSet& touches, const Event& event) override;
  void touchesEnded(const TouchSet& touches, const Event& event) override;
  void reset() override;

 private:
  double minimumPressDuration_ = 0.5;
  double allowableMovement_ = 10;
  Point start_;
};

using SwipeDirections = std::uint32_t;
struct SwipeDirection {
  static constexpr SwipeDirections Right = 1 << 0;
  static constexpr SwipeDirections Left = 1 << 1;
  static constexpr SwipeDirections Up = 1 << 2;
  static constexpr SwipeDirections Down = 1 << 3;
};

// Discrete: recognised when the touch travels kMinimumDistance in an allowed direction within
// kMaximumDuration, staying within 30° of that direction.
class SwipeGestureRecognizer : public GestureRecognizer {
  QV_CLASS(SwipeGestureRecognizer, GestureRecognizer)

 public:
  static std::shared_ptr<SwipeGestureRecognizer> create(Action action = {});
  static constexpr double kMinimumDistance = 50;
  static constexpr double kMaximumDuration = 0.5;

  SwipeDirections direction() const { return direction_; }
  void setDirection(SwipeDirections direction) { direction_ = direction; }
  int numberOfTouchesRequired() const { return touchesRequired_; }
  void setNumberOfTouchesRequired(int touches) { touchesRequired_ = touches; }

 protected:
  void touchesBegan(const TouchSet& touches, const Event& event) override;
  void touchesMoved(const TouchSet& touches, const Event& event) override;
  void touchesEnded(const TouchSet& touches, const Event& event) override;

 private:
  SwipeDirections direction_ = SwipeDirection::Right;
  int touchesRequired_ = 1;
  Point start_;
  double startTime_ = 0;
};

}  // namespace ui
