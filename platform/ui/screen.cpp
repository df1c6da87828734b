/*
 * Keeps the single screen and the single status bar, each created on first use, and reports a
 * display change when a setter alters their state. The application frame joins the two by taking
 * the bar's height off the bounds.
 */
#include "platform/ui/screen.h"

#include "platform/ui/display_changes.h"

namespace ui {

Screen& Screen::main() {
  static Screen screen;
  return screen;
}

void Screen::setBounds(const Rect& bounds) {
  if (bounds_ == bounds) return;
  bounds_ = bounds;
  noteDisplayChange();
}

void Screen::setScale(double scale) {
  if (scale_ == scale) return;
  scale_ = scale;
  noteDisplayChange();
}

Rect Screen::applicationFrame() const {
  // A hidden bar has an empty frame, so top is 0; with the default bounds and the bar shown, 667
  // becomes 647.
  double top = StatusBar::shared().frame().size.height;
  return Rect(bounds_.origin.x, bounds_.origin.y + top, bounds_.size.width,
              bounds_.size.height - top);
}

StatusBar& StatusBar::shared() {
  static StatusBar bar;
  return bar;
}

void StatusBar::setHidden(bool hidden, StatusBarAnimation animation) {
  if (hidden_ != hidden) noteDisplayChange();
  hidden_ = hidden;
  lastAnimation_ = animation;
}

void StatusBar::setStyle(StatusBarStyle style, bool animated) {
  if (style_ != style) noteDisplayChange();
  style_ = style;
  lastAnimation_ = animated ? StatusBarAnimation::Fade : StatusBarAnimation::None;
}

Rect StatusBar::frame() const {
  if (hidden_) return {};
  return Rect(0, 0, Screen::main().bounds().size.width, kHeight);
}

}  // namespace ui
