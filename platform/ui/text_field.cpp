/*
 * Implements a one-line text field around editable_, which holds the text, the selection and any
 * composition in progress. Typing, deleting, composing and menu edits ask the delegate through a
 * callback, change editable_ and end in textChangedByTyping, which refreshes the labels and tells
 * targets and observers; setText only refreshes the labels. The rectangle methods build on one
 * another, and layoutSubviews uses them to place the labels, side views and clear button. The
 * editing_ flag, switched while gaining and losing first responder, decides which of these views
 * show. Methods that edit or change focus first take a strong pointer to the field, because a
 * delegate or target may let go of it meanwhile.
 */
#include "platform/ui/text_field.h"

#include <algorithm>
#include <cmath>

#include "platform/base/notification_center.h"
#include "platform/ui/gesture_recognizers.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/menu_controller.h"
#include "platform/ui/text_field_edit_policy.h"
#include "platform/ui/window.h"

namespace ui {
namespace {

const Color kPlaceholderGrey = Color::fromRGB(199, 199, 205);
// With its margin the clear button takes 24 off the text's right side: 19 for itself and 5 between
// it and the field's edge or the right view.
constexpr double kClearSize = 19;
constexpr double kClearMargin = 5;

// The gap kept at each side between the field's edge and its text, so that the text clears the
// border.
double textInset(TextBorderStyle style) {
  switch (style) {
    case TextBorderStyle::RoundedRect:
      return 7;
    case TextBorderStyle::Line:
    case TextBorderStyle::Bezel:
      return 4;
    case TextBorderStyle::None:
      return 0;
  }
  return 0;
}

}  // namespace

QV_REGISTER_CLASS(TextField)
QV_REGISTER_CLASS(TextFieldClearButton)

TextField::~TextField() {
  // The keyboard and the menu are shared and outlive the field, so both are told while its address
  // is still valid.
  Keyboard::shared().inputWillGoAway(this);
  MenuController::shared().viewWillGoAway(this);
}

void TextField::initWithFrame(const Rect& frame) {
  Control::initWithFrame(frame);
  setOpaque(false);
  setContentVerticalAlignment(ContentVerticalAlignment::Center);
  textLabel_ = Label::create();
  placeholderLabel_ = Label::create();
  placeholderLabel_->setTextColor(kPlaceholderGrey);
  // The placeholder goes in first, so the text label lies in front of it. Both labels have to
  // exist before any method that refreshes the text runs.
  for (auto& label : {placeholderLabel_, textLabel_}) {
    label->setFont(font_);
    addSubview(label);
  }
  addGestureRecognizer(
      LongPressGestureRecognizer::create([weak = weakSelf()](GestureRecognizer& g) {
        // The field owns the recognizer and with it this closure, so a strong pointer here would
        // keep the field alive for good.
        auto self = weak.lock();
        // Later states of the same press are ignored, so one press opens the menu once.
        if (!self || g.state() != GestureRecognizerState::Began) return;
        // The menu is for a field being edited. If the field cannot take focus, for instance
        // because the delegate refuses, no menu appears.
        if (!self->isFirstResponder() && !self->becomeFirstResponder()) return;
        MenuController::shared().showEditMenu(*self);
      }));
  updateShownText();
}

// ---- Text and looks ----

void TextField::setText(std::string text) {
  // Text set by code does not ask the delegate and sends no change event.
  editable_.setText(std::move(text));
  updateShownText();
}

void TextField::setPlaceholder(std::optional<std::string> placeholder) {
  placeholder_ = std::move(placeholder);
  // Drops the styled version, which updateShownText would otherwise prefer over the new plain one.
  attributedPlaceholder_.reset();
  updateShownText();
}

void TextField::setAttributedPlaceholder(std::optional<AttributedString> placeholder) {
  attributedPlaceholder_ = std::move(placeholder);
  // Keeps a plain copy, because updateShownText tests placeholder_ to decide whether there is a
  // placeholder at all.
  placeholder_ = attributedPlaceholder_
                     ? std::optional<std::string>(attributedPlaceholder_->string())
                     : std::nullopt;
  updateShownText();
}

void TextField::setFont(const Font& font) {
  font_ = font;
  textLabel_->setFont(font);
  placeholderLabel_->setFont(font);
  updateShownText();
}

void TextField::setTextColor(const Color& color) {
  textColor_ = color;
  textLabel_->setTextColor(color);
}

void TextField::setTextAlignment(TextAlignment alignment) {
  alignment_ = alignment;
  textLabel_->setTextAlignment(alignment);
  placeholderLabel_->setTextAlignment(alignment);
}

void TextField::setBorderStyle(TextBorderStyle style) {
  borderStyle_ = style;
  setNeedsDisplay();
  setNeedsLayout();
}

// These setters only store a trait. Secure entry, further down, also refreshes the labels because
// it changes what they show.
void TextField::setKeyboardType(KeyboardType type) { traits_.keyboardType = type; }
void TextField::setReturnKeyType(ReturnKeyType type) { traits_.returnKeyType = type; }
void TextField::setAutocapitalizationType(TextAutocapitalizationType type) {
  traits_.autocapitalizationType = type;
}
void TextField::setAutocorrectionType(TextAutocorrectionType type) {
  traits_.autocorrectionType = type;
}
void TextField::setEnablesReturnKeyAutomatically(bool enables) {
  traits_.enablesReturnKeyAutomatically = enables;
}

void TextField::setSecureTextEntry(bool secure) {
  traits_.secureTextEntry = secure;
  updateShownText();
}

void TextField::setInputView(std::shared_ptr<View> view) { inputView_ = std::move(view); }

void TextField::setInputAccessoryView(std::shared_ptr<View> view) {
  inputAccessoryView_ = std::move(view);
}

void TextField::reloadInputViews() {
  if (isFirstResponder()) Keyboard::shared().reloadInputViews();
}

void TextField::setClearButtonMode(TextFieldViewMode mode) {
  clearButtonMode_ = mode;
  setNeedsLayout();
}

void TextField::setLeftView(std::shared_ptr<View> view) {
  // The old view has to leave the tree before its pointer is overwritten, or it would stay on the
  // field. Passing null just removes it.
  if (leftView_) leftView_->removeFromSuperview();
  leftView_ = std::move(view);
  if (leftView_) addSubview(leftView_);
  setNeedsLayout();
}

void TextField::setLeftViewMode(TextFieldViewMode mode) {
  leftViewMode_ = mode;
  setNeedsLayout();
}

void TextField::setRightView(std::shared_ptr<View> view) {
  if (rightView_) rightView_->removeFromSuperview();
  rightView_ = std::move(view);
  if (rightView_) addSubview(rightView_);
  setNeedsLayout();
}

void TextField::setRightViewMode(TextFieldViewMode mode) {
  rightViewMode_ = mode;
  setNeedsLayout();
}

std::shared_ptr<Control> TextField::clearButton() const {
  // A button that exists but is hidden counts as none, because layoutSubviews hides the button
  // instead of destroying it.
  return clearButton_ && !clearButton_->isHidden() ? clearButton_ : nullptr;
}

// Depends on editing_, so the answer can change whenever editing begins or ends; both paths call
// updateShownText, which asks for a new layout.
bool TextField::shows(TextFieldViewMode mode) const {
  switch (mode) {
    case TextFieldViewMode::Never:
      return false;
    case TextFieldViewMode::Always:
      return true;
    case TextFieldViewMode::WhileEditing:
      return editing_;
    case TextFieldViewMode::UnlessEditing:
      return !editing_;
  }
  return false;
}

std::optional<std::string> TextField::displayedText() const {
  if (!traits_.secureTextEntry) return text();
  std::string dots;
  for (size_t i = 0; i < text().size(); ++i) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are skipped, which gives one dot
    // per code point. For "é", 0xC3 0xA9, the first byte adds a dot and the second does not.
    if ((static_cast<unsigned char>(text()[i]) & 0xC0) != 0x80) dots += "•";
  }
  return dots;
}

