#pragma once
// The Pango side of a text layout, for the drawing code only: draw it with
// pango_cairo_show_layout at the layout's top-left corner. Hinting and glyph-position rounding
// are off, so the layout has the same extent at every scale the renderer draws at.

#include <pango/pango.h>

#include "platform/ui/text_layout.h"

namespace ui {

struct TextLayout::Impl {
  PangoLayout* layout = nullptr;
  ~Impl();
};

const TextLayout::Impl& textLayoutImpl(const TextLayout& layout);

// The layout to draw; owned by `layout`.
inline PangoLayout* pangoLayoutOf(const TextLayout& layout) {
  return textLayoutImpl(layout).layout;
}

// The Pango context every layout of this thread is made with.
PangoContext* sharedPangoContext();
// The Pango description of a font.
PangoFontDescription* newPangoFontDescription(const Font& font);

}  // namespace ui
