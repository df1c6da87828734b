/*
 * Shows the camera's view on the whole screen with its controls, and hands pictures to a weakly
 * held delegate. Loading, the permission answer, shots and the review steps all lead to
 * showLivePicture, which chooses between the reviewed shot, the live view and nothing, then lets
 * updateControls decide which buttons show. A shot from the shutter button waits in reviewed_
 * until the user retakes or uses it; takePicture hands its shot over without that review, and
 * takePictureData returns the bytes to its caller. View state is changed on the main loop; only
 * the decoding of a changed live view runs elsewhere.
 */
#include "platform/device/image_picker_controller.h"

#include "platform/base/dispatch_queue.h"
#include "platform/device/services.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"

namespace device {

QV_REGISTER_CLASS(ImagePickerController)
namespace {

constexpr double kShutterSide = 66;
constexpr double kSideButtonWidth = 90;
const ui::Color kBarColor = ui::Color::fromWhite(0, 0.6);
const ui::Color kRefusalText = ui::Color::fromWhite(0.55);
// The refusal lies over whatever the application draws on the camera, on a backing of its own.
const ui::Color kRefusalBacking = ui::Color::fromWhite(0, 0.85);
constexpr double kRefusalPadding = 16;

const char* flashTitle(CameraFlashMode mode) {
  switch (mode) {
    case CameraFlashMode::Auto:
      return "自动";
    case CameraFlashMode::On:
      return "打开";
    case CameraFlashMode::Off:
      return "关闭";
  }
  return "";
}

// The system shutter: a white disc in a white ring.
std::shared_ptr<ui::Image> shutterImage() {
  ui::GraphicsContext context({kShutterSide, kShutterSide}, false, 0);
  context.setStrokeColor(ui::Color::white());
  context.setLineWidth(4);
  context.beginPath();
  // The inset of 2 is half the line width, so the ring fills the outer 4 points without being cut
  // at the edge. The disc starts at 8, which leaves a gap of 4 points between them.
  context.addEllipse({2, 2, kShutterSide - 4, kShutterSide - 4});
  context.strokePath();
  context.setFillColor(ui::Color::white());
  context.fillEllipse({8, 8, kShutterSide - 16, kShutterSide - 16});
  return context.takeImage();
}

std::shared_ptr<ui::Button> textButton(const std::string& title, const ui::Rect& frame) {
  auto button = ui::Button::create(frame);
  button->setTitle(title, ui::ControlState::Normal);
  button->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
  button->titleLabel()->setFont(ui::Font::systemFont(17));
  return button;
}

// A status not yet determined is no refusal, so the message stays hidden while the system's
// question is open.
bool refused(MediaAuthorization status) {
  return status == MediaAuthorization::Denied || status == MediaAuthorization::Restricted;
}

}  // namespace

ImagePickerController::ImagePickerController() = default;
ImagePickerController::~ImagePickerController() = default;

bool ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType type) {
  // Only the camera depends on the device; the other sources are reported as available without a
  // check.
  return type != ImagePickerSourceType::Camera || Services::camera()->isAvailable();
}

bool ImagePickerController::isFlashAvailableForCameraDevice(CameraDevice device) {
  return Services::camera()->isFlashAvailable(device);
}

void ImagePickerController::setDelegate(std::weak_ptr<ImagePickerControllerDelegate> delegate) {
  delegate_ = std::move(delegate);
}

