#pragma once
// Gesture recognisers: attached to a view, they receive the touches hit-testing delivers to that
// view or its descendants, before the views do. A recogniser moves from possible to
// began/changed/ended (continuous gestures) or straight to ended (discrete ones), or fails; the
// event dispatcher arbitrates between recognisers of the same touches (failure requirements,
// exclusion unless simultaneous, delegate and view vetoes) and holds back or cancels the views'
// touches as cancelsTouchesInView / delaysTouchesBegan / delaysTouchesEnded say.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/object.h"
#include "platform/ui/delegate_check.h"
#include "platform/ui/geometry.h"
#include "platform/ui/touch.h"

namespace ui {

class View;
class Window;
class GestureRecognizer;

enum class GestureRecognizerState { Possible, Began, Changed, Ended, Cancelled, Failed };

// Every question is optional: an implementation that does not override one answers std::nullopt,
// which counts as not implemented (the recogniser behaves as without a delegate).
class GestureRecognizerDelegate {
 public:
  virtual ~GestureRecognizerDelegate() = default;
  virtual std::optional<bool> gestureRecognizerShouldBegin(GestureRecognizer&) {
    return std::nullopt;
  }
  virtual std::optional<bool> gestureRecognizerShouldReceiveTouch(GestureRecognizer&,
                                                                  const Touch&) {
    return std::nullopt;
  }
  virtual std::optional<bool> gestureRecognizerShouldRecognizeSimultaneously(
      GestureRecognizer&, GestureRecognizer& /*other*/) {
    return std::nullopt;
  }
};

class GestureRecognizer : public base::Object {
  QV_CLASS(GestureRecognizer, base::Object)

 public:
  using State = GestureRecognizerState;
  using Action = std::function<void(GestureRecognizer&)>;

  ~GestureRecognizer() override;

  // Actions run on began, changed, ended and cancelled, in the order they were added.
  void addTarget(const void* target, Action action);
  // A nullptr target removes every action.
  void removeTarget(const void* target);

  State state() const { return state_; }
  std::shared_ptr<View> view() const { return view_.lock(); }
  bool isEnabled() const { return enabled_; }
  // Disabling cancels a gesture in progress.
  void setEnabled(bool enabled);

  bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
  void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }
  bool delaysTouchesBegan() const { return delaysTouchesBegan_; }
  void setDelaysTouchesBegan(bool delays) { delaysTouchesBegan_ = delays; }
  bool delaysTouchesEnded() const { return delaysTouchesEnded_; }
  void setDelaysTouchesEnded(bool delays) { delaysTouchesEnded_ = delays; }

  // This recogniser recognises only after `other` has failed (and fails when `other` succeeds).
  // `other` is held weakly.
  void requireGestureRecognizerToFail(const std::shared_ptr<GestureRecognizer>& other);

  // Held weakly.
  std::shared_ptr<GestureRecognizerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::shared_ptr<GestureRecognizerDelegate> delegate) {
    checkDelegateHeld(delegate, "GestureRecognizer::setDelegate");
    delegate_ = delegate;
  }

  // The centroid of the recogniser's touches (the last one's place after they ended).
  Point locationInView(const View* view) const;
  size_t numberOfTouches() const { return touches_.size(); }
  Point locationOfTouch(size_t index, const View* view) const;

  // ---- Driven by the event dispatcher ----
  void receiveTouchesBegan(const TouchSet& touches, const Event& event);
  void receiveTouchesMoved(const TouchSet& touches, const Event& event);
  void receiveTouchesEnded(const TouchSet& touches, const Event& event);
  void receiveTouchesCancelled(const TouchSet& touches, const Event& event);
  // Back to possible after a finished gesture, once its touches are gone.
  void resetIfFinished();
  // Called when a recogniser this one waits for has failed or succeeded.
  void requirementSettled();
  bool isWaitingForRequirements() const { return pendingState_.has_value(); }
  // True when this recogniser must wait for `other` to fail.
  bool requiresFailureOf(const GestureRecognizer& other) const;
  // Forced failure (another recogniser won).
  void fail();
  bool allowsSimultaneousRecognition(GestureRecognizer& other);
  bool hasRecognized() const {
    return state_ == State::Began || state_ == State::Changed || state_ == State::Ended;
  }

 protected:
  GestureRecognizer() = default;
  // Subclasses follow the touches here and move the state with setState.
  virtual void touchesBegan(const TouchSet&, const Event&) {}
  virtual void touchesMoved(const TouchSet&, const Event&) {}
  virtual void touchesEnded(const TouchSet&, const Event&) {}
  virtual void touchesCancelled(const TouchSet&, const Event&);
  // Clears the subclass's tracking state for the next gesture.
  virtual void reset() {}
  // Moves the state. Beginning or recognising is subject to arbitration and may end in Failed.
  void setState(State state);
  const TouchSet& touches() const { return touches_; }
  // Stops following the touch: the recogniser hears no more of it.
  void ignoreTouch(const std::shared_ptr<Touch>& touch) { std::erase(touches_, touch); }
  // The window of the touches seen last.
  std::shared_ptr<Window> touchWindow() const { return lastWindow_.lock(); }

 private:
  friend class View;
  friend class EventDispatcher;
  struct TargetAction {
    const void* target;
    Action action;
  };
  bool shouldBegin();
  // The ones among `touches` this recogniser follows.
  TouchSet followed(const TouchSet& touches) const;
  void enterState(State state);
  void sendActions();

  std::weak_ptr<View> view_;
  std::weak_ptr<GestureRecognizerDelegate> delegate_;
  std::vector<TargetAction> actions_;
  std::vector<std::weak_ptr<GestureRecognizer>> requiredToFail_;
  TouchSet touches_;
  Point lastLocation_;  // window coordinates of the last touch seen
  std::weak_ptr<Window> lastWindow_;
  State state_ = State::Possible;
  std::optional<State> pendingState_;
  bool enabled_ = true;
  bool cancelsTouchesInView_ = true;
  bool delaysTouchesBegan_ = false;
  bool delaysTouchesEnded_ = true;
};

}  // namespace ui
