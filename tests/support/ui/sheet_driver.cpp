/*
 * Reads the button titles of an action sheet and answers the sheet by tapping one, with the view
 * driver doing the lookups and touches.
 */
#include "tests/support/ui/sheet_driver.h"

#include "platform/ui/action_sheet.h"
#include "platform/ui/button.h"
#include "tests/support/base/test_environment.h"

namespace qvtest {

std::vector<std::string> sheetTitles(const ViewDriver& driver) {
  std::vector<std::string> titles;
  auto sheet = driver.find<ui::ActionSheet>([](const ui::ActionSheet&) { return true; });
  for (int i = 0; sheet && i < sheet->numberOfButtons(); ++i)
    titles.push_back(sheet->buttonTitleAtIndex(i));
  return titles;
}

void chooseInSheet(ViewDriver& driver, const std::string& title) {
  driver.wait(ui::ActionSheet::kSlideDuration);
  // A title on no visible button, or on several, fails the test here.
  driver.tap(driver.findOne<ui::Button>(title));
  drainMainLoop();
}

}  // namespace qvtest
