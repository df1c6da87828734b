/*
 * Keeps one function per slot for the whole process, handed out by reference so that assigning to
 * it fills the slot; `show` falls back to stderr, without icon or duration.
 */
#include "app/core/util/CoreSlots.h"

#include <cstdio>

CoreSlots::ShowMessage& CoreSlots::showMessage() {
  static ShowMessage slot;
  return slot;
}

CoreSlots::DrawTag& CoreSlots::drawTag() {
  static DrawTag slot;
  return slot;
}

CoreSlots::BaseUserAgent& CoreSlots::baseUserAgent() {
  static BaseUserAgent slot;
  return slot;
}

void CoreSlots::show(const std::string& message, const std::string& iconName, int seconds) {
  if (auto& slot = showMessage()) {
    slot(message, iconName, seconds);
    return;
  }
  std::fprintf(stderr, "%s\n", message.c_str());
}