// The order of adding is the order of stacking: picture, bars, the application's overlay, then the
// refusal on top.
void ImagePickerController::loadView() {
  const ui::Rect bounds = ui::Screen::main().bounds();
  auto root = ui::View::create(bounds);
  root->setBackgroundColor(ui::Color::black());
  root->setClipsToBounds(true);
  setView(root);

  // The frame stays empty until showLivePicture knows the picture's proportions.
  picture_ = ui::ImageView::create(ui::Rect{});
  picture_->setContentMode(ui::ContentMode::ScaleToFill);
  root->addSubview(picture_);

  refusal_ = ui::Label::create({20, 0, bounds.width() - 40, 0});
  refusal_->setNumberOfLines(0);
  refusal_->setTextAlignment(ui::TextAlignment::Center);
  refusal_->setFont(ui::Font::systemFont(16));
  refusal_->setTextColor(kRefusalText);
  refusal_->setBackgroundColor(kRefusalBacking);
  refusal_->setText("此应用没有权限访问您的相机。\n\n您可以在“设置-隐私-相机”中启用访问。");
  // The height of 1e6 stands for no limit. On a 375-point screen the text wraps at 303 points; a
  // text 100 high on a 667-point screen gets a box 132 high from y 267.5, centred on the screen.
  const double textHeight =
      refusal_->sizeThatFits({bounds.width() - 40 - 2 * kRefusalPadding, 1e6}).height;
  refusal_->setFrame({20, (bounds.height() - textHeight) / 2 - kRefusalPadding, bounds.width() - 40,
                      textHeight + 2 * kRefusalPadding});
  refusal_->setHidden(true);

  topBar_ = ui::View::create({0, 0, bounds.width(), kTopBarHeight});
  topBar_->setBackgroundColor(kBarColor);
  // The mode may have been set before the view was loaded, so the title is made from the stored
  // one.
  flash_ = textButton(std::string("⚡ ") + flashTitle(flashMode_), {0, 0, kSideButtonWidth, 44});
  flash_->addTarget(this, &ImagePickerController::onFlash, ui::ControlEvent::TouchUpInside);
  topBar_->addSubview(flash_);
  switch_ = textButton("切换", {bounds.width() - kSideButtonWidth, 0, kSideButtonWidth, 44});
  switch_->addTarget(this, &ImagePickerController::onSwitch, ui::ControlEvent::TouchUpInside);
  topBar_->addSubview(switch_);
  root->addSubview(topBar_);

  bottomBar_ =
      ui::View::create({0, bounds.height() - kBottomBarHeight, bounds.width(), kBottomBarHeight});
  bottomBar_->setBackgroundColor(kBarColor);
  const double buttonTop = 0, buttonHeight = kBottomBarHeight;
  cancel_ = textButton("取消", {0, buttonTop, kSideButtonWidth, buttonHeight});
  cancel_->addTarget(this, &ImagePickerController::onCancel, ui::ControlEvent::TouchUpInside);
  shutter_ =
      ui::Button::create({(bounds.width() - kShutterSide) / 2,
                          (kBottomBarHeight - kShutterSide) / 2, kShutterSide, kShutterSide});
  shutter_->setImage(shutterImage(), ui::ControlState::Normal);
  shutter_->setAccessibilityLabel("拍照");
  shutter_->addTarget(this, &ImagePickerController::onShutter, ui::ControlEvent::TouchUpInside);
  // Lies in the same place as the cancel button; updateControls shows only one of the two at a
  // time.
  retake_ = textButton("重拍", {0, buttonTop, kSideButtonWidth, buttonHeight});
  retake_->addTarget(this, &ImagePickerController::onRetake, ui::ControlEvent::TouchUpInside);
  usePhoto_ = textButton("使用照片", {bounds.width() - kSideButtonWidth - 10, buttonTop,
                                      kSideButtonWidth + 10, buttonHeight});
  usePhoto_->addTarget(this, &ImagePickerController::onUsePhoto, ui::ControlEvent::TouchUpInside);
  for (const auto& button : {cancel_, shutter_, retake_, usePhoto_}) bottomBar_->addSubview(button);
  root->addSubview(bottomBar_);

  // An overlay given before loading was only stored, and is put in place here.
  if (overlay_) {
    overlay_->setFrame(bounds);
    root->addSubview(overlay_);
  }
  root->addSubview(refusal_);
  // Comes last because it uses the picture, the refusal, both bars and the buttons.
  showLivePicture();
}

// The camera takes the whole screen: the status bar goes while it shows.
void ImagePickerController::viewWillDisappear(bool animated) {
  ui::ViewController::viewWillDisappear(animated);
  // Gives back the state saved in viewWillAppear, so a status bar that was hidden before the
  // picker came stays hidden.
  ui::StatusBar::shared().setHidden(statusBarWasHidden_);
}

