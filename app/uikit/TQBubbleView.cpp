/*
 * Paints the whole bubble in drawRect, without subviews. The setters store a value and mark the
 * view for redrawing, and a layout pass does the same, so drawRect works from the current fields
 * each time.
 */
#include "app/uikit/TQBubbleView.h"

#include <cmath>

#include "platform/ui/attributed_string.h"
#include "platform/ui/bezier_path.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/screen.h"
#include "platform/ui/text_layout.h"

namespace {

// Stores `value` and redraws when it differs from what `stored` held.
template <typename T>
void setAndRedraw(ui::View& view, T& stored, const T& value) {
  if (stored == value) return;
  stored = value;
  view.setNeedsDisplay();
}

}  // namespace

QV_REGISTER_CLASS(TQBubbleView)

std::shared_ptr<TQBubbleView> TQBubbleView::create(const ui::Rect& frame) {
  return ui::makeView<TQBubbleView>(frame);
}

void TQBubbleView::initWithFrame(const ui::Rect& frame) {
  View::initWithFrame(frame);
  setBackgroundColor(ui::Color::clear());
  // Replaces the field's initial 1 with a device pixel, which is 0.5 points on a 2x screen.
  strokeWidth_ = ui::Screen::main().hairline();
}

void TQBubbleView::setBubbleText(std::optional<std::string> text) {
  // An absent text and an empty one compare as different, so going from one to the other redraws
  // although neither draws anything.
  if (text_ == text) return;
  text_ = std::move(text);
  setNeedsDisplay();
  setNeedsLayout();
}

void TQBubbleView::setBubbleTextColor(const ui::Color& color) {
  setAndRedraw(*this, textColor_, color);
}

void TQBubbleView::setBubbleTextFont(const ui::Font& font) { setAndRedraw(*this, font_, font); }

void TQBubbleView::setBubbleBackgroundColor(const ui::Color& color) {
  setAndRedraw(*this, backgroundColor_, color);
}

void TQBubbleView::setBubbleStrokeWidth(double width) { setAndRedraw(*this, strokeWidth_, width); }

void TQBubbleView::setBubbleStrokeColor(const ui::Color& color) {
  setAndRedraw(*this, strokeColor_, color);
}

// The capsule and the text position depend on the size, so a layout pass has to repaint them.
void TQBubbleView::layoutSubviews() { setNeedsDisplay(); }

void TQBubbleView::drawRect(const ui::Rect& rect) {
  auto* context = ui::GraphicsContext::current();
  if (!context || !text_ || text_->empty()) return;

  // A whole outline width in from the edges, so the outline never touches them.
  const ui::Rect inner = rect.insetBy(strokeWidth_, strokeWidth_);
  // A stroke is centred on its path, so half its width falls outside the capsule. With a 30 by 18
  // rect and a 0.5 outline, inner is 29 by 17 and the radius 8.5.
  auto capsule = ui::BezierPath::roundedRect(inner, inner.height() / 2);
  capsule.setLineWidth(strokeWidth_);
  context->saveGState();
  context->setFillColor(backgroundColor_);
  context->fill(capsule);
  context->restoreGState();
  context->saveGState();
  context->setStrokeColor(strokeColor_);
  context->stroke(capsule);
  context->restoreGState();

  // With an inner height of 17 and a text height of 12, top is 2.5 rounded up to 3. A text taller
  // than the capsule gives a negative top: a height of 20 yields -1.5, rounded up to -1.
  const double textHeight = ui::sizeOfText(*text_, font_).height;
  // Single precision, then up to a whole point: the text starts on a point boundary.
  const float top =
      std::ceil((static_cast<float>(inner.height()) - static_cast<float>(textHeight)) / 2.0f);
  ui::TextAttributes attributes;
  attributes.font = font_;
  attributes.foregroundColor = textColor_;
  attributes.paragraphStyle = ui::ParagraphStyle{.alignment = ui::TextAlignment::Center,
                                                 .lineBreakMode = ui::LineBreakMode::CharWrap};
  context->drawText(*text_, ui::Rect(inner.minX(), top, inner.width(), inner.height()), attributes);
}
