// What a person waits for in the camera and the album, against one 16.7 ms frame: a guided shot
// from the shutter to its tile drawn in the strip (the decoding, the cut of the band under the
// window, the preview and, with "stores", the photo's file, all on a worker, then the tile and the
// hand-off of the album save on the main thread), and the album's first frame with 300 photos in
// the library (the album read off the main thread, the grid's first rows of thumbnails decoded
// and drawn). Counter "frameShare": the share of a frame each takes, on the wall clock for the
// shot; "mainFrameShare": the share of a frame the shot takes of the main thread.

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "app/core/storage/TQCacheManager.h"
#include "app/photos/AMPhotoPickerController.h"
#include "app/photos/LocalPhotoFiles.h"
#include "app/photos/TQAllPhotosView.h"
#include "bench/support/frame_budget.h"
#include "bench/support/frame_share.h"
#include "bench/support/screen_stack.h"
#include "platform/base/dispatch_queue.h"
#include "platform/base/run_loop.h"
#include "platform/device/resources.h"
#include "platform/device/standin/media_stand_ins.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_view.h"

namespace {

using benchsupport::reportFrameShare;

constexpr int kLibraryPhotos = 300;
// Shots before a fresh camera, so the strip stays as long as a person makes it.
constexpr int kShotsPerCamera = 10;

void allowMedia() {
  device::StandIns::camera().setAuthorizationStatus(device::MediaAuthorization::Authorized);
  device::StandIns::photoLibrary().setAuthorizationStatus(device::MediaAuthorization::Authorized);
}

double mainThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

class Camera : public benchsupport::ScreenStack {
 public:
  explicit Camera(bool stores) {
    allowMedia();
    TQCacheManager::setTakePhotoGuideShow(true);
    delegate_->stores = stores;
  }
  std::shared_ptr<AMPhotoPickerController> open() {
    auto camera = AMPhotoPickerController::create(AMPhotoPickerController::kGuided);
    camera->setPhotoDelegate(delegate_);
    camera->setSourceType(device::ImagePickerSourceType::Camera);
    camera->setMaxPickerNumber(kShotsPerCamera);
    navigator()->presentViewController(camera, false);
    advance(1);
    frame();
    // Past the shutter's debounce, which the clock of an earlier run may have left ahead.
    while (!AMPhotoPickerController::isValidClick(AMPhotoPickerController::kShutterInterval))
      advance(AMPhotoPickerController::kShutterInterval);
    return camera;
  }
  void close(AMPhotoPickerController& camera) {
    camera.dismissViewController(false);
    advance(1);
    frame();
  }
  // The shutter of the bottom bar.
  static std::shared_ptr<ui::Button> shutter(AMPhotoPickerController& camera) {
    auto bar = camera.vCameraOverlay()->subviews().at(5);
    return std::dynamic_pointer_cast<ui::Button>(bar->subviews().at(1));
  }

 private:
  // With `stores`, each shot is stored as the publish grid stores it.
  class Delegate : public base::Object, public AMPhotoPickerControllerDelegate {
    QV_CLASS(Delegate, base::Object)

   public:
    bool stores = false;
    bool respondsToDidFinishSaveImage() const override { return stores; }
    ImageSaver photoPickerControllerDidFinishSaveImage(AMPhotoPickerController&) override {
      return [](const std::shared_ptr<ui::Image>& image) {
        return LocalPhotoFiles::save(image, true);
      };
    }
  };
  std::shared_ptr<Delegate> delegate_ = std::make_shared<Delegate>();
};

void BM_GuidedShotFromShutterToTile(benchmark::State& state) {
  Camera env(state.range(0) != 0);
  auto camera = env.open();
  int shots = 0;
  double mainSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (shots == kShotsPerCamera) {
      env.close(*camera);
      camera = env.open();
      shots = 0;
    }
    env.advance(AMPhotoPickerController::kShutterInterval);
    auto shutter = Camera::shutter(*camera);
    const auto strip = camera->svPhotoPreview();
    const size_t tiles = strip->subviews().size();
    state.ResumeTiming();
    const double mainStart = mainThreadSeconds();
    shutter->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // The main loop idles until the worker's shot lands and its tile is added.
    base::RunLoop::main().runUntil([&] { return strip->subviews().size() > tiles; }, 10);
    env.frame();
    mainSeconds += mainThreadSeconds() - mainStart;
    state.PauseTiming();
    if (strip->subviews().size() == tiles) {
      state.SkipWithError("a shot never reached the strip");
      break;
    }
    ++shots;
    // The album save, its PNG written by a worker and then stored from the main loop.
    base::RunLoop::main().runUntil([] { return base::DispatchQueue::blocksUnderWay() == 0; }, 10);
    benchsupport::drain();
    state.ResumeTiming();
  }
  reportFrameShare(state);
  state.counters["mainFrameShare"] =
      mainSeconds / double(std::max<benchmark::IterationCount>(state.iterations(), 1)) /
      benchsupport::kFrameSeconds;
}
BENCHMARK(BM_GuidedShotFromShutterToTile)
    ->ArgName("stores")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

class Album : public benchsupport::ScreenStack {
 public:
  Album() {
    allowMedia();
    const std::string sample = device::resourcesDirectory() + "/camera/sample_02_side.png";
    for (int i = 0; i < kLibraryPhotos; ++i) device::StandIns::photoLibrary().addPhoto(sample);
  }
  // Opened from the bottom as the check screen opens it, up to its first frame with the grid.
  std::shared_ptr<TQAllPhotosView> open() {
    auto album = TQAllPhotosView::create(navigator()->vMain()->bounds(), nullptr);
    album->setViewStyle(TQAllPhotosView::kDelegateStyle);
    navigator()->openView(album, 4, 0);
    base::RunLoop::main().runUntil([&] { return !album->photoAssets().empty(); });
    advance(1);
    frame();
    return album;
  }
  void close(const std::shared_ptr<TQAllPhotosView>& album) {
    navigator()->closeView(album, 4);
    advance(1);
    frame();
  }
};

void BM_AlbumFirstFrameWith300Photos(benchmark::State& state) {
  Album env;
  double rows = 0;
  for (auto _ : state) {
    auto album = env.open();
    state.PauseTiming();
    rows = double(album->tableView()->visibleCells().size());
    env.close(album);
    state.ResumeTiming();
  }
  reportFrameShare(state);
  state.counters["rows"] = rows;
}
BENCHMARK(BM_AlbumFirstFrameWith300Photos)->Unit(benchmark::kMillisecond);

}  // namespace
