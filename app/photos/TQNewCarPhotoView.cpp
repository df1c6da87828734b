/*
 * Runs one slot of the photo grid: the picture, its delete button, the first-photo badge and the
 * progress ring. setPhotoInfo puts a photo in or takes it out and sets the slot back to not
 * uploaded; an upload then moves it to uploaded or failed. That state decides what a tap does: a
 * failed slot retries, another slot with a picture opens the menu. Changing, deleting and choosing
 * the first photo are handed to the check view, while smearing is handled here and ends in
 * setPhotoInfo again.
 */
#include "app/photos/TQNewCarPhotoView.h"

#include <algorithm>

#include "app/core/api/CarSourceEndpoints.h"
#include "app/core/network/APIHelper.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/TQUtitly.h"
#include "app/photos/LocalPhotoFiles.h"
#include "app/photos/PhotoUpload.h"
#include "app/photos/TQCheckPhotosView.h"
#include "app/photos/TQImageModelOld.h"
#include "app/uikit/ImageUtil.h"
#include "app/uikit/TQViewController.h"
#include "platform/device/analytics.h"
#include "platform/device/services.h"
#include "platform/ui/button.h"
#include "platform/ui/gesture_recognizers.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/progress_ring_view.h"
#include "platform/ui/screen.h"

namespace {

constexpr ui::Size kGridPicture{88, 68};
constexpr ui::Size kEdgeLimit{LocalPhotoFiles::kEdgeLimit, LocalPhotoFiles::kEdgeLimit};
constexpr double kBadgeSide = 50;
constexpr double kDeleteSide = 16;
// Free band above and to the right of a grid photo, where the delete button sticks out. In a 100 ×
// 80 slot the photo is 92 × 72 at (0, 8), and the 16-point button at (84, 0) is centred on the
// photo's top right corner.
constexpr double kNewPhotoInset = 8;

std::shared_ptr<ui::Image> gridPicture(const std::shared_ptr<ui::Image>& photo) {
  return photo ? ImageUtil::imageToSize(photo, kGridPicture) : nullptr;
}

}  // namespace

QV_REGISTER_CLASS(TQNewCarPhotoView)

std::shared_ptr<TQNewCarPhotoView> TQNewCarPhotoView::create(
    const ui::Rect& frame, const std::shared_ptr<TQCheckPhotosView>& check, bool first) {
  auto slot = std::make_shared<TQNewCarPhotoView>();
  // These fields are set before initWithFrame, which reads isFirstPhoto_ for the badge and the
  // layout.
  slot->checkPhotos_ = check;
  slot->delegate_ = check;
  slot->isFirstPhoto_ = first;
  slot->initWithFrame(frame);
  return slot;
}

void TQNewCarPhotoView::initWithFrame(const ui::Rect& frame) {
  View::initWithFrame(frame);
  const ui::Rect photo{0, kNewPhotoInset, frame.width() - kNewPhotoInset,
                       frame.height() - kNewPhotoInset};
  ivCarPhoto_ = ui::Button::create(ui::ButtonType::Custom, photo);
  ivCarPhoto_->setBackgroundColor(ui::Color::fromRGB(236, 238, 240));
  ivCarPhoto_->setClipsToBounds(true);
  ivCarPhoto_->addTarget(this, &TQNewCarPhotoView::onClickPhoto, ui::ControlEvent::TouchUpInside);
  addSubview(ivCarPhoto_);

  ivFirstIcon_ = ui::ImageView::create({0, 0, kBadgeSide, kBadgeSide});
  ivFirstIcon_->setImage(ui::Image::named("firstpage_icon"));
  ivFirstIcon_->setContentMode(ui::ContentMode::ScaleAspectFit);
  ivFirstIcon_->setHidden(!isFirstPhoto_);
  addSubview(ivFirstIcon_);

  btnDel_ = ui::Button::create(
      ui::ButtonType::Custom,
      {photo.width() - kNewPhotoInset, photo.minY() - kNewPhotoInset, kDeleteSide, kDeleteSide});
  btnDel_->setImage(ui::Image::named("publish_delete"), ui::ControlState::Normal);
  btnDel_->setExclusiveTouch(true);
  btnDel_->setHidden(true);
  btnDel_->addTarget(this, &TQNewCarPhotoView::onClickDel, ui::ControlEvent::TouchUpInside);
  addSubview(btnDel_);

  vProgress_ = ui::ProgressRingView::create(photo, ui::ProgressRingStyle::PieOverlay);
  vProgress_->setUserInteractionEnabled(false);
  vProgress_->setHidden(true);
  addSubview(vProgress_);

  // The slot owns the recognizer, so the block holds the slot weakly to avoid a cycle. The
  // first-photo test is made at the press, because the flag can change after creation.
  addGestureRecognizer(
      ui::LongPressGestureRecognizer::create([weak = weakSelf()](ui::GestureRecognizer& press) {
        auto self = std::static_pointer_cast<TQNewCarPhotoView>(weak.lock());
        if (!self || self->isFirstPhoto_) return;
        if (auto delegate = self->delegate_.lock()) delegate->onLongTap(*self, press);
      }));
  layoutPhoto();
}

