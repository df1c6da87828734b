/*
 * Lays a colour layer over a translucent tool bar and corrects its colour, so that the mix looks
 * like the tint asked for. Setting the tint computes opacity and colour, and each layout pass fits
 * the layer to the bar again.
 */
#include "app/uikit/AMToolBar.h"

#include <algorithm>

#include "platform/ui/layer.h"

QV_REGISTER_CLASS(AMToolBar)

namespace {
// Single precision, as the colour layer's opacity is stored.
constexpr double kDefaultOpacity = static_cast<double>(0.4f);
// The layer reaches this far above the bar, under the status bar.
constexpr double kReachAbove = 20;
}  // namespace

double AMToolBar::minOpacityForValue(double value) {
  // Solves convertValue(value, opacity) = 0 for the opacity: value 0 needs 1, value 1 needs 0.
  return (0.4 - 0.4 * value) / (0.6 * value + 0.4);
}

double AMToolBar::convertValue(double value, double opacity) {
  return 0.6 * value + 0.4 * value / opacity - 0.4 / opacity + 0.4;
}

void AMToolBar::setBarTintColor(std::optional<ui::Color> color) {
  Toolbar::setBarTintColor(color);
  if (!colorLayer_) {
    colorLayer_ = ui::Layer::create();
    colorLayer_->setOpacity(kDefaultOpacity);
    layer()->addSublayer(colorLayer_);
  }
  const ui::Color tint = color.value_or(ui::Color::clear());
  const double smallest = std::min({tint.r, tint.g, tint.b});
  double opacity = kDefaultOpacity;
  // convertValue grows with the value, so the smallest component decides for all three. For 0.5 it
  // gives 0.2 and the opacity stays 0.4; for 0 it gives -0.6, so the opacity rises to 1.
  if (convertValue(smallest, opacity) < 0) opacity = minOpacityForValue(smallest);
  colorLayer_->setOpacity(opacity);
  auto component = [opacity](double value) {
    return std::clamp(convertValue(value, opacity), 0.0, 1.0);
  };
  colorLayer_->setBackgroundColor(
      ui::Color{component(tint.r), component(tint.g), component(tint.b), tint.a});
  setNeedsLayout();
}

void AMToolBar::layoutSubviews() {
  Toolbar::layoutSubviews();
  if (!colorLayer_) return;
  const ui::Rect b = bounds();
  colorLayer_->setFrame({0, -kReachAbove, b.width(), b.height() + kReachAbove});
  // Moved back to index 1 on every pass, whatever order the base class's layout left.
  layer()->insertSublayer(colorLayer_, 1);
}
