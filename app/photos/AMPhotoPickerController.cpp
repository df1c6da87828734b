/*
 * Runs the camera screen and collects the photos taken on it. In guided mode it lays its own
 * controls and sample pictures over the live camera: a shutter tap goes through onTake to
 * developShot, a worker cuts and stores the picture, and landShots hands the results to acceptShot
 * in the order they were shot. In the other mode one picked picture finishes the screen. The queue
 * shotsUnderWay_ is touched on the main thread alone, and in guided mode photoInfos_ and
 * photoTiles_ run parallel, so an index into one fits the other. Set the delegate with
 * setPhotoDelegate, which also connects the picker's callbacks.
 */
#include "app/photos/AMPhotoPickerController.h"

#include <cmath>

#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/TQUtitly.h"
#include "app/photos/LocalPhotoFiles.h"
#include "app/photos/TQPhotosCollectionModel.h"
#include "app/stats/TQLogStatistics.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/ImageUtil.h"
#include "platform/base/clock.h"
#include "platform/base/dispatch_queue.h"
#include "platform/device/services.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/gesture_recognizers.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_view.h"

QV_REGISTER_CLASS(AMPhotoPickerController)

namespace {

constexpr const char* kPage = "AMPhotoPickerController";
// The words of these two titles also serve as state: onPhotoExample looks for 取消引导 in the button's
// title and acceptShot for 拍照引导. A new wording has to be changed in those places too.
constexpr const char* kGuideOn = " 取消引导，自由拍摄";
constexpr const char* kGuideOff = " 拍照引导";
constexpr double kPickerTopBarHeight = 44;
constexpr double kSideButton = 60;
// A screen whose overlay is lower than this has no room for the sample strip.
constexpr double kSmallScreenHeight = 568;
constexpr double kTileWidth = 70;
constexpr double kTileHeight = 60;
constexpr double kMoveDuration = 0.2;
const ui::Color kBarGrey = ui::Color::fromWhite(0.2);
const ui::Color kPickerAccent = ui::Color::fromRGB(11, 149, 255);
const ui::Color kPressed = ui::Color::fromRGB(199, 199, 199);
const ui::Color kCurrentFlash = ui::Color::fromRGB(255, 153, 0);

struct FlashChoice {
  const char* title;
  device::CameraFlashMode mode;
  const char* image;
};
// The position in this table is the tag of the button in the flash panel, and onFlashMode uses it
// to find the choice again.
constexpr FlashChoice kFlashChoices[] = {
    {"自动", device::CameraFlashMode::Auto, "lamp_auto.png"},
    {"打开", device::CameraFlashMode::On, "lamp_light.png"},
    {"关闭", device::CameraFlashMode::Off, "lamp_close.png"},
};

// The class-wide time of the last accepted shutter tap.
double lastValidClick = 0;

std::shared_ptr<ui::Button> barButton(const std::string& title, const ui::Rect& frame) {
  auto button = ui::Button::create(frame);
  button->setTitle(title, ui::ControlState::Normal);
  button->setTitleColor(kPickerAccent, ui::ControlState::Normal);
  button->setTitleColor(kPressed, ui::ControlState::Highlighted);
  button->setExclusiveTouch(true);
  return button;
}

}  // namespace

std::shared_ptr<AMPhotoPickerController> AMPhotoPickerController::create(unsigned type) {
  return ui::makeViewController<AMPhotoPickerController>(type);
}

void AMPhotoPickerController::init(unsigned type) { vieStyle_ = type; }

// Also makes the controller the delegate of its own base class, so that picked pictures arrive in
// imagePickerController below. Setting the photo delegate in another way would lose them.
void AMPhotoPickerController::setPhotoDelegate(
    std::shared_ptr<AMPhotoPickerControllerDelegate> delegate) {
  photoDelegate_ = delegate;
  setDelegate(std::static_pointer_cast<AMPhotoPickerController>(self()));
}

// Takes a tap if at least the interval lies between it and the last accepted one. A refused tap
// does not move the time, so rapid tapping still gets through once per interval. The absolute
// difference keeps a clock that was set back from blocking taps until it catches up.
bool AMPhotoPickerController::isValidClick(double interval) {
  const double now = base::now();
  if (std::fabs(now - lastValidClick) < interval) return false;
  lastValidClick = now;
  return true;
}