void TextField::updateShownText() {
  std::string shown = displayedText().value_or("");
  // With secure entry the label holds dots instead of the text, so the composition is not
  // underlined there.
  if (auto marked = editable_.marked(); marked && !traits_.secureTextEntry) {
    // The composition shows underlined.
    AttributedString styled(shown, {.font = font_, .foregroundColor = textColor_});
    styled.addAttributes({.underline = UnderlineStyle::Single}, *marked);
    textLabel_->setAttributedText(styled);
  } else {
    textLabel_->setText(shown);
  }
  if (attributedPlaceholder_) {
    AttributedString styled(attributedPlaceholder_->string(),
                            {.font = font_, .foregroundColor = kPlaceholderGrey});
    // The field's font and grey cover the whole string first, then the placeholder's own
    // attributes are laid over them run by run.
    for (auto& run : attributedPlaceholder_->runs())
      styled.addAttributes(run.attributes, run.range);
    placeholderLabel_->setAttributedText(styled);
  } else {
    placeholderLabel_->setText(placeholder_);
  }
  // Tests the real text, not the label's. An empty placeholder string counts as set; only a
  // missing one hides the label here.
  placeholderLabel_->setHidden(!text().empty() || !placeholder_);
  // Whether the clear button shows depends on the text being empty, so new text may need new
  // placement.
  setNeedsLayout();
}

