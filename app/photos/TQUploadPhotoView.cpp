/*
 * Builds one grid tile from a photo button, a cover badge and a delete button, and moves it
 * through its states as its model transfers. uploadImage() and downloadImage() first settle the
 * cases that need no transfer, then hand the rest to startTransfer(), which numbers the attempt so
 * that a late result can't overwrite the state of a newer one. Taps, long presses and deletions
 * are passed to a weakly held delegate. initWithFrame() has to run first, as the other methods use
 * the subviews and marks it creates.
 */
#include "app/photos/TQUploadPhotoView.h"

#include "platform/ui/button.h"
#include "platform/ui/delegate_check.h"
#include "platform/ui/gesture_recognizers.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"

namespace {

constexpr double kTileDeleteSide = 20;
// The delete button reaches this far over the photo's top right corner.
constexpr double kDeleteOverhang = 10;

void setButtonImage(ui::Button& button, const std::optional<std::string>& name) {
  button.setImage(name ? ui::Image::named(*name) : nullptr, ui::ControlState::Normal);
}

}  // namespace

QV_REGISTER_CLASS(TQUploadPhotoView)

void TQUploadPhotoView::initWithFrame(const ui::Rect& frame) {
  View::initWithFrame(frame);
  // As large as the dotted frame; the tile places it in its middle when laid out.
  const auto frameImage = ui::Image::named("upload_dottedline");
  // If the picture can't be loaded, the button takes the tile's own size and the photo fills the
  // tile.
  btnUpload_ = ui::Button::create({{0, 0}, frameImage ? frameImage->size() : frame.size});
  btnUpload_->imageView()->setContentMode(ui::ContentMode::ScaleToFill);
  btnUpload_->setClipsToBounds(true);
  btnUpload_->addTarget(this, &TQUploadPhotoView::onClickPhoto, ui::ControlEvent::TouchUpInside);
  addSubview(btnUpload_);
  marks_ = std::make_unique<UploadTileMarks>(*btnUpload_);

  ivFirstIcon_ = ui::ImageView::create(ui::Image::named("corner_icon"));
  ivFirstIcon_->setHidden(true);
  addSubview(ivFirstIcon_);

  btnDel_ = ui::Button::create({0, 0, kTileDeleteSide, kTileDeleteSide});
  btnDel_->setImage(ui::Image::named("sticker_close"), ui::ControlState::Normal);
  btnDel_->addTarget(this, &TQUploadPhotoView::onClickDelete, ui::ControlEvent::TouchUpInside);
  btnDel_->setHidden(true);
  addSubview(btnDel_);
  layoutSubviews();

  // The tile owns the recognizer and the recognizer owns this block, so a strong pointer here
  // would keep both alive for good.
  std::weak_ptr<TQUploadPhotoView> weak = self();
  longPress_ = ui::LongPressGestureRecognizer::create([weak](ui::GestureRecognizer& recognizer) {
    auto self = weak.lock();
    auto delegate = self ? self->delegate() : nullptr;
    if (delegate)
      delegate->uploadPhotoViewLongPressed(
          *self, static_cast<ui::LongPressGestureRecognizer&>(recognizer));
  });
  addGestureRecognizer(longPress_);

  // Comes last because it uses marks_, btnUpload_ and btnDel_.
  setPhotoState(0);
}

// Moves the photo button but keeps its size. In a 90 by 68 tile an 80 by 60 button starts at (5,
// 4), which puts the delete button at (75, -6), partly outside the tile.
void TQUploadPhotoView::layoutSubviews() {
  const ui::Size size = btnUpload_->bounds().size;
  const ui::Rect photo{(bounds().width() - size.width) / 2, (bounds().height() - size.height) / 2,
                       size.width, size.height};
  btnUpload_->setFrame(photo);
  ivFirstIcon_->setFrame({photo.origin, ivFirstIcon_->bounds().size});
  btnDel_->setFrame({photo.maxX() - kDeleteOverhang, photo.minY() - kDeleteOverhang,
                     kTileDeleteSide, kTileDeleteSide});
}