void AMPhotoPickerController::viewDidLoad() {
  device::ImagePickerController::viewDidLoad();
  // Without the guide the picker keeps its own controls, and the views built by buildOverlay stay
  // null. Code that uses them has to be reached in guided mode only.
  if (!isGuided()) return;
  setShowsCameraControls(false);
  buildOverlay();
  isShowFlashView_ = false;
  // Matches the lamp_close image that buildOverlay gave the flash button.
  setCameraFlashMode(device::CameraFlashMode::Off);
  if (device::Services::profile().systemVersionNumber() >= 8)
    setModalPresentationStyle(ui::ModalPresentationStyle::OverCurrentContext);
}

// Stacks the overlay from top to bottom: control bar, cover with the sample strip (T), 4:3 window,
// lower cover (E), photo strip (S) and bottom bar (B). E takes what the others leave of the
// height.
void AMPhotoPickerController::buildOverlay() {
  const ui::Rect bounds = view()->bounds();
  const double V = bounds.height();
  const ui::Rect application = ui::Screen::main().applicationFrame();
  const double W = application.width(), H = application.height();
  const bool small = V < kSmallScreenHeight;
  const double T = small ? 0 : std::ceil(H / 667 * 100);
  const double S = small ? 70 : 76;
  const double B = small ? 80 : 90;
  const double windowHeight = W * 3 / 4;
  // With a view 667 high and an application frame of 375 by 667, T is 100 and the window 281.25,
  // so E = 667 - 281.25 - 44 - 90 - 100 - 76 = 75.75. At 320 by 480, T is 0, the window 240, and E
  // = 480 - 240 - 44 - 80 - 0 - 70 = 46.
  const double E = V - windowHeight - kPickerTopBarHeight - B - T - S;
  // Kept for shotBand, which cuts the photo at the height where the window showed it. If the
  // layout above the window changes, that offset has to change with it.
  coverTop_ = T;

  vCameraOverlay_ = ui::View::create(bounds);

  vCameraControl_ = ui::View::create({0, 0, W, kPickerTopBarHeight});
  vCameraControl_->setBackgroundColor(kBarGrey);
  vCameraFlash_ = ui::Button::create({0, 0, kSideButton, kPickerTopBarHeight});
  vCameraFlash_->setImage(ui::Image::named("lamp_close"), ui::ControlState::Normal);
  vCameraFlash_->setHidden(!isFlashAvailableForCameraDevice(cameraDevice()));
  vCameraFlash_->addTarget(this, &AMPhotoPickerController::onFlash,
                           ui::ControlEvent::TouchUpInside);
  vCameraToggle_ = ui::Button::create({W - kSideButton, 0, kSideButton, kPickerTopBarHeight});
  vCameraToggle_->setImage(ui::Image::named("camera"), ui::ControlState::Normal);
  vCameraToggle_->addTarget(this, &AMPhotoPickerController::onToggleCamera,
                            ui::ControlEvent::TouchUpInside);
  vCameraControl_->addSubview(vCameraFlash_);
  vCameraControl_->addSubview(vCameraToggle_);
  vCameraOverlay_->addSubview(vCameraControl_);

  vPhotoCoverTop_ = ui::View::create({0, kPickerTopBarHeight, W, T});
  vPhotoCoverTop_->setBackgroundColor(ui::Color::black());
  vTopCollection_ = TQPhotosCollectionView::create({0, 0, W, T}, 2);
  vTopCollection_->setBackgroundColor(kPickerAccent);
  vTopCollection_->setDelegate(std::static_pointer_cast<AMPhotoPickerController>(self()));
  vTopCollection_->setHidden(true);
  vPhotoCoverTop_->addSubview(vTopCollection_);
  vCameraOverlay_->addSubview(vPhotoCoverTop_);

  auto window = ui::View::create({0, kPickerTopBarHeight + T, W, windowHeight});
  ivExamples_ = ui::ImageView::create(window->bounds());
  ivExamples_->setBackgroundColor(ui::Color::clear());
  ivExamples_->setHidden(true);
  window->addSubview(ivExamples_);
  labExamples_ = ui::Label::create({0, windowHeight - 40, W, 30});
  labExamples_->setTextAlignment(ui::TextAlignment::Center);
  labExamples_->setFont(ui::Font::systemFont(14));
  labExamples_->setTextColor(ui::Color::white());
  window->addSubview(labExamples_);
  vCameraOverlay_->addSubview(window);

  vPhotoCoverBom_ = ui::View::create({0, window->frame().maxY(), W, E});
  vPhotoCoverBom_->setBackgroundColor(ui::Color::black());
  btnPhotoExample_ = ui::Button::create({W - 15 - 200, E - 35, 200, 35});
  btnPhotoExample_->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Right);
  btnPhotoExample_->titleLabel()->setFont(ui::Font::systemFont(15));
  btnPhotoExample_->setTitle(kGuideOff, ui::ControlState::Normal);
  btnPhotoExample_->setImage(ui::Image::named("photograph_sample_close"), ui::ControlState::Normal);
  btnPhotoExample_->addTarget(this, &AMPhotoPickerController::onPhotoExample,
                              ui::ControlEvent::TouchUpInside);
  vPhotoCoverBom_->addSubview(btnPhotoExample_);
  vCameraOverlay_->addSubview(vPhotoCoverBom_);

  svPhotoPreview_ = ui::ScrollView::create({0, vPhotoCoverBom_->frame().maxY(), W, S});
  svPhotoPreview_->setBackgroundColor(ui::Color::black());
  svPhotoPreview_->setPagingEnabled(true);
  svPhotoPreview_->setShowsHorizontalScrollIndicator(false);
  vCameraOverlay_->addSubview(svPhotoPreview_);

  vBottomBar_ = ui::View::create({0, V - B, W, B});
  vBottomBar_->setBackgroundColor(kBarGrey);
  auto cancel = barButton("取消", {0, 0, B, B});
  cancel->addTarget(this, &AMPhotoPickerController::onCancel, ui::ControlEvent::TouchUpInside);
  auto take = ui::Button::create({(W - B) / 2, 0, B, B});
  take->setImage(ui::Image::named("photograph"), ui::ControlState::Normal);
  take->setAccessibilityLabel("拍照");
  take->setExclusiveTouch(true);
  take->addTarget(this, &AMPhotoPickerController::onTake, ui::ControlEvent::TouchUpInside);
  auto done = barButton("完成", {W - B, 0, B, B});
  done->addTarget(this, &AMPhotoPickerController::onDone, ui::ControlEvent::TouchUpInside);
  for (const auto& button : {cancel, take, done}) vBottomBar_->addSubview(button);
  vCameraOverlay_->addSubview(vBottomBar_);

  setCameraOverlayView(vCameraOverlay_);
  // Sample 0 is shown at once, so the first accepted shot moves on to sample 1.
  nextIndex_ = 1;
  // Needs the sample views and the guide button to exist, so it runs after the whole overlay is
  // built. The guide comes after it because it hides the sample strip that this call shows.
  updateExamplesUI(0);
  showGuide();
}

