#pragma once
// The slots through which core, the web pages and the account screens reach the UI kit, the web
// layer, the subsystems, the start-up's location and the configuration provider, filled by the
// shell at launch before anything can show a message, draw a tag, build the user agent, follow a
// page's link, report a failed login or read the configuration (ConfigValues).

void fillLowerLayerSlots();
