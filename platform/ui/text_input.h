#pragma once
// What text fields and text views share: the keyboard traits an input asks for, the interface the
// keyboard and the edit menu type through (typed text, deletion, the input method's composition
// or "marked" text, the selection), and the editing rules both follow.
//
// Composition: while an input method composes (pinyin being typed), the composed text stands in
// the text as marked text; each change of it asks the delegate like any typing, and choosing a
// candidate replaces it without asking (as on the phone). The application can ask for the marked
// range and must leave the text alone while there is one: the platform itself never cuts it.
// Ranges and lengths count UTF-16 units.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/attributed_string.h"
#include "platform/ui/responder.h"

namespace ui {

class View;

enum class KeyboardType {
  Default,
  ASCIICapable,
  NumbersAndPunctuation,
  URL,
  NumberPad,
  PhonePad,
  NamePhonePad,
  EmailAddress,
  DecimalPad,
  Twitter,
  WebSearch,
};
enum class ReturnKeyType {
  Default,
  Go,
  Google,
  Join,
  Next,
  Route,
  Search,
  Send,
  Yahoo,
  Done,
  EmergencyCall,
};
enum class TextAutocapitalizationType { None, Words, Sentences, AllCharacters };
enum class TextAutocorrectionType { Default, No, Yes };

struct TextInputTraits {
  KeyboardType keyboardType = KeyboardType::Default;
  ReturnKeyType returnKeyType = ReturnKeyType::Default;
  TextAutocapitalizationType autocapitalizationType = TextAutocapitalizationType::Sentences;
  TextAutocorrectionType autocorrectionType = TextAutocorrectionType::Default;
  bool secureTextEntry = false;
  bool enablesReturnKeyAutomatically = false;
};

// The edit menu's commands.
enum class EditAction { Cut, Copy, Paste, Select, SelectAll };

// A responder that edits text: what the keyboard and the edit menu work through.
class TextInput : public KeyInput {
 public:
  virtual const TextInputTraits& textInputTraits() const = 0;
  // The view that edits (the field or text view itself).
  virtual View& editingView() = 0;
  // Shown by the keyboard in place of its keys, and above them.
  virtual std::shared_ptr<View> inputView() const = 0;
  virtual std::shared_ptr<View> inputAccessoryView() const = 0;

  // ---- Composition ----
  // Puts `text` in place of the marked text (or of the selection when none), marked, with the
  // caret at `selectedRange` within it.
  virtual void setMarkedText(const std::string& text, Range selectedRange) = 0;
  // Keeps the marked text as it stands and ends the composition.
  virtual void unmarkText() = 0;
  virtual std::optional<Range> markedTextRange() const = 0;

  // ---- Selection ----
  virtual Range selectedRange() const = 0;
  virtual void setSelectedRange(Range range) = 0;
  virtual std::string textInRange(Range range) const = 0;

  // ---- Edit menu ----
  // Whether the command applies now; an application that wants no edit menu answers false.
  virtual bool canPerformAction(EditAction action) const = 0;
  virtual void performAction(EditAction action) = 0;
};

// The text and its selection and marked range, with the editing rules of both text inputs. Each
// change is put to `shouldChange` (the delegate's question) first, where the rules say so.
class EditableText {
 public:
  using ShouldChange = std::function<bool(Range range, const std::string& replacement)>;

  const std::string& text() const { return text_; }
  size_t length() const { return length_; }
  // Replaces everything (no question): the caret goes to the end and any composition ends.
  void setText(std::string text);

  Range selection() const { return selection_; }
  void setSelection(Range range);
  const std::optional<Range>& marked() const { return marked_; }
  std::string substring(Range range) const;

  // Typed text: replaces the marked text without asking (an input method's chosen candidate),
  // else the selection when `shouldChange` agrees. Answers whether the text changed.
  bool insert(const std::string& typed, const ShouldChange& shouldChange);
  // Removes the selection, else the character before the caret, when `shouldChange` agrees; in a
  // composition it shortens the marked text.
  bool deleteBackward(const ShouldChange& shouldChange);
  // Sets the marked text when `shouldChange` agrees (an empty text ends the composition).
  bool setMarked(const std::string& marked, Range selectedWithin, const ShouldChange& shouldChange);
  void unmark() { marked_.reset(); }
  // Replaces `range` with `replacement` when `shouldChange` agrees; the caret goes after it.
  bool replace(Range range, const std::string& replacement, const ShouldChange& shouldChange);

 private:
  Range clamp(Range range) const;
  void apply(Range range, const std::string& replacement);

  std::string text_;
  size_t length_ = 0;
  Range selection_;
  std::optional<Range> marked_;
};

// The edit menu's rules, shared by the text inputs: whether `action` applies to `text` now (cut
// and copy need a selection and no secure entry, paste a text on the pasteboard, select and
// select-all some text), and carrying it out (answers whether the text changed).
bool editActionApplies(const EditableText& text, EditAction action, bool secure);
bool applyEditAction(EditableText& text, EditAction action,
                     const EditableText::ShouldChange& shouldChange);

}  // namespace ui
