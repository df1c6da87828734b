#pragma once
// How the account screens open others: above the current top from the right, and, for screens of
// other subsystems, made by registered class name, given the frame and handed their arguments
// (keys named as the screen's properties).

#include <memory>
#include <string_view>

#include "platform/base/json_fwd.h"
#include "platform/ui/geometry.h"

class TQView;

namespace account {

// nullptr when no screen class of that name is linked in.
std::shared_ptr<TQView> neighbourScreen(std::string_view className, const ui::Rect& frame,
                                        const base::Json& arguments);
// The bounds of the navigator's screen area, or the main screen's without a navigator.
ui::Rect navigatorBounds();
// Opens `screen` from the right above the current top, keeping what lies below.
void openFromRight(const std::shared_ptr<TQView>& screen);

}  // namespace account