void TQNewCarPhotoView::setFrame(const ui::Rect& frame) {
  // Compared before the base class takes the new frame; afterwards both sizes would be equal.
  const bool resized = frame.size != this->frame().size;
  View::setFrame(frame);
  // A frame may be set before initWithFrame has made the button, and then there is nothing to lay
  // out.
  if (!ivCarPhoto_) return;
  layoutPhoto();
  // The first photo fills the slot, so a new size needs a new fit from the larger firstImage_.
  if (resized && isFirstPhoto_) showPicture(firstImage_);
}

void TQNewCarPhotoView::layoutPhoto() {
  const ui::Rect bounds = this->bounds();
  // The first photo takes the whole slot, with the badge in the bottom right corner: at (325, 200)
  // in a 375 × 250 slot. The ring follows the photo in both layouts.
  if (isFirstPhoto_) {
    ivCarPhoto_->setFrame(bounds);
    ivFirstIcon_->setFrame(
        {bounds.maxX() - kBadgeSide, bounds.maxY() - kBadgeSide, kBadgeSide, kBadgeSide});
  } else {
    ivCarPhoto_->setFrame(
        {0, kNewPhotoInset, bounds.width() - kNewPhotoInset, bounds.height() - kNewPhotoInset});
  }
  vProgress_->setFrame(ivCarPhoto_->frame());
}

void TQNewCarPhotoView::showPicture(const std::shared_ptr<ui::Image>& picture) {
  // The button draws an image at its own size: the photo is fitted to the button first.
  const ui::Size box = ivCarPhoto_->bounds().size;
  std::shared_ptr<ui::Image> fitted = picture;
  if (picture && box.width > 0 && box.height > 0 && picture->size() != box) {
    const ui::Size size = picture->size();
    // The smaller ratio keeps the whole photo visible: 1200 × 900 in a 92 × 72 button gives
    // min(0.0767, 0.08) and so 92 × 69. Smaller pictures are enlarged in the same way. The test
    // above keeps an unsized button out of the sum, and a null picture clears the button.
    const double scale = std::min(box.width / size.width, box.height / size.height);
    fitted = ImageUtil::imageToSize(picture, {size.width * scale, size.height * scale});
  }
  ivCarPhoto_->setImage(fitted, ui::ControlState::Normal);
}

std::shared_ptr<ui::Image> TQNewCarPhotoView::pictureOf(const std::shared_ptr<ui::Image>& photo) {
  return photo ? TQUtitly::scaleImage(photo, kEdgeLimit, false) : nullptr;
}