// ---- First-use guide ----

void AMPhotoPickerController::showGuide() {
  // The flag is set in onGuideTap after the second page, so a user who leaves the camera earlier
  // gets the guide again next time.
  if (TQCacheManager::isTakePhotoGuideShow()) return;
  vTopCollection_->setHidden(true);
  vGuide_ = ui::View::create(vCameraOverlay_->bounds());
  vGuide_->setBackgroundColor(ui::Color::black().withAlpha(0.45));
  auto image = ui::Image::named("sample_guide_1");
  ivUserGuide_ = ui::ImageView::create(image);
  // A missing image gives a zero-sized view in place of a null access.
  ivUserGuide_->setFrame({0, vCameraToggle_->frame().maxY() + 15, image ? image->size().width : 0,
                          image ? image->size().height : 0});
  vGuide_->addSubview(ivUserGuide_);
  // The recognizer belongs to a view that this controller owns. A strong pointer in its closure
  // would keep the two alive through each other.
  std::weak_ptr<AMPhotoPickerController> weak =
      std::static_pointer_cast<AMPhotoPickerController>(self());
  vGuide_->addGestureRecognizer(ui::TapGestureRecognizer::create([weak](auto&) {
    if (auto camera = weak.lock()) camera->onGuideTap();
  }));
  vCameraOverlay_->addSubview(vGuide_);
}

