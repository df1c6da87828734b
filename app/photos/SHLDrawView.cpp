/*
 * Stacks the canvas above the photo's image view and passes the view's own touches down to the
 * canvas. The factory first works out the height, then creates the view, which builds both layers,
 * and only then sets the photo, because setImage needs the image view to exist.
 */
#include "app/photos/SHLDrawView.h"

#include <cmath>

#include "app/photos/SHLDrawCanvas.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"

QV_REGISTER_CLASS(SHLDrawView)

std::shared_ptr<SHLDrawView> SHLDrawView::initWithImage(std::shared_ptr<ui::Image> image,
                                                        double width) {
  const ui::Size size = image ? image->size() : ui::Size{};
  // A 1200 × 800 photo at width 320 gives 213.33, so 214; without a photo or with zero width the
  // height is 0 and nothing is divided.
  const double height = size.width > 0 ? std::ceil(size.height * width / size.width) : 0;
  auto view = create({0, 0, width, height});
  view->setImage(std::move(image));
  return view;
}

void SHLDrawView::initWithFrame(const ui::Rect& frame) {
  ui::View::initWithFrame(frame);
  // The layers lie in the view's own coordinates, so the origin of `frame` is dropped.
  const ui::Rect inside{{0, 0}, frame.size};
  imageView_ = ui::ImageView::create(inside);
  imageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
  imageView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                  ui::Autoresizing::FlexibleHeight);
  addSubview(imageView_);
  drawCanvas_ = SHLDrawCanvas::create(inside);
  drawCanvas_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                   ui::Autoresizing::FlexibleHeight);
  addSubview(drawCanvas_);
}

void SHLDrawView::setImage(std::shared_ptr<ui::Image> image) {
  image_ = std::move(image);
  imageView_->setImage(image_);
}

void SHLDrawView::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
  drawCanvas_->deliverTouchesBegan(touches, event);
}

void SHLDrawView::touchesMoved(const ui::TouchSet& touches, const ui::Event& event) {
  drawCanvas_->deliverTouchesMoved(touches, event);
}

void SHLDrawView::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
  drawCanvas_->deliverTouchesEnded(touches, event);
}