void TQUploadPhotoView::setDelegate(std::shared_ptr<TQUploadPhotoViewDelegate> delegate) {
  ui::checkDelegateHeld(delegate, "TQUploadPhotoView::setDelegate");
  delegate_ = delegate;
}

void TQUploadPhotoView::setPlaceholderImage(std::optional<std::string> name) {
  placeholderImage_ = std::move(name);
  setButtonImage(*btnUpload_, placeholderImage_);
}

void TQUploadPhotoView::setBackgroundImage(std::optional<std::string> name) {
  backgroundImage_ = std::move(name);
  btnUpload_->setBackgroundImage(backgroundImage_ ? ui::Image::named(*backgroundImage_) : nullptr,
                                 ui::ControlState::Normal);
}

void TQUploadPhotoView::setFirstImage(bool first) {
  firstImage_ = first;
  ivFirstIcon_->setHidden(!first);
}

void TQUploadPhotoView::setHidden(bool hidden) {
  View::setHidden(hidden);
  setEnable(!hidden);
}

// Writes photoState_ directly, since setPhotoState(0) would hide the delete button again and put
// the empty look back. A null model is accepted and shows no preview.
void TQUploadPhotoView::reloadImage(TQImageModel::Ptr model) {
  placeholderImage_.reset();
  mImage_ = std::move(model);
  btnDel_->setHidden(false);
  if (mImage_ && mImage_->hasLocalPath()) photoState_ = 0;
  UploadTileMarks::showPhoto(*btnUpload_, mImage_ ? mImage_->previewImage() : nullptr);
}

// Clears the marks, hides the delete button and allows touches first, so a case adds just what its
// state needs and nothing is left over from the state before.
void TQUploadPhotoView::setPhotoState(unsigned state) {
  photoState_ = state;
  marks_->hideAll();
  btnDel_->setHidden(true);
  enable_ = true;
  switch (state) {
    case 0:
      setPlaceholderImage("carsource_camerasmall");
      setBackgroundImage("upload_dottedline");
      break;
    case 1:
      marks_->showProgress();
      enable_ = false;
      break;
    case 2:
      // The text follows the model, not the transfer that failed: with a server address it offers
      // to reload, without one to upload again.
      marks_->showFailure(getImageUrl() ? kReloadText : kReuploadText);
      btnDel_->setHidden(false);
      break;
    case 3:
      btnDel_->setHidden(false);
      marks_->finishProgress();
      break;
    default:
      break;
  }
}

void TQUploadPhotoView::uploadImage(ProgressBlock progress, SuccessBlock success, FailBlock fail) {
  // A finished tile reports success again without a new transfer. The blocks can therefore run
  // before this method returns, and callers must be ready for that.
  if (photoState_ == 3) {
    setPhotoState(3);
    reloadImage(mImage_);
    if (success) success(*this);
    return;
  }
  // Also catches a tile without a model, so startTransfer() can use mImage_ unchecked.
  if (!getImageLocal()) {
    setPhotoState(2);
    if (fail) fail(std::nullopt, *this);
    return;
  }
  startTransfer(false, std::move(progress), std::move(success), std::move(fail));
}

void TQUploadPhotoView::downloadImage(ProgressBlock progress, SuccessBlock success,
                                      FailBlock fail) {
  // A photo with a local file needs no download. For such a model reloadImage() moves the state
  // from 3 back to 0, so success here doesn't mean that photoState() reads 3.
  if (photoState_ == 3 || getImageLocal()) {
    setPhotoState(3);
    reloadImage(mImage_);
    if (success) success(*this);
    return;
  }
  if (!getImageUrl()) {
    setPhotoState(2);
    if (fail) fail(std::nullopt, *this);
    return;
  }
  startTransfer(true, std::move(progress), std::move(success), std::move(fail));
}

