#pragma once
// The application's camera, on the platform's image picker. Type 0 is the guided car camera: an
// overlay of its own replaces the system's controls, with the sample strip above a 4:3 window on
// the live picture, the current sample's picture or hint in the window, the shots as tiles in a
// strip below and "取消", the shutter and "完成" at the bottom; each shot moves on to the next
// sample while the guide is on. A guided shot is decoded, cut, previewed and stored by a worker
// of low priority; the shots land in the strip in the order taken, and "完成" waits for those
// under way. Any other type is the document camera: the system's controls, each accepted shot
// cut to a centred 4:3 frame of 400 × 300 points and handed over at once. The camera never
// closes itself: its photo delegate dismisses it.
//
//   auto camera = AMPhotoPickerController::create(0);
//   camera->setPhotoDelegate(self());
//   camera->setSourceType(device::ImagePickerSourceType::Camera);
//   camera->setMaxPickerNumber(16 - taken);
//   TQViewController::sharedNavigator()->presentViewController(camera, true);

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/photos/PhotoEntry.h"
#include "app/photos/TQPhotosCollectionView.h"
#include "platform/device/image_picker_controller.h"

namespace ui {
class Button;
class Control;
class ImageView;
class Label;
class ScrollView;
class View;
}  // namespace ui

class AMPhotoPickerController;
class TQPhotosCollectionModel;

// Every operation is optional: the camera asks the responds… question before the two whose
// absence changes what it does.
class AMPhotoPickerControllerDelegate {
 public:
  virtual ~AMPhotoPickerControllerDelegate() = default;
  // Stores a processed shot and answers what became of it (a local photo's name), kept in the
  // entry's "file"; nothing leaves "file" out. It runs on a worker, so it reaches nothing of the
  // main thread's (no screen, no view) and holds nothing of the delegate's strongly.
  using ImageSaver =
      std::function<std::optional<std::string>(const std::shared_ptr<ui::Image>& image)>;
  virtual bool respondsToDidFinishSaveImage() const { return false; }
  // Asked on the main loop as the shutter fires.
  virtual ImageSaver photoPickerControllerDidFinishSaveImage(AMPhotoPickerController& /*camera*/) {
    return nullptr;
  }
  // Guided: "完成"; document: right after the shot. `infos` is null before the first shot.
  virtual void photoPickerControllerDidFinishPickingMediaWithInfos(
      AMPhotoPickerController& /*camera*/, const PhotoEntries* /*infos*/) {}
  virtual void photoPickerControllerDidCancel(AMPhotoPickerController& /*camera*/) {}
  virtual bool respondsToBeyondMaxNumber() const { return false; }
  virtual void photoPickerControllerBeyondMaxNumber(AMPhotoPickerController& /*camera*/) {}
};

