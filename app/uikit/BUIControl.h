#pragma once
// One block per control event, written where the control is made instead of in a target method.
// A second block for an event replaces the first.
//
//   BUIControl::handleControlEvent(*button, ui::ControlEvent::TouchUpInside,
//                                  [weak = weakSelf()](ui::Control&) { ... });

#include <functional>
#include <string>
#include <string_view>

#include "platform/ui/control.h"

class BUIControl {
 public:
  using Handler = std::function<void(ui::Control& control)>;

  // Stores the block under the event's name and has the control send that event to it. Only
  // the events of the platform's table reach a block: any other value (two events together)
  // is kept under "description" and never runs.
  static void handleControlEvent(ui::Control& control, ui::ControlEvents event, Handler block);
  static void removeHandlerForEvent(ui::Control& control, ui::ControlEvents event);
  // Runs the block stored for the event, if any.
  static void callActionBlock(ui::Control& control, ui::ControlEvents event);

  // "UIControlEventTouchUpInside" for 64 and so on; "description" for a value not in the table.
  static std::string eventName(ui::ControlEvents event);
  // The value of a name of the table; 0xFFFFFFFF for any other name.
  static ui::ControlEvents eventWithName(std::string_view name);
};
