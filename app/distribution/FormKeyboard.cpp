/*
 * Makes room for the keyboard by setting the insets first and then, given a focused field, raising
 * the content offset.
 */
#include "app/distribution/FormKeyboard.h"

#include "platform/ui/scroll_view.h"

namespace form_keyboard {

void follow(ui::ScrollView& scroll, double keyboardHeight, ui::View* responder) {
  ui::EdgeInsets insets = scroll.contentInset();
  insets.bottom = keyboardHeight;
  insets.left = insets.right = 0;
  scroll.setContentInset(insets);
  ui::EdgeInsets indicators = scroll.scrollIndicatorInsets();
  indicators.bottom = keyboardHeight;
  indicators.left = indicators.right = 0;
  scroll.setScrollIndicatorInsets(indicators);
  if (!responder) return;
  const ui::Rect field = responder->convertRectToView(responder->bounds(), &scroll);
  const ui::Point offset = scroll.contentOffset();
  // Content coordinates become viewport ones by taking off the offset: a field at 500, height 40,
  // offset 100 gives 528; with 350 visible the new offset is 278.
  const double fieldBottom = field.minY() - offset.y + 88 + field.height();
  const double visible = scroll.bounds().height() - keyboardHeight;
  if (fieldBottom > visible) scroll.setContentOffset({0, offset.y + fieldBottom - visible});
}

}  // namespace form_keyboard
