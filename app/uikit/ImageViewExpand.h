#pragma once
// Dashed separator lines: callers set the returned image on the same image view.

#include <memory>

namespace ui {
class Image;
class ImageView;
}  // namespace ui

class ImageViewExpand {
 public:
  // The image view's image stretched over its frame size (scale 1) with a grey dashed line
  // across the top: 3 points drawn, 3 left out, from x 0.
  static std::shared_ptr<ui::Image> createDottedLineView(const ui::ImageView& imageView);
};
