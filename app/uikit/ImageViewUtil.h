#pragma once
// A spinning image view (loading indicators): one turn a second until stopped.

namespace ui {
class ImageView;
}

class ImageViewUtil {
 public:
  static void startCoreAnimating(ui::ImageView& imageView);
  // Removes every animation of the view's layer, not only the spin.
  static void stopCoreAnimating(ui::ImageView& imageView);
  static bool isCoreAnimating(const ui::ImageView& imageView);
};
