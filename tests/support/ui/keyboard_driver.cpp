/*
 * Presses the shared keyboard for a test, after checking that an input is focused; without one the
 * test fails and nothing is pressed. The return key and each composition step are followed by a
 * settle, so what they set off has run before the next step.
 */
#include "tests/support/ui/keyboard_driver.h"

#include <gtest/gtest.h>

#include <string_view>

#include "platform/ui/keyboard.h"
#include "platform/ui/window.h"
#include "tests/support/ui/view_driver.h"

namespace qvtest {
namespace {

// Fails the test when there is no keyboard to press: the input the test meant was not focused.
bool expectKeyboard(std::string_view action) {
  if (ui::Keyboard::shared().currentInput()) return true;
  ADD_FAILURE() << action << ": the keyboard is not up for an input";
  return false;
}

}  // namespace

bool pressReturn(ViewDriver& driver) {
  if (!expectKeyboard("pressReturn")) return false;
  bool pressed = ui::Keyboard::shared().pressReturn();
  driver.settle();
  return pressed;
}

bool composeText(ViewDriver& driver, const std::vector<std::string>& stages,
                 const std::string& candidate) {
  if (!expectKeyboard("composeText")) return false;
  auto& keyboard = ui::Keyboard::shared();
  // Settling after each stage lets the input react to every intermediate text, not just the last
  // one.
  for (const auto& stage : stages) {
    keyboard.setMarkedText(stage);
    driver.settle();
  }
  if (!candidate.empty()) {
    keyboard.commitMarkedText(candidate);
    driver.settle();
  }
  return true;
}

bool tapKey(ViewDriver& driver, const std::string& title) {
  if (!expectKeyboard("tapKey(\"" + title + "\")")) return false;
  // The search starts at the keyboard's own window, so a button on the screen with the same title
  // is not taken for the key. The tap itself goes through the caller's driver.
  auto key = ViewDriver(ui::Keyboard::shared().window()).findByText(title);
  if (!key) {
    ADD_FAILURE() << "tapKey: the keyboard has no key titled \"" << title << "\"";
    return false;
  }
  return driver.tap(key);
}

}  // namespace qvtest
