#pragma once
// A multi-line, scrolling text view. Editing works as in a text field (first responder on a tap,
// the keyboard, the delegate's should-change question for every change, composition, the edit
// menu), except that the return key types a line break and the delegate hears did-change after
// each change a person makes. The content grows with the text, and typing keeps the caret in view.
//
//   auto notes = ui::TextView::create({15, 80, 345, 120});
//   notes->setFont(ui::Font::systemFont(14));
//   notes->setDelegate(self);

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text_input.h"

namespace ui {

class TextView;

inline constexpr const char* kTextViewTextDidBeginEditingNotification =
    "UITextViewTextDidBeginEditingNotification";
inline constexpr const char* kTextViewTextDidChangeNotification =
    "UITextViewTextDidChangeNotification";
inline constexpr const char* kTextViewTextDidEndEditingNotification =
    "UITextViewTextDidEndEditingNotification";

// Questions answer std::nullopt when not implemented; the view then goes ahead.
class TextViewDelegate : public ScrollViewDelegate {
 public:
  virtual std::optional<bool> textViewShouldBeginEditing(TextView&) { return std::nullopt; }
  virtual void textViewDidBeginEditing(TextView&) {}
  virtual std::optional<bool> textViewShouldEndEditing(TextView&) { return std::nullopt; }
  virtual void textViewDidEndEditing(TextView&) {}
  virtual std::optional<bool> textViewShouldChangeTextInRange(TextView&, Range /*range*/,
                                                              const std::string& /*replacement*/) {
    return std::nullopt;
  }
  virtual void textViewDidChange(TextView&) {}
  virtual void textViewDidChangeSelection(TextView&) {}
};

class TextView : public ScrollView, public TextInput {
  QV_CLASS(TextView, ScrollView)

 public:
  static std::shared_ptr<TextView> create(const Rect& frame = {}) {
    return makeView<TextView>(frame);
  }
  ~TextView() override;
  void initWithFrame(const Rect& frame) override;

  // Held weakly; also the scroll view's delegate.
  std::shared_ptr<TextViewDelegate> delegate() const { return textDelegate_.lock(); }
  void setDelegate(std::shared_ptr<TextViewDelegate> delegate);

  const std::string& text() const { return editable_.text(); }
  // Tells the delegate nothing, as on the phone.
  void setText(std::string text);
  const Font& font() const { return font_; }
  void setFont(const Font& font);
  Color textColor() const { return textColor_; }
  void setTextColor(const Color& color);
  TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(TextAlignment alignment);
  bool isEditable() const { return textEditable_; }
  void setEditable(bool editable);
  bool isSelectable() const { return selectable_; }
  void setSelectable(bool selectable) { selectable_ = selectable; }
  // Around the text within the content; the text also keeps 5 points from each side.
  EdgeInsets textContainerInset() const { return textContainerInset_; }
  void setTextContainerInset(const EdgeInsets& insets);
  static constexpr double kLineFragmentPadding = 5;

  // ---- Keyboard traits and input views ----
  const TextInputTraits& textInputTraits() const override { return traits_; }
  void setKeyboardType(KeyboardType type) { traits_.keyboardType = type; }
  void setReturnKeyType(ReturnKeyType type) { traits_.returnKeyType = type; }
  void setSecureTextEntry(bool secure) { traits_.secureTextEntry = secure; }
  std::shared_ptr<View> inputView() const override { return inputView_; }
  void setInputView(std::shared_ptr<View> view) { inputView_ = std::move(view); }
  std::shared_ptr<View> inputAccessoryView() const override { return inputAccessoryView_; }
  void setInputAccessoryView(std::shared_ptr<View> view) { inputAccessoryView_ = std::move(view); }
  void reloadInputViews();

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
  bool canPerformAction(EditAction action) const override;
  void performAction(EditAction action) override;
  // Scrolls so that the text in `range` shows (the line of its end).
  void scrollRangeToVisible(Range range);

  std::optional<std::string> displayedText() const override { return text(); }

 protected:
  void layoutSubviews() override;
  void touchesEnded(const TouchSet& touches, const Event& event) override;
  // Runs whenever the text shown changed (set, typed or composed) or was laid out anew.
  virtual void shownTextDidChange() {}
  // Where the first line of text starts, in content coordinates, and how wide lines may run.
  Point textOrigin() const;
  double textWidth() const;

 private:
  bool askShouldChange(Range range, const std::string& replacement);
  void changedByTyping();
  void updateShownText();

  std::weak_ptr<TextViewDelegate> textDelegate_;
  EditableText editable_;
  std::shared_ptr<Label> textLabel_;
  std::shared_ptr<View> inputView_;
  std::shared_ptr<View> inputAccessoryView_;
  TextInputTraits traits_;
  Font font_ = Font::systemFont(12);
  Color textColor_ = Color::black();
  TextAlignment alignment_ = TextAlignment::Natural;
  EdgeInsets textContainerInset_{8, 0, 8, 0};
  bool textEditable_ = true;
  bool selectable_ = true;
};

}  // namespace ui
