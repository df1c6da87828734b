#pragma once
// The slots through which core and the web pages reach the UI kit, the web layer and the
// subsystems, filled by the shell at launch before anything can show a message, draw a tag, build
// the user agent or follow a page's link.

void fillLowerLayerSlots();
