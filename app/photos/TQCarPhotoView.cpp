/*
 * Takes one photo from a local name to a server address. The name set on the tile decides what it
 * shows; the strip's sequence, or a tap on a failed tile, sends the stored file, and the answer
 * puts the address in place of the local name, first in the strip and then here, where
 * setImageName marks the tile uploaded. The strip is held weakly and supplies the kind, the
 * business flag and the stop flag, so it is looked up afresh at each use. Pictures are made on a
 * worker and land on the main queue, where a changed name discards them.
 */
#include "app/photos/TQCarPhotoView.h"

#include <algorithm>

#include "app/account/TQLoginViewController.h"
#include "app/core/api/CarSourceEndpoints.h"
#include "app/core/network/APIHelper.h"
#include "app/core/network/BaseModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/photos/LocalPhotoFiles.h"
#include "app/photos/PhotoUpload.h"
#include "app/photos/TQUploadPhotosView.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/FadeImageLoading.h"
#include "app/uikit/ImageUtil.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/dispatch_queue.h"
#include "platform/base/value.h"
#include "platform/device/analytics.h"
#include "platform/device/services.h"
#include "platform/ui/button.h"
#include "platform/ui/gesture_recognizers.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/progress_ring_view.h"

namespace {

const ui::Rect kThumbnail{5, 5, 80, 60};

// The cached photo of a name redrawn at the thumbnail's size; none without a readable file.
std::shared_ptr<ui::Image> cachedThumbnail(const std::string& name) {
  auto bytes = TQCacheManager::loadImageWhitName(name);
  auto image = bytes ? ui::Image::fromData(*bytes) : nullptr;
  return image ? ImageUtil::imageToSize(image, kThumbnail.size) : nullptr;
}

// The texts of the document kinds in their statistics: the short one of the manager's upload,
// the long one of the dealer's own proof upload.
struct ProofNames {
  unsigned kind;
  const char* manage;
  const char* proof;
};
// A null `proof` sends kind 3 to the manager's event whoever is signed in; sendStatistics tests
// for it before it uses the text.
constexpr ProofNames kProofNames[] = {
    {1, "营业执照", "营业执照"},
    {2, "组织机构代码", "组织机构代码证"},
    {3, "授权证明", nullptr},
};

// Null for a kind outside the table, which is how the statistics tell a document from the other
// photo kinds.
const ProofNames* proofNames(unsigned kind) {
  for (const auto& names : kProofNames) {
    if (names.kind == kind) return &names;
  }
  return nullptr;
}

}  // namespace

QV_REGISTER_CLASS(TQCarPhotoView)

TQCarPhotoView::Ptr TQCarPhotoView::create(const ui::Rect& frame,
                                           const std::shared_ptr<TQUploadPhotosView>& strip) {
  auto tile = std::make_shared<TQCarPhotoView>();
  // The strip is set before initWithFrame, which reads the kind and unable() from it. Set
  // afterwards, a licence tile would be built as a car photo, with the first-photo badge and the
  // long press.
  tile->vUploadPhotos_ = strip;
  tile->initWithFrame(frame);
  return tile;
}

// Read from the strip at each call, so a tile whose strip has gone answers as a car photo from
// then on.
unsigned TQCarPhotoView::kind() const {
  auto strip = vUploadPhotos();
  return strip ? strip->viewStyle() : TQUploadPhotosViewStyleCarPhoto;
}