void TQNewCarPhotoView::setPhotoInfo(PhotoInfo info, std::shared_ptr<ui::Image> picture) {
  btnDel_->setHidden(true);
  if (info) {
    imageName_ = *info;
    // A picture handed in saves reading the file; otherwise the file is read and reduced to the
    // edge limit.
    firstImage_ = picture ? std::move(picture) : pictureOf(LocalPhotoFiles::image(*info));
    if (isFirstPhoto_) {
      showPicture(firstImage_);
    } else {
      // Only a grid slot with a non-empty name gets the delete button; the first photo and an
      // emptied slot keep it hidden.
      btnDel_->setHidden(info->empty());
      showPicture(gridPicture(firstImage_));
    }
  } else {
    // The cache call needs the old name, so it comes before the reset.
    if (hasPhoto()) TQCacheManager::saveImageWhitName(*imageName_, nullptr);
    imageName_.reset();
    firstImage_.reset();
    showPicture(nullptr);
  }
  photoInfo_ = std::move(info);
  // A new photo has not been sent, whatever the slot's earlier photo had.
  fullImg_.reset();
  uploadState_ = kNotUploaded;
  vProgress_->setHidden(true);
  // Told last, once the name and the upload state are the new ones.
  if (auto check = checkPhotos()) check->updateNoUploadNum();
}

void TQNewCarPhotoView::setIsFirstPhoto(bool first) {
  isFirstPhoto_ = first;
  ivFirstIcon_->setHidden(!first);
  // The layout comes first, because showPicture fits the photo to the button's current bounds.
  layoutPhoto();
  if (first) return showPicture(firstImage_);
  showPicture(hasPhoto() ? gridPicture(LocalPhotoFiles::image(*imageName_)) : nullptr);
}

// ---- Uploading ----

void TQNewCarPhotoView::uploadImageWithBlock(Completion completion) {
  vProgress_->setHidden(false);
  uploadImageWithName(std::move(completion));
}

void TQNewCarPhotoView::uploadImageWithName(Completion completion) {
  auto check = checkPhotos();
  if (check) check->setIsUploading(true);
  std::weak_ptr<TQNewCarPhotoView> weak = std::static_pointer_cast<TQNewCarPhotoView>(self());
  // Without a block the end goes to the delegate, as for a retry by tap.
  auto report = [weak, completion](bool success) {
    // A given block is called even if the slot is gone, as it needs nothing from it. The delegate
    // call passes the slot itself, so it needs the slot alive.
    if (completion) return completion(success);
    auto self = weak.lock();
    if (!self) return;
    if (auto delegate = self->delegate_.lock())
      delegate->newCarPhotoViewFinishUploadImageByClick(*self, success);
  };
  const auto data = hasPhoto() ? TQCacheManager::loadImageWhitName(*imageName_) : std::nullopt;
  // Cancelling can deliver the earlier request's failure, which marks the slot failed. The state
  // is therefore set back to not uploaded only after this call.
  if (apiUploadImage_) apiUploadImage_->cancel();
  // A slot without a name or a readable file fails here, and nothing is sent.
  if (!data) {
    uploadFailed();
    return report(false);
  }
  uploadState_ = kNotUploaded;
  vProgress_->setHidden(false);
  vProgress_->setProgress(0);
  vProgress_->startAnimation();
  const bool business = check && check->isBusiness();
  PhotoUpload::start(
      apiUploadImage_,
      [weak](std::int64_t sent, std::int64_t expected) {
        if (auto self = weak.lock())
          self->vProgress_->setProgress(PhotoUpload::ringProgress(sent, expected));
      },
      [weak, report](const PhotoUpload::Answer& answer) {
        auto self = weak.lock();
        if (!self) return report(false);
        if (!answer.img) {
          self->uploadFailed();
          return report(false);
        }
        // The address and the state are set before the report, so whoever receives it finds the
        // slot already uploaded.
        self->fullImg_ = answer.img;
        self->vProgress_->setProgress(1);
        self->vProgress_->finishAnimation();
        self->uploadState_ = kUploaded;
        report(true);
      },
      [&data, business](APIHelper& request) {
        // The data is a local captured by reference, so this block may only run before
        // uploadImageWithName returns. A business upload also carries the saved user key, or an
        // empty value without one.
        if (!business) return api::uploadImageNew(request, *data, 0);
        const auto key = UserInfoModel::savedUserKey();
        api::uploadImage(request, key ? base::Json(*key) : base::Json(), *data, "0", 0);
      });
}

void TQNewCarPhotoView::uploadFailed() {
  // Set before the early returns, so a tap can retry even where the ring is left alone: on a photo
  // being deleted, or in a slot as wide as the screen.
  uploadState_ = kFailed;
  if (isDelCarPhoto_) return;
  if (bounds().width() == ui::Screen::main().bounds().width()) return;
  vProgress_->setHidden(false);
  vProgress_->setProgress(-1);
}

