#pragma once
// Text layout and measurement, one Pango layout for both: what a label measures is what the
// renderer draws. Sizes are exact (fractional points); callers round where the phone did
// (a label's sizeThatFits rounds up).
//
// clang-format off
//   ui::TextLayout layout({.text = ui::AttributedString("保存"), .font = ui::Font::systemFont(15)});
//   ui::Size size = layout.size();
// clang-format on

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/attributed_string.h"
#include "platform/ui/color.h"
#include "platform/ui/font.h"
#include "platform/ui/geometry.h"

namespace ui {

struct TextLayoutSpec {
  AttributedString text;
  Font font = Font::systemFont(Font::kLabelFontSize);  // for runs without a font
  Color color = Color::black();                        // for runs without a colour
  // Limits; 0 (or a huge value) is no limit. Lines whose glyphs do not fit the height are left
  // out, but the first line always stays; the space the font's lines keep above and below their
  // glyphs may reach beyond the height.
  double width = 0;
  double height = 0;
  int maximumLines = 0;
  // Used where the text's paragraph style does not say.
  LineBreakMode lineBreakMode = LineBreakMode::WordWrap;
  TextAlignment alignment = TextAlignment::Natural;
};

class TextLayout {
 public:
  explicit TextLayout(const TextLayoutSpec& spec);

  // The extent of the laid-out lines: width of the widest, height of all (with line spacing).
  // An empty text measures zero.
  Size size() const { return size_; }
  int lineCount() const { return lineCount_; }
  // Distance from the top of the layout to the first line's baseline.
  double firstBaseline() const { return firstBaseline_; }
  // True when lines were left out or a line was shortened with an ellipsis.
  bool isTruncated() const { return truncated_; }
  // Where the glyphs put ink, from the layout's top-left corner (it may reach beyond the size:
  // a font's glyphs can stand out of its lines). Empty for a text that draws nothing.
  Rect inkExtent() const;
  const TextLayoutSpec& spec() const { return spec_; }

  struct Impl;

 private:
  friend const Impl& textLayoutImpl(const TextLayout&);
  TextLayoutSpec spec_;
  std::shared_ptr<const Impl> impl_;
  Size size_;
  int lineCount_ = 0;
  double firstBaseline_ = 0;
  bool truncated_ = false;
};

// The options of the phone's bounding-rectangle measurement.
struct DrawingOptions {
  static constexpr std::uint32_t UsesLineFragmentOrigin = 1 << 0;
  static constexpr std::uint32_t UsesFontLeading = 1 << 1;
};

// The size of `text` in `font` with no width limit (line feeds still break lines), exact.
Size sizeOfText(const std::string& text, const Font& font);

// The bounding rectangle of `text` laid out within `size`. With UsesLineFragmentOrigin the text
// wraps within the width (and keeps to the height) and the rectangle starts at (0, 0); without it
// the text is one line measured from its baseline (the rectangle starts at minus the ascender).
// A paragraph style that truncates or clips keeps the text to one line, as on the phone.
// UsesFontLeading adds the font's leading to every line.
Rect boundingRectOfText(const AttributedString& text, const Size& size, std::uint32_t options);
Rect boundingRectOfText(const std::string& text, const Size& size, std::uint32_t options,
                        const TextAttributes& attributes);

// How many texts drawing and measuring have shaped since the process started: a layout of the
// same text, font and limits is shaped once, and a text on one line also serves every wider line.
std::uint64_t textsShaped();

// Lets go of the layouts the calling thread keeps for texts shaped again (at a memory warning:
// megabytes after a day of screens); layouts in use keep what they shaped. Returns how many went.
std::size_t releaseShapedLayouts();

// Lets go of the fonts no text of the calling thread uses, and with them the glyph images cairo
// keeps for each (megabytes after a day of screens; fonts in use keep theirs). Texts laid out
// before find their fonts again when next drawn or measured.
void releaseUnusedFonts();

}  // namespace ui
