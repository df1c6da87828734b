/*
 * Edits wrapped text inside a scroll view, with an EditableText holding the characters, selection
 * and composition, and a label drawing them. Edits by a person pass through the delegate's
 * question, and those that change the text go on to changedByTyping, which lays out, scrolls and
 * then reports. Text set in code only lays out again. updateShownText is the one place that sizes
 * the label and the scrollable content, so whatever affects wrapping or height has to end there.
 */
#include "platform/ui/text_view.h"

#include <algorithm>
#include <cmath>

#include "platform/base/notification_center.h"
#include "platform/ui/delegate_check.h"
#include "platform/ui/gesture_recognizers.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/menu_controller.h"
#include "platform/ui/window.h"

namespace ui {

QV_REGISTER_CLASS(TextView)

TextView::~TextView() {
  Keyboard::shared().inputWillGoAway(this);
  MenuController::shared().viewWillGoAway(this);
}

void TextView::initWithFrame(const Rect& frame) {
  ScrollView::initWithFrame(frame);
  setBackgroundColor(Color::white());
  setAlwaysBounceVertical(false);
  textLabel_ = Label::create();
  textLabel_->setNumberOfLines(0);
  textLabel_->setLineBreakMode(LineBreakMode::WordWrap);
  textLabel_->setFont(font_);
  addSubview(textLabel_);
  addGestureRecognizer(
      LongPressGestureRecognizer::create([weak = weakSelf()](GestureRecognizer& g) {
        auto self = weak.lock();
        if (!self || g.state() != GestureRecognizerState::Began || !self->selectable_) return;
        // An editable view must gain focus before the menu shows, and a refusal shows no menu. A
        // read-only view shows it without focus.
        if (!self->isFirstResponder() && self->textEditable_ && !self->becomeFirstResponder())
          return;
        MenuController::shared().showEditMenu(*self);
      }));
  updateShownText();
}

void TextView::setDelegate(std::shared_ptr<TextViewDelegate> delegate) {
  checkDelegateHeld(delegate, "TextView::setDelegate");
  textDelegate_ = delegate;
  ScrollView::setDelegate(delegate);
}

void TextView::setText(std::string text) {
  editable_.setText(std::move(text));
  updateShownText();
}

void TextView::setFont(const Font& font) {
  font_ = font;
  textLabel_->setFont(font);
  updateShownText();
}

void TextView::setTextColor(const Color& color) {
  textColor_ = color;
  textLabel_->setTextColor(color);
}

void TextView::setTextAlignment(TextAlignment alignment) {
  alignment_ = alignment;
  textLabel_->setTextAlignment(alignment);
}

void TextView::setEditable(bool editable) {
  textEditable_ = editable;
  if (!editable && isFirstResponder()) resignFirstResponder();
}

void TextView::setTextContainerInset(const EdgeInsets& insets) {
  textContainerInset_ = insets;
  updateShownText();
}

void TextView::reloadInputViews() {
  if (isFirstResponder()) Keyboard::shared().reloadInputViews();
}

double TextView::textWidth() const {
  return std::max(0.0, bounds().width() - textContainerInset_.left - textContainerInset_.right -
                           2 * kLineFragmentPadding);
}

void TextView::updateShownText() {
  // During composition the label takes attributed text, so that only the marked range is
  // underlined; otherwise plain text is enough.
  if (auto marked = editable_.marked()) {
    AttributedString styled(text(), {.font = font_, .foregroundColor = textColor_});
    styled.addAttributes({.underline = UnderlineStyle::Single}, *marked);
    textLabel_->setAttributedText(styled);
  } else {
    textLabel_->setText(text());
  }
  // An empty line still takes a line's height, as the caret needs it.
  Size fit = textLabel_->sizeThatFits({textWidth(), 0});
  double height = std::max(std::ceil(fit.height), std::ceil(font_.lineHeight()));
  // A final line feed opens a line that the caret can stand on, so it gets its own height. If
  // "a\n" measures 14.3 with a line height of 14.3, the label is 15 + 15 = 30 high, and the
  // default insets make the content 46.
  if (!text().empty() && text().back() == '\n') height += std::ceil(font_.lineHeight());
  textLabel_->setFrame({textOrigin().x, textOrigin().y, textWidth(), height});
  setContentSize({bounds().width(), height + textContainerInset_.top + textContainerInset_.bottom});
  shownTextDidChange();
}

Point TextView::textOrigin() const {
  return {textContainerInset_.left + kLineFragmentPadding, textContainerInset_.top};
}

void TextView::layoutSubviews() {
  ScrollView::layoutSubviews();
  // Only a new width changes the wrapping. updateShownText gives the label this width, so the next
  // pass finds them equal and does no work.
  if (textLabel_->frame().width() != textWidth()) updateShownText();
}

// ---- First responder ----

bool TextView::canBecomeFirstResponder() const { return textEditable_ && window() != nullptr; }

bool TextView::becomeFirstResponder() {
  if (isFirstResponder()) return true;
  if (!canBecomeFirstResponder()) return false;
  // Delegate and notification handlers may drop the last outside reference to the view; this one
  // keeps it alive until the method returns.
  auto keep = sharedFromThis();
  auto d = delegate();
  // No answer counts as yes. The question comes before any state changes, so a refusal leaves
  // everything as it was.
  if (d && !d->textViewShouldBeginEditing(*this).value_or(true)) return false;
  Keyboard::SwitchScope switching;
  if (!ScrollView::becomeFirstResponder()) return false;
  // Editing starts with the caret after the last character, set before the delegate hears of it.
  editable_.setSelection({editable_.length(), 0});
  if (d) d->textViewDidBeginEditing(*this);
  base::NotificationCenter::defaultCenter().post(kTextViewTextDidBeginEditingNotification, this);
  Keyboard::shared().inputDidBeginEditing(*this);
  return true;
}

bool TextView::resignFirstResponder() {
  if (!isFirstResponder()) return ScrollView::resignFirstResponder();
  auto keep = sharedFromThis();
  auto d = delegate();
  if (d && !d->textViewShouldEndEditing(*this).value_or(true)) return false;
  // Composition ends before focus goes, so the updateShownText below finds no marked range and
  // draws the text without its underline.
  editable_.unmark();
  ScrollView::resignFirstResponder();
  MenuController::shared().hideMenu();
  updateShownText();
  if (d) d->textViewDidEndEditing(*this);
  base::NotificationCenter::defaultCenter().post(kTextViewTextDidEndEditingNotification, this);
  Keyboard::shared().inputDidEndEditing(*this);
  return true;
}

void TextView::touchesEnded(const TouchSet& touches, const Event& event) {
  // A touch that halted scrolling is left to the scroll view and does not start editing.
  if (touchStoppedMotion()) return ScrollView::touchesEnded(touches, event);
  if (textEditable_ && !isFirstResponder()) becomeFirstResponder();
}

// ---- Typing ----

bool TextView::askShouldChange(Range range, const std::string& replacement) {
  auto d = delegate();
  return !d || d->textViewShouldChangeTextInRange(*this, range, replacement).value_or(true);
}

void TextView::changedByTyping() {
  // Layout comes first: scrolling needs the new content size, and the delegate then sees a view
  // already up to date.
  updateShownText();
  scrollRangeToVisible(editable_.selection());
  if (auto d = delegate()) d->textViewDidChange(*this);
  base::NotificationCenter::defaultCenter().post(kTextViewTextDidChangeNotification, this);
}

void TextView::insertText(const std::string& typed) {
  auto keep = sharedFromThis();
  auto ask = [this](Range r, const std::string& s) { return askShouldChange(r, s); };
  // The edit puts its question to the delegate through the callback. When it returns false,
  // nothing is laid out or reported.
  if (editable_.insert(typed, ask)) changedByTyping();
}

void TextView::deleteBackward() {
  auto keep = sharedFromThis();
  auto ask = [this](Range r, const std::string& s) { return askShouldChange(r, s); };
  if (editable_.deleteBackward(ask)) changedByTyping();
}

void TextView::setMarkedText(const std::string& marked, Range selectedRange) {
  auto keep = sharedFromThis();
  auto ask = [this](Range r, const std::string& s) { return askShouldChange(r, s); };
  if (editable_.setMarked(marked, selectedRange, ask)) changedByTyping();
}

void TextView::unmarkText() {
  // Without a composition there is no underline to remove, so the layout is left alone.
  if (!editable_.marked()) return;
  editable_.unmark();
  updateShownText();
}

void TextView::setSelectedRange(Range range) {
  editable_.setSelection(range);
  if (auto d = delegate()) d->textViewDidChangeSelection(*this);
}

bool TextView::canPerformAction(EditAction action) const {
  if (!selectable_) return false;
  if (!textEditable_ && (action == EditAction::Cut || action == EditAction::Paste)) return false;
  return editActionApplies(editable_, action, traits_.secureTextEntry);
}

void TextView::performAction(EditAction action) {
  auto keep = sharedFromThis();
  auto ask = [this](Range r, const std::string& s) { return askShouldChange(r, s); };
  // An action may move only the selection, without changing the text. Comparing with the earlier
  // range tells the delegate of that case alone; a text change goes through changedByTyping
  // instead.
  Range before = editable_.selection();
  if (applyEditAction(editable_, action, ask)) return changedByTyping();
  if (editable_.selection() != before) {
    if (auto d = delegate()) d->textViewDidChangeSelection(*this);
  }
}

void TextView::scrollRangeToVisible(Range range) {
  // The line the range ends on: the height of the text up to its end.
  std::string upTo = editable_.substring({0, range.end()});
  // A space stands in for empty text so that the first line still has a height to scroll to.
  TextLayout layout({.text = AttributedString(upTo.empty() ? std::string(" ") : upTo),
                     .font = font_,
                     .width = textWidth()});
  double bottom = std::ceil(layout.size().height);
  if (!upTo.empty() && upTo.back() == '\n') bottom += std::ceil(font_.lineHeight());
  // With a line height of 14.3 and three lines measuring 42.9, bottom is 43 and top 28. The
  // default insets make the rectangle run from 36 to 59, so the margin under the last line shows
  // too.
  double top = std::max(0.0, bottom - std::ceil(font_.lineHeight()));
  scrollRectToVisible(
      {0, textContainerInset_.top + top, 1, bottom - top + textContainerInset_.bottom}, false);
}

}  // namespace ui
