#pragma once
// The frame a screen builds in. A screen made by name has none yet and fills the screen, as every
// opener by name then sizes it; a screen that waits for its arguments builds when it loads instead.

#include "platform/ui/geometry.h"
#include "platform/ui/screen.h"

namespace uikit {

inline ui::Rect frameOrScreen(const ui::Rect& frame) {
  return frame.isEmpty() ? ui::Screen::main().bounds() : frame;
}

}  // namespace uikit
