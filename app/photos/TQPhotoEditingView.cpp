#include "app/photos/TQPhotoEditingView.h"

#include "app/photos/TQImageModel.h"
#include "app/uikit/AMToastView.h"
#include "platform/ui/gesture_recognizers.h"
#include "platform/ui/image.h"
#include "platform/ui/menu_controller.h"
#include "platform/ui/renderer.h"

QV_REGISTER_CLASS(TQPhotoEditingView)

void TQPhotoEditingView::initWithFrame(const ui::Rect& frame) {
  ui::ImageView::initWithFrame(frame);
  setBackgroundColor(ui::Color::clear());
  setUserInteractionEnabled(true);
  setClipsToBounds(true);
  setContentMode(ui::ContentMode::ScaleAspectFill);
  std::weak_ptr<TQPhotoEditingView> weak =
      std::static_pointer_cast<TQPhotoEditingView>(sharedFromThis());
  addGestureRecognizer(ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer& r) {
    auto self = weak.lock();
    if (self && r.state() == ui::GestureRecognizerState::Ended) {
      self->onTapPhoto(r.locationInView(self.get()));
    }
  }));
}

void TQPhotoEditingView::onTapPhoto(const ui::Point& point) {
  if (auto d = delegate_.lock()) {
    const auto type = d->photoEditingViewType(*this);
    if (type && (*type == kStickerMode || *type == kTitleMode)) typeEdit_ = *type;
  }
  if (typeEdit_ == kStickerMode) createStickerViewIn(point);
}

std::shared_ptr<ui::StickerView> TQPhotoEditingView::createStickerViewIn(const ui::Point& point) {
  if (!vSticker_) {
    vSticker_ =
        ui::StickerView::create({50, 50, kStickerSide, kStickerSide}, ui::Image::named("sticker"));
    vSticker_->setHandleImages(ui::Image::named("sticker_close"), ui::Image::named("sticker_zoom"));
    vSticker_->setPreventsPositionOutsideSuperview(true);
    vSticker_->setDelegate(std::static_pointer_cast<ui::StickerViewDelegate>(
        std::static_pointer_cast<TQPhotoEditingView>(sharedFromThis())));
    vSticker_->showEditingHandles();
    vSticker_->setCenter(point);
    addSubview(vSticker_);
  } else if (vSticker_->frame().contains(point)) {
    vSticker_->setCenter(point);
  } else {
    AMToastView::toastView()->showMessage(kOneStickerMessage, nullptr, 2);
  }
  return vSticker_;
}

void TQPhotoEditingView::stickerViewDidClose(ui::StickerView& sticker) {
  if (vSticker_.get() == &sticker) vSticker_.reset();
}

std::shared_ptr<ui::Image> TQPhotoEditingView::captureScreenshot() {
  if (vSticker_) vSticker_->hideEditingHandles();
  ui::MenuController::shared().hideMenu();
  edited_ = vSticker_ != nullptr;
  if (!edited_) return nullptr;
  layoutIfNeeded();
  auto picture = ui::snapshotView(*this);
  setImage(nullptr);
  return picture;
}
