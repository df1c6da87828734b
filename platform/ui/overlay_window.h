#pragma once
// A window of the platform's own floating parts (keyboard, menus, alerts, the progress overlay),
// above the application's. Unless told otherwise it takes only the touches its own views take: a
// touch that lands on the window itself goes on to the windows below (after the window has heard
// of it). It belongs to the run of the application it was made in: once a fresh sandbox has been
// opened (a new test) it hides itself rather than take touches meant for the new run.

#include <functional>
#include <memory>

#include "platform/ui/window.h"

namespace ui {

class OverlayWindow : public Window {
  QV_CLASS(OverlayWindow, Window)

 public:
  static std::shared_ptr<OverlayWindow> create(WindowLevel level);

  // Runs when a touch lands outside every view of the window that takes touches (the touch then
  // goes on below). A menu hides itself here.
  void setTouchOutsideHandler(std::function<void()> handler) { touchOutside_ = std::move(handler); }

  bool passesTouchesThrough() const { return passesTouchesThrough_; }
  void setPassesTouchesThrough(bool passes) { passesTouchesThrough_ = passes; }
  // True once the sandbox it was made with has been replaced.
  bool isStale() const;

  void initWithFrame(const Rect& frame) override;
  std::shared_ptr<View> hitTest(const Point& point, const Event* event) override;

 private:
  std::function<void()> touchOutside_;
  unsigned generation_ = 0;
  bool passesTouchesThrough_ = true;
};

}  // namespace ui
