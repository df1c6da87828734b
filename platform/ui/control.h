#pragma once
// A control: a view with states (normal, highlighted, selected, disabled) that tracks a touch and
// sends actions to its targets for control events (touch down, up inside, value changed, …).
//
//   button->addTarget(this, &TQCarEditView::save, ui::ControlEvent::TouchUpInside);
//
// A target given as a member function is held weakly: once it is gone its actions are skipped
// and dropped. The function takes nothing, the sender, or the sender and the event.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/weak_bind.h"
#include "platform/ui/view.h"

namespace ui {

using ControlEvents = std::uint32_t;
struct ControlEvent {
  static constexpr ControlEvents TouchDown = 1 << 0;
  static constexpr ControlEvents TouchDownRepeat = 1 << 1;
  static constexpr ControlEvents TouchDragInside = 1 << 2;
  static constexpr ControlEvents TouchDragOutside = 1 << 3;
  static constexpr ControlEvents TouchDragEnter = 1 << 4;
  static constexpr ControlEvents TouchDragExit = 1 << 5;
  static constexpr ControlEvents TouchUpInside = 1 << 6;
  static constexpr ControlEvents TouchUpOutside = 1 << 7;
  static constexpr ControlEvents TouchCancel = 1 << 8;
  static constexpr ControlEvents ValueChanged = 1 << 12;
  static constexpr ControlEvents EditingDidBegin = 1 << 16;
  static constexpr ControlEvents EditingChanged = 1 << 17;
  static constexpr ControlEvents EditingDidEnd = 1 << 18;
  static constexpr ControlEvents EditingDidEndOnExit = 1 << 19;
  static constexpr ControlEvents AllTouchEvents = 0x00000FFF;
  static constexpr ControlEvents AllEditingEvents = 0x000F0000;
  static constexpr ControlEvents AllEvents = 0xFFFFFFFF;
};

using ControlStates = std::uint32_t;
struct ControlState {
  static constexpr ControlStates Normal = 0;
  static constexpr ControlStates Highlighted = 1 << 0;
  static constexpr ControlStates Disabled = 1 << 1;
  static constexpr ControlStates Selected = 1 << 2;
};

enum class ContentHorizontalAlignment { Center, Left, Right, Fill };
enum class ContentVerticalAlignment { Center, Top, Bottom, Fill };

class Control : public View {
  QV_CLASS(Control, View)

 public:
  using Action = std::function<void(Control& sender, const Event* event)>;

  static std::shared_ptr<Control> create(const Rect& frame = {}) {
    return makeView<Control>(frame);
  }

  // Adds an action for `events`. `target` identifies who added it (for removeTarget; may be
  // nullptr); a non-empty `name` names the action, and adding the same target and name again only
  // adds events. Actions run in the order they were added.
  void addTarget(const void* target, Action action, ControlEvents events, std::string name = {});
  // Adds `method` of `target` (a shared_ptr, weak_ptr, or pointer to a QV_CLASS object) for
  // `events`, holding the target weakly; removeTarget takes the target's address.
  template <typename Target, typename Method>
  requires std::is_member_function_pointer_v<Method>
  void addTarget(const Target& target, Method method, ControlEvents events, std::string name = {});
  // Removes `events` from the target's actions (a nullptr target: from every target; an empty
  // name: every action of the target); an action left without events goes.
  void removeTarget(const void* target, ControlEvents events, const std::string& name = {});
  std::vector<const void*> allTargets() const;
  ControlEvents allControlEvents() const;
  // Runs the actions registered for any of `events`.
  void sendActionsForControlEvents(ControlEvents events, const Event* event = nullptr);

  bool isEnabled() const { return enabled_; }
  virtual void setEnabled(bool enabled);
  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected);
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted);
  ControlStates state() const;

  ContentHorizontalAlignment contentHorizontalAlignment() const { return horizontalAlignment_; }
  void setContentHorizontalAlignment(ContentHorizontalAlignment alignment);
  ContentVerticalAlignment contentVerticalAlignment() const { return verticalAlignment_; }
  void setContentVerticalAlignment(ContentVerticalAlignment alignment);

  bool isTracking() const { return tracking_; }
  bool isTouchInside() const { return touchInside_; }

  // A control that can act refuses other views' single-tap recognisers, so a tap on it reaches
  // its own action rather than the recogniser of a view around it.
  bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;

  // How far outside its bounds a touch still counts as inside, as on the phone.
  static constexpr double kTouchSlop = 70;

 protected:
  // Tracking hooks: answering false from begin or continue stops tracking the touch.
  virtual bool beginTrackingWithTouch(const Touch&, const Event*) { return true; }
  virtual bool continueTrackingWithTouch(const Touch&, const Event*) { return true; }
  virtual void endTrackingWithTouch(const Touch*, const Event*) {}
  virtual void cancelTrackingWithEvent(const Event*) {}
  // Called when enabled, selected or highlighted change.
  virtual void stateDidChange() {}

  void touchesBegan(const TouchSet& touches, const Event& event) override;
  void touchesMoved(const TouchSet& touches, const Event& event) override;
  void touchesEnded(const TouchSet& touches, const Event& event) override;
  void touchesCancelled(const TouchSet& touches, const Event& event) override;

 private:
  struct TargetAction {
    const void* target;
    std::string name;
    ControlEvents events;
    Action action;
    // Set for targets held weakly: the action goes once the target has.
    std::weak_ptr<const void> weakTarget;
    bool heldWeakly = false;
    bool targetGone() const { return heldWeakly && weakTarget.expired(); }
  };
  void addEntry(TargetAction entry);
  bool isInsideWithSlop(const Touch& touch) const;

  std::vector<TargetAction> actions_;
  bool enabled_ = true;
  bool selected_ = false;
  bool highlighted_ = false;
  bool tracking_ = false;
  bool touchInside_ = false;
  ContentHorizontalAlignment horizontalAlignment_ = ContentHorizontalAlignment::Center;
  ContentVerticalAlignment verticalAlignment_ = ContentVerticalAlignment::Center;
};

template <typename Target, typename Method>
requires std::is_member_function_pointer_v<Method>
void Control::addTarget(const Target& target, Method method, ControlEvents events,
                        std::string name) {
  auto weak = base::weakRef(target);
  auto receiver = weak.lock();
  if (!receiver || !method) return;
  using Receiver = typename decltype(weak)::element_type;
  Action action = [weak, method](Control& sender, const Event* event) {
    auto owner = weak.lock();
    if (!owner) return;
    if constexpr (std::is_invocable_v<Method, Receiver&, Control&, const Event*>) {
      std::invoke(method, *owner, sender, event);
    } else if constexpr (std::is_invocable_v<Method, Receiver&, Control&>) {
      std::invoke(method, *owner, sender);
    } else {
      std::invoke(method, *owner);
    }
  };
  addEntry({receiver.get(), std::move(name), events, std::move(action), weak, true});
}

}  // namespace ui
