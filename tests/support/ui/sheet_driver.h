#pragma once
// Reading and answering the action sheet on screen.

#include <string>
#include <vector>

#include "tests/support/ui/view_driver.h"

namespace qvtest {

// The button titles of the first action sheet on screen; empty when none shows.
std::vector<std::string> sheetTitles(const ViewDriver& driver);
// Lets the sheet rise, then taps its button `title` and runs what the tap queued.
void chooseInSheet(ViewDriver& driver, const std::string& title);

}  // namespace qvtest