void ImagePickerController::viewWillAppear(bool animated) {
  ui::ViewController::viewWillAppear(animated);
  // Has to be read before the bar is hidden on the next line, or the earlier state would be lost.
  statusBarWasHidden_ = ui::StatusBar::shared().isHidden();
  ui::StatusBar::shared().setHidden(true);
  auto camera = Services::camera();
  if (camera->authorizationStatus() != MediaAuthorization::NotDetermined) return;
  // The system asks once, as the camera first comes on screen.
  std::weak_ptr<ImagePickerController> weak =
      std::static_pointer_cast<ImagePickerController>(self());
  // The answer may come on another queue and after the picker has gone, hence the hop to the main
  // loop and the weak pointer. The granted flag is ignored because showLivePicture reads the
  // status again.
  camera->requestAccess([weak](bool) {
    base::dispatchMain([weak] {
      if (auto picker = weak.lock()) picker->showLivePicture();
    });
  });
}

void ImagePickerController::setShowsCameraControls(bool shows) {
  showsCameraControls_ = shows;
  // The controls exist only once the view is loaded; until then the value is just stored, and
  // loadView applies it at its end.
  if (isViewLoaded()) updateControls();
}

void ImagePickerController::setCameraOverlayView(std::shared_ptr<ui::View> overlay) {
  // The old overlay is taken off while overlay_ still points to it. Null is allowed and leaves the
  // camera without an overlay.
  if (overlay_ && isViewLoaded()) overlay_->removeFromSuperview();
  overlay_ = std::move(overlay);
  if (overlay_ && isViewLoaded()) {
    overlay_->setFrame(view()->bounds());
    // Goes below the refusal, so that the message still covers whatever the application draws.
    view()->insertSubviewBelow(overlay_, refusal_.get());
  }
}

void ImagePickerController::setCameraFlashMode(CameraFlashMode mode) {
  flashMode_ = mode;
  if (flash_) flash_->setTitle(std::string("⚡ ") + flashTitle(mode), ui::ControlState::Normal);
}

void ImagePickerController::setCameraDevice(CameraDevice device) {
  cameraDevice_ = device;
  // The flash may be available on one camera and not on the other, so its button is decided anew.
  if (isViewLoaded()) updateControls();
}

std::shared_ptr<ui::Image> ImagePickerController::livePicture() const {
  return picture_ ? picture_->image() : nullptr;
}

bool ImagePickerController::showsRefusal() const { return refusal_ && !refusal_->isHidden(); }

std::shared_ptr<ui::Image> ImagePickerController::shoot() {
  auto bytes = Services::camera()->takePicture();
  // Null both when the camera gives no picture and when its bytes cannot be decoded; the callers
  // treat the two alike.
  return bytes ? ui::Image::fromData(*bytes) : nullptr;
}

void ImagePickerController::takePicture() {
  if (auto shot = shoot()) {
    // The view is brought up to date before the delegate is called. A failed shot does neither.
    showLivePicture();
    hand(std::move(shot));
  }
}

// Returns the bytes as the camera gave them, without decoding them or telling the delegate; empty
// when no picture was taken.
std::optional<ImageData> ImagePickerController::takePictureData() {
  auto bytes = Services::camera()->takePicture();
  if (bytes) showLivePicture();
  return bytes;
}

void ImagePickerController::hand(std::shared_ptr<ui::Image> shot) {
  PickedMediaInfo info;
  info.originalImage = std::move(shot);
  // When the delegate has gone, the shot is dropped.
  if (auto delegate = delegate_.lock()) delegate->imagePickerController(*this, info);
}