// The first tap swaps in the second page, and the next one closes the guide. The page is told by
// comparing image pointers, which relies on the same name giving the same image object each time.
void AMPhotoPickerController::onGuideTap() {
  auto second = ui::Image::named("sample_guide_2");
  if (ivUserGuide_->image() != second) {
    ivUserGuide_->setImage(second);
    return;
  }
  vGuide_->removeFromSuperview();
  vGuide_.reset();
  ivUserGuide_.reset();
  vTopCollection_->setHidden(false);
  TQCacheManager::setTakePhotoGuideShow(true);
}

// ---- Samples ----

void AMPhotoPickerController::updateExamplesUI(unsigned index) {
  // Takes the set anew and marks the given entry. Nothing here clears a mark on another entry, so
  // having one marked sample relies on sampleSet handing out unmarked ones.
  auto samples = TQPhotosCollectionModel::sampleSet();
  // An index past the end changes nothing, so the last sample stays in view when more shots follow
  // than there are samples.
  if (index >= samples.size()) return;
  isShowsExampleView_ = true;
  arrCollectData_ = std::move(samples);
  vTopCollection_->setArrItem(arrCollectData_);
  const auto& current = arrCollectData_[index];
  current->isSelected = true;
  // Has to follow the mark set above, or the strip would still show the sample as not selected.
  vTopCollection_->reloadData();
  btnPhotoExample_->setTitle(kGuideOn, ui::ControlState::Normal);
  vTopCollection_->setHidden(false);
  ivExamples_->setHidden(false);
  ivExamples_->setImage(current->imgExample);
  labExamples_->setText(current->strExamples);
  labExamples_->setHidden(current->strExamples.empty());
  vTopCollection_->setContentOffsetWithIndex(index);
}

void AMPhotoPickerController::collectionView(TQPhotosCollectionView&, unsigned index) {
  if (arrCollectData_.empty()) return;
  TQLogStatistics::c_app_qvn_publicar_photo_guideclick(kPage);
  // The next accepted shot carries on from the tapped sample: after a tap on 4, it shows 5.
  nextIndex_ = index + 1;
  updateExamplesUI(index);
}

void AMPhotoPickerController::onPhotoExample() {
  // Visibility follows the button's title, while the new title and image follow
  // isShowsExampleView_. The two have to agree, so code that changes one must change the other, as
  // updateExamplesUI does.
  const bool hide =
      btnPhotoExample_->titleForState(ui::ControlState::Normal).value_or("").find("取消引导") !=
      std::string::npos;
  vTopCollection_->setHidden(hide);
  ivExamples_->setHidden(hide);
  // A sample without text keeps its label hidden even when the samples are switched on.
  labExamples_->setHidden(hide || labExamples_->text().value_or("").empty());
  if (isShowsExampleView_) {
    TQLogStatistics::c_app_qvn_publicar_photo_guidecancel(kPage);
    btnPhotoExample_->setImage(ui::Image::named("photograph_sample_close"),
                               ui::ControlState::Normal);
    btnPhotoExample_->setTitle(kGuideOff, ui::ControlState::Normal);
  } else {
    TQLogStatistics::c_app_qvn_publicar_photo_guideopen(kPage);
    btnPhotoExample_->setImage(ui::Image::named("photograph_sample_open"),
                               ui::ControlState::Normal);
    btnPhotoExample_->setTitle(kGuideOn, ui::ControlState::Normal);
  }
  // Flipped last, because the branches above act on the state before the tap.
  isShowsExampleView_ = !isShowsExampleView_;
}

// ---- Flash and camera switch ----

