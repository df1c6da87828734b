// The web publishing form's city picker and licence photo: camera or album, a progress alert
// while the photo is stored and uploaded, and a retry with the kept photo after a failure.

#include <cmath>

#include "app/core/network/APIHelper.h"
#include "app/core/session/TQAreaModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/TQUtitly.h"
#include "app/photos/LocalPhotoFiles.h"
#include "app/photos/PhotoUpload.h"
#include "app/publishing/TQSalesCarInfoSubmitController.h"
#include "app/uikit/TQViewController.h"
#include "platform/ui/progress_alert_view.h"

namespace {

constexpr const char* kAlertTitle = "处理图片中";
constexpr const char* kAlertMessage = "请稍后...";
constexpr const char* kAlertStartText = "0 %";
constexpr const char* kUploadDone = "图片处理完成";
constexpr const char* kUploadFailed = "图片上传失败";

// Rounds down, so 999 of 1000 bytes sent reads "99%" and "100%" does not show before the last byte
// has been counted.
std::string percentText(double fraction) {
  return std::to_string(static_cast<long long>(std::floor(fraction * 100))) + "%";
}

}  // namespace

// ---- City ----

void TQSalesCarInfoSubmitController::salesCarCoverViewShouldShowSelectedCityView(
    TQSalesCarCoverView&) {
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  // The picker covers the navigator's main area and answers through selectCityViewController
  // below.
  auto picker = TQSelectCityViewController::create(navigator->vMain()->bounds(), 0, 1);
  picker->setDelegate(shared());
  navigator->openView(picker, 0, 0);
}

void TQSalesCarInfoSubmitController::selectCityViewController(TQSelectCityViewController&,
                                                              std::shared_ptr<TQAreaModel> area) {
  // An area without a city id is dropped whole, so the city chosen before it stays both in
  // areaModel_ and in the editor.
  if (!area || !area->cid) return;
  areaModel_ = area;
  inputView_->showSelectCityName(TQSalesCarCoverView::cityText(*area));
}

// ---- Picking the photo ----

void TQSalesCarInfoSubmitController::salesCarCoverViewDidClickPhotoPickerBtn(TQSalesCarCoverView&) {
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  auto camera = AMPhotoPickerController::create(13);
  camera->setPhotoDelegate(shared());
  camera->setSourceType(device::ImagePickerSourceType::Camera);
  camera->setMaxPickerNumber(1);
  navigator->presentViewController(camera, true);
}

void TQSalesCarInfoSubmitController::photoPickerControllerDidFinishPickingMediaWithInfos(
    AMPhotoPickerController& camera, const PhotoEntries* infos) {
  // Dismissed before the result is looked at, so the camera closes even when it brought no usable
  // photo.
  camera.dismissViewController(true);
  if (!infos || infos->empty() || !infos->front()->originalImage) return;
  // Kept beyond this call because a tap on a failed photo starts again from it.
  currentImage_ = infos->front()->originalImage;
  startSavingImage(currentImage_);
}

void TQSalesCarInfoSubmitController::photoPickerControllerDidCancel(
    AMPhotoPickerController& camera) {
  camera.dismissViewController(true);
}

void TQSalesCarInfoSubmitController::salesCarCoverViewDidClickAlbumPickerBtn(TQSalesCarCoverView&) {
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  auto album = device::AlbumPickerController::create();
  album->setMaximumNumberOfSelection(1);
  // Bound weakly, so an open album does not keep a closed form alive.
  album->setCompletion(
      base::bindWeak(shared(), &TQSalesCarInfoSubmitController::albumPickerDidFinish));
  navigator->presentViewController(album, true);
}

void TQSalesCarInfoSubmitController::albumPickerDidFinish(
    std::optional<std::vector<device::AlbumPick>> picks) {
  // The album has dismissed itself.
  if (!picks || picks->empty() || !picks->front().fullResolutionImage) return;
  currentImage_ = picks->front().fullResolutionImage;
  startSavingImage(currentImage_);
}

