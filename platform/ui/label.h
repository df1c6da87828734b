#pragma once
// A label: plain or attributed text in a font and colour, on a number of lines, aligned and
// wrapped or truncated, drawn vertically centred in its bounds. A one-line label may shrink its
// font to fit its width, down to a minimum scale, before it truncates.

#include <optional>
#include <string>

#include "platform/ui/attributed_string.h"
#include "platform/ui/font.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/view.h"

namespace ui {

class Label : public View {
  QV_CLASS(Label, View)

 public:
  static std::shared_ptr<Label> create(const Rect& frame = {}) { return makeView<Label>(frame); }
  void initWithFrame(const Rect& frame) override;

  // The plain text (also of an attributed text); absent until a text is set.
  std::optional<std::string> text() const;
  // Replaces any attributed text; the label's font, colour and alignment apply.
  void setText(std::optional<std::string> text);
  // Runs without a font or colour take the label's. Absent clears the text.
  std::optional<AttributedString> attributedText() const;
  void setAttributedText(std::optional<AttributedString> text);

  // Setting the font or colour also applies it to the whole of an attributed text.
  const Font& font() const { return font_; }
  void setFont(const Font& font);
  Color textColor() const { return textColor_; }
  void setTextColor(const Color& color);
  std::optional<Color> highlightedTextColor() const { return highlightedTextColor_; }
  void setHighlightedTextColor(std::optional<Color> color) { highlightedTextColor_ = color; }
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
  TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(TextAlignment alignment);
  // 0 means as many lines as the text needs.
  int numberOfLines() const { return numberOfLines_; }
  void setNumberOfLines(int lines);
  LineBreakMode lineBreakMode() const { return lineBreakMode_; }
  void setLineBreakMode(LineBreakMode mode);
  // Whether the screen chose how the text breaks: set the mode, or gave an attributed text with a
  // paragraph style. A screen that chose to truncate means its text to be cut where it is long.
  bool hasChosenLineBreakMode() const;

  // One-line labels only: a text wider than the bounds is drawn in a smaller font, at least
  // minimumScaleFactor of the label's (0: no limit), and truncated below that. Runs of an
  // attributed text that name their own font keep it.
  bool adjustsFontSizeToFitWidth() const { return adjustsFontSizeToFitWidth_; }
  void setAdjustsFontSizeToFitWidth(bool adjusts);
  double minimumScaleFactor() const { return minimumScaleFactor_; }
  void setMinimumScaleFactor(double scale);
  // The font the text is drawn in at the current bounds: the label's font, or the shrunk one.
  Font fittedFont() const;

  // The text's size rounded up to whole points. A one-line label answers its whole line whatever
  // the width; otherwise the text wraps within size.width (0: no limit). The height is not
  // limited.
  Size sizeThatFits(const Size& size) const override;
  // Fits the current width (one-line labels: the whole line), keeping the origin.
  void sizeToFit() override;

  // Where the text goes within `bounds` on at most `lines` lines (0: any): the bounds' width and
  // the text's height, vertically centred.
  virtual Rect textRectForBounds(const Rect& bounds, int lines) const;
  // The text as the renderer draws it: laid out for the bounds, with its top-left corner.
  struct PlacedText {
    TextLayout layout;
    Point origin;
  };
  PlacedText layoutForDrawing() const;

  std::optional<std::string> displayedText() const override { return text(); }

 private:
  friend class Button;
  // A mode of the label's own kind, which is no choice of the screen's.
  void setDefaultLineBreakMode(LineBreakMode mode);
  TextLayoutSpec layoutSpec(double width, double height, int lines) const;
  Font fontForWidth(double width) const;
  void textChanged();

  AttributedString content_;
  bool hasText_ = false;
  bool attributed_ = false;
  Font font_ = Font::systemFont(Font::kLabelFontSize);
  Color textColor_ = Color::black();
  std::optional<Color> highlightedTextColor_;
  bool highlighted_ = false;
  TextAlignment alignment_ = TextAlignment::Natural;
  int numberOfLines_ = 1;
  LineBreakMode lineBreakMode_ = LineBreakMode::TruncateTail;
  bool lineBreakModeChosen_ = false;
  bool adjustsFontSizeToFitWidth_ = false;
  double minimumScaleFactor_ = 0;
};

}  // namespace ui