// ---- Placement ----

Rect TextField::borderRectForBounds(const Rect& bounds) const { return bounds; }

// Starts from the border's inset and narrows each side for whatever shows there. For a rounded
// field 200 wide with a clear button, left is 7 and right is the smaller of 193 and 200 - 5 - 19 =
// 176, which leaves a width of 169.
Rect TextField::textRectForBounds(const Rect& bounds) const {
  double inset = textInset(borderStyle_);
  double left = bounds.minX() + inset, right = bounds.maxX() - inset;
  if (leftView_ && shows(leftViewMode_))
    left = std::max(left, leftViewRectForBounds(bounds).maxX());
  if (rightView_ && shows(rightViewMode_)) {
    right = std::min(right, rightViewRectForBounds(bounds).minX());
  }
  if (shows(clearButtonMode_) && !text().empty()) {
    right = std::min(right, clearButtonRectForBounds(bounds).minX());
  }
  // Side views wider than the field would give a negative width, so it stops at zero.
  return {left, bounds.minY(), std::max(0.0, right - left), bounds.height()};
}

Rect TextField::placeholderRectForBounds(const Rect& bounds) const {
  return textRectForBounds(bounds);
}

Rect TextField::editingRectForBounds(const Rect& bounds) const { return textRectForBounds(bounds); }

Rect TextField::clearButtonRectForBounds(const Rect& bounds) const {
  double right = bounds.maxX();
  // With a right view showing, the button moves to its left: in a field 200 wide with a right view
  // 20 wide, it ends at 180 - 5 = 175.
  if (rightView_ && shows(rightViewMode_)) right = rightViewRectForBounds(bounds).minX();
  return {right - kClearMargin - kClearSize, bounds.minY() + (bounds.height() - kClearSize) / 2,
          kClearSize, kClearSize};
}

// Uses the size the view already has and centres it vertically; a view taller than the field
// sticks out equally above and below.
Rect TextField::leftViewRectForBounds(const Rect& bounds) const {
  if (!leftView_) return {};
  Size size = leftView_->bounds().size;
  return {bounds.minX(), bounds.minY() + (bounds.height() - size.height) / 2, size.width,
          size.height};
}

Rect TextField::rightViewRectForBounds(const Rect& bounds) const {
  if (!rightView_) return {};
  Size size = rightView_->bounds().size;
  return {bounds.maxX() - size.width, bounds.minY() + (bounds.height() - size.height) / 2,
          size.width, size.height};
}

void TextField::layoutSubviews() {
  Rect b = bounds();
  if (leftView_) {
    // Hidden instead of removed, so the view can come back when editing begins or ends.
    leftView_->setHidden(!shows(leftViewMode_));
    leftView_->setFrame(leftViewRectForBounds(b));
  }
  if (rightView_) {
    rightView_->setHidden(!shows(rightViewMode_));
    rightView_->setFrame(rightViewRectForBounds(b));
  }
  bool clear = shows(clearButtonMode_) && !text().empty();
  // Made the first time it is needed and then kept, so a field that never shows one never creates
  // it.
  if (clear && !clearButton_) {
    clearButton_ = TextFieldClearButton::create();
    clearButton_->addTarget(this, &TextField::clearTapped, ControlEvent::TouchUpInside);
    addSubview(clearButton_);
  }
  if (clearButton_) {
    clearButton_->setHidden(!clear);
    clearButton_->setFrame(clearButtonRectForBounds(b));
  }
  textLabel_->setFrame(editing_ ? editingRectForBounds(b) : textRectForBounds(b));
  placeholderLabel_->setFrame(placeholderRectForBounds(b));
}

