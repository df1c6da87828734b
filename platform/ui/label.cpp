/*
 * Holds a label's text and style and turns them into text layouts for measuring and drawing.
 * Setters store a value and ask for a redraw; no layout is cached, so each measurement builds a
 * new one through layoutSpec, which picks the colour and, by way of fontForWidth, the font. Plain
 * and attributed text share content_, and attributed_ tells which of the two it is.
 */
#include "platform/ui/label.h"

#include <algorithm>
#include <cmath>

namespace ui {

QV_REGISTER_CLASS(Label)

void Label::initWithFrame(const Rect& frame) {
  View::initWithFrame(frame);
  setUserInteractionEnabled(false);
  setOpaque(false);
  setContentMode(ContentMode::Redraw);
}

std::optional<std::string> Label::text() const {
  if (!hasText_) return std::nullopt;
  return content_.string();
}

void Label::setText(std::optional<std::string> text) {
  hasText_ = text.has_value();
  attributed_ = false;
  content_ = AttributedString(text.value_or(""));
  textChanged();
}

std::optional<AttributedString> Label::attributedText() const {
  if (!hasText_) return std::nullopt;
  if (attributed_) return content_;
  // A plain text reads back with the label's attributes spelled out.
  ParagraphStyle paragraph{.alignment = alignment_, .lineBreakMode = lineBreakMode_};
  return AttributedString(
      content_.string(),
      {.font = font_, .foregroundColor = textColor_, .paragraphStyle = paragraph});
}

void Label::setAttributedText(std::optional<AttributedString> text) {
  hasText_ = text.has_value();
  attributed_ = hasText_;
  content_ = text ? std::move(*text) : AttributedString();
  textChanged();
}

void Label::setFont(const Font& font) {
  font_ = font;
  // A plain text needs no such step: layoutSpec hands the label's font to the layout each time. An
  // attributed text carries its own attributes, so the font is written over its whole length.
  if (attributed_) content_.addAttributes({.font = font}, {0, content_.length()});
  textChanged();
}

void Label::setTextColor(const Color& color) {
  textColor_ = color;
  if (attributed_) content_.addAttributes({.foregroundColor = color}, {0, content_.length()});
  setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment alignment) {
  alignment_ = alignment;
  setNeedsDisplay();
}

void Label::setNumberOfLines(int lines) {
  numberOfLines_ = lines;
  textChanged();
}

void Label::setLineBreakMode(LineBreakMode mode) {
  setDefaultLineBreakMode(mode);
  // Set only here, so that a mode given through setDefaultLineBreakMode does not count as chosen.
  lineBreakModeChosen_ = true;
}

void Label::setDefaultLineBreakMode(LineBreakMode mode) {
  lineBreakMode_ = mode;
  textChanged();
}

bool Label::hasChosenLineBreakMode() const {
  if (lineBreakModeChosen_) return true;
  if (!attributed_) return false;
  const auto& runs = content_.runs();
  return std::any_of(runs.begin(), runs.end(),
                     [](const auto& run) { return run.attributes.paragraphStyle.has_value(); });
}

void Label::textChanged() { setNeedsDisplay(); }

void Label::setAdjustsFontSizeToFitWidth(bool adjusts) {
  adjustsFontSizeToFitWidth_ = adjusts;
  setNeedsDisplay();
}

void Label::setMinimumScaleFactor(double scale) {
  minimumScaleFactor_ = std::clamp(scale, 0.0, 1.0);
  setNeedsDisplay();
}

Font Label::fittedFont() const { return fontForWidth(bounds().size.width); }

Font Label::fontForWidth(double width) const {
  // Shrinking needs one line, a positive width and a text; in the other cases the font stays as
  // set.
  if (!adjustsFontSizeToFitWidth_ || numberOfLines_ != 1 || width <= 0 || !hasText_) return font_;
  // Width 0 makes layoutSpec take font_ directly. A positive width would call back into this
  // method without end.
  TextLayoutSpec natural = layoutSpec(0, 0, 1);
  natural.font = font_;
  const double needed = TextLayout(natural).size().width;
  if (needed <= width) return font_;
  // Text width grows about in proportion to the point size; rounding in the layout can leave
  // the first guess a little too wide, so it steps down from there.
  const double smallest = font_.pointSize() * minimumScaleFactor_;
  // A 20-point text that needs 200 points in a width of 150 starts at 15 points. With a minimum
  // scale of 0.8 it starts at 16 instead.
  double size = std::max(font_.pointSize() * width / needed, smallest);
  for (;;) {
    natural.font = font_.withSize(size);
    // Stops once another half-point step would pass below the smallest size, even if the text is
    // still too wide; the layout then has to truncate it.
    if (size - 0.5 < smallest || TextLayout(natural).size().width <= width) break;
    size -= 0.5;
  }
  return natural.font;
}

TextLayoutSpec Label::layoutSpec(double width, double height, int lines) const {
  Color color = highlighted_ && highlightedTextColor_ ? *highlightedTextColor_ : textColor_;
  return {.text = content_,
          .font = width > 0 ? fontForWidth(width) : font_,
          .color = color,
          .width = width,
          .height = height,
          .maximumLines = lines,
          .lineBreakMode = lineBreakMode_,
          .alignment = alignment_};
}

Size Label::sizeThatFits(const Size& size) const {
  // Width 0 lifts the limit for a one-line label and also keeps its font unshrunk, so the answer
  // is the size of the whole line.
  double width = numberOfLines_ == 1 ? 0 : size.width;
  Size measured = TextLayout(layoutSpec(width, 0, numberOfLines_)).size();
  return {std::ceil(measured.width), std::ceil(measured.height)};
}

void Label::sizeToFit() { setFrame(Rect(frame().origin, sizeThatFits(bounds().size))); }

Rect Label::textRectForBounds(const Rect& bounds, int lines) const {
  Size size = TextLayout(layoutSpec(bounds.size.width, bounds.size.height, lines)).size();
  // A text 20 high in bounds 50 high starts 15 below their top. A text taller than the bounds gets
  // a negative shift and sticks out equally above and below.
  return Rect(bounds.origin.x, bounds.origin.y + (bounds.size.height - size.height) / 2,
              bounds.size.width, size.height);
}

Label::PlacedText Label::layoutForDrawing() const {
  Rect b = bounds();
  TextLayout layout(layoutSpec(b.size.width, b.size.height, numberOfLines_));
  Size size = layout.size();
  return {std::move(layout), {b.origin.x, b.origin.y + (b.size.height - size.height) / 2}};
}

}  // namespace ui