void TQNewCarPhotoView::stopRequest() {
  // A slot whose upload has not begun is in this state too and is marked failed as well; uploaded
  // and failed slots are left as they are. The failure is marked before the cancel, so a report
  // caused by the cancel finds it in place.
  if (uploadState_ != kNotUploaded) return;
  uploadFailed();
  if (apiUploadImage_) apiUploadImage_->cancel();
}

// ---- Touches ----

void TQNewCarPhotoView::onClickPhoto() {
  if (uploadState_ == kFailed) {
    device::Services::analytics()->event("addCarPhotoRetry");
    uploadState_ = kNotUploaded;
    // Without a block, the result of the retry goes to the delegate.
    return uploadImageWithName(nullptr);
  }
  if (!firstImage_) return;
  std::vector<std::string> buttons{"更换照片"};
  // Only a grid slot gets this entry, so the later buttons have different indexes in the two
  // menus.
  if (!isFirstPhoto_) buttons.push_back("设为首图");
  buttons.insert(buttons.end(), {"涂抹", "删除"});
  ui::ActionSheet::create(std::nullopt, std::static_pointer_cast<TQNewCarPhotoView>(self()), "取消",
                          std::nullopt, std::move(buttons))
      ->showInView(self());
}

void TQNewCarPhotoView::actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) {
  if (buttonIndex == sheet.cancelButtonIndex()) return;
  // Choices are matched by title because the indexes shift. A title changed in onClickPhoto must
  // be changed here too.
  const std::string title = sheet.buttonTitleAtIndex(buttonIndex);
  auto check = checkPhotos();
  auto slot = std::static_pointer_cast<TQNewCarPhotoView>(self());
  if (title == "更换照片") {
    if (check) check->changeImage(slot);
  } else if (title == "设为首图") {
    if (check) check->firstCarPhotoName(slot);
  } else if (title == "涂抹") {
    openSmearEditor();
  } else if (title == "删除") {
    onClickDel();
  }
}

void TQNewCarPhotoView::onClickDel() {
  ui::AlertView::create("是否确认删除图片", std::nullopt,
                        std::static_pointer_cast<TQNewCarPhotoView>(self()), "取消", {"确定"})
      ->show();
}

void TQNewCarPhotoView::alertViewClickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
  if (buttonIndex == alert.cancelButtonIndex()) return;
  // Must be set before stopRequest, so that uploadFailed does not bring up the ring on a slot
  // about to go.
  isDelCarPhoto_ = true;
  stopRequest();
  if (auto check = checkPhotos())
    check->delCarPhotoName(std::static_pointer_cast<TQNewCarPhotoView>(self()));
}

// ---- Smearing ----

void TQNewCarPhotoView::openSmearEditor() {
  auto navigator = TQViewController::sharedNavigator();
  // Read from the file rather than taken from firstImage_, which may be a reduced copy. Without a
  // navigator or a readable photo no editor opens.
  auto photo = hasPhoto() ? LocalPhotoFiles::image(*imageName_) : nullptr;
  if (!navigator || !photo) return;
  auto editor = TQCarPhotoEditView::create(
      navigator->vMain()->bounds(), {TQImageModelOld::initWithImage(photo, photo, photo)}, true);
  editor->setDelegate(std::static_pointer_cast<TQNewCarPhotoView>(self()));
  navigator->openView(editor, 1, 0);
}

// Only the first photo counts, as the editor was given one. It is saved under a new name, and
// setPhotoInfo reads it back and marks it not uploaded, so the smeared version has to be sent
// again. With no photo or a failed save, the slot stays as it was.
void TQNewCarPhotoView::TQCarPhotoEditViewDidFinishEditingPhotos(TQCarPhotoEditView&,
                                                                 const TQPhotoArray& photos) {
  if (photos.empty() || !photos.front()) return;
  // The earlier file stays: a stored draft may still name it.
  if (auto name = LocalPhotoFiles::save(photos.front()->originImage(), false)) setPhotoInfo(*name);
}
