/*
 * Redraws an image view's picture at its frame size and strokes a dashed line over it.
 */
#include "app/uikit/ImageViewExpand.h"

#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"

std::shared_ptr<ui::Image> ImageViewExpand::createDottedLineView(const ui::ImageView& imageView) {
  const ui::Size size = imageView.frame().size;
  ui::GraphicsContext context(size, false, 1);
  if (imageView.image()) context.drawImage(*imageView.image(), {{0, 0}, size});
  context.setLineCap(ui::LineCap::Round);
  context.setStrokeColor(ui::Color::fromRGB(209, 209, 209));
  context.setLineDash(0, {3});
  context.setLineWidth(1);
  context.beginPath();
  // Half a point down, the 1-point stroke fills the first pixel row instead of straddling the
  // edge.
  context.moveTo({0, 0.5});
  context.lineTo({size.width, 0.5});
  context.strokePath();
  return context.takeImage();
}
