#pragma once
// The slots through which core, the web pages and the login screen reach the UI kit, the web
// layer, the subsystems and the start-up's location, filled by the shell at launch before anything
// can show a message, draw a tag, build the user agent, follow a page's link or report a failed
// login.

void fillLowerLayerSlots();
