#pragma once
// The tool bar whose backing layer AMBlurView shows behind its content. Its bar tint also feeds a
// colour layer over the bar, with an opacity and colour worked out so that the tint over the
// translucent bar comes out as the colour asked for.

#include <memory>
#include <optional>

#include "platform/ui/color.h"
#include "platform/ui/toolbar.h"

namespace ui {
class Layer;
}

class AMToolBar : public ui::Toolbar {
  QV_CLASS(AMToolBar, ui::Toolbar)

 public:
  static std::shared_ptr<AMToolBar> create(const ui::Rect& frame) {
    return ui::makeView<AMToolBar>(frame);
  }

  // Passes the tint on, then sets the colour layer's opacity and colour (made on first use).
  void setBarTintColor(std::optional<ui::Color> color) override;
  // Nothing until the first tint.
  const std::shared_ptr<ui::Layer>& colorLayer() const { return colorLayer_; }

  // The opacity that keeps a component `value` from going below 0.
  static double minOpacityForValue(double value);
  // The component to lay over the bar at `opacity` for the component `value` to show.
  static double convertValue(double value, double opacity);

 protected:
  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::Layer> colorLayer_;
};
