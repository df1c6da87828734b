#pragma once
// A sticker a person lays on a picture: its content (an image) inside a thin border, a close
// handle on the top-left corner and a resize-and-rotate handle on the bottom-right one. A drag
// on the sticker moves it, a drag on the resize handle turns and scales it about its centre
// (never below the minimum size), a tap on the close handle takes it off its superview and tells
// the delegate. Hiding the editing handles also stops it taking touches, so that a finished
// sticker lies still under the finger; snapshots draw it as turned.
//
//   auto sticker = ui::StickerView::create({50, 50, 130, 130}, ui::Image::named("sticker"));
//   sticker->setHandleImages(ui::Image::named("sticker_close"), ui::Image::named("sticker_zoom"));
//   sticker->setPreventsPositionOutsideSuperview(true);
//   sticker->setDelegate(self());
//   sticker->setCenter(tap);
//   photo->addSubview(sticker);

#include <memory>

#include "platform/ui/delegate_check.h"
#include "platform/ui/view.h"

namespace ui {

class GestureRecognizer;
class Image;
class ImageView;
class StickerView;

class StickerViewDelegate {
 public:
  virtual ~StickerViewDelegate() = default;
  // The close handle took the sticker off its superview.
  virtual void stickerViewDidClose(StickerView&) {}
};

class StickerView : public View {
  QV_CLASS(StickerView, View)

 public:
  // The handles' side; their centres lie on the content's corners, half a handle inside the
  // sticker's bounds.
  static constexpr double kHandleSize = 26;
  static constexpr double kMinimumSide = 2 * kHandleSize + 10;

  static std::shared_ptr<StickerView> create(const Rect& frame, std::shared_ptr<Image> content);
  void initWithFrame(const Rect& frame) override;

  // Held weakly.
  std::shared_ptr<StickerViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::shared_ptr<StickerViewDelegate> delegate) {
    checkDelegateHeld(delegate, "StickerView::setDelegate");
    delegate_ = delegate;
  }
  void setHandleImages(std::shared_ptr<Image> close, std::shared_ptr<Image> resize);

  // Moving, turning and scaling keep the sticker's outline inside the superview's bounds.
  bool preventsPositionOutsideSuperview() const { return keepInside_; }
  void setPreventsPositionOutsideSuperview(bool keep) { keepInside_ = keep; }

  bool isEditing() const { return editing_; }
  void showEditingHandles();
  void hideEditingHandles();

  // The turn, in radians from upright.
  double rotation() const;

  const std::shared_ptr<ImageView>& contentView() const { return content_; }
  const std::shared_ptr<ImageView>& closeHandle() const { return close_; }
  const std::shared_ptr<ImageView>& resizeHandle() const { return resize_; }

 protected:
  void layoutSubviews() override;

 private:
  void setEditing(bool editing);
  void onMove(GestureRecognizer& recognizer);
  void onResize(GestureRecognizer& recognizer);
  void onClose();
  void keepInside();

  std::weak_ptr<StickerViewDelegate> delegate_;
  std::shared_ptr<ImageView> content_;
  std::shared_ptr<View> border_;
  std::shared_ptr<ImageView> close_;
  std::shared_ptr<ImageView> resize_;
  // The resize drag's start: the finger's distance and angle from the centre, its size and
  // turn then.
  double startDistance_ = 0;
  double startAngle_ = 0;
  Size startSize_;
  double startRotation_ = 0;
  bool keepInside_ = false;
  bool editing_ = true;
};

}  // namespace ui
