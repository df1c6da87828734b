/*
 * Shows page dots as images along one of two routes, chosen by the system version. Above 6, a
 * change of page or page count only asks for a redraw and drawRect paints a centred row; otherwise
 * updateDots gives the images to the image views among the subviews and drawRect returns early.
 * Both routes pick the image by comparing an index with currentPage.
 */
#include "app/uikit/UIIndexControl.h"

#include <cmath>

#include "platform/device/services.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"

QV_REGISTER_CLASS(UIIndexControl)

namespace {

// Systems up to 6 drew the dots as image views; later ones leave the drawing to the control.
bool drawsItself() { return device::Services::profile().systemVersionNumber() > 6; }

}  // namespace

std::shared_ptr<UIIndexControl> UIIndexControl::create(const ui::Rect& frame,
                                                       const std::string& currentImageName,
                                                       const std::string& commonImageName) {
  auto control = ui::makeView<UIIndexControl>(frame);
  control->setPageIndicatorTintColor(ui::Color::clear());
  control->setCurrentPageIndicatorTintColor(ui::Color::clear());
  control->setBackgroundColor(ui::Color::clear());
  control->activeImage_ = ui::Image::named(currentImageName);
  control->inactiveImage_ = ui::Image::named(commonImageName);
  control->keptSubviews_ = control->subviews();
  // Walks the kept copy, because each removal changes the control's own list.
  for (const auto& subview : control->keptSubviews_) subview->removeFromSuperview();
  control->setContentMode(ui::ContentMode::Redraw);
  return control;
}

void UIIndexControl::setCurrentPage(int page) {
  ui::PageControl::setCurrentPage(page);
  if (!drawsItself()) updateDots();
  setNeedsDisplay();
}

void UIIndexControl::setNumberOfPages(int pages) {
  ui::PageControl::setNumberOfPages(pages);
  if (!drawsItself()) updateDots();
  setNeedsDisplay();
}

void UIIndexControl::updateDots() {
  const auto dots = subviews();
  for (std::size_t i = 0; i < dots.size(); ++i) {
    if (auto dot = std::dynamic_pointer_cast<ui::ImageView>(dots[i])) {
      dot->setImage(static_cast<int>(i) == currentPage() ? activeImage_ : inactiveImage_);
    }
  }
}

void UIIndexControl::drawRect(const ui::Rect&) {
  auto* context = ui::GraphicsContext::current();
  if (!context || !drawsItself()) return;
  const ui::Rect b = bounds();
  if (isOpaque() && backgroundColor()) {
    context->setFillColor(*backgroundColor());
    context->fillRect(b);
  }
  if (hidesForSinglePage() && numberOfPages() == 1) return;
  // The current image sets the size of every dot, so without it nothing is drawn, even if the
  // common image loaded.
  if (!activeImage_) return;
  const double w = activeImage_->size().width, h = activeImage_->size().height;
  const int n = numberOfPages();
  // In a width of 100, three dots 8 wide take 3 * 8 + 2 * 10 = 44, so they start at 28, 46 and 64.
  float x = std::floor(static_cast<float>((b.width() - (n * w + (n - 1) * spacing_)) / 2));
  const float y = std::floor(static_cast<float>((b.height() - h) / 2));
  for (int i = 0; i < n; ++i) {
    const auto& image = i == currentPage() ? activeImage_ : inactiveImage_;
    // A missing common image leaves a gap; x still advances, so the current dot keeps its place.
    if (image) context->drawImage(*image, {x, y, w, h});
    x += static_cast<float>(w + spacing_);
  }
}
