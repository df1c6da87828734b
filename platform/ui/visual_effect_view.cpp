#include "platform/ui/visual_effect_view.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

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

namespace {

std::atomic<std::uint64_t> backdropBlurs{0};

// The mean of each step × step block of `below` within [x0, x1) × [y0, y1); blocks cut by the
// far edges average what they hold.
Bitmap reducedCopy(const Bitmap& below, int x0, int y0, int x1, int y1, int step) {
  Bitmap part = Bitmap::uninitialised((x1 - x0 + step - 1) / step, (y1 - y0 + step - 1) / step);
  std::vector<std::uint32_t> sums(std::size_t(part.width()) * 4);
  for (int y = 0; y < part.height(); ++y) {
    std::fill(sums.begin(), sums.end(), 0);
    const int top = y0 + y * step, bottom = std::min(y1, top + step);
    for (int row = top; row < bottom; ++row) {
      const std::uint32_t* in = below.row(row) + x0;
      for (int x = 0; x < x1 - x0; ++x) {
        std::uint32_t* sum = &sums[std::size_t(x / step) * 4];
        const std::uint32_t p = in[x];
        for (int k = 0; k < 4; ++k) sum[k] += (p >> (24 - 8 * k)) & 0xff;
      }
    }
    std::uint32_t* out = part.row(y);
    for (int x = 0; x < part.width(); ++x) {
      const std::uint32_t count =
          std::uint32_t(bottom - top) * std::uint32_t(std::min(x1 - x0 - x * step, step));
      const std::uint32_t* sum = &sums[std::size_t(x) * 4];
      std::uint32_t mean = 0;
      for (int k = 0; k < 4; ++k) mean |= ((sum[k] + count / 2) / count) << (24 - 8 * k);
      out[x] = mean;
    }
  }
  return part;
}

}  // namespace

std::uint64_t BlurredBackdrop::blursMade() { return backdropBlurs; }

void BlurredBackdrop::draw(GraphicsContext& context, const Rect& rect, double radius) {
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
  // Reduced so that the blur keeps a deviation of two pixels or more: what it blurs away, the
  // reduction loses without being missed.
  const double sigma = radius * scale / 2;
  const int step = sigma >= 8 ? 4 : sigma >= 4 ? 2 : 1;
  Bitmap part = reducedCopy(below, x0, y0, x1, y1, step);
  std::shared_ptr<Image> blurred = blurred_;
  if (blurred_ && scale < scale_) {
    // A picture at a lower scale than the kept blur's (a capture for a blur) blurs a copy of its
    // own and leaves the kept one for the screen's next frame.
    blurred = Image::create(fastGaussianBlur(part, sigma / step), scale / step);
    ++backdropBlurs;
  } else if (!blurred_ || sigma != sigma_ || part != reduced_) {
    blurred_ = Image::create(fastGaussianBlur(part, sigma / step), scale / step);
    blurred = blurred_;
    reduced_ = std::move(part);
    sigma_ = sigma;
    scale_ = scale;
    ++backdropBlurs;
  }
  if (!blurred) return;
  context.saveGState();
  context.concat(toDevice.inverted());
  context.drawImage(*blurred, {x0 / scale, y0 / scale, (x1 - x0) / scale, (y1 - y0) / scale});
  context.restoreGState();
}

void VisualEffectView::drawRect(const Rect&) {
  auto* context = GraphicsContext::current();
  if (!context) return;
  backdrop_.draw(*context, bounds(), kBlurRadius);
  context->setFillColor(tintColor(style_));
  context->fillRect(bounds());
}

}  // namespace ui
