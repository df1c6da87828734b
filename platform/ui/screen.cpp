#include "platform/ui/screen.h"

namespace ui {

Screen& Screen::main() {
  static Screen screen;
  return screen;
}

Rect Screen::applicationFrame() const {
  double top = StatusBar::shared().frame().size.height;
  return Rect(bounds_.origin.x, bounds_.origin.y + top, bounds_.size.width,
              bounds_.size.height - top);
}

StatusBar& StatusBar::shared() {
  static StatusBar bar;
  return bar;
}

void StatusBar::setHidden(bool hidden, StatusBarAnimation animation) {
  hidden_ = hidden;
  lastAnimation_ = animation;
}

void StatusBar::setStyle(StatusBarStyle style, bool animated) {
  style_ = style;
  lastAnimation_ = animated ? StatusBarAnimation::Fade : StatusBarAnimation::None;
}

Rect StatusBar::frame() const {
  if (hidden_) return {};
  return Rect(0, 0, Screen::main().bounds().size.width, kHeight);
}

}  // namespace ui