void AMPhotoPickerController::onFlash() {
  // Opens the panel or closes it if it is open; onFlashMode relies on the second case to put it
  // away after a choice.
  if (isShowFlashView_) {
    vFlashPanel_->removeFromSuperview();
    vFlashPanel_.reset();
    isShowFlashView_ = false;
    return;
  }
  const double width = vCameraControl_->bounds().width();
  const double height = vCameraControl_->bounds().height();
  vFlashPanel_ = ui::View::create({width / 6, 0, width * 2 / 3, height});
  // The 60 points are a margin of 20 on either side and two gaps of 10. A bar 375 wide gives a
  // panel of 250 and buttons of about 63.3.
  const double buttonWidth = (vFlashPanel_->bounds().width() - 60) / 3;
  for (size_t i = 0; i < std::size(kFlashChoices); ++i) {
    const auto& choice = kFlashChoices[i];
    auto button = ui::Button::create(
        {20 + double(i) * (buttonWidth + 10), (height - 30) / 2, buttonWidth, 30});
    button->setTitle(choice.title, ui::ControlState::Normal);
    button->setTitleColor(choice.mode == cameraFlashMode() ? kCurrentFlash : ui::Color::white(),
                          ui::ControlState::Normal);
    button->setTag(int(i));
    button->addTarget(this, &AMPhotoPickerController::onFlashMode, ui::ControlEvent::TouchUpInside);
    vFlashPanel_->addSubview(button);
  }
  vCameraControl_->addSubview(vFlashPanel_);
  isShowFlashView_ = true;
}

// The sender's tag is used as an index without a check, so this handler fits the buttons made in
// onFlash and no others.
void AMPhotoPickerController::onFlashMode(ui::Control& sender) {
  const auto& choice = kFlashChoices[size_t(sender.tag())];
  setCameraFlashMode(choice.mode);
  vCameraFlash_->setImage(ui::Image::named(choice.image), ui::ControlState::Normal);
  onFlash();
}

void AMPhotoPickerController::onToggleCamera() {
  setCameraDevice(cameraDevice() == device::CameraDevice::Rear ? device::CameraDevice::Front
                                                               : device::CameraDevice::Rear);
  // Asked after the switch, so it describes the camera now in use.
  const bool hasFlash = isFlashAvailableForCameraDevice(cameraDevice());
  auto flash = vCameraFlash_;
  // A hidden view would not show the fade. From the first switch on, alpha decides whether the
  // button is seen, not the hidden flag it was built with.
  flash->setHidden(false);
  ui::View::animate(0.3, [flash, hasFlash] { flash->setAlpha(hasFlash ? 1 : 0); });
}

// ---- Shooting ----

void AMPhotoPickerController::onTake() {
  // Shots still being developed count as taken, or quick taps could pass the limit before the
  // first ones land. With a limit of 3, two landed and one under way refuse the next tap.
  const size_t taken = (photoInfos_ ? photoInfos_->size() : 0) + shotsUnderWay_.size();
  // A maximum of zero means that none was set, and the default applies.
  const unsigned limit = maxPickerNumber_ ? maxPickerNumber_ : kDefaultLimit;
  if (taken >= limit) {
    auto delegate = photoDelegate_.lock();
    if (delegate && delegate->respondsToBeyondMaxNumber()) {
      delegate->photoPickerControllerBeyondMaxNumber(*this);
    } else {
      AMToastView::toastView()->showMessage("最多只能添加" + std::to_string(limit) + "张照片",
                                            nullptr, 2);
    }
    return;
  }
  // Comes after the limit check, so a tap refused for the limit gets its message at once and does
  // not move the time of the last accepted tap.
  if (!isValidClick(kShutterInterval)) return;
  if (auto shot = takePictureData()) developShot(std::move(*shot));
}

// The picture is developed on the spot and queued with its result already filled in, so landShots
// can take it as soon as the shots before it have landed.
void AMPhotoPickerController::imagePickerController(device::ImagePickerController&,
                                                    const device::PickedMediaInfo& info) {
  if (!info.originalImage) return;
  // Developed here, but taken in behind any shot still under way.
  shotsUnderWay_.push_back(std::make_shared<std::optional<DevelopedShot>>(
      develop(info.originalImage, ui::Screen::main().scale(), shotBand(), imageSaver())));
  landShots();
}

