#pragma once
// Fills the core's slots with the UI kit's toast and bubble drawing; the shell calls it at launch,
// tests of core behaviour that shows something call it too.

namespace uikit {

void installCoreSlots();

}  // namespace uikit
