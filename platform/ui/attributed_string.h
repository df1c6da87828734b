#pragma once
// Text with attributes over ranges. Ranges count UTF-16 units, as the phone's strings do; a range
// that reaches past the end is cut at the end.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/color.h"
#include "platform/ui/font.h"

namespace ui {

struct Range {
  size_t location = 0;
  size_t length = 0;
  bool operator==(const Range&) const = default;
  size_t end() const { return location + length; }
};

enum class TextAlignment { Left, Center, Right, Justified, Natural };

enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };

struct ParagraphStyle {
  double lineSpacing = 0;  // extra points between lines (not after the last)
  double firstLineHeadIndent = 0;
  TextAlignment alignment = TextAlignment::Natural;
  LineBreakMode lineBreakMode = LineBreakMode::WordWrap;
  bool operator==(const ParagraphStyle&) const = default;
};

enum class UnderlineStyle { None, Single, Thick, Double };

// Absent attributes fall back to the defaults of whoever lays the text out (a label's font and
// colour, the system font and black elsewhere).
struct TextAttributes {
  std::optional<Font> font;
  std::optional<Color> foregroundColor;
  std::optional<Color> backgroundColor;
  std::optional<ParagraphStyle> paragraphStyle;
  UnderlineStyle underline = UnderlineStyle::None;
  UnderlineStyle strikethrough = UnderlineStyle::None;
  std::optional<double> kern;  // extra points between characters

  bool operator==(const TextAttributes&) const = default;
  // `other`'s present attributes replace these.
  void merge(const TextAttributes& other);
};

class AttributedString {
 public:
  struct Run {
    Range range;
    TextAttributes attributes;
  };

  AttributedString() = default;
  explicit AttributedString(std::string text, TextAttributes attributes = {});

  const std::string& string() const { return text_; }
  // Length in UTF-16 units.
  size_t length() const { return length_; }
  bool empty() const { return text_.empty(); }

  // Merges `attributes` into the range (present ones replace what was there).
  void addAttributes(const TextAttributes& attributes, Range range);
  // Replaces every attribute in the range.
  void setAttributes(const TextAttributes& attributes, Range range);
  void append(const AttributedString& other);
  // The part in `range` (clamped to the text) with its attributes.
  AttributedString substring(Range range) const;

  // Runs cover the whole text in order; neighbours with equal attributes are joined.
  const std::vector<Run>& runs() const { return runs_; }
  TextAttributes attributesAt(size_t utf16Index) const;

  bool operator==(const AttributedString&) const;

 private:
  // Splits so that a run starts at `index`; answers that run's position.
  size_t splitAt(size_t index);
  void joinEqualNeighbours();
  std::string text_;
  size_t length_ = 0;
  std::vector<Run> runs_;
};

// UTF-16 units of a UTF-8 text, and the byte offset of a UTF-16 index (clamped to the end; an
// index inside a surrogate pair moves to the character's start).
size_t utf16Length(const std::string& text);
size_t utf8OffsetOfUtf16Index(const std::string& text, size_t utf16Index);

}  // namespace ui