// Gives the window's width and top edge in points, matching the place buildOverlay put it. No
// value means the picture was not framed by the overlay, and develop then makes a plain 4:3 cut.
std::optional<AMPhotoPickerController::ShotBand> AMPhotoPickerController::shotBand() {
  if (!isGuided()) return std::nullopt;
  return ShotBand{view()->bounds().width(), kPickerTopBarHeight + coverTop_};
}

// Asks the delegate for a function that stores a picture. developShot calls that function on a
// worker, so it must be able to run off the main thread. Null means that the picture itself stays
// in memory.
AMPhotoPickerControllerDelegate::ImageSaver AMPhotoPickerController::imageSaver() {
  auto delegate = photoDelegate_.lock();
  if (!delegate || !delegate->respondsToDidFinishSaveImage()) return nullptr;
  return delegate->photoPickerControllerDidFinishSaveImage(*this);
}

// Uses nothing but its arguments, which is why a worker can run it without holding the controller.
// On failure it returns a shot without a processed picture, which acceptShot drops.
AMPhotoPickerController::DevelopedShot AMPhotoPickerController::develop(
    const std::shared_ptr<ui::Image>& photo, double s, const std::optional<ShotBand>& band,
    const AMPhotoPickerControllerDelegate::ImageSaver& saver) {
  DevelopedShot shot;
  if (!photo) return shot;
  if (band) {
    // The band of the picture that showed in the 4:3 window, in screen pixels.
    const ui::Size size = photo->size();
    // Scales the photo to the screen's width in pixels, so that points in the overlay map straight
    // onto it. With scale 2, width 375 and top 144, a photo of 3024 by 4032 becomes 750 by 1000,
    // and the cut starts at 288 and is 562.5 high.
    auto redrawn = ImageUtil::scaleToSize(
        photo, {s * band->width, s * band->width * size.height / size.width});
    shot.processed = ImageUtil::imageAtRect(
        redrawn, {0, s * band->top, s * band->width, s * band->width * 3 / 4});
  } else {
    shot.processed = ImageUtil::imageTo4b3AtSize(photo, {400, 300});
  }
  if (!shot.processed) return shot;
  shot.preview = ImageUtil::imageToSize(shot.processed, {80 * s, 60 * s});
  if (saver) {
    shot.file = saver(shot.processed);
    // Tells acceptShot to keep the file name and not the full picture in memory.
    shot.stored = true;
  }
  return shot;
}

void AMPhotoPickerController::developShot(device::ImageData bytes) {
  auto landing = std::make_shared<std::optional<DevelopedShot>>();
  // The place in the queue is taken before the work starts, and this is what fixes the order. The
  // empty optional marks a shot that is not ready.
  shotsUnderWay_.push_back(landing);
  // Decoding, cutting and storing a full camera shot cost most of a frame: a worker does them
  // while the camera stays live, and each lands in the order shot, however fast the next was.
  std::weak_ptr<AMPhotoPickerController> weak =
      std::static_pointer_cast<AMPhotoPickerController>(self());
  // Scale, band and saver are worked out here in the captures, on the calling thread, because they
  // read the view and the delegate. The worker gets finished values.
  base::DispatchQueue::global(base::DispatchQueue::Priority::Low)
      .async([weak, landing, bytes = std::move(bytes), scale = ui::Screen::main().scale(),
              band = shotBand(), saver = imageSaver()] {
        // A camera closed before its shot was taken up stores nothing.
        if (weak.expired()) return;
        auto shot = develop(ui::Image::fromData(bytes), scale, band, saver);
        // The result is filled in on the main thread, where landShots also reads it, so the queue
        // needs no lock.
        base::dispatchMain([weak, landing, shot = std::move(shot)]() mutable {
          auto camera = weak.lock();
          if (!camera) {
            // Nobody will name the stored file any more: it goes with its camera.
            if (shot.file && LocalPhotoFiles::isLocalName(*shot.file))
              TQCacheManager::deleteImageWhitName(shot.file);
            return;
          }
          *landing = std::move(shot);
          camera->landShots();
        });
      });
}

