#pragma once
// A spinning image view (loading indicators): one turn a second until stopped, or `step` more
// radians every quarter second.

namespace ui {
class ImageView;
}

class ImageViewUtil {
 public:
  static void startCoreAnimating(ui::ImageView& imageView, double step = 1.5707963267948966);
  // Removes every animation of the view's layer, not only the spin.
  static void stopCoreAnimating(ui::ImageView& imageView);
  static bool isCoreAnimating(const ui::ImageView& imageView);
};