void TQSalesCarInfoSubmitController::salesCarCoverViewDidClickUploadFailureLicense(
    TQSalesCarCoverView&) {
  // The retry runs the whole path again, scaling and storing included, so it also serves an
  // attempt that failed before anything was sent.
  if (currentImage_) startSavingImage(currentImage_);
}

// ---- Storing and uploading ----

void TQSalesCarInfoSubmitController::startSavingImage(const std::shared_ptr<ui::Image>& image) {
  // Only puts up the alert; the work starts from its appeared handler. Scaling and storing run
  // synchronously there, and starting them here would hold up the alert that is meant to cover
  // them.
  alert_ = ui::ProgressAlertView::create(kAlertTitle, kAlertMessage, kAlertStartText);
  // The form owns the alert and the alert owns this handler, so a strong reference here would keep
  // both alive in a cycle.
  std::weak_ptr<TQSalesCarInfoSubmitController> weak = shared();
  alert_->setAppearedHandler([weak, image] {
    auto self = weak.lock();
    if (!self) return;
    // Overwritten even by a failed save, so finishUpload never hands the editor the name of an
    // earlier photo.
    self->localImageURL_ = self->saveImageToLocal(image);
    // A photo that could not be stored has nothing to upload.
    if (!self->localImageURL_) return self->finishUpload(false);
    self->uploadSavedImage();
  });
  alert_->show();
}

std::optional<std::string> TQSalesCarInfoSubmitController::saveImageToLocal(
    const std::shared_ptr<ui::Image>& image) {
  // The size asked for is 1200 by 900; a photo that cannot be scaled gives no name, which the
  // caller treats as a failed upload.
  auto scaled = TQUtitly::scaleImage(image, {kPhotoWidth, kPhotoHeight}, false);
  if (!scaled) return std::nullopt;
  return LocalPhotoFiles::save(scaled, false);
}

void TQSalesCarInfoSubmitController::uploadSavedImage() {
  // Sends the stored file rather than the picture in memory. localImageURL_ must be set here,
  // which the appeared handler checks before calling.
  auto bytes = TQCacheManager::loadImageWhitName(*localImageURL_);
  if (!bytes) return finishUpload(false);
  std::weak_ptr<TQSalesCarInfoSubmitController> weak = shared();
  uploadHelper_.reset();  // every photo goes out on a request of its own
  PhotoUpload::start(
      uploadHelper_, *bytes,
      [weak](std::int64_t sent, std::int64_t expected) {
        auto self = weak.lock();
        // An unknown or zero total is skipped, as it would give no usable fraction. With 300 of
        // 1200 bytes sent the fraction is 0.25 and the text "25%".
        if (!self || !self->alert_ || expected <= 0) return;
        const double fraction = double(sent) / double(expected);
        self->alert_->setProgress(fraction, percentText(fraction));
      },
      [weak](const PhotoUpload::Answer& answer) {
        auto self = weak.lock();
        if (!self) return;
        // A failed attempt keeps the address of an earlier good one.
        if (answer.accepted && answer.img) self->remoteImageURL_ = answer.img;
        // An accepted answer without an address still counts as a failure, because the form would
        // have nothing to refer to the photo by.
        self->finishUpload(answer.accepted && answer.img.has_value());
      });
}

// The common end of an attempt: a failed save, a stored file that cannot be read back, and the
// server's answer all come here, so the alert gets its closing message on each of these paths.
void TQSalesCarInfoSubmitController::finishUpload(bool success) {
  if (alert_) {
    // The last progress call may have stopped short of the total, so success fills the bar first;
    // a failure leaves it where it was.
    if (success) alert_->setProgress(1, "100%");
    alert_->finishWithMessage(success ? kUploadDone : kUploadFailed);
  }
  // The editor is told on failure too, since that is the state from which the dealer can tap to
  // retry.
  inputView_->showLisicenWithImageURL(localImageURL_, success);
}
