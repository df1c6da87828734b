#pragma once
// The colours the sales-lead lists, their rows and their remark box share.

#include "platform/ui/color.h"

namespace salesleadslook {

inline ui::Color pageGrey() { return ui::Color::fromRGB(236, 238, 240); }
inline ui::Color textGrey() { return ui::Color::fromRGB(141, 142, 144); }
inline ui::Color lineGrey() { return ui::Color::fromRGB(209, 209, 209); }

}  // namespace salesleadslook