// Lands shots from the front for as long as they are ready. If the second is finished before the
// first, nothing happens until the first arrives, and then both land. A failed shot also counts as
// ready, so it does not hold up those behind it.
void AMPhotoPickerController::landShots() {
  while (!shotsUnderWay_.empty() && shotsUnderWay_.front()->has_value()) {
    auto shot = std::move(**shotsUnderWay_.front());
    // Removed before acceptShot runs, since that may call onDone, which waits for as long as the
    // queue is not empty.
    shotsUnderWay_.pop_front();
    acceptShot(std::move(shot));
  }
  if (shotsUnderWay_.empty() && doneAwaitsShots_) {
    // Cleared before the call, so that one press of the done button is answered once.
    doneAwaitsShots_ = false;
    onDone();
  }
}

void AMPhotoPickerController::acceptShot(DevelopedShot shot) {
  if (!shot.processed) return;
  auto entry = std::make_shared<PhotoEntry>();
  entry->previewImage = std::move(shot.preview);
  // A stored shot is kept by its file name and a small preview; otherwise the entry holds the cut
  // picture itself.
  if (shot.stored) {
    entry->file = std::move(shot.file);
  } else {
    entry->originalImage = shot.processed;
  }
  // Created with the first accepted shot. onDone therefore passes null when no shot was ever
  // accepted, but an empty list when all of them were deleted again.
  if (!photoInfos_) photoInfos_.emplace();
  photoInfos_->push_back(entry);
  TQUtitly::shareTQUtitly().saveImageForPhoto(shot.processed);

  // Without the guide a single picture completes the screen. The return also keeps the code below
  // from using overlay views that were never built.
  if (!isGuided()) {
    onDone();
    return;
  }
  addPhotoTile(entry);
  const bool guideOn =
      btnPhotoExample_->titleForState(ui::ControlState::Normal).value_or("").find("拍照引导") ==
      std::string::npos;
  if (!arrCollectData_.empty() && guideOn) {
    // Shows the sample for the next shot. The index may run past the last sample, which
    // updateExamplesUI ignores.
    updateExamplesUI(nextIndex_);
    ++nextIndex_;
  }
}

// Tells the delegate and nothing more; the screen is not dismissed here, and the photos taken so
// far stay in the list.
void AMPhotoPickerController::onCancel() {
  if (auto delegate = photoDelegate_.lock()) delegate->photoPickerControllerDidCancel(*this);
}

void AMPhotoPickerController::onDone() {
  // A press while shots are still being developed is remembered, and landShots repeats the call
  // after the last one has landed, so the delegate gets them all.
  if (!shotsUnderWay_.empty()) {
    doneAwaitsShots_ = true;
    return;
  }
  if (auto delegate = photoDelegate_.lock())
    delegate->photoPickerControllerDidFinishPickingMediaWithInfos(
        *this, photoInfos_ ? &*photoInfos_ : nullptr);
}

// ---- Photo strip ----

double AMPhotoPickerController::tileX(size_t k) const {
  // Places tile k on pages of four, or of three when four would leave no gap. The last term adds
  // one gap per full page, which gives each page its own left margin. At a width of 320 the gap is
  // 8: tile 3 starts at 242 and ends at 312, and tile 4 starts at 328, which is 8 points into the
  // second page.
  const double width = svPhotoPreview_->bounds().width();
  const bool four = width - 4 * kTileWidth > 0;
  const double perPage = four ? 4 : 3;
  const double gap = four ? (width - 4 * kTileWidth) / 5 : (width - 3 * kTileWidth) / 4;
  return double(k) * kTileWidth + double(k + 1) * gap + std::floor(double(k) / perPage) * gap;
}

void AMPhotoPickerController::addPhotoTile(const std::shared_ptr<PhotoEntry>& entry) {
  // Taken before the tile is added, so it is the new tile's own index and matches the entry
  // acceptShot has just appended.
  const size_t k = photoTiles_.size();
  const double stripHeight = svPhotoPreview_->bounds().height();
  auto tile =
      ui::View::create({tileX(k), (stripHeight - kTileHeight) / 2, kTileWidth, kTileHeight});
  auto preview = ui::ImageView::create(ui::Rect{0, 7.5, 60, 45});
  preview->setImage(entry->previewImage);
  tile->addSubview(preview);
  // The button straddles the preview's top right corner and ends at x = 70, level with the tile's
  // edge.
  auto remove =
      ui::Button::create({preview->frame().maxX() - 10, preview->frame().minY() - 8, 20, 20});
  remove->setImage(ui::Image::named("sticker_close"), ui::ControlState::Normal);
  remove->setExclusiveTouch(true);
  remove->setAccessibilityLabel("删除照片");
  remove->addTarget(this, &AMPhotoPickerController::onDeletePhoto, ui::ControlEvent::TouchUpInside);
  tile->addSubview(remove);
  svPhotoPreview_->addSubview(tile);
  photoTiles_.push_back(tile);
  adjustContentSize(tile->frame().maxX(), true);
}

