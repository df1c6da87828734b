#pragma once
// A one-line text field. A tap makes it first responder (when its delegate agrees), which brings
// up the keyboard; typing goes through the delegate's should-change question, and each change sends
// EditingChanged and posts the text-did-change notification (programmatic setText does neither,
// as on the phone). The return key asks the delegate's should-return instead of typing a line
// break. A long press shows the edit menu of the commands canPerformAction allows.
//
//   auto field = ui::TextField::create({15, 10, 200, 30});
//   field->setPlaceholder("客户姓名/客户手机");
//   field->setClearButtonMode(ui::TextFieldViewMode::Always);
//   field->setDelegate(self);

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/control.h"
#include "platform/ui/delegate_check.h"
#include "platform/ui/label.h"
#include "platform/ui/text_input.h"

namespace ui {

class TextField;

inline constexpr const char* kTextFieldTextDidBeginEditingNotification =
    "UITextFieldTextDidBeginEditingNotification";
inline constexpr const char* kTextFieldTextDidChangeNotification =
    "UITextFieldTextDidChangeNotification";
inline constexpr const char* kTextFieldTextDidEndEditingNotification =
    "UITextFieldTextDidEndEditingNotification";

// Questions answer std::nullopt when not implemented; the field then goes ahead.
class TextFieldDelegate {
 public:
  virtual ~TextFieldDelegate() = default;
  virtual std::optional<bool> textFieldShouldBeginEditing(TextField&) { return std::nullopt; }
  virtual void textFieldDidBeginEditing(TextField&) {}
  virtual std::optional<bool> textFieldShouldEndEditing(TextField&) { return std::nullopt; }
  virtual void textFieldDidEndEditing(TextField&) {}
  // `range` (UTF-16 units) of the current text is to become `replacement`.
  virtual std::optional<bool> textFieldShouldChangeCharactersInRange(
      TextField&, Range /*range*/, const std::string& /*replacement*/) {
    return std::nullopt;
  }
  virtual std::optional<bool> textFieldShouldClear(TextField&) { return std::nullopt; }
  virtual std::optional<bool> textFieldShouldReturn(TextField&) { return std::nullopt; }
};

enum class TextBorderStyle { None, Line, Bezel, RoundedRect };
enum class TextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };

class TextField : public Control, public TextInput {
  QV_CLASS(TextField, Control)

 public:
  static std::shared_ptr<TextField> create(const Rect& frame = {}) {
    return makeView<TextField>(frame);
  }
  ~TextField() override;
  void initWithFrame(const Rect& frame) override;