void TQCarPhotoView::initWithFrame(const ui::Rect& frame) {
  View::initWithFrame(frame);
  const bool carPhoto = kind() == TQUploadPhotosViewStyleCarPhoto;
  ivCarPhoto_ = ui::ImageView::create(kThumbnail);
  ivCarPhoto_->setContentMode(ui::ContentMode::ScaleAspectFit);
  ivCarPhoto_->setUserInteractionEnabled(true);
  // The recognizers hang on a view this tile owns, so a strong capture would form a cycle and the
  // tile would never be freed.
  std::weak_ptr<TQCarPhotoView> weak = std::static_pointer_cast<TQCarPhotoView>(self());
  ivCarPhoto_->addGestureRecognizer(ui::TapGestureRecognizer::create([weak](auto&) {
    if (auto self = weak.lock()) self->onClickPhoto();
  }));
  addSubview(ivCarPhoto_);

  if (carPhoto) {
    ivFirstIcon_ = ui::ImageView::create(ui::Image::named("firstpage_icon"));
    // The badge sits in the thumbnail's lower right corner. The thumbnail ends at x 85 and y 65,
    // so a 20 × 20 badge would start at (65, 45).
    const ui::Size badge = ivFirstIcon_->bounds().size;
    ivFirstIcon_->setFrame({kThumbnail.maxX() - badge.width, kThumbnail.maxY() - badge.height,
                            badge.width, badge.height});
    ivFirstIcon_->setHidden(true);
    addSubview(ivFirstIcon_);
    auto press = ui::LongPressGestureRecognizer::create([weak](ui::GestureRecognizer& recognizer) {
      if (auto self = weak.lock()) self->longPressPhoto(recognizer);
    });
    press->setMinimumPressDuration(kLongPressDuration);
    ivCarPhoto_->addGestureRecognizer(press);
  }

  vProgress_ = ui::ProgressRingView::create(kThumbnail, ui::ProgressRingStyle::PieOverlay);
  // The overlay covers the whole thumbnail; if it took touches, the tap that retries a failed
  // upload would not reach the photo below.
  vProgress_->setUserInteractionEnabled(false);
  vProgress_->setHidden(true);
  addSubview(vProgress_);

  auto deleteImage = ui::Image::named("publish_delete");
  const ui::Size deleteSize = deleteImage ? deleteImage->size() : ui::Size{20, 20};
  // The button straddles the thumbnail's upper right corner: it starts at x 80 - 7 = 73 and y 5 -
  // 8 = -3, above the tile's own top edge. At the 20-point fallback size it covers 12 points of
  // the photo each way.
  btnDel_ = ui::Button::create(
      {kThumbnail.width() - 7, kThumbnail.minY() - 8, deleteSize.width, deleteSize.height});
  btnDel_->setImage(deleteImage, ui::ControlState::Normal);
  btnDel_->setExclusiveTouch(true);
  btnDel_->addTarget(this, &TQCarPhotoView::onClickDel, ui::ControlEvent::TouchUpInside);
  auto strip = vUploadPhotos();
  btnDel_->setHidden(strip && strip->unable());
  addSubview(btnDel_);
}

void TQCarPhotoView::setImageName(const std::string& name) {
  // Stored before the checks, so a name that is neither local nor an address still replaces the
  // old one. The picture and the upload state then stay as they were, and a thumbnail still being
  // made for the old name is dropped.
  imageName_ = name;
  const bool local = LocalPhotoFiles::isLocalName(name);
  if (!local && !name.starts_with("http")) return;
  // A local name leaves the upload state alone and keeps the picture shown so far until its own
  // thumbnail is made.
  if (!local) {
    uploadDone();
    // What shows until the stored file or the download is there.
    FadeImageLoading::cancelCurrentImageLoad(*ivCarPhoto_);
    ivCarPhoto_->setImage(ui::Image::named("display_load"));
  }
  // Decoding a photo costs a frame or more, so a form opened on many would stall: a worker reads
  // the stored file (a photo uploaded from this phone keeps it under its address) and makes the
  // thumbnail; a web photo without one is downloaded.
  showMadeInBackground(
      name, [name] { return cachedThumbnail(name); },
      [local](TQCarPhotoView& tile) {
        if (!local) tile.downloadPhoto();
      });
}

