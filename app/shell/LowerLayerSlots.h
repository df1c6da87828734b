#pragma once
// The slots through which core reaches the UI kit and the web layer, filled by the shell at launch
// before anything can show a message, draw a tag or build the user agent.

void fillLowerLayerSlots();
