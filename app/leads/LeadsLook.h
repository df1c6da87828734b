#pragma once
// What the leads screens' views share of their look: they lay out on the main screen's width,
// whatever their own, and draw in a few common colours.

#include "platform/ui/color.h"
#include "platform/ui/screen.h"

namespace leadslook {

inline double screenWidth() { return ui::Screen::main().bounds().width(); }
// Texts.
inline ui::Color ink() { return ui::Color::fromRGB(51, 51, 51); }
// Hairlines between rows.
inline ui::Color line() { return ui::Color::fromRGB(211, 211, 211); }
// Buttons that act.
inline ui::Color actionBlue() { return ui::Color::fromRGB(11, 149, 255); }

}  // namespace leadslook