void TQUploadPhotoView::startTransfer(bool download, ProgressBlock progress, SuccessBlock success,
                                      FailBlock fail) {
  // If attempt 1 is still running when a second starts, attempt_ becomes 2; the blocks of the
  // first still carry 1, so current() gives them null.
  const unsigned attempt = ++attempt_;
  setPhotoState(1);
  // Must follow setPhotoState(1), which hides all marks before showing the progress.
  marks_->startProgress();
  std::weak_ptr<TQUploadPhotoView> weak = self();
  auto current = [weak, attempt]() -> std::shared_ptr<TQUploadPhotoView> {
    auto self = weak.lock();
    return self && self->attempt_ == attempt ? self : nullptr;
  };
  TQImageModel::ProgressBlock onProgress = [current, progress = std::move(progress)](
                                               std::int64_t done, std::int64_t expected) {
    auto self = current();
    if (!self) return;
    self->marks_->setProgress(done, expected);
    if (progress) progress(done, expected);
  };
  // Unlike a failure, the success of a replaced attempt is dropped without telling its caller.
  TQImageModel::SuccessBlock onSuccess = [current, download,
                                          success = std::move(success)](const TQImageModel::Ptr&) {
    auto self = current();
    if (!self) return;
    self->setPhotoState(3);
    if (download) self->reloadImage(self->mImage_);
    if (success) success(*self);
  };
  TQImageModel::FailBlock onFail = [weak, current, fail = std::move(fail)](
                                       const std::optional<base::Error>& error,
                                       const TQImageModel::Ptr&) {
    auto self = weak.lock();
    if (!self) return;
    // An attempt replaced by a newer one still tells its caller, but the state is the new
    // attempt's.
    if (current()) self->setPhotoState(2);
    if (fail) fail(error, *self);
  };
  if (download) {
    mImage_->downloadImage(std::move(onProgress), std::move(onSuccess), std::move(onFail));
  } else {
    mImage_->uploadImage(std::move(onProgress), std::move(onSuccess), std::move(onFail));
  }
}

// Resets the look but keeps mImage_, so the delegate can still read the photo's address and file
// name from the tile.
void TQUploadPhotoView::deleteImage() {
  setPhotoState(0);
  if (auto delegate = delegate_.lock())
    delegate->uploadPhotoViewDidSelectDeleteBtn(*this, *btnDel_);
}

std::optional<std::string> TQUploadPhotoView::getImageUrl() const {
  return mImage_ ? mImage_->getHttpImagePath() : std::nullopt;
}

std::optional<std::string> TQUploadPhotoView::getImageLocal() const {
  return mImage_ ? mImage_->getLocalImagePath() : std::nullopt;
}

std::shared_ptr<ui::Image> TQUploadPhotoView::getDisplayImage() const {
  return mImage_ ? mImage_->previewImage() : nullptr;
}

// Reports a tap in the same way for an empty, waiting, failed or finished tile; the delegate has
// to look at the tile to tell them apart.
void TQUploadPhotoView::onClickPhoto(ui::Control&) {
  if (auto delegate = delegate_.lock()) delegate->uploadPhotoViewDidPickingPhoto(*this);
}

void TQUploadPhotoView::onClickDelete(ui::Control&) {
  if (photoState_ == 2 && getImageUrl()) return;
  deleteImage();
}

std::shared_ptr<ui::View> TQUploadPhotoView::hitTest(const ui::Point& point,
                                                     const ui::Event* event) {
  // Tested before the search below, so a disabled or hidden tile can't be reached through its
  // overhanging button either.
  if (!enable_ || isHidden() || !isUserInteractionEnabled() || alpha() < 0.01) return nullptr;
  if (auto hit = View::hitTest(point, event)) return hit;
  // The delete button overhangs the tile: a point outside still reaches a button there.
  std::shared_ptr<ui::View> found;
  // The last match wins: btnDel_ was added after btnUpload_, so it takes the touch where the two
  // overlap.
  for (const auto& subview : subviews()) {
    if (std::dynamic_pointer_cast<ui::Button>(subview) && !subview->isHidden() &&
        subview->frame().contains(point))
      found = subview;
  }
  return found;
}
