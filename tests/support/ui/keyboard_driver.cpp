#include "tests/support/ui/keyboard_driver.h"

#include "platform/ui/keyboard.h"
#include "platform/ui/window.h"
#include "tests/support/ui/view_driver.h"

namespace qvtest {

bool pressReturn(ViewDriver& driver) {
  bool pressed = ui::Keyboard::shared().pressReturn();
  driver.settle();
  return pressed;
}

bool composeText(ViewDriver& driver, const std::vector<std::string>& stages,
                 const std::string& candidate) {
  auto& keyboard = ui::Keyboard::shared();
  if (!keyboard.currentInput()) return false;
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
  auto window = ui::Keyboard::shared().window();
  if (!window || !ui::Keyboard::shared().isVisible()) return false;
  auto key = ViewDriver(window).findByText(title);
  return key && driver.tap(key);
}

}  // namespace qvtest
