/*
 * The view picks between a still image, a highlighted one and a timed list. No frame counter is
 * kept: startAnimating notes the time, and isAnimating and displayedImage work out the rest from
 * the clock when asked. A finite animation therefore ends by itself, with animating_ still set.
 */
#include "platform/ui/image_view.h"

#include <algorithm>
#include <cmath>

#include "platform/base/clock.h"
#include "platform/ui/image.h"

namespace ui {

QV_REGISTER_CLASS(ImageView)

std::shared_ptr<ImageView> ImageView::create(std::shared_ptr<Image> image) {
  Size size = image ? image->size() : Size{};
  auto view = makeView<ImageView>(Rect({0, 0}, size));
  view->setImage(std::move(image));
  return view;
}

void ImageView::initWithFrame(const Rect& frame) {
  View::initWithFrame(frame);
  setUserInteractionEnabled(false);
  setOpaque(false);
}

void ImageView::setImage(std::shared_ptr<Image> image) {
  image_ = std::move(image);
  setNeedsDisplay();
}

void ImageView::setHighlightedImage(std::shared_ptr<Image> image) {
  highlightedImage_ = std::move(image);
  setNeedsDisplay();
}

void ImageView::setHighlighted(bool highlighted) {
  highlighted_ = highlighted;
  setNeedsDisplay();
}

void ImageView::setAnimationImages(std::vector<std::shared_ptr<Image>> images) {
  animationImages_ = std::move(images);
  // displayedImage takes size() - 1 while animating, which would wrap round on an empty list.
  if (animationImages_.empty()) animating_ = false;
}

double ImageView::passDuration() const {
  return animationDuration_ > 0 ? animationDuration_ : animationImages_.size() / 30.0;
}

void ImageView::startAnimating() {
  if (animationImages_.empty()) return;
  animating_ = true;
  // Starting again while running goes back to the first image.
  animationStart_ = base::Clock::current().monotonic();
}

void ImageView::stopAnimating() { animating_ = false; }

bool ImageView::isAnimating() const {
  if (!animating_) return false;
  if (animationRepeatCount_ == 0) return true;
  double elapsed = base::Clock::current().monotonic() - animationStart_;
  // Three repeats of a 0.5 s pass play until 1.5 s have gone by.
  return elapsed < passDuration() * animationRepeatCount_;
}

std::shared_ptr<Image> ImageView::displayedImage() const {
  if (isAnimating()) {
    double elapsed = base::Clock::current().monotonic() - animationStart_;
    double pass = passDuration();
    double position = pass > 0 ? std::fmod(elapsed, pass) / pass : 0;
    // With 4 images in 2 s, 3.1 s is 1.1 s into the second pass: position 0.55, index 2. The min
    // guards against rounding up to the list's size.
    size_t index =
        std::min(animationImages_.size() - 1, size_t(position * double(animationImages_.size())));
    return animationImages_[index];
  }
  if (highlighted_ && highlightedImage_) return highlightedImage_;
  return image_;
}

Size ImageView::sizeThatFits(const Size&) const {
  // Animation frames are not measured, so the fitting size stays the same while they play.
  auto shown = highlighted_ && highlightedImage_ ? highlightedImage_ : image_;
  return shown ? shown->size() : Size{};
}

}  // namespace ui
