#pragma once
// The view extension that photographs a view for the captured blurs.

#include <memory>
#include <vector>

namespace ui {
class Image;
class View;
}  // namespace ui

class KZScreenshot {
 public:
  // The view's bounds at `scale` pixels per point (the screen's when 0), opaque when the view
  // is, without the views `leftOut` and what they hold; nullptr for a view without area ("no
  // screenshot").
  static std::shared_ptr<ui::Image> kz_screenshot(ui::View& view, double scale = 0,
                                                  const std::vector<const ui::View*>& leftOut = {});
};