// Runs on the main queue as the `none` step of setImageName. The name is captured at the start, so
// a download that ends after the tile was given another photo is discarded when the worker's
// picture lands. A download without a photo goes no further.
void TQCarPhotoView::downloadPhoto() {
  std::weak_ptr<TQCarPhotoView> weak = std::static_pointer_cast<TQCarPhotoView>(self());
  FadeImageLoading::setImageWithURL(
      *ivCarPhoto_, imageName_, ui::Image::named("display_load"), false, 0, {},
      [weak, name = imageName_](const std::shared_ptr<ui::Image>& photo,
                                const std::optional<base::Error>&, net::ImageCacheType,
                                const std::optional<std::string>&) {
        auto self = weak.lock();
        if (!self || !photo) return;
        // Kept at the tile's size, the photo is not resampled again whenever the tile is drawn
        // afresh (each time a scrolled form comes to rest).
        const ui::Size size = photo->size();
        // The smaller ratio keeps the whole photo inside 80 × 60. A photo of 1600 × 900 gives
        // min(0.05, 0.067) = 0.05 and is redrawn at 80 × 45.
        const double fit = std::min(kThumbnail.width() / size.width,
                                    kThumbnail.height() / size.height);
        self->showMadeInBackground(
            name,
            [photo, fitted = ui::Size{size.width * fit, size.height * fit}] {
              return ImageUtil::imageToSize(photo, fitted);
            },
            {});
      });
}

// `make` runs on the worker and must not touch the tile or its views; `none` runs on the main
// queue and may. An empty `none` leaves the picture as it is when nothing was made.
void TQCarPhotoView::showMadeInBackground(const std::string& name,
                                          std::function<std::shared_ptr<ui::Image>()> make,
                                          std::function<void(TQCarPhotoView&)> none) {
  std::weak_ptr<TQCarPhotoView> weak = std::static_pointer_cast<TQCarPhotoView>(self());
  base::DispatchQueue::global(base::DispatchQueue::Priority::Low).async([weak, name, make, none] {
    // Spares the decoding for a tile already gone. It asks expired() rather than lock(), because a
    // strong reference taken here could become the last one and destroy the tile's views off the
    // main queue.
    if (weak.expired()) return;
    auto made = make();
    base::dispatchMain([weak, name, made, none] {
      auto self = weak.lock();
      // A tile given another photo meanwhile shows that one.
      if (!self || self->imageName_ != name) return;
      if (made) {
        self->ivCarPhoto_->setImage(made);
      } else if (none) {
        none(*self);
      }
    });
  });
}

// ---- Uploading ----

void TQCarPhotoView::uploadImageWithBlock(Completion completion) {
  if (imageName_.starts_with("http")) {
    if (completion) completion(true);
    return;
  }
  // Only a local name reads a file: any other name has nothing to send.
  auto data = LocalPhotoFiles::isLocalName(imageName_)
                  ? TQCacheManager::loadImageWhitName(imageName_)
                  : std::nullopt;
  uploadImageWhitName(data, std::move(completion));
}

