/*
 * Keeps the blocks in a table attached to the control itself, keyed by event name, and makes the
 * control its own target so that a sent event finds its block there. Adding, removing and running
 * a block all derive the key through the same name lookup, so the three agree. Because the table
 * is an associated value of the control, this class holds no state of its own.
 */
#include "app/uikit/BUIControl.h"

#include <map>

#include "platform/base/associated_values.h"

namespace {

// Only the address of this byte serves as the key; its value is not read.
const char kHandlersKey = 0;
constexpr const char* kUnknownEventName = "description";

using HandlerTable = std::map<std::string, BUIControl::Handler>;

struct NamedEvent {
  const char* name;
  ui::ControlEvents value;
};

constexpr NamedEvent kEvents[] = {
    {"UIControlEventTouchDown", ui::ControlEvent::TouchDown},
    {"UIControlEventTouchDownRepeat", ui::ControlEvent::TouchDownRepeat},
    {"UIControlEventTouchDragInside", ui::ControlEvent::TouchDragInside},
    {"UIControlEventTouchDragOutside", ui::ControlEvent::TouchDragOutside},
    {"UIControlEventTouchDragEnter", ui::ControlEvent::TouchDragEnter},
    {"UIControlEventTouchDragExit", ui::ControlEvent::TouchDragExit},
    {"UIControlEventTouchUpInside", ui::ControlEvent::TouchUpInside},
    {"UIControlEventTouchUpOutside", ui::ControlEvent::TouchUpOutside},
    {"UIControlEventTouchCancel", ui::ControlEvent::TouchCancel},
    {"UIControlEventAllTouchEvents", ui::ControlEvent::AllTouchEvents},
    {"UIControlEventValueChanged", ui::ControlEvent::ValueChanged},
    {"UIControlEventEditingDidBegin", ui::ControlEvent::EditingDidBegin},
    {"UIControlEventEditingChanged", ui::ControlEvent::EditingChanged},
    {"UIControlEventEditingDidEnd", ui::ControlEvent::EditingDidEnd},
    {"UIControlEventEditingDidEndOnExit", ui::ControlEvent::EditingDidEndOnExit},
    {"UIControlEventAllEditingEvents", ui::ControlEvent::AllEditingEvents},
    {"UIControlEventApplicationReserved", 0x0F000000},
    {"UIControlEventSystemReserved", 0xF0000000},
    {"UIControlEventAllEvents", ui::ControlEvent::AllEvents},
};

}  // namespace

void BUIControl::handleControlEvent(ui::Control& control, ui::ControlEvents event, Handler block) {
  const std::string name = eventName(event);
  base::associatedValueOrNew<HandlerTable>(control, &kHandlersKey)[name] = std::move(block);
  // The action is named like the event, so a second handler only finds it already there.
  ui::Control::Action action;
  if (name == kUnknownEventName) {
    action = [](ui::Control&, const ui::Event*) {};
  } else {
    // The action captures the event it was registered for, not the block, so each firing looks in
    // the table anew and a replaced block takes effect without touching the target.
    action = [event](ui::Control& sender, const ui::Event*) { callActionBlock(sender, event); };
  }
  control.addTarget(&control, std::move(action), event, name);
}

void BUIControl::removeHandlerForEvent(ui::Control& control, ui::ControlEvents event) {
  const std::string name = eventName(event);
  if (auto* table = base::associatedValue<HandlerTable>(control, &kHandlersKey)) {
    table->erase(name);
  }
  // The same event and name that handleControlEvent gave to addTarget.
  control.removeTarget(&control, event, name);
}

void BUIControl::callActionBlock(ui::Control& control, ui::ControlEvents event) {
  auto* table = base::associatedValue<HandlerTable>(control, &kHandlersKey);
  if (!table) return;
  const auto found = table->find(eventName(event));
  // Calling an empty std::function would throw, so a stored empty block counts as none.
  if (found == table->end() || !found->second) return;
  // A copy: the block may replace or remove itself while it runs.
  const Handler block = found->second;
  block(control);
}

std::string BUIControl::eventName(ui::ControlEvents event) {
  // Whole values are compared, not single bits: 0x0F000000 gives
  // "UIControlEventApplicationReserved", while 0xFF000000, both reserved ranges together, equals
  // no entry and gets the fallback name.
  for (const auto& entry : kEvents) {
    if (entry.value == event) return entry.name;
  }
  return kUnknownEventName;
}

ui::ControlEvents BUIControl::eventWithName(std::string_view name) {
  for (const auto& entry : kEvents) {
    if (entry.name == name) return entry.value;
  }
  // This does not undo eventName for a value outside the table: such a value becomes "description"
  // there, and that name becomes AllEvents here.
  return ui::ControlEvent::AllEvents;
}
