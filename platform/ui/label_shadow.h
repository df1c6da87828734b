#pragma once
// A label's text shadow: a copy of its text drawn under it in the shadow colour, moved by the
// offset. None until a colour is set; the offset is (0, −1) until set, as on the phone.

#include <optional>

#include "platform/ui/color.h"
#include "platform/ui/geometry.h"

namespace ui {

class GraphicsContext;
class Label;

std::optional<Color> labelShadowColor(const Label& label);
void setLabelShadowColor(Label& label, std::optional<Color> color);
Size labelShadowOffset(const Label& label);
void setLabelShadowOffset(Label& label, const Size& offset);

// Draws the label's shadow, then its text, where layoutForDrawing places them. The renderer's
// drawing of a label.
void drawLabelText(const Label& label, GraphicsContext& context);

}  // namespace ui
