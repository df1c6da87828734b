/*
 * Keeps a page count and an index clamped to it, and derives the dot geometry and the tap handling
 * from the two.
 */
#include "platform/ui/page_control.h"

#include <algorithm>

namespace ui {

QV_REGISTER_CLASS(PageControl)

void PageControl::setNumberOfPages(int pages) {
  pages_ = std::max(0, pages);
  // Clamps the old index to the new count: with page 4 current, a drop to 3 pages makes it 2.
  setCurrentPage(current_);
  setNeedsDisplay();
}

void PageControl::setCurrentPage(int page) {
  current_ = std::clamp(page, 0, std::max(0, pages_ - 1));
  setNeedsDisplay();
}

Size PageControl::sizeForNumberOfPages(int pages) {
  if (pages <= 0) return {0, 37};
  // Gaps lie only between dots: 3 pages need 3 * 7 + 2 * 9 = 39.
  return {pages * kDotDiameter + (pages - 1) * kDotSpacing, 37};
}

Size PageControl::sizeThatFits(const Size&) const { return sizeForNumberOfPages(pages_); }

std::vector<Rect> PageControl::dotFrames() const {
  std::vector<Rect> dots;
  if (pages_ == 0 || (hidesForSinglePage_ && pages_ == 1)) return dots;
  Rect b = bounds();
  double width = sizeForNumberOfPages(pages_).width;
  double x = b.origin.x + (b.size.width - width) / 2;
  double y = b.origin.y + (b.size.height - kDotDiameter) / 2;
  for (int i = 0; i < pages_; ++i) {
    dots.emplace_back(x + i * (kDotDiameter + kDotSpacing), y, kDotDiameter, kDotDiameter);
  }
  return dots;
}

void PageControl::touchesEnded(const TouchSet& touches, const Event& event) {
  Control::touchesEnded(touches, event);
  if (!isEnabled() || touches.empty()) return;
  Point p = touches.front()->locationInView(this);
  if (!bounds().contains(p)) return;
  int page = p.x < bounds().midX() ? current_ - 1 : current_ + 1;
  // At either end the tap stops here; otherwise setCurrentPage would clamp it and value changed
  // would be sent without a change.
  if (page < 0 || page >= pages_) return;
  setCurrentPage(page);
  sendActionsForControlEvents(ControlEvent::ValueChanged, &event);
}

}  // namespace ui