// A stopped strip or missing bytes answer `completion` before this call returns; otherwise the
// answer comes through the finish block. The stop is tested first, so a tile turned away by it
// keeps its state instead of showing the failure mark.
void TQCarPhotoView::uploadImageWhitName(const std::optional<base::Bytes>& data,
                                         Completion completion) {
  auto strip = vUploadPhotos();
  if (strip && strip->isStopCarPhotoRequest()) {
    if (completion) completion(false);
    return;
  }
  if (!apiUploadImage_) apiUploadImage_ = APIHelper::create();
  if (!data) {
    uploadFailed();
    if (completion) completion(false);
    return;
  }
  // One attempt at a time: a running one ends first, as a failure of its own caller.
  apiUploadImage_->cancel();
  // The state and the ring are set after cancel(): if the old attempt answers during that call,
  // its uploadFailed() would otherwise mark the new attempt as failed.
  vProgress_->setHidden(false);
  uploadState_ = TQCarPhotoUploadStateWaiting;
  vProgress_->setProgress(0);
  vProgress_->startAnimation();

  std::weak_ptr<TQCarPhotoView> weak = std::static_pointer_cast<TQCarPhotoView>(self());
  apiUploadImage_->setSendBlock([weak](std::int64_t, std::int64_t sent, std::int64_t expected) {
    if (auto self = weak.lock())
      self->vProgress_->setProgress(PhotoUpload::ringProgress(sent, expected));
  });
  // The completion is held here, so that the sequence hears the end even of a tile gone.
  apiUploadImage_->setFinishBlock(
      [weak, completion](const APIHelper::Ptr&, const std::optional<base::Error>& error) {
        auto self = weak.lock();
        if (!self) {
          if (completion) completion(false);
          return;
        }
        self->answered(error, completion);
      });

  const bool business = strip && strip->isBusiness();
  const unsigned style = kind();
  // Outside a business strip one operation serves every kind. The blocks are set above, before any
  // operation starts the request.
  if (!business) return api::uploadImageNew(*apiUploadImage_, *data, 0);
  const auto key = UserInfoModel::savedUserKey();
  // Without a saved key an empty Json goes in its place, and the request is still sent.
  const base::Json userKey = key ? base::Json(*key) : base::Json();
  switch (style) {
    case TQUploadPhotosViewStyleDrivingLicense:
    case TQUploadPhotosViewStyleInspectionReport:
      return api::uploadImage(*apiUploadImage_, userKey, *data);
    case TQUploadPhotosViewStyleSalesAvatar:
      return api::uploadSellerImg(*apiUploadImage_, userKey, *data, "1");
    case TQUploadPhotosViewStyleAppraiserAvatar:
      return api::uploadSellerImg(*apiUploadImage_, userKey, *data, "2");
    // The remaining kinds share one operation and are told apart by the strip's viewStyle(),
    // passed as text.
    default:
      return api::uploadImage(*apiUploadImage_, userKey, *data, std::to_string(style), 0);
  }
}

// The checks run from the transport to the content: error or empty body, expired sign-in, other
// return codes, missing address. Whichever path is taken, `completion` is called once, so the
// strip's sequence is not left waiting.
void TQCarPhotoView::answered(const std::optional<base::Error>& error,
                              const Completion& completion) {
  auto fail = [&] {
    uploadFailed();
    if (completion) completion(false);
  };
  if (error || apiUploadImage_->data().empty()) return fail();
  const BaseModel envelope = BaseModel::initWithData(apiUploadImage_->data());
  if (envelope.returncode == kSignInExpired) {
    sendSignInStatistics();
    AMToastView::toastView()->showMessage(kSignInExpiredText,
                                          ui::Image::named(AMToastView::kErrorIconName), 2);
    // The tile must be failed before the sign-in screen opens, since the retry after it goes
    // through onClickPhoto, which ignores any other state. openLogin also stops the strip before
    // `completion` lets its sequence go on.
    uploadFailed();
    openLogin();
    if (completion) completion(false);
    return;
  }
  if (envelope.returncode != 0) return fail();
  const unsigned style = kind();
  // For the two avatar kinds the tile and the list take "fullimg", while the strip also gets "img"
  // as its seller image. For the other kinds both addresses are "img".
  const bool seller = style == TQUploadPhotosViewStyleSalesAvatar ||
                      style == TQUploadPhotosViewStyleAppraiserAvatar;
  const base::Json& address = base::member(envelope.result, seller ? "fullimg" : "img");
  if (!address.is_string() || address.get<std::string>().empty()) return fail();
  const std::string url = address.get<std::string>();
  if (auto strip = vUploadPhotos()) {
    // imageName_ still holds the local name here. The strip needs it to find the entry to replace,
    // so this comes before setImageName(url).
    strip->replaceImgUrlsOfString(imageName_, url);
    const base::Json& img = base::member(envelope.result, "img");
    strip->setSellerImgUrl(img.is_string() ? img.get<std::string>() : std::string());
  }
  // The server holds the photo: the tile names it by its address even when the cached file
  // could not follow, so that the form never publishes a local name.
  setImageName(url);
  sendStatistics();
  if (completion) completion(true);
}

