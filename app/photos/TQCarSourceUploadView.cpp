/*
 * Uploads one photo shown on a button and keeps the tile's marks, names and cached file in step
 * with a numbered state. uploadImage reads the stored local file and sends it, ending in state 3
 * with an address or in state 2 with the offer to try again. Each send takes a new attempt number,
 * so a late answer for a replaced photo cannot change the tile.
 */
#include "app/photos/TQCarSourceUploadView.h"

#include "app/core/network/APIHelper.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/StringUtil.h"
#include "app/photos/PhotoUpload.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"

QV_REGISTER_CLASS(TQCarSourceUploadView)

TQCarSourceUploadView::~TQCarSourceUploadView() {
  uploadBtnBlock_ = nullptr;
  // The request's blocks hold the tile weakly and find it gone by now, so this cancel calls
  // neither the success nor the fail block.
  if (apiUploadImage_) apiUploadImage_->cancel();
}

void TQCarSourceUploadView::initWithFrame(const ui::Rect& frame) {
  View::initWithFrame(frame);
  btnUpload_ = ui::Button::create(bounds());
  btnUpload_->setBackgroundColor(ui::Color::clear());
  btnUpload_->imageView()->setContentMode(ui::ContentMode::ScaleToFill);
  btnUpload_->setClipsToBounds(true);
  btnUpload_->addTarget(this, &TQCarSourceUploadView::onClickPhoto,
                        ui::ControlEvent::TouchUpInside);
  addSubview(btnUpload_);
  marks_ = std::make_unique<UploadTileMarks>(*btnUpload_);
}

void TQCarSourceUploadView::setPlaceholderImage(std::optional<std::string> name) {
  placeholderImage_ = std::move(name);
  btnUpload_->setImage(placeholderImage_ ? ui::Image::named(*placeholderImage_) : nullptr,
                       ui::ControlState::Normal);
}

void TQCarSourceUploadView::setBackgroundImage(std::optional<std::string> name) {
  backgroundImage_ = std::move(name);
  btnUpload_->setBackgroundImage(backgroundImage_ ? ui::Image::named(*backgroundImage_) : nullptr,
                                 ui::ControlState::Normal);
}

// Sets the state directly, because setUploadState(0) would also forget the local name and put the
// placeholder back over the photo.
void TQCarSourceUploadView::reloadUpLoadImage(const std::shared_ptr<ui::Image>& image) {
  cancelUpload();
  placeholderImage_.reset();
  strImageUrl_.reset();
  uploadState_ = 0;
  UploadTileMarks::showPhoto(*btnUpload_, image);
}

void TQCarSourceUploadView::setUploadState(unsigned state) {
  uploadState_ = state;
  marks_->hideAll();
  switch (state) {
    case 0:
      cancelUpload();
      setPlaceholderImage(placeholderImage_);
      strImageUrl_.reset();
      strImageLocal_.reset();
      break;
    case 1:
      strImageUrl_.reset();
      marks_->showProgress();
      break;
    case 2:
      strImageUrl_.reset();
      marks_->showFailure(kReuploadText);
      break;
    case 3:
      // The stored file is deleted by its name, so this comes before the name is forgotten.
      TQCacheManager::deleteImageWhitName(strImageLocal_);
      strImageLocal_.reset();
      marks_->finishProgress();
      break;
    default:
      break;
  }
}

void TQCarSourceUploadView::uploadImage(ProgressBlock progress, SuccessBlock success,
                                        FailBlock fail) {
  // A photo already uploaded is not sent again; its caller hears success before this call returns.
  if (uploadState_ == 3) {
    setUploadState(3);
    if (success) success(*this);
    return;
  }
  const auto data = strImageLocal_ && !strImageLocal_->empty()
                        ? TQCacheManager::loadImageWhitName(*strImageLocal_)
                        : std::nullopt;
  if (!data) {
    setUploadState(2);
    if (fail) fail(std::nullopt, *this);
    return;
  }
  // If attempt 1 is running, cancelUpload() raises the count to 2 and the next send takes 3, so
  // the answer to 1 no longer matches.
  const unsigned attempt = ++attempt_;
  setUploadState(1);
  marks_->startProgress();
  std::weak_ptr<TQCarSourceUploadView> weak = self();
  PhotoUpload::start(
      apiUploadImage_, *data,
      [weak, attempt, progress = std::move(progress)](std::int64_t sent, std::int64_t expected) {
        auto self = weak.lock();
        if (!self || self->attempt_ != attempt) return;
        self->marks_->setProgress(sent, expected);
        if (progress) progress(sent, expected);
      },
      [weak, attempt, success = std::move(success),
       fail = std::move(fail)](const PhotoUpload::Answer& answer) {
        auto self = weak.lock();
        if (!self) return;
        // An attempt replaced by a newer one still tells its caller; the state is the new one's.
        if (self->attempt_ != attempt) {
          if (fail) fail(answer.error, *self);
          return;
        }
        // Stored before the state changes: state 3 keeps the address, while state 2 clears it.
        // Success depends on an address being there, not on acceptance alone.
        if (answer.accepted) self->strImageUrl_ = answer.img;
        if (answer.img) {
          self->setUploadState(3);
          if (success) success(*self);
          return;
        }
        self->setUploadState(2);
        if (fail) fail(answer.error, *self);
      });
}

void TQCarSourceUploadView::cancelUpload() {
  // The running attempt's answer belongs to the photo that was replaced or deleted.
  ++attempt_;
  // The count has already gone up, so an answer given during this call is stale and leaves the
  // state alone.
  if (apiUploadImage_) apiUploadImage_->cancel();
}

std::optional<std::string> TQCarSourceUploadView::getImageUrl() const {
  // A missing and an empty address both come back as none, so callers have one case to test.
  if (!strImageUrl_ || strImageUrl_->empty()) return std::nullopt;
  return StringUtil::trimUploadImageUrl(*strImageUrl_);
}

void TQCarSourceUploadView::onClickPhoto(ui::Control&) {
  if (uploadBtnBlock_) uploadBtnBlock_(*this, *btnUpload_);
}
