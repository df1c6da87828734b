#include "platform/ui/visual_effect_view.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/blur.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"

namespace ui {

QV_REGISTER_CLASS(VisualEffectView)

void VisualEffectView::initWithFrame(const Rect& frame) {
  View::initWithFrame(frame);
  setOpaque(false);
  contentView_ = View::create(bounds());
  contentView_->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
  addSubview(contentView_);
}

void VisualEffectView::setEffectStyle(BlurEffectStyle style) {
  style_ = style;
  setNeedsDisplay();
}

Color VisualEffectView::tintColor(BlurEffectStyle style) {
  switch (style) {
    case BlurEffectStyle::ExtraLight:
      return Color::fromWhite(0.97, 0.8);
    case BlurEffectStyle::Light:
      return Color::fromWhite(1, 0.3);
    case BlurEffectStyle::Dark:
      return Color::fromWhite(0.11, 0.73);
  }
  return Color::clear();
}

void VisualEffectView::drawBlurredBackdrop(GraphicsContext& context, const Rect& rect,
                                           double radius) {
  const AffineTransform toDevice = context.transform();
  if (toDevice.b != 0 || toDevice.c != 0) return;
  const Bitmap& below = context.bitmap();
  const double scale = context.scale();
  const Rect area = toDevice.apply(rect);
  const int x0 = std::max(0, int(std::floor(area.minX() * scale)));
  const int y0 = std::max(0, int(std::floor(area.minY() * scale)));
  const int x1 = std::min(below.width(), int(std::ceil(area.maxX() * scale)));
  const int y1 = std::min(below.height(), int(std::ceil(area.maxY() * scale)));
  if (x1 <= x0 || y1 <= y0) return;
  Bitmap part(x1 - x0, y1 - y0);
  for (int y = y0; y < y1; ++y) {
    std::copy(below.row(y) + x0, below.row(y) + x1, part.row(y - y0));
  }
  auto blurred = Image::create(fastGaussianBlur(part, radius * scale / 2), scale);
  if (!blurred) return;
  context.saveGState();
  context.concat(toDevice.inverted());
  context.drawImage(*blurred, {x0 / scale, y0 / scale, (x1 - x0) / scale, (y1 - y0) / scale});
  context.restoreGState();
}

void VisualEffectView::drawRect(const Rect&) {
  auto* context = GraphicsContext::current();
  if (!context) return;
  drawBlurredBackdrop(*context, bounds(), kBlurRadius);
  context->setFillColor(tintColor(style_));
  context->fillRect(bounds());
}

}  // namespace ui
