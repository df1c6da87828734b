/*
 * Keeps a UTF-8 text together with attribute runs counted in UTF-16 units, and converts between
 * the two counts. An attribute change splits runs at both ends of its range, alters the runs
 * between the cuts and then joins equal neighbours. The runs therefore stay in order, without gaps
 * or empty entries, and the other methods rely on that.
 */
#include "platform/ui/attributed_string.h"

#include <algorithm>

namespace ui {
namespace {

// Byte length of the UTF-8 sequence that starts with `lead`.
size_t sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // The shifts leave just the length bits of the lead byte: 0xC3 >> 5 is 6, so two bytes.
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;  // a stray byte counts as one unit
}

}  // namespace

size_t utf16Length(const std::string& text) {
  size_t units = 0;
  for (size_t i = 0; i < text.size();) {
    size_t n = sequenceLength(static_cast<unsigned char>(text[i]));
    // Four-byte sequences encode characters above U+FFFF, which UTF-16 writes as a surrogate pair.
    units += n == 4 ? 2 : 1;
    i += n;
  }
  return units;
}

size_t utf8OffsetOfUtf16Index(const std::string& text, size_t utf16Index) {
  size_t units = 0, i = 0;
  while (i < text.size()) {
    size_t n = sequenceLength(static_cast<unsigned char>(text[i]));
    size_t width = n == 4 ? 2 : 1;
    // Stops before a character that would pass the index. With a one-byte letter followed by a
    // four-byte emoji, index 2 falls inside the pair and answers byte 1, the emoji's start.
    if (units + width > utf16Index) break;
    units += width;
    i += n;
  }
  // A sequence cut short at the end of the text can carry i past the last byte.
  return std::min(i, text.size());
}

void TextAttributes::merge(const TextAttributes& other) {
  if (other.font) font = other.font;
  if (other.foregroundColor) foregroundColor = other.foregroundColor;
  if (other.backgroundColor) backgroundColor = other.backgroundColor;
  if (other.paragraphStyle) paragraphStyle = other.paragraphStyle;
  // None counts as absent here, so merging cannot remove an underline or strikethrough;
  // setAttributes can.
  if (other.underline != UnderlineStyle::None) underline = other.underline;
  if (other.strikethrough != UnderlineStyle::None) strikethrough = other.strikethrough;
  if (other.kern) kern = other.kern;
}

AttributedString::AttributedString(std::string text, TextAttributes attributes)
    : text_(std::move(text)), length_(utf16Length(text_)) {
  // An empty text gets no run, so its attributes are dropped.
  if (length_ > 0) runs_.push_back({{0, length_}, std::move(attributes)});
}

size_t AttributedString::splitAt(size_t index) {
  for (size_t i = 0; i < runs_.size(); ++i) {
    Run& run = runs_[i];
    if (run.range.location == index) return i;
    // Both comparisons are strict, so neither half of a split is empty.
    if (index > run.range.location && index < run.range.end()) {
      // The tail must be built before the run is shortened, because end() depends on the length.
      Run tail{{index, run.range.end() - index}, run.attributes};
      run.range.length = index - run.range.location;
      runs_.insert(runs_.begin() + long(i) + 1, tail);
      return i + 1;
    }
  }
  // The end of the text has no run to start; the size serves callers as an exclusive upper bound.
  return runs_.size();
}

void AttributedString::addAttributes(const TextAttributes& attributes, Range range) {
  size_t end = std::min(range.end(), length_);
  if (range.location >= end) return;
  size_t first = splitAt(range.location);
  // Splitting at the later index second leaves `first` valid. For one run of 10 units and the
  // range 3 to 7, the cuts answer 1 and 2, so only the middle run changes.
  size_t last = splitAt(end);
  for (size_t i = first; i < last; ++i) runs_[i].attributes.merge(attributes);
  joinEqualNeighbours();
}

void AttributedString::setAttributes(const TextAttributes& attributes, Range range) {
  size_t end = std::min(range.end(), length_);
  if (range.location >= end) return;
  size_t first = splitAt(range.location);
  size_t last = splitAt(end);
  for (size_t i = first; i < last; ++i) runs_[i].attributes = attributes;
  joinEqualNeighbours();
}

void AttributedString::append(const AttributedString& other) {
  for (const Run& run : other.runs_) {
    runs_.push_back({{run.range.location + length_, run.range.length}, run.attributes});
  }
  text_ += other.text_;
  length_ += other.length_;
  // The last old run and the first added one may carry equal attributes.
  joinEqualNeighbours();
}

AttributedString AttributedString::substring(Range range) const {
  const size_t end = std::min(range.end(), length_);
  // A start beyond the end moves to the end, which gives an empty part.
  const size_t start = std::min(range.location, end);
  const size_t from = utf8OffsetOfUtf16Index(text_, start);
  AttributedString part;
  part.text_ = text_.substr(from, utf8OffsetOfUtf16Index(text_, end) - from);
  part.length_ = end - start;
  for (const Run& run : runs_) {
    // Keeps the overlap of each run with the range, counted from the new start: runs 0-4 and 4-10
    // cut to 3-8 become 0-1 and 1-5.
    const size_t first = std::max(run.range.location, start);
    const size_t last = std::min(run.range.end(), end);
    if (first < last) part.runs_.push_back({{first - start, last - first}, run.attributes});
  }
  return part;
}

void AttributedString::joinEqualNeighbours() {
  std::vector<Run> joined;
  for (Run& run : runs_) {
    if (!joined.empty() && joined.back().attributes == run.attributes) {
      // Runs touch each other, so extending the length is enough to cover the joined one.
      joined.back().range.length += run.range.length;
    } else {
      joined.push_back(std::move(run));
    }
  }
  runs_ = std::move(joined);
}

TextAttributes AttributedString::attributesAt(size_t utf16Index) const {
  for (const Run& run : runs_) {
    if (utf16Index >= run.range.location && utf16Index < run.range.end()) return run.attributes;
  }
  return {};
}

bool AttributedString::operator==(const AttributedString& other) const {
  // Joined runs have one form for a given text and attributes, so strings edited in different ways
  // can be compared run by run.
  if (text_ != other.text_ || runs_.size() != other.runs_.size()) return false;
  for (size_t i = 0; i < runs_.size(); ++i) {
    if (runs_[i].range != other.runs_[i].range ||
        !(runs_[i].attributes == other.runs_[i].attributes)) {
      return false;
    }
  }
  return true;
}

}  // namespace ui
