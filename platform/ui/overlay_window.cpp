/*
 * Creates a window the size of the main screen, stamps it with the sandbox generation at
 * initialisation, and compares that stamp on each hit test before deciding whether a touch stays
 * here.
 */
#include "platform/ui/overlay_window.h"

#include "platform/base/sandbox.h"
#include "platform/ui/screen.h"

namespace ui {

QV_REGISTER_CLASS(OverlayWindow)

std::shared_ptr<OverlayWindow> OverlayWindow::create(WindowLevel level) {
  auto window = makeView<OverlayWindow>(Screen::main().bounds());
  window->setWindowLevel(level);
  return window;
}

void OverlayWindow::initWithFrame(const Rect& frame) {
  Window::initWithFrame(frame);
  generation_ = base::Sandbox::generation();
}

bool OverlayWindow::isStale() const { return generation_ != base::Sandbox::generation(); }

std::shared_ptr<View> OverlayWindow::hitTest(const Point& point, const Event* event) {
  if (isStale()) {
    setHidden(true);
    return nullptr;
  }
  auto hit = Window::hitTest(point, event);
  if (hit.get() != this || !passesTouchesThrough_) return hit;
  if (touchOutside_) {
    // Called through a copy, so a handler that replaces touchOutside_ does not destroy the
    // function while it runs.
    auto handler = touchOutside_;
    handler();
  }
  return nullptr;
}

}  // namespace ui