class AMPhotoPickerController : public device::ImagePickerController,
                                public device::ImagePickerControllerDelegate,
                                public TQPhotosCollectionDelegate {
  QV_CLASS(AMPhotoPickerController, device::ImagePickerController)

 public:
  static constexpr unsigned kGuided = 0;
  static constexpr unsigned kDefaultLimit = 15;
  static constexpr double kShutterInterval = 1.0;

  static std::shared_ptr<AMPhotoPickerController> create(unsigned type);
  void init(unsigned type);

  unsigned vieStyle() const { return vieStyle_; }
  std::shared_ptr<AMPhotoPickerControllerDelegate> photoDelegate() const {
    return photoDelegate_.lock();
  }
  // Held weakly; the camera becomes its own picker's delegate.
  void setPhotoDelegate(std::shared_ptr<AMPhotoPickerControllerDelegate> delegate);
  unsigned maxPickerNumber() const { return maxPickerNumber_; }
  void setMaxPickerNumber(unsigned number) { maxPickerNumber_ = number; }

  // The shutter's debounce, one time for every camera: NO within `interval` seconds (either way
  // on the clock) of the last accepted call.
  static bool isValidClick(double interval);

  // ---- State (for the screens' tests) ----
  const std::optional<PhotoEntries>& photoInfos() const { return photoInfos_; }
  unsigned nextIndex() const { return nextIndex_; }
  bool isShowsExampleView() const { return isShowsExampleView_; }
  bool isShowFlashView() const { return isShowFlashView_; }
  const std::vector<std::shared_ptr<TQPhotosCollectionModel>>& arrCollectData() const {
    return arrCollectData_;
  }
  const std::shared_ptr<ui::View>& vCameraOverlay() const { return vCameraOverlay_; }
  const std::shared_ptr<TQPhotosCollectionView>& vTopCollection() const { return vTopCollection_; }
  const std::shared_ptr<ui::ScrollView>& svPhotoPreview() const { return svPhotoPreview_; }
  const std::shared_ptr<ui::Button>& btnPhotoExample() const { return btnPhotoExample_; }

  // device::ImagePickerControllerDelegate: the shot.
  void imagePickerController(device::ImagePickerController& picker,
                             const device::PickedMediaInfo& info) override;
  // TQPhotosCollectionDelegate: a tapped sample becomes the current one.
  void collectionView(TQPhotosCollectionView& view, unsigned index) override;

 protected:
  void viewDidLoad() override;

 private:
  // What a shot becomes: the band under the window (the centre cut for documents), its preview
  // and where the delegate stored it.
  struct DevelopedShot {
    std::shared_ptr<ui::Image> processed;
    std::shared_ptr<ui::Image> preview;
    std::optional<std::string> file;
    // Whether the delegate stored it: the entry then keeps only its "file".
    bool stored = false;
  };
  // Where a guided shot is cut, in screen points: the screen's width and the window's top.
  struct ShotBand {
    double width = 0;
    double top = 0;
  };

  // Safe on any thread: it reaches only what it is given. Without a band, the document cut;
  // `scale` is the screen's.
  static DevelopedShot develop(const std::shared_ptr<ui::Image>& photo, double scale,
                               const std::optional<ShotBand>& band,
                               const AMPhotoPickerControllerDelegate::ImageSaver& saver);
  bool isGuided() const { return vieStyle_ == kGuided; }
  void buildOverlay();
  void showGuide();
  void onGuideTap();
  void updateExamplesUI(unsigned index);
  void onPhotoExample();
  void onFlash();
  void onFlashMode(ui::Control& sender);
  void onToggleCamera();
  void onTake();
  void onCancel();
  void onDone();
  void addPhotoTile(const std::shared_ptr<PhotoEntry>& entry);
  void onDeletePhoto(ui::Control& sender);
  // The shot goes to a worker and lands through landShots.
  void developShot(device::ImageData shot);
  // Takes in, in the order shot, the developed shots at the front of those under way.
  void landShots();
  void acceptShot(DevelopedShot shot);
  std::optional<ShotBand> shotBand();
  AMPhotoPickerControllerDelegate::ImageSaver imageSaver();
  // Content width from the right edge of the last tile; `scroll` scrolls to a new last page.
  void adjustContentSize(double rightEdge, bool scroll);
  double tileX(size_t index) const;

  unsigned vieStyle_ = kGuided;
  unsigned maxPickerNumber_ = 0;
  std::weak_ptr<AMPhotoPickerControllerDelegate> photoDelegate_;
  std::optional<PhotoEntries> photoInfos_;
  std::vector<std::shared_ptr<TQPhotosCollectionModel>> arrCollectData_;
  unsigned nextIndex_ = 0;
  bool isShowsExampleView_ = false;
  bool isShowFlashView_ = false;
  // Shots under way, in the order taken; each is filled in on the main loop as it lands.
  std::deque<std::shared_ptr<std::optional<DevelopedShot>>> shotsUnderWay_;
  // "完成" was tapped while shots were under way: it is answered once they have landed.
  bool doneAwaitsShots_ = false;
  // Height of the upper cover: the band of the redrawn shot starts below it and the top bar.
  double coverTop_ = 0;

  std::shared_ptr<ui::View> vCameraOverlay_;
  std::shared_ptr<ui::View> vCameraControl_;
  std::shared_ptr<ui::Button> vCameraFlash_;
  std::shared_ptr<ui::Button> vCameraToggle_;
  std::shared_ptr<ui::View> vFlashPanel_;
  std::shared_ptr<ui::View> vPhotoCoverTop_;
  std::shared_ptr<ui::View> vPhotoCoverBom_;
  std::shared_ptr<TQPhotosCollectionView> vTopCollection_;
  std::shared_ptr<ui::ImageView> ivExamples_;
  std::shared_ptr<ui::Label> labExamples_;
  std::shared_ptr<ui::Button> btnPhotoExample_;
  std::shared_ptr<ui::ScrollView> svPhotoPreview_;
  std::vector<std::shared_ptr<ui::View>> photoTiles_;
  std::shared_ptr<ui::View> vBottomBar_;
  std::shared_ptr<ui::View> vGuide_;
  std::shared_ptr<ui::ImageView> ivUserGuide_;
};