// A tile being deleted takes the failed state but not the mark, as it is about to leave the strip.
// The progress -1 lies outside the 0 to 1 of an upload and stands for failure.
void TQCarPhotoView::uploadFailed() {
  uploadState_ = TQCarPhotoUploadStateFailed;
  if (isDelCarPhoto_) return;
  vProgress_->setHidden(false);
  vProgress_->setProgress(-1);
}

// Reached for photos never sent from here as well: setImageName calls it for any address.
void TQCarPhotoView::uploadDone() {
  uploadState_ = TQCarPhotoUploadStateUploaded;
  vProgress_->setProgress(1);
  vProgress_->finishAnimation();
}

// Waiting includes a tile whose turn has not come yet, so that one turns failed too, even with no
// request to cancel. An uploaded or failed tile is left alone.
void TQCarPhotoView::stopRequest() {
  if (uploadState_ != TQCarPhotoUploadStateWaiting) return;
  uploadFailed();
  if (apiUploadImage_) apiUploadImage_->cancel();
}

// ---- Statistics ----

void TQCarPhotoView::countedEvent(const std::string& eventId, const base::Json& attributes) {
  // The event carries the count from before the increase: 0 for a new tile, then 1. An identity
  // card sends two events per upload and so uses up two numbers.
  device::Services::analytics()->eventAttributesCounter(eventId, attributes, photoNum_++);
}

void TQCarPhotoView::sendStatistics() {
  auto analytics = device::Services::analytics();
  auto strip = vUploadPhotos();
  // Tag 0, or no strip at all, counts as the camera; any other tag counts as the album.
  const std::string source = strip && strip->currentTag() != 0 ? "相册" : "拍照";
  const unsigned style = kind();
  if (const ProofNames* names = proofNames(style)) {
    // Kinds 1 and 2 count as the dealer's own proof only for user type 0; other user types go to
    // the manager's event.
    if (!names->proof || UserInfoModel::currentUserType() != 0) {
      analytics->eventAttributes("mineManageProofUpload", {{"t", names->manage}, {"code", "成功"}});
    } else {
      countedEvent("uploadProofPhoto", {{"type", names->proof}});
    }
    return;
  }
  switch (style) {
    case TQUploadPhotosViewStyleCarPhoto:
      countedEvent("shootCarDone", base::Json::object());
      analytics->eventAttributes("addCarPhotoUpload", {{"type", source}});
      break;
    case TQUploadPhotosViewStyleCompanyPicture:
      analytics->eventAttributes("mineManagePicUpload", {{"code", "成功"}});
      break;
    case TQUploadPhotosViewStyleDrivingLicense:
      analytics->eventAttributes("addCarLicense", {{"t", source}});
      // The strip's delegate hears of a driving licence only, and after answered() has put the
      // address into the strip.
      if (auto owner = strip ? strip->delegate() : nullptr) owner->onSuccessUpload();
      break;
    case TQUploadPhotosViewStyleInspectionReport:
      analytics->eventAttributes("addCarReport", {{"t", source}});
      break;
    case TQUploadPhotosViewStyleIdCard:
      countedEvent("uploadRentPhoto", {{"type", "身份证"}});
      countedEvent("uploadCardPhoto", {{"type", "身份证"}});
      break;
    case TQUploadPhotosViewStyleLeaseAgreement:
      countedEvent("uploadRentPhoto", {{"type", "租赁协议"}});
      break;
    default:
      break;
  }
}

// Only the documents and the company picture report an expired sign-in; for the other kinds
// nothing is sent.
void TQCarPhotoView::sendSignInStatistics() {
  const unsigned style = kind();
  if (const ProofNames* names = proofNames(style)) {
    device::Services::analytics()->eventAttributes(
        "mineManageProofUpload", {{"t", names->manage}, {"code", kSignInExpiredText}});
  } else if (style == TQUploadPhotosViewStyleCompanyPicture) {
    device::Services::analytics()->eventAttributes("mineManagePicUpload",
                                                   {{"code", kSignInExpiredText}});
  }
}

