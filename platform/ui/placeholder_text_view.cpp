/*
 * Puts a label behind the content of a text view and refreshes its font, text, visibility and
 * frame together whenever the shown text or the hint changes.
 */
#include "platform/ui/placeholder_text_view.h"

namespace ui {

QV_REGISTER_CLASS(PlaceholderTextView)

void PlaceholderTextView::initWithFrame(const Rect& frame) {
  placeholderLabel_ = Label::create();
  placeholderLabel_->setNumberOfLines(0);
  placeholderLabel_->setBackgroundColor(Color::clear());
  placeholderLabel_->setUserInteractionEnabled(false);
  TextView::initWithFrame(frame);
  // Index 0 puts the hint behind the other subviews; it goes in once the base class has set itself
  // up.
  insertSubview(placeholderLabel_, 0);
  placeholderLabel_->setTextColor(placeholderColor_);
  shownTextDidChange();
}

void PlaceholderTextView::setPlaceholder(std::string placeholder) {
  placeholder_ = std::move(placeholder);
  shownTextDidChange();
}

void PlaceholderTextView::setPlaceholderColor(const Color& color) {
  placeholderColor_ = color;
  placeholderLabel_->setTextColor(color);
}

void PlaceholderTextView::shownTextDidChange() {
  if (!placeholderLabel_) return;  // the text view lays out its text before the hint exists
  placeholderLabel_->setFont(font());
  placeholderLabel_->setText(placeholder_);
  placeholderLabel_->setHidden(!text().empty() || placeholder_.empty());
  // The label may wrap to any number of lines, so it is measured at the text's width and its frame
  // takes the fitted height.
  const Size fit = placeholderLabel_->sizeThatFits({textWidth(), 0});
  placeholderLabel_->setFrame({textOrigin().x, textOrigin().y, textWidth(), fit.height});
}

}  // namespace ui
