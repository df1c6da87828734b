/*
 * Draws the button as usual, then strokes a line across the title's width in the title's current
 * colour.
 */
#include "app/uikit/SHLUnderLineButton.h"

#include "platform/ui/graphics_context.h"
#include "platform/ui/label.h"
#include "platform/ui/label_shadow.h"

QV_REGISTER_CLASS(SHLUnderLineButton)

namespace {
constexpr double kLineWidth = 0.5;
// Below the descender, so that the line clears letters such as g and y.
constexpr double kGapBelowDescender = 1.5;
}  // namespace

void SHLUnderLineButton::drawRect(const ui::Rect& rect) {
  ui::Button::drawRect(rect);
  auto* context = ui::GraphicsContext::current();
  if (!context) return;
  const auto label = titleLabel();
  const ui::Rect title = label->frame();
  // Measured from the label's bottom edge, so the line follows the title wherever it is laid out;
  // a shadow offset of height 1 puts it 1 lower.
  const double y = title.maxY() + label->font().descender() + kGapBelowDescender +
                   ui::labelShadowOffset(*label).height;
  context->setStrokeColor(label->textColor());
  context->setLineWidth(kLineWidth);
  context->beginPath();
  context->moveTo({title.minX(), y});
  context->lineTo({title.maxX(), y});
  context->strokePath();
}
