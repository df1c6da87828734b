/*
 * Edits a UTF-8 string through ranges counted in UTF-16 units, keeping its cached length,
 * selection and marked range in step. Typing, deletion and composition settle on one clamped
 * range, ask the caller's callback where the rules want it, and then splice through apply. The two
 * free functions at the end decide whether a menu command applies and carry it out, moving text
 * between the pasteboard and the same replace path.
 */
#include "platform/ui/text_input.h"

#include <algorithm>

#include "platform/base/text.h"
#include "platform/ui/pasteboard.h"

namespace ui {

void EditableText::setText(std::string text) {
  text_ = std::move(text);
  length_ = base::utf16Length(text_);
  selection_ = {length_, 0};
  marked_.reset();
}

// Limits the location first, so the subtraction cannot wrap below zero. With length 5, {7, 3}
// becomes {5, 0} and {3, 9} becomes {3, 2}.
Range EditableText::clamp(Range range) const {
  size_t location = std::min(range.location, length_);
  return {location, std::min(range.length, length_ - location)};
}

void EditableText::setSelection(Range range) { selection_ = clamp(range); }

std::string EditableText::substring(Range range) const {
  Range r = clamp(range);
  return base::utf16Substring(text_, {r.location, r.length});
}

// Expects a clamped range and leaves marked_ to the caller. Both byte offsets are taken before the
// splice, while the range still describes the old text.
void EditableText::apply(Range range, const std::string& replacement) {
  size_t from = base::utf8Offset(text_, range.location);
  size_t to = base::utf8Offset(text_, range.end());
  text_.replace(from, to - from, replacement);
  length_ = base::utf16Length(text_);
  selection_ = {range.location + base::utf16Length(replacement), 0};
}

bool EditableText::replace(Range range, const std::string& replacement,
                           const ShouldChange& shouldChange) {
  range = clamp(range);
  if (shouldChange && !shouldChange(range, replacement)) return false;
  apply(range, replacement);
  // The splice may have moved or removed the marked text, so its old range no longer holds.
  marked_.reset();
  return true;
}

bool EditableText::insert(const std::string& typed, const ShouldChange& shouldChange) {
  if (marked_) {
    Range range = clamp(*marked_);
    apply(range, typed);
    marked_.reset();
    return true;
  }
  return replace(selection_, typed, shouldChange);
}

bool EditableText::setMarked(const std::string& marked, Range selectedWithin,
                             const ShouldChange& shouldChange) {
  Range range = clamp(marked_ ? *marked_ : selection_);
  if (shouldChange && !shouldChange(range, marked)) return false;
  apply(range, marked);
  size_t length = base::utf16Length(marked);
  if (length == 0) {
    marked_.reset();
    return true;
  }
  marked_ = Range{range.location, length};
  // Only the location of selectedWithin counts: two units marked at 3 with location 1 put the
  // caret at 4.
  selection_ = {range.location + std::min(selectedWithin.location, length), 0};
  return true;
}

bool EditableText::deleteBackward(const ShouldChange& shouldChange) {
  if (marked_) {
    std::string current = substring(*marked_);
    // Steps back over UTF-8 continuation bytes, then the lead byte: "ni你" goes from 5 bytes to 2.
    // Removing the last character leaves an empty text, which ends the composition in setMarked.
    size_t cut = current.size();
    while (cut > 0 && (static_cast<unsigned char>(current[cut - 1]) & 0xC0) == 0x80) --cut;
    if (cut > 0) --cut;
    std::string shorter = current.substr(0, cut);
    return setMarked(shorter, {base::utf16Length(shorter), 0}, shouldChange);
  }
  if (selection_.length > 0) return replace(selection_, "", shouldChange);
  // Nothing precedes the caret; returning here also keeps the loop below from stepping before byte
  // 0.
  if (selection_.location == 0) return false;
  // The whole character before the caret (both halves of a surrogate pair).
  size_t caretByte = base::utf8Offset(text_, selection_.location);
  size_t startByte = caretByte;
  do {
    --startByte;
  } while (startByte > 0 && (static_cast<unsigned char>(text_[startByte]) & 0xC0) == 0x80);
  // Back to UTF-16 for the range: in "a😀" the caret at 3 is byte 5, the start is byte 1, and {1,
  // 2} is removed.
  size_t start = base::utf16Offset(text_, startByte);
  return replace({start, selection_.location - start}, "", shouldChange);
}

bool editActionApplies(const EditableText& text, EditAction action, bool secure) {
  Range selection = text.selection();
  switch (action) {
    case EditAction::Cut:
    case EditAction::Copy:
      return selection.length > 0 && !secure;
    case EditAction::Paste:
      return Pasteboard::general().hasStrings();
    case EditAction::Select:
      return selection.length == 0 && text.length() > 0;
    case EditAction::SelectAll:
      return text.length() > 0 && selection.length < text.length();
  }
  return false;
}

bool applyEditAction(EditableText& text, EditAction action,
                     const EditableText::ShouldChange& shouldChange) {
  Range selection = text.selection();
  switch (action) {
    case EditAction::Copy:
      Pasteboard::general().setString(text.substring(selection));
      return false;
    case EditAction::Cut:
      Pasteboard::general().setString(text.substring(selection));
      return text.replace(selection, "", shouldChange);
    case EditAction::Paste: {
      auto pasted = Pasteboard::general().string();
      // Unlike typed text, a paste over marked text does ask first.
      return pasted && text.replace(text.marked().value_or(selection), *pasted, shouldChange);
    }
    case EditAction::Select: {
      // The word at the caret: the run of characters around it without white space.
      std::u16string units = base::toUtf16(text.text());
      // In "ab cd" a caret at 4 selects {3, 2}; between two spaces the selection stays empty.
      size_t from = std::min(selection.location, units.size()), to = from;
      auto space = [](char16_t c) { return c == u' ' || c == u'\n' || c == u'\t'; };
      while (from > 0 && !space(units[from - 1])) --from;
      while (to < units.size() && !space(units[to])) ++to;
      text.setSelection({from, to - from});
      return false;
    }
    case EditAction::SelectAll:
      text.setSelection({0, text.length()});
      return false;
  }
  return false;
}

}  // namespace ui
