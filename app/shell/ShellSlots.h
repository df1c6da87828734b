#pragma once
// Fills the slots through which the later tabs' screens reach the shell (app/uikit/ShellSlots.h)
// with the application delegate, the main tab screen and the configuration provider.

void fillShellSlots();
