/*
 * Shows a thumbnail with a selection border and reports taps. A tap changes nothing here: the
 * delegate hears of it, and the border follows only when selectView is called.
 */
#include "app/photos/TQPhotoPreviewView.h"

#include "platform/ui/gesture_recognizers.h"
#include "platform/ui/image_view.h"
#include "platform/ui/layer.h"

QV_REGISTER_CLASS(TQPhotoPreviewView)

void TQPhotoPreviewView::initWithFrame(const ui::Rect& frame) {
  ui::View::initWithFrame(frame);
  setBackgroundColor(ui::Color::clear());
  setUserInteractionEnabled(true);
  ivPhoto_ = ui::ImageView::create();
  ivPhoto_->setContentMode(ui::ContentMode::ScaleAspectFill);
  ivPhoto_->setClipsToBounds(true);
  addSubview(ivPhoto_);
  vSelected_ = ui::View::create();
  vSelected_->setBackgroundColor(ui::Color::clear());
  vSelected_->layer()->setBorderWidth(2);
  vSelected_->layer()->setBorderColor(ui::Color::fromRGB(11, 149, 255));
  vSelected_->setHidden(true);
  // Added after the photo, so that the border is drawn over it.
  addSubview(vSelected_);
  std::weak_ptr<TQPhotoPreviewView> weak =
      std::static_pointer_cast<TQPhotoPreviewView>(sharedFromThis());
  addGestureRecognizer(ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer& r) {
    if (auto self = weak.lock()) self->onSelectPhoto(r);
  }));
}

void TQPhotoPreviewView::setPhotoFrame(const ui::Rect& frame) {
  // Both views take the same rectangle, which keeps the border on the photo's edge.
  ivPhoto_->setFrame(frame);
  vSelected_->setFrame(frame);
}

void TQPhotoPreviewView::selectView(bool selected) { vSelected_->setHidden(!selected); }

// The border's hidden flag is the only record of the selection, so the two can't disagree.
bool TQPhotoPreviewView::isSelected() const { return !vSelected_->isHidden(); }

void TQPhotoPreviewView::onSelectPhoto(ui::GestureRecognizer& recognizer) {
  if (recognizer.state() != ui::GestureRecognizerState::Ended) return;
  if (auto d = delegate_.lock()) d->photoPreviewViewSelected(*this);
}
