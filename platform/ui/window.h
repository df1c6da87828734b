#pragma once
// A window: the root of a view tree on the screen.

#include "platform/ui/view.h"

namespace ui {

class Window : public View {
  QV_CLASS(Window, View)

 public:
  static std::shared_ptr<Window> create(const Rect& frame = {}) { return makeView<Window>(frame); }
};

}  // namespace ui
