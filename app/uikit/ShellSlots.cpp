/*
 * Forwards each request to a function held in one shared set of slots, testing it first because
 * calling an empty std::function throws.
 */
#include "app/uikit/ShellSlots.h"

ShellSlots::Slots& ShellSlots::slots() {
  // Built on first use, so filling it does not depend on the initialisation order of other
  // statics.
  static Slots filled;
  return filled;
}

long ShellSlots::monitorCall(const std::string& phone) {
  return slots().monitorCall ? slots().monitorCall(phone) : 0;
}

void ShellSlots::setTabBarHidden(bool hidden, bool animated) {
  if (slots().setTabBarHidden) slots().setTabBarHidden(hidden, animated);
}

void ShellSlots::setTabBadge(int tab, const std::optional<std::string>& text) {
  if (slots().setTabBadge) slots().setTabBadge(tab, text);
}

void ShellSlots::uploadCallRecords() {
  if (slots().uploadCallRecords) slots().uploadCallRecords();
}

void ShellSlots::checkUpdateWithToast(bool showToast) {
  if (slots().checkUpdateWithToast) slots().checkUpdateWithToast(showToast);
}
