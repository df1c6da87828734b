#pragma once
// Image insets that put an image of a known size at a place on a button. They are returned, not
// applied: callers pass them to setImageEdgeInsets.

#include "platform/ui/geometry.h"

namespace ui {
class Button;
}

class ButtonUtil {
 public:
  // The image's top-left corner at `offset` from the button's top-left corner.
  static ui::EdgeInsets setImageEdgeInsetsFromOriginOffSet(const ui::Button& button,
                                                           const ui::Point& offset,
                                                           const ui::Size& imageSize);
  // The image centred, then moved by `offset`.
  static ui::EdgeInsets setImageEdgeInsetsFromCenterOffSet(const ui::Button& button,
                                                           const ui::Point& offset,
                                                           const ui::Size& imageSize);
};
