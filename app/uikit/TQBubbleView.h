#pragma once
// A one-line text centred in a capsule (corner radius half the height) with a fill and an outline.
// The cache manager renders bubbles into the small tag images of the car lists. Nothing is drawn,
// not even the capsule, while the text is absent or empty.
//
//   auto tag = TQBubbleView::create({0, 0, 30, 18});
//   tag->setBubbleText("个人");
//   auto image = ui::snapshotView(*tag);

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/color.h"
#include "platform/ui/font.h"
#include "platform/ui/view.h"

class TQBubbleView : public ui::View {
  QV_CLASS(TQBubbleView, ui::View)

 public:
  static std::shared_ptr<TQBubbleView> create(const ui::Rect& frame = {});
  void initWithFrame(const ui::Rect& frame) override;

  // Each setter redraws only when the value changes; a new text also lays the view out again.
  const std::optional<std::string>& bubbleText() const { return text_; }
  void setBubbleText(std::optional<std::string> text);
  ui::Color bubbleTextColor() const { return textColor_; }
  void setBubbleTextColor(const ui::Color& color);
  ui::Font bubbleTextFont() const { return font_; }
  void setBubbleTextFont(const ui::Font& font);
  ui::Color bubbleBackgroundColor() const { return backgroundColor_; }
  void setBubbleBackgroundColor(const ui::Color& color);
  // Points; one pixel of the main screen at creation.
  double bubbleStrokeWidth() const { return strokeWidth_; }
  void setBubbleStrokeWidth(double width);
  ui::Color bubbleStrokeColor() const { return strokeColor_; }
  void setBubbleStrokeColor(const ui::Color& color);

 protected:
  void layoutSubviews() override;
  void drawRect(const ui::Rect& rect) override;

 private:
  std::optional<std::string> text_;
  ui::Color textColor_ = ui::Color::fromRGB(170, 170, 170);
  ui::Font font_ = ui::Font::systemFont(10);
  ui::Color backgroundColor_ = ui::Color::clear();
  double strokeWidth_ = 1;
  ui::Color strokeColor_ = ui::Color::fromRGB(170, 170, 170);
};
