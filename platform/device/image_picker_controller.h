#pragma once
// The system's image picker with the camera as its source: the live picture of the camera (what
// it sees now, full width from the top), the system's controls over it (flash mode, camera switch
// and shutter; after a shot its review with "重拍" and "使用照片"; "取消") and, on top, an overlay
// view of the application's, which may stand in for the system's controls and shoot with
// takePicture. The status bar is hidden while the picker shows. The shot goes to the delegate with
// its orientation as the camera delivers it. A camera the user refused shows the system's notice
// instead of the picture; one not yet decided asks when the picker comes on screen. The picker is
// presented modally; its delegate dismisses it, except that "取消" dismisses the picker itself when
// the delegate has no answer to it.
//
//   auto picker = device::ImagePickerController::create();
//   picker->setSourceType(device::ImagePickerSourceType::Camera);
//   picker->setDelegate(self());
//   navigator->presentViewController(picker, true);

#include <memory>
#include <optional>
#include <string>

#include "platform/device/photos.h"
#include "platform/ui/view_controller.h"

namespace ui {
class Button;
class Image;
class ImageView;
class Label;
class View;
}  // namespace ui

namespace device {

// The keys of the picker's information for a shot, as the phone names them.
inline constexpr const char* kImagePickerMediaType = "UIImagePickerControllerMediaType";
inline constexpr const char* kImagePickerOriginalImage = "UIImagePickerControllerOriginalImage";
inline constexpr const char* kImagePickerReferenceURL = "UIImagePickerControllerReferenceURL";
// The media type of a photo.
inline constexpr const char* kMediaTypeImage = "public.image";

enum class ImagePickerSourceType { PhotoLibrary, Camera, SavedPhotosAlbum };
enum class CameraFlashMode { Off = -1, Auto = 0, On = 1 };

// What the picker hands over for a shot.
struct PickedMediaInfo {
  std::string mediaType = kMediaTypeImage;
  // Upright size in points; the pixels as the camera stored them, with their orientation.
  std::shared_ptr<ui::Image> originalImage;
};

class ImagePickerController;

class ImagePickerControllerDelegate {
 public:
  virtual ~ImagePickerControllerDelegate() = default;
  virtual void imagePickerController(ImagePickerController& picker,
                                     const PickedMediaInfo& info) = 0;
  // Whether this delegate answers "取消"; when it does not, the picker dismisses itself.
  virtual bool respondsToImagePickerControllerDidCancel() const { return false; }
  virtual void imagePickerControllerDidCancel(ImagePickerController& /*picker*/) {}
};

class ImagePickerController : public ui::ViewController {
  QV_CLASS(ImagePickerController, ui::ViewController)

 public:
  static constexpr double kTopBarHeight = 44;
  static constexpr double kBottomBarHeight = 96;

  static std::shared_ptr<ImagePickerController> create() {
    return ui::makeViewController<ImagePickerController>();
  }
  ImagePickerController();
  ~ImagePickerController() override;

  static bool isSourceTypeAvailable(ImagePickerSourceType type);
  static bool isFlashAvailableForCameraDevice(CameraDevice device);

  ImagePickerSourceType sourceType() const { return sourceType_; }
  void setSourceType(ImagePickerSourceType type) { sourceType_ = type; }
  // Held weakly.
  std::shared_ptr<ImagePickerControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<ImagePickerControllerDelegate> delegate);

  bool showsCameraControls() const { return showsCameraControls_; }
  void setShowsCameraControls(bool shows);
  // Lies over the picture and the controls, in the picker's view's bounds.
  const std::shared_ptr<ui::View>& cameraOverlayView() const { return overlay_; }
  void setCameraOverlayView(std::shared_ptr<ui::View> overlay);
  CameraFlashMode cameraFlashMode() const { return flashMode_; }
  void setCameraFlashMode(CameraFlashMode mode);
  CameraDevice cameraDevice() const { return cameraDevice_; }
  void setCameraDevice(CameraDevice device);

  // Shoots and hands the shot to the delegate at once, without the review; nothing happens
  // without a picture (no camera, refused access).
  void takePicture();
  // Shoots without the review and without decoding: the shot as the camera stores it, for a
  // picker that does its work on the shot off the main thread; none without a picture.
  std::optional<ImageData> takePictureData();

  // ---- What shows (for tests and the gallery) ----
  // The camera's picture as it shows now; nullptr while there is none.
  std::shared_ptr<ui::Image> livePicture() const;
  // Whether the system's notice of a refused camera shows.
  bool showsRefusal() const;

 protected:
  void loadView() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

 private:
  // The shot, or nullptr without a picture.
  std::shared_ptr<ui::Image> shoot();
  void hand(std::shared_ptr<ui::Image> shot);
  void showLivePicture();
  void updateControls();
  void onFlash();
  void onSwitch();
  void onShutter();
  void onCancel();
  void onRetake();
  void onUsePhoto();

  ImagePickerSourceType sourceType_ = ImagePickerSourceType::PhotoLibrary;
  std::weak_ptr<ImagePickerControllerDelegate> delegate_;
  bool showsCameraControls_ = true;
  CameraFlashMode flashMode_ = CameraFlashMode::Auto;
  CameraDevice cameraDevice_ = CameraDevice::Rear;
  std::shared_ptr<ui::View> overlay_;
  // The shot under review, between the system shutter and "使用照片" or "重拍".
  std::shared_ptr<ui::Image> reviewed_;
  bool statusBarWasHidden_ = false;
  // What the camera showed last and its picture: a view that stays the same is not decoded again.
  // A new view is decoded by a worker while the last one stays; its number tells the latest.
  std::optional<ImageData> liveBytes_;
  std::shared_ptr<ui::Image> liveImage_;
  unsigned liveViews_ = 0;

  std::shared_ptr<ui::ImageView> picture_;
  std::shared_ptr<ui::Label> refusal_;
  std::shared_ptr<ui::View> topBar_;
  std::shared_ptr<ui::Button> flash_;
  std::shared_ptr<ui::Button> switch_;
  std::shared_ptr<ui::View> bottomBar_;
  std::shared_ptr<ui::Button> cancel_;
  std::shared_ptr<ui::Button> shutter_;
  std::shared_ptr<ui::Button> retake_;
  std::shared_ptr<ui::Button> usePhoto_;
};

}  // namespace device
