#pragma once
// A title tag on a photo: a caption (at most 20 characters) in one of six bubble styles, pinned
// to its point by a white dot on the left or the right of the bubble. The bubble goes to the side
// of the dot with room for it and wraps the caption into two lines when neither side has; a drag
// moves the tag and keeps it inside the photo; a long press offers "编辑" and "删除".
//
//   auto tag = TQPhotoTitleView::create({tap.x, tap.y, 30, 35}, "前脸无划痕", 3);
//   tag->setDelegate(self());
//   photo->addSubview(tag);
//   tag->adjustViewSize();

#include <memory>
#include <string>

#include "platform/ui/view.h"

namespace ui {
class GestureRecognizer;
class Image;
class ImageView;
class Label;
}  // namespace ui
class TQPhotoTitleView;

class PhotoTitleViewDelegate {
 public:
  virtual ~PhotoTitleViewDelegate() = default;
  virtual void photoTitleVieweEdit(TQPhotoTitleView& /*tag*/) {}
  // After the tag left the photo.
  virtual void photoTitleVieweDelete(TQPhotoTitleView& /*tag*/) {}
};

class TQPhotoTitleView : public ui::View {
  QV_CLASS(TQPhotoTitleView, ui::View)

 public:
  static constexpr double kDotSide = 10;
  static constexpr double kTwoLineHeight = 45;
  static constexpr double kOneLineHeight = 30;

  // The frame's origin is the tag's point.
  static std::shared_ptr<TQPhotoTitleView> create(const ui::Rect& frame, const std::string& text,
                                                  long type);
  void initWithFrame(const ui::Rect& frame) override;
  // Style `type`'s bubble picture (1 to 6) for a dot on the left or the right, unstretched.
  static std::shared_ptr<ui::Image> styleImage(long type, bool dotLeft);

  void setDelegate(std::weak_ptr<PhotoTitleViewDelegate> delegate) {
    delegate_ = std::move(delegate);
  }
  const std::shared_ptr<ui::Label>& lText() const { return lText_; }
  std::string text() const;
  void setText(const std::string& text);
  long iType() const { return iType_; }
  ui::Point location() const { return location_; }
  const std::shared_ptr<ui::ImageView>& dot() const { return dot_; }
  const std::shared_ptr<ui::ImageView>& bubble() const { return bubble_; }
  // The dot lies left of the bubble.
  bool isLeft() const;

  // Lays the tag out for its caption and its place on the photo (its superview).
  void adjustViewSize();
  void editTitle();
  void deleteTitle();
  bool canBecomeFirstResponder() const override { return true; }

 private:
  void mypanGesture(ui::GestureRecognizer& recognizer);
  void myLongGesture(ui::GestureRecognizer& recognizer);
  // The anchor taken from where the view now lies.
  void updateLocation();
  void keepInsidePhoto();

  std::weak_ptr<PhotoTitleViewDelegate> delegate_;
  std::shared_ptr<ui::Label> lText_;
  std::shared_ptr<ui::ImageView> dot_;
  std::shared_ptr<ui::ImageView> bubble_;
  ui::Point location_;
  long iType_ = 1;
};
