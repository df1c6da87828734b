#pragma once
// A page control whose dots are two images, one for the current page and one for the others,
// drawn by the control itself (the platform's own dots are made invisible). Every dot takes the
// current image's size.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/page_control.h"

namespace ui {
class Image;
}

class UIIndexControl : public ui::PageControl {
  QV_CLASS(UIIndexControl, ui::PageControl)

 public:
  static std::shared_ptr<UIIndexControl> create(const ui::Rect& frame,
                                                const std::string& currentImageName,
                                                const std::string& commonImageName);

  // The platform's operations, then a redraw (and, on systems up to 6, the dot images).
  void setCurrentPage(int page);
  void setNumberOfPages(int pages);
  // Gives each subview that shows an image the current or the common image by its index.
  void updateDots();

 protected:
  void drawRect(const ui::Rect& rect) override;

 private:
  std::shared_ptr<ui::Image> activeImage_;
  std::shared_ptr<ui::Image> inactiveImage_;
  double spacing_ = 10;
  // The platform's own dot views, kept after they were taken out of the control.
  std::vector<std::shared_ptr<ui::View>> keptSubviews_;
};
