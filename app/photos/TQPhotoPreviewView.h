#pragma once
// A thumbnail of the sticker editor's strip: the photo (aspect fill, clipped) with an accent frame
// round it while its page shows. A tap tells the delegate.

#include <memory>

#include "platform/ui/view.h"

namespace ui {
class GestureRecognizer;
class ImageView;
}  // namespace ui
class TQPhotoPreviewView;

class TQPhotoPreviewViewDelegate {
 public:
  virtual ~TQPhotoPreviewViewDelegate() = default;
  virtual void photoPreviewViewSelected(TQPhotoPreviewView& /*preview*/) {}
};

class TQPhotoPreviewView : public ui::View {
  QV_CLASS(TQPhotoPreviewView, ui::View)

 public:
  static std::shared_ptr<TQPhotoPreviewView> create(const ui::Rect& frame = {}) {
    return ui::makeView<TQPhotoPreviewView>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;

  void setDelegate(std::weak_ptr<TQPhotoPreviewViewDelegate> delegate) {
    delegate_ = std::move(delegate);
  }
  const std::shared_ptr<ui::ImageView>& ivPhoto() const { return ivPhoto_; }
  const std::shared_ptr<ui::View>& vSelected() const { return vSelected_; }
  // Places the photo and its frame.
  void setPhotoFrame(const ui::Rect& frame);
  void selectView(bool selected);
  bool isSelected() const;

 private:
  void onSelectPhoto(ui::GestureRecognizer& recognizer);

  std::weak_ptr<TQPhotoPreviewViewDelegate> delegate_;
  std::shared_ptr<ui::ImageView> ivPhoto_;
  std::shared_ptr<ui::View> vSelected_;
};
