#pragma once
// The own car lists' reach into later subsystems, filled by the shell at launch: the market's
// keyword search screen over a list, and the share panel for a car.

void fillInventorySlots();