void TextField::drawRect(const Rect&) {
  auto* context = GraphicsContext::current();
  // Without a current context there is nothing to draw into.
  if (!context) return;
  Rect border = borderRectForBounds(bounds());
  switch (borderStyle_) {
    case TextBorderStyle::None:
      break;
    case TextBorderStyle::Line:
      context->setStrokeColor(Color::black());
      context->setLineWidth(1);
      // A stroke straddles its path, so moving in by half the line width keeps the whole line
      // inside the border.
      context->strokeRect(border.insetBy(0.5, 0.5));
      break;
    case TextBorderStyle::Bezel:
      context->setStrokeColor(Color::fromWhite(0.6));
      context->setLineWidth(1);
      context->strokeRect(border.insetBy(0.5, 0.5));
      break;
    case TextBorderStyle::RoundedRect:
      context->beginPath();
      // Again half of the line width, 0.5 here, so that the fill and the stroke below share one
      // outline.
      context->addRoundedRect(border.insetBy(0.25, 0.25), 5);
      context->setFillColor(Color::white());
      context->fillPath();
      context->beginPath();
      context->addRoundedRect(border.insetBy(0.25, 0.25), 5);
      context->setStrokeColor(Color::fromWhite(0.8));
      context->setLineWidth(0.5);
      context->strokePath();
      break;
  }
}

// ---- First responder ----

bool TextField::canBecomeFirstResponder() const { return isEnabled() && window() != nullptr; }

bool TextField::becomeFirstResponder() {
  if (isFirstResponder()) return true;
  if (!canBecomeFirstResponder()) return false;
  auto keep = sharedFromThis();
  auto d = delegate();
  // A delegate that gives no answer counts as agreeing; the other delegate questions in this class
  // follow the same rule.
  if (d && !d->textFieldShouldBeginEditing(*this).value_or(true)) return false;
  // Lives until the method returns, so it spans both the base call, in which another field may
  // resign, and the call to the keyboard at the end.
  Keyboard::SwitchScope switching;
  // The base can still refuse, for instance when the current responder will not resign. Nothing
  // has changed on this field by then.
  if (!Control::becomeFirstResponder()) return false;
  editing_ = true;
  // This clearing does not go through textFieldShouldClear and sends no change event.
  if (clearsOnBeginEditing_) editable_.setText("");
  // An empty selection at the end of the text, which puts the caret after the last character.
  editable_.setSelection({editable_.length(), 0});
  updateShownText();
  sendActionsForControlEvents(ControlEvent::EditingDidBegin);
  if (d) d->textFieldDidBeginEditing(*this);
  base::NotificationCenter::defaultCenter().post(kTextFieldTextDidBeginEditingNotification, this);
  Keyboard::shared().inputDidBeginEditing(*this);
  return true;
}

bool TextField::resignFirstResponder() {
  if (!isFirstResponder()) return Control::resignFirstResponder();
  auto keep = sharedFromThis();
  auto d = delegate();
  if (d && !d->textFieldShouldEndEditing(*this).value_or(true)) return false;
  // Takes the composition as it stands, but only once the delegate has agreed; a refusal above
  // leaves it in progress.
  editable_.unmark();
  Control::resignFirstResponder();
  // Has to change before the event and the delegate call below, so that those who hear of the end
  // find the field no longer editing.
  editing_ = false;
  MenuController::shared().hideMenu();
  updateShownText();
  sendActionsForControlEvents(ControlEvent::EditingDidEnd);
  if (d) d->textFieldDidEndEditing(*this);
  base::NotificationCenter::defaultCenter().post(kTextFieldTextDidEndEditingNotification, this);
  Keyboard::shared().inputDidEndEditing(*this);
  return true;
}

void TextField::touchesEnded(const TouchSet& touches, const Event& event) {
  // Worked out before the base call, because that may run targets which move or resize the field.
  bool inside = !touches.empty() && bounds().contains(touches.front()->locationInView(this));
  Control::touchesEnded(touches, event);
  if (inside && isEnabled() && !isFirstResponder()) becomeFirstResponder();
}

// ---- Typing ----

bool TextField::askShouldChange(Range range, const std::string& replacement) {
  auto d = delegate();
  return !d || d->textFieldShouldChangeCharactersInRange(*this, range, replacement).value_or(true);
}

// The common end of a user's edit: labels first, so that targets and observers find the new text
// already on show.
void TextField::textChangedByTyping() {
  updateShownText();
  sendActionsForControlEvents(ControlEvent::EditingChanged);
  base::NotificationCenter::defaultCenter().post(kTextFieldTextDidChangeNotification, this);
}