void ImagePickerController::showLivePicture() {
  // Nothing to show before loadView has made the views.
  if (!picture_) return;
  auto camera = Services::camera();
  const bool isRefused = refused(camera->authorizationStatus());
  // A shot under review takes precedence, and the live view is not read at all meanwhile.
  std::shared_ptr<ui::Image> shown = reviewed_;
  if (!shown && !isRefused && camera->authorizationStatus() == MediaAuthorization::Authorized) {
    auto bytes = camera->livePicture();
    // The last bytes are kept so that an unchanged view is not decoded again.
    if (bytes != liveBytes_) {
      liveBytes_ = bytes;
      // Numbers each changed view so that a late decoding can be recognised: if view 4 finishes
      // after view 5 has begun, 4 no longer matches and its image is dropped. Views handled at
      // once are counted too, so an old decoding cannot bring back a picture the camera has since
      // stopped giving.
      const unsigned view = ++liveViews_;
      // With no earlier image to show meanwhile, the first view is decoded here, on the calling
      // thread. Missing bytes clear the image at once.
      if (!liveImage_ || !bytes) {
        // The camera opens on its view.
        liveImage_ = bytes ? ui::Image::fromData(*bytes) : nullptr;
      } else {
        // A view changed after a shot costs a frame to decode: the last one shows meanwhile.
        std::weak_ptr<ImagePickerController> weak =
            std::static_pointer_cast<ImagePickerController>(self());
        base::DispatchQueue::global(base::DispatchQueue::Priority::Low)
            .async([weak, view, bytes = std::move(*bytes)] {
              auto image = ui::Image::fromData(bytes);
              base::dispatchMain([weak, view, image] {
                auto picker = weak.lock();
                if (!picker || picker->liveViews_ != view) return;
                picker->liveImage_ = image;
                // Goes through the whole choice again, since a review may have begun or the
                // permission changed during the decoding. With the bytes unchanged it just shows
                // the new image.
                picker->showLivePicture();
              });
            });
      }
    }
    shown = liveImage_;
  }
  picture_->setImage(shown);
  const double width = view()->bounds().width();
  // Fills the width and keeps the proportions: an image of 3000 by 4000 on a 375-point view
  // becomes 500 high. This is why ScaleToFill does not distort it.
  picture_->setFrame(shown
                         ? ui::Rect{0, 0, width, width * shown->size().height / shown->size().width}
                         : ui::Rect{});
  refusal_->setHidden(!isRefused);
  updateControls();
}

// Needs a loaded view. During a review the top bar goes and the bottom bar swaps cancel and
// shutter for retake and use; without camera controls both bars are hidden, whatever their buttons
// say.
void ImagePickerController::updateControls() {
  const bool controls = showsCameraControls_;
  const bool reviewing = reviewed_ != nullptr;
  topBar_->setHidden(!controls || reviewing);
  bottomBar_->setHidden(!controls);
  cancel_->setHidden(reviewing);
  shutter_->setHidden(reviewing);
  retake_->setHidden(!reviewing);
  usePhoto_->setHidden(!reviewing);
  flash_->setHidden(!isFlashAvailableForCameraDevice(cameraDevice_));
}

void ImagePickerController::onFlash() {
  // Goes round from Auto to On to Off and back to Auto; the setter also renews the button's title.
  switch (flashMode_) {
    case CameraFlashMode::Auto:
      setCameraFlashMode(CameraFlashMode::On);
      break;
    case CameraFlashMode::On:
      setCameraFlashMode(CameraFlashMode::Off);
      break;
    case CameraFlashMode::Off:
      setCameraFlashMode(CameraFlashMode::Auto);
      break;
  }
}

void ImagePickerController::onSwitch() {
  setCameraDevice(cameraDevice_ == CameraDevice::Rear ? CameraDevice::Front : CameraDevice::Rear);
}

void ImagePickerController::onShutter() {
  // A failed shot leaves this null, so the live view and its controls simply stay.
  reviewed_ = shoot();
  showLivePicture();
}

void ImagePickerController::onRetake() {
  reviewed_ = nullptr;
  showLivePicture();
}

void ImagePickerController::onUsePhoto() {
  // Moved to a local first, so that the refresh below already finds the review over and returns to
  // the live view before the delegate gets the shot.
  auto shot = std::move(reviewed_);
  reviewed_ = nullptr;
  showLivePicture();
  if (shot) hand(std::move(shot));
}

void ImagePickerController::onCancel() {
  // A delegate that answers the cancel call has to dismiss the picker itself; the picker leaves
  // the screen on its own only without such a delegate.
  auto delegate = delegate_.lock();
  if (delegate && delegate->respondsToImagePickerControllerDidCancel()) {
    delegate->imagePickerControllerDidCancel(*this);
  } else {
    dismissViewController(true);
  }
}

}  // namespace device
