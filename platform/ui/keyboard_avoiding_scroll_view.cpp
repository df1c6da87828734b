/*
 * Grows a scroll view's bottom inset by the height the keyboard covers and scrolls the focused
 * input into what remains. Two observers set up in initWithFrame drive it: a will-show notice
 * measures the overlap, and a will-hide notice puts the saved insets back. Both paths share
 * overlap_, where zero means that the current inset is the view's own.
 */
#include "platform/ui/keyboard_avoiding_scroll_view.h"

#include <algorithm>

#include "platform/ui/keyboard.h"
#include "platform/ui/window.h"

namespace ui {

void KeyboardAvoidingScrollView::initWithFrame(const Rect& frame) {
  ScrollView::initWithFrame(frame);
  auto& center = base::NotificationCenter::defaultCenter();
  showToken_ = center.observe(this, kKeyboardWillShowNotification, nullptr,
                              [this](const base::Notification& notification) {
                                if (auto info = KeyboardInfo::from(notification))
                                  keyboardWillShow(info->endFrame);
                              });
  hideToken_ = center.observe(this, kKeyboardWillHideNotification, nullptr,
                              [this](const base::Notification&) { keyboardWillHide(); });
}

void KeyboardAvoidingScrollView::keyboardWillShow(const Rect& keyboardFrame) {
  auto shownIn = window();
  if (!shownIn) return;
  // Windows cover the screen from their frame's origin; keyboard frames are in screen points.
  Rect onScreen = convertRectToView(bounds(), nullptr);
  onScreen.origin.x += shownIn->frame().minX();
  onScreen.origin.y += shownIn->frame().minY();
  const Rect covered = onScreen.intersection(keyboardFrame);
  const double overlap = covered.isNull() ? 0 : covered.height();
  // Saved only from zero overlap, because a further will-show notice can come while the inset is
  // already grown. With an own bottom of 10, overlaps of 200 and then 250 give 210 and then 260,
  // not 460.
  if (overlap_ == 0) ownInsets_ = contentInset();
  overlap_ = overlap;
  EdgeInsets insets = ownInsets_;
  insets.bottom += overlap_;
  setContentInset(insets);
  scrollFirstResponderIntoView();
}

void KeyboardAvoidingScrollView::keyboardWillHide() {
  if (overlap_ == 0) return;
  overlap_ = 0;
  setContentInset(ownInsets_);
  // The smaller inset shortens the scroll range, so the old offset may now lie past its end.
  setContentOffset(clampedContentOffset(contentOffset()));
}

void KeyboardAvoidingScrollView::scrollFirstResponderIntoView() {
  auto responder = findFirstResponder();
  if (!responder || responder.get() == this) return;
  const Rect rect = responder->convertRectToView(responder->bounds(), this);
  const double visible = std::max(0.0, bounds().height() - overlap_);
  Point offset = contentOffset();
  // The bottom edge is handled first and the top edge last, so an input taller than the visible
  // part shows its top. With 300 visible at offset 0, an input from 100 to 500 moves the offset to
  // 200, then back to 100.
  if (rect.maxY() > offset.y + visible) offset.y = rect.maxY() - visible;
  if (rect.minY() < offset.y) offset.y = rect.minY();
  offset = clampedContentOffset(offset);
  if (offset != contentOffset()) setContentOffset(offset);
}

}  // namespace ui