void TextField::insertText(const std::string& typed) {
  auto keep = sharedFromThis();
  if (typed == "\n") {
    // The return key: a composition in progress is taken as it stands, otherwise the delegate
    // decides; a field never takes a line break.
    if (editable_.marked()) {
      editable_.unmark();
      return textChangedByTyping();
    }
    return returnPressed();
  }
  auto ask = [this](Range r, const std::string& s) { return askShouldChange(r, s); };
  // The callback lets editable_ ask before it changes anything. When it reports no change, no
  // event is sent.
  if (editable_.insert(typed, ask)) textChangedByTyping();
}

void TextField::returnPressed() {
  auto d = delegate();
  if (d && !d->textFieldShouldReturn(*this).value_or(true)) return;
  // Read before the event goes out, because a target may add or remove targets while it runs.
  bool endsOnExit = allControlEvents() & ControlEvent::EditingDidEndOnExit;
  sendActionsForControlEvents(ControlEvent::EditingDidEndOnExit);
  // The return key ends editing only if someone listens for this event; otherwise the field stays
  // first responder.
  if (endsOnExit) resignFirstResponder();
}

void TextField::deleteBackward() {
  auto keep = sharedFromThis();
  auto ask = [this](Range r, const std::string& s) { return askShouldChange(r, s); };
  if (editable_.deleteBackward(ask)) textChangedByTyping();
}

void TextField::setMarkedText(const std::string& marked, Range selectedRange) {
  auto keep = sharedFromThis();
  auto ask = [this](Range r, const std::string& s) { return askShouldChange(r, s); };
  if (editable_.setMarked(marked, selectedRange, ask)) textChangedByTyping();
}

// Ends the composition and its underline without a change event, unlike the return key in
// insertText.
void TextField::unmarkText() {
  if (!editable_.marked()) return;
  editable_.unmark();
  updateShownText();
}

void TextField::setSelectedRange(Range range) { editable_.setSelection(range); }

void TextField::clearTapped() {
  auto keep = sharedFromThis();
  auto d = delegate();
  if (d && !d->textFieldShouldClear(*this).value_or(true)) return;
  editable_.setText("");
  textChangedByTyping();
  // Tapping the button in a field that is not being edited also starts editing. The change event
  // has gone out by then, so it precedes EditingDidBegin.
  if (!isFirstResponder()) becomeFirstResponder();
}

// ---- Edit menu ----

namespace {
TextFieldEditActionPolicy& editActionPolicy() {
  // Created on first use, so it is ready even if a policy is set while other globals are still
  // being initialised.
  static TextFieldEditActionPolicy policy;
  return policy;
}
}  // namespace

// One policy serves every text field. Setting an empty one brings back the built-in rules.
void setTextFieldEditActionPolicy(TextFieldEditActionPolicy policy) {
  editActionPolicy() = std::move(policy);
}

bool TextField::canPerformAction(EditAction action) const {
  // An installed policy has the last word; the built-in rules are not asked as well.
  if (const auto& policy = editActionPolicy()) return policy(*this, action);
  return editActionApplies(editable_, action, traits_.secureTextEntry);
}

// Menu edits pass the same delegate question and send the same change event as typing.
void TextField::performAction(EditAction action) {
  auto keep = sharedFromThis();
  auto ask = [this](Range r, const std::string& s) { return askShouldChange(r, s); };
  if (applyEditAction(editable_, action, ask)) textChangedByTyping();
}

void TextFieldClearButton::drawRect(const Rect&) {
  auto* context = GraphicsContext::current();
  if (!context) return;
  Rect b = bounds();
  context->setFillColor(Color::fromRGB(142, 142, 147));
  context->fillEllipse(b);
  context->setStrokeColor(Color::white());
  context->setLineWidth(1.5);
  // Both strokes of the cross form one path. In a button 19 wide they run from 6 to 13, leaving 6
  // free on every side.
  context->beginPath();
  context->moveTo({b.minX() + 6, b.minY() + 6});
  context->lineTo({b.maxX() - 6, b.maxY() - 6});
  context->moveTo({b.maxX() - 6, b.minY() + 6});
  context->lineTo({b.minX() + 6, b.maxY() - 6});
  context->strokePath();
}

}  // namespace ui