  // Held weakly.
  std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::shared_ptr<TextFieldDelegate> delegate) {
    checkDelegateHeld(delegate, "TextField::setDelegate");
    delegate_ = delegate;
  }

  // ---- Text ----
  // Empty, never absent, as on the phone.
  const std::string& text() const { return editable_.text(); }
  void setText(std::string text);
  std::optional<std::string> placeholder() const { return placeholder_; }
  void setPlaceholder(std::optional<std::string> placeholder);
  // Runs without a font or colour take the field's font and the placeholder grey.
  std::optional<AttributedString> attributedPlaceholder() const { return attributedPlaceholder_; }
  void setAttributedPlaceholder(std::optional<AttributedString> placeholder);
  const Font& font() const { return font_; }
  void setFont(const Font& font);
  Color textColor() const { return textColor_; }
  void setTextColor(const Color& color);
  TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(TextAlignment alignment);
  TextBorderStyle borderStyle() const { return borderStyle_; }
  void setBorderStyle(TextBorderStyle style);
  bool clearsOnBeginEditing() const { return clearsOnBeginEditing_; }
  void setClearsOnBeginEditing(bool clears) { clearsOnBeginEditing_ = clears; }
  bool isEditing() const { return editing_; }

  // ---- Keyboard traits ----
  const TextInputTraits& textInputTraits() const override { return traits_; }
  void setKeyboardType(KeyboardType type);
  void setReturnKeyType(ReturnKeyType type);
  void setAutocapitalizationType(TextAutocapitalizationType type);
  void setAutocorrectionType(TextAutocorrectionType type);
  bool isSecureTextEntry() const { return traits_.secureTextEntry; }
  void setSecureTextEntry(bool secure);
  void setEnablesReturnKeyAutomatically(bool enables);
  std::shared_ptr<View> inputView() const override { return inputView_; }
  void setInputView(std::shared_ptr<View> view);
  std::shared_ptr<View> inputAccessoryView() const override { return inputAccessoryView_; }
  void setInputAccessoryView(std::shared_ptr<View> view);
  // Shows changed input views while editing.
  void reloadInputViews();

  // ---- Overlay views ----
  TextFieldViewMode clearButtonMode() const { return clearButtonMode_; }
  void setClearButtonMode(TextFieldViewMode mode);
  std::shared_ptr<View> leftView() const { return leftView_; }
  void setLeftView(std::shared_ptr<View> view);
  TextFieldViewMode leftViewMode() const { return leftViewMode_; }
  void setLeftViewMode(TextFieldViewMode mode);
  std::shared_ptr<View> rightView() const { return rightView_; }
  void setRightView(std::shared_ptr<View> view);
  TextFieldViewMode rightViewMode() const { return rightViewMode_; }
  void setRightViewMode(TextFieldViewMode mode);
  // The clear button while it shows.
  std::shared_ptr<Control> clearButton() const;

  // ---- Placement, overridable as on the phone ----
  virtual Rect borderRectForBounds(const Rect& bounds) const;
  virtual Rect textRectForBounds(const Rect& bounds) const;
  virtual Rect placeholderRectForBounds(const Rect& bounds) const;
  virtual Rect editingRectForBounds(const Rect& bounds) const;
  virtual Rect clearButtonRectForBounds(const Rect& bounds) const;
  virtual Rect leftViewRectForBounds(const Rect& bounds) const;
  virtual Rect rightViewRectForBounds(const Rect& bounds) const;

  // ---- Responder and typing ----
  bool canBecomeFirstResponder() const override;
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  bool hasText() const override { return !text().empty(); }
  void insertText(const std::string& text) override;
  void deleteBackward() override;
  View& editingView() override { return *this; }
  void setMarkedText(const std::string& text, Range selectedRange) override;
  void unmarkText() override;
  std::optional<Range> markedTextRange() const override { return editable_.marked(); }
  Range selectedRange() const override { return editable_.selection(); }
  void setSelectedRange(Range range) override;
  std::string textInRange(Range range) const override { return editable_.substring(range); }
  // As editActionApplies says; override to switch commands (or the whole menu) off.
  bool canPerformAction(EditAction action) const override;
  void performAction(EditAction action) override;

  // The text as the field shows it (dots for secure entry).
  std::optional<std::string> displayedText() const override;

 protected:
  void layoutSubviews() override;
  void drawRect(const Rect& rect) override;
  void touchesEnded(const TouchSet& touches, const Event& event) override;

 private:
  bool askShouldChange(Range range, const std::string& replacement);
  void textChangedByTyping();
  void updateShownText();
  bool shows(TextFieldViewMode mode) const;
  void clearTapped();
  void returnPressed();

  std::weak_ptr<TextFieldDelegate> delegate_;
  EditableText editable_;
  std::shared_ptr<Label> textLabel_;
  std::shared_ptr<Label> placeholderLabel_;
  std::shared_ptr<Control> clearButton_;
  std::shared_ptr<View> leftView_;
  std::shared_ptr<View> rightView_;
  std::shared_ptr<View> inputView_;
  std::shared_ptr<View> inputAccessoryView_;
  std::optional<std::string> placeholder_;
  std::optional<AttributedString> attributedPlaceholder_;
  TextInputTraits traits_;
  Font font_ = Font::systemFont(Font::kLabelFontSize);
  Color textColor_ = Color::black();
  TextAlignment alignment_ = TextAlignment::Natural;
  TextBorderStyle borderStyle_ = TextBorderStyle::None;
  TextFieldViewMode clearButtonMode_ = TextFieldViewMode::Never;
  TextFieldViewMode leftViewMode_ = TextFieldViewMode::Never;
  TextFieldViewMode rightViewMode_ = TextFieldViewMode::Never;
  bool clearsOnBeginEditing_ = false;
  bool editing_ = false;
};

// The grey round button with a white cross that clears a field.
class TextFieldClearButton : public Control {
  QV_CLASS(TextFieldClearButton, Control)

 public:
  static std::shared_ptr<TextFieldClearButton> create() {
    return makeView<TextFieldClearButton>(Rect{0, 0, 19, 19});
  }

 protected:
  void drawRect(const Rect& rect) override;
};

}  // namespace ui
