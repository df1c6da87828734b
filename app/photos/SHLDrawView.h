#pragma once
// A photo with the smear editor's drawing layer over it: an aspect-fit image view and the canvas,
// both filling the view. Touches on the view go to the canvas as they are.

#include <memory>

#include "platform/ui/view.h"

namespace ui {
class Image;
class ImageView;
}  // namespace ui
class SHLDrawCanvas;

class SHLDrawView : public ui::View {
  QV_CLASS(SHLDrawView, ui::View)

 public:
  // As wide as `width`, as tall as the photo's shape asks (rounded up).
  static std::shared_ptr<SHLDrawView> initWithImage(std::shared_ptr<ui::Image> image, double width);
  static std::shared_ptr<SHLDrawView> create(const ui::Rect& frame = {}) {
    return ui::makeView<SHLDrawView>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;

  const std::shared_ptr<ui::Image>& image() const { return image_; }
  // Also shown by the image view.
  void setImage(std::shared_ptr<ui::Image> image);
  const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
  const std::shared_ptr<SHLDrawCanvas>& drawCanvas() const { return drawCanvas_; }

 protected:
  void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
  void touchesMoved(const ui::TouchSet& touches, const ui::Event& event) override;
  void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;

 private:
  std::shared_ptr<ui::Image> image_;
  std::shared_ptr<ui::ImageView> imageView_;
  std::shared_ptr<SHLDrawCanvas> drawCanvas_;
};