// Finds the photo through the tile that holds the tapped button, then uses the tile's position as
// the index into photoInfos_.
void AMPhotoPickerController::onDeletePhoto(ui::Control& sender) {
  auto found = std::find_if(photoTiles_.begin(), photoTiles_.end(), [&](const auto& tile) {
    return sender.superview().get() == tile.get();
  });
  // A second tap on a tile that is already fading out ends here, because the tile has left the
  // list.
  if (found == photoTiles_.end() || !photoInfos_) return;
  const size_t index = size_t(found - photoTiles_.begin());
  // Nobody names a deleted shot's stored copy any more.
  if (const auto& file = (*photoInfos_)[index]->file; file && LocalPhotoFiles::isLocalName(*file))
    TQCacheManager::deleteImageWhitName(file);
  photoInfos_->erase(photoInfos_->begin() + std::ptrdiff_t(index));
  // Each later tile takes the place of the one before it.
  std::vector<ui::Rect> places;
  // Collected before the erase and including the deleted tile's own place. Deleting 1 of tiles 0
  // to 3 records places 1, 2 and 3; tiles 2 and 3 then move into the first two, and the last stays
  // free.
  for (auto tile = found; tile != photoTiles_.end(); ++tile) places.push_back((*tile)->frame());
  // Copied because the erase makes the iterator invalid, while the animation still needs the view.
  auto gone = *found;
  photoTiles_.erase(found);
  ui::View::animate(
      kMoveDuration,
      [gone] {
        gone->setTransform(ui::AffineTransform::makeScale(0.1, 0.1));
        gone->setAlpha(0);
      },
      [gone](bool) { gone->removeFromSuperview(); });
  std::vector<std::shared_ptr<ui::View>> moving(photoTiles_.begin() + std::ptrdiff_t(index),
                                                photoTiles_.end());
  std::weak_ptr<AMPhotoPickerController> weak =
      std::static_pointer_cast<AMPhotoPickerController>(self());
  ui::View::animate(
      kMoveDuration,
      [moving, places] {
        for (size_t i = 0; i < moving.size(); ++i) moving[i]->setFrame(places[i]);
      },
      [weak](bool) {
        auto camera = weak.lock();
        if (!camera) return;
        const auto& tiles = camera->photoTiles_;
        // The strip shrinks after the tiles have moved, and without scrolling. With no tile left,
        // the edge is 0 and the width falls back to that of one page.
        camera->adjustContentSize(tiles.empty() ? 0 : tiles.back()->frame().maxX(), false);
      });
}

// Sizes the strip in whole pages from the right edge of the last tile. At a width of 320, an edge
// of 312 stays on the first page, while 398 gives one full page, so the content is 640 wide and
// scrolling goes to 320.
void AMPhotoPickerController::adjustContentSize(double rightEdge, bool scroll) {
  const double width = svPhotoPreview_->bounds().width();
  const double height = svPhotoPreview_->contentSize().height;
  const double pages = std::floor(rightEdge / width);
  if (pages < 1) {
    // One point wider than the strip, so that the content exceeds the visible width even on a
    // single page.
    svPhotoPreview_->setContentSize({width + 1, height});
    return;
  }
  const double contentWidth = (pages + 1) * width;
  svPhotoPreview_->setContentSize({contentWidth, height});
  if (!scroll) return;
  // The animation holds the strip itself and not the controller.
  auto strip = svPhotoPreview_;
  ui::View::animate(kMoveDuration, [strip, contentWidth, width] {
    strip->setContentOffset({contentWidth - width, 0});
  });
}
