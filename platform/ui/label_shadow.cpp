/*
 * Keeps a label's shadow colour and offset as associated values on the label and draws the label
 * with them. The setters store a value and ask for a redraw; drawLabelText reads both back through
 * the getters, which supply the defaults.
 */
#include "platform/ui/label_shadow.h"

#include "platform/base/associated_values.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/label.h"
#include "platform/ui/text_layout.h"

namespace ui {
namespace {

// The address of each constant is the key, not its value, so two constants that are both 0 still
// name separate values.
const char kShadowColorKey = 0;
const char kShadowOffsetKey = 0;
constexpr Size kDefaultOffset{0, -1};

}  // namespace

std::optional<Color> labelShadowColor(const Label& label) {
  const auto* color = base::associatedValue<Color>(label, &kShadowColorKey);
  return color ? std::optional<Color>(*color) : std::nullopt;
}

void setLabelShadowColor(Label& label, std::optional<Color> color) {
  // An empty std::any stands for no colour.
  base::setAssociatedValue(label, &kShadowColorKey, color ? std::any(*color) : std::any());
  label.setNeedsDisplay();
}

Size labelShadowOffset(const Label& label) {
  const auto* offset = base::associatedValue<Size>(label, &kShadowOffsetKey);
  return offset ? *offset : kDefaultOffset;
}

void setLabelShadowOffset(Label& label, const Size& offset) {
  base::setAssociatedValue(label, &kShadowOffsetKey, offset);
  label.setNeedsDisplay();
}

void drawLabelText(const Label& label, GraphicsContext& context) {
  const auto placed = label.layoutForDrawing();
  // A fully clear colour is treated like none, which saves a second text layout.
  if (const auto shadow = labelShadowColor(label); shadow && !shadow->isClear()) {
    // The plain text in the label's font and the shadow colour.
    const Size offset = labelShadowOffset(label);
    const Rect b = label.bounds();
    TextLayoutSpec spec{.text = AttributedString(label.text().value_or("")),
                        .font = label.font(),
                        .color = *shadow,
                        .width = b.width(),
                        .height = b.height(),
                        .maximumLines = label.numberOfLines(),
                        .lineBreakMode = label.lineBreakMode(),
                        .alignment = label.textAlignment()};
    // Drawn first so that the label's own text covers it. With the default offset, a text placed
    // at (10, 20) has its shadow at (10, 19).
    context.drawText(TextLayout(spec),
                     {placed.origin.x + offset.width, placed.origin.y + offset.height});
  }
  context.drawText(placed.layout, placed.origin);
}

}  // namespace ui
