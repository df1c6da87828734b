#pragma once
// The photo editors lay out with one measure on small phones and another where the application
// frame is at least 414 points wide.

#include "platform/ui/screen.h"

namespace photos {

inline bool isWideScreen() { return ui::Screen::main().applicationFrame().width() >= 414; }

inline double byScreenWidth(double small, double wide) { return isWideScreen() ? wide : small; }

}  // namespace photos