// ---- Sign-in ----

void TQCarPhotoView::openLogin() {
  auto strip = vUploadPhotos();
  if (strip) strip->stopCarPhotoRequest();
  std::weak_ptr<TQCarPhotoView> weak = std::static_pointer_cast<TQCarPhotoView>(self());
  std::weak_ptr<TQUploadPhotosView> weakStrip = strip;
  auto login = TQLoginViewController::sharedLogin([weak, weakStrip](bool success, auto /*model*/) {
    // The stop is lifted whether or not the sign-in succeeded, and before the retry, which
    // uploadImageWhitName would turn away while the stop stood.
    if (auto strip = weakStrip.lock()) strip->setIsStopCarPhotoRequest(false);
    auto self = weak.lock();
    if (success && self) self->onClickPhoto();
  });
  auto navigator = TQViewController::sharedNavigator();
  // The login screen is shared, so another expired upload may have opened it already; it is not
  // opened a second time.
  if (navigator && !login->isShowing()) navigator->openView(login, 4, 0);
}

// ---- Touches ----

void TQCarPhotoView::onClickPhoto() {
  // Serves both the tap and the return from sign-in. A tile that is waiting, being sent or
  // uploaded ignores it, so a tap cannot send a photo twice.
  if (uploadState_ != TQCarPhotoUploadStateFailed) return;
  if (kind() == TQUploadPhotosViewStyleCarPhoto)
    device::Services::analytics()->event("addCarPhotoRetry");
  uploadState_ = TQCarPhotoUploadStateWaiting;
  // The retry has no completion: it concerns this tile alone, and the strip still gets the address
  // through answered().
  uploadImageWhitName(TQCacheManager::loadImageWhitName(imageName_), nullptr);
}

void TQCarPhotoView::longPressPhoto(ui::GestureRecognizer& recognizer) {
  // A long press goes on reporting as the finger moves and lifts; without this test each report
  // would open another sheet.
  if (recognizer.state() != ui::GestureRecognizerState::Began) return;
  device::Services::analytics()->event("addCarPhotoPress");
  auto sheet =
      ui::ActionSheet::create(std::nullopt, std::static_pointer_cast<TQCarPhotoView>(self()),
                              "取消", std::nullopt, {"设为首图", "删除图片"});
  sheet->showInView(self());
}

void TQCarPhotoView::actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) {
  if (buttonIndex == sheet.cancelButtonIndex()) return;
  const std::string title = sheet.buttonTitleAtIndex(buttonIndex);
  auto analytics = device::Services::analytics();
  // The choice is matched by its text, not its index. The buttons may change order, but their
  // titles must stay the same here and in longPressPhoto.
  if (title == "设为首图") {
    analytics->event("addCarPhotoIndex");
    if (auto strip = vUploadPhotos()) strip->firstCarPhotoName(imageName_);
  } else if (title == "删除图片") {
    analytics->event("shootCarDelete");
    analytics->event("addCarPhotoDelete");
    // Leads to the same question as the delete button, so nothing is removed yet.
    onClickDel();
  }
}

void TQCarPhotoView::onClickDel() {
  ui::AlertView::create("是否确认删除图片", std::nullopt,
                        std::static_pointer_cast<TQCarPhotoView>(self()), "取消", {"确定"})
      ->show();
}

void TQCarPhotoView::alertViewClickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
  if (buttonIndex == alert.cancelButtonIndex()) return;
  // Set before stopRequest(), whose uploadFailed() reads it to leave out the failure mark.
  isDelCarPhoto_ = true;
  stopRequest();
  auto strip = vUploadPhotos();
  if (!strip) return;
  // The strip lets go of this tile.
  auto keep = self();
  strip->delCarPhotoName(imageName_);
  // The delegate hears of the deletion once the strip has dropped the name; only driving licences
  // report it.
  if (kind() == TQUploadPhotosViewStyleDrivingLicense) {
    if (auto owner = strip->delegate()) owner->onSuccessDelete();
  }
}
