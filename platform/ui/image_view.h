#pragma once
// An image view: shows an image (or its highlighted image) as its content mode says, or plays a
// list of images on the active clock.

#include <memory>
#include <vector>

#include "platform/ui/view.h"

namespace ui {

class Image;

class ImageView : public View {
  QV_CLASS(ImageView, View)

 public:
  static std::shared_ptr<ImageView> create(const Rect& frame = {}) {
    return makeView<ImageView>(frame);
  }
  // Sized to the image, at the origin.
  static std::shared_ptr<ImageView> create(std::shared_ptr<Image> image);
  void initWithFrame(const Rect& frame) override;

  const std::shared_ptr<Image>& image() const { return image_; }
  void setImage(std::shared_ptr<Image> image);
  const std::shared_ptr<Image>& highlightedImage() const { return highlightedImage_; }
  void setHighlightedImage(std::shared_ptr<Image> image);
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted);

  const std::vector<std::shared_ptr<Image>>& animationImages() const { return animationImages_; }
  void setAnimationImages(std::vector<std::shared_ptr<Image>> images);
  // Seconds for one pass through the images; 0 means 1/30 s per image.
  double animationDuration() const { return animationDuration_; }
  void setAnimationDuration(double seconds) { animationDuration_ = seconds; }
  // 0 repeats without end.
  int animationRepeatCount() const { return animationRepeatCount_; }
  void setAnimationRepeatCount(int count) { animationRepeatCount_ = count; }
  void startAnimating();
  void stopAnimating();
  // True from startAnimating until stopAnimating or the last repeat has played.
  bool isAnimating() const;

  // What the view shows now: the animation frame due on the active clock while animating, else
  // the highlighted image when highlighted and present, else the image.
  std::shared_ptr<Image> displayedImage() const;

  // The image's size in points; zero without an image.
  Size sizeThatFits(const Size& size) const override;

 private:
  double passDuration() const;

  std::shared_ptr<Image> image_;
  std::shared_ptr<Image> highlightedImage_;
  bool highlighted_ = false;
  std::vector<std::shared_ptr<Image>> animationImages_;
  double animationDuration_ = 0;
  int animationRepeatCount_ = 0;
  bool animating_ = false;
  double animationStart_ = 0;
};

}  // namespace ui
