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
  // A blur this wide hides detail finer than two pixels: blurring at half resolution looks the
  // same and takes a quarter of the work.
  const double sigma = radius * scale / 2;
  const int step = sigma >= 4 ? 2 : 1;
  Bitmap part = Bitmap::uninitialised((x1 - x0 + step - 1) / step, (y1 - y0 + step - 1) / step);
  for (int y = 0; y < part.height(); ++y) {
    std::uint32_t* out = part.row(y);
    const std::uint32_t* top = below.row(y0 + y * step) + x0;
    const std::uint32_t* bottom = below.row(std::min(y1 - 1, y0 + y * step + step - 1)) + x0;
    if (step == 1) {
      std::copy(top, top + part.width(), out);
      continue;
    }
    const int last = x1 - x0 - 1;
    for (int x = 0; x < part.width(); ++x) {
      const int a = 2 * x, b = std::min(last, 2 * x + 1);
      std::uint32_t mean = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t sum = ((top[a] >> shift) & 0xff) + ((top[b] >> shift) & 0xff) +
                                  ((bottom[a] >> shift) & 0xff) + ((bottom[b] >> shift) & 0xff);
        mean |= ((sum + 2) / 4) << shift;
      }
      out[x] = mean;
    }
  }
  auto blurred = Image::create(fastGaussianBlur(part, sigma / step), scale / step);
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
