/*
 * Converts a touch's stored window locations into a view's coordinates and picks an event's
 * touches by view.
 */
#include "platform/ui/touch.h"

#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace ui {
namespace {

Point windowPointInView(const Point& point, const Window* window, const View* view) {
  if (!view || view == window) return point;
  return view->convertPointFromView(point, window);
}

}  // namespace

Point Touch::locationInView(const View* view) const {
  // The temporary from lock() lasts until the full expression ends, so the raw window pointer
  // stays valid during the conversion.
  return windowPointInView(location_, window_.lock().get(), view);
}

Point Touch::previousLocationInView(const View* view) const {
  return windowPointInView(previousLocation_, window_.lock().get(), view);
}

TouchSet Event::touchesForView(const View* view) const {
  TouchSet result;
  for (const auto& touch : touches_) {
    if (touch->view().get() == view) result.push_back(touch);
  }
  return result;
}

}  // namespace ui
