#pragma once
// What core must show or draw belongs to the UI kit and the web layer above it. Core calls these
// slots; the shell fills them at launch. Until then a message is only written to the console, no
// tag image is drawn and the base user agent is empty.

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/color.h"
#include "platform/ui/geometry.h"

namespace ui {
class Image;
}

struct CoreSlots {
  // The toast: `message` with the bundle image `iconName` (empty for none) for `seconds`.
  using ShowMessage =
      std::function<void(const std::string& message, const std::string& iconName, int seconds)>;
  // A car-list tag: `label` in a capsule outlined and written in `color`, `size` points large, at
  // the screen's scale.
  using DrawTag = std::function<std::shared_ptr<ui::Image>(const std::string& label, ui::Size size,
                                                           ui::Color color)>;
  // The user agent of the platform's web view before the application adds its part.
  using BaseUserAgent = std::function<std::string()>;

  static ShowMessage& showMessage();
  static DrawTag& drawTag();
  static BaseUserAgent& baseUserAgent();

  // Calls the message slot, or writes the message to the console when it is empty.
  static void show(const std::string& message, const std::string& iconName, int seconds);
};
