#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>

#include "app/core/storage/TQCacheManager.h"
#include "app/photos/AMPhotoPickerController.h"
#include "app/photos/LocalPhotoFiles.h"
#include "app/photos/TQPhotosCollectionModel.h"
#include "platform/base/clock.h"
#include "platform/base/dispatch_queue.h"
#include "platform/device/device_profile.h"
#include "platform/device/services.h"
#include "platform/device/standin/media_stand_ins.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/button.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/modal_presentation.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_view.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/gallery.h"
#include "tests/support/ui/screen_harness.h"

namespace {

using device::MediaAuthorization;

// A 3:4 upright picture whose rows have the red of `redOfRow`.
std::string writeShot(const std::string& name, const std::function<int(int)>& redOfRow) {
  // At scale 1 points equal pixels, so row r of the loop is pixel row r of the file and a test can
  // compute the red it expects there.
  constexpr double kWidth = 750, kHeight = 1000;
  ui::GraphicsContext context({kWidth, kHeight}, true, 1);
  for (int row = 0; row < int(kHeight); ++row) {
    context.setFillColor(ui::Color::fromRGB(redOfRow(row), 80, 160));
    context.fillRect({0, double(row), kWidth, 1});
  }
  const std::string path = qvtest::sandboxRoot() + "/" + name;
  auto png = context.takeImage()->pngData();
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
  return path;
}

// Rows get redder downwards (red = row ÷ 4), so a cut tells which band of it was taken.
std::string writeStripedShot() {
  return writeShot("striped.png", [](int row) { return row / 4; });
}

// Records the callbacks in order as short strings, so one comparison checks both which calls came
// and their sequence. With the default answers the camera is offered no saver and keeps the image
// in the entry.
class CameraDelegate : public base::Object, public AMPhotoPickerControllerDelegate {
  QV_CLASS(CameraDelegate, base::Object)

 public:
  enum class SaveAnswer { NotImplemented, Nothing, Path };
  SaveAnswer save = SaveAnswer::NotImplemented;
  bool answersBeyond = true;
  // Stands in for the answers above when set.
  ImageSaver saver;
  std::vector<std::string> calls;
  std::optional<PhotoEntries> handed;

  bool respondsToDidFinishSaveImage() const override {
    return saver || save != SaveAnswer::NotImplemented;
  }
  ImageSaver photoPickerControllerDidFinishSaveImage(AMPhotoPickerController&) override {
    calls.push_back("save");
    if (saver) return saver;
    // The answer is copied into the closure because it runs on a worker later, when the delegate
    // may have changed or gone.
    return [answer = save](const std::shared_ptr<ui::Image>&) -> std::optional<std::string> {
      if (answer == SaveAnswer::Nothing) return std::nullopt;
      return "/cache/Image/local1.jpg";
    };
  }
  void photoPickerControllerDidFinishPickingMediaWithInfos(AMPhotoPickerController&,
                                                           const PhotoEntries* infos) override {
    // A null list and an empty one read differently here ("finish null", "finish 0"), and null
    // leaves the last handed list as it was.
    calls.push_back(infos ? "finish " + std::to_string(infos->size()) : "finish null");
    if (infos) handed = *infos;
  }
  void photoPickerControllerDidCancel(AMPhotoPickerController&) override {
    calls.push_back("cancel");
  }
  bool respondsToBeyondMaxNumber() const override { return answersBeyond; }
  void photoPickerControllerBeyondMaxNumber(AMPhotoPickerController&) override {
    calls.push_back("beyond");
  }
};

// One camera session on a simulated phone. Permissions, the guide flag and the status bar are
// shared by the whole process, so the constructor sets them before the camera is created and does
// not rely on what an earlier test left.
class CameraScreen {
 public:
  explicit CameraScreen(const device::DeviceProfile& profile, unsigned type = 0,
                        bool guideSeen = true)
      : harness_(profile) {
    ui::StatusBar::shared().setHidden(true);
    TQCacheManager::setTakePhotoGuideShow(guideSeen);
    device::StandIns::camera().setAuthorizationStatus(MediaAuthorization::Authorized);
    device::StandIns::photoLibrary().setAuthorizationStatus(MediaAuthorization::Authorized);
    harness_.show(presenter_->view());
    camera = AMPhotoPickerController::create(type);
    camera->setPhotoDelegate(delegate);
    camera->setSourceType(device::ImagePickerSourceType::Camera);
    presenter_->presentViewController(camera, false);
    harness_.settle();
    // Past the shutter's debounce, which an earlier test's clock may have left ahead of this one.
    while (!AMPhotoPickerController::isValidClick(AMPhotoPickerController::kShutterInterval))
      qvtest::advance(AMPhotoPickerController::kShutterInterval);
    // One more interval, so that the check that ended the loop cannot itself count as a click too
    // close to the first press.
    qvtest::advance(AMPhotoPickerController::kShutterInterval);
  }
  explicit CameraScreen(qvtest::Phone phone = qvtest::Phone::Standard, unsigned type = 0,
                        bool guideSeen = true)
      : CameraScreen(qvtest::phoneProfile(phone), type, guideSeen) {}
  // Dismissing comes first, so that the presentation no longer holds the camera. After both resets
  // the session owns no camera, which lets a test check that a weak pointer to it has expired.
  ~CameraScreen() {
    if (camera && camera->presentingViewController()) camera->dismissViewController(false);
    camera.reset();
    presenter_.reset();
    ui::StatusBar::shared().setHidden(false);
  }

  qvtest::ViewDriver& driver() { return harness_.driver(); }
  // Taps without letting the clock run.
  void press(const std::string& title) {
    driver().tap(title == "拍照" ? driver().findByAccessibilityLabel(title)
                                 : driver().findOne<ui::Button>(title));
  }
  void tap(const std::string& title) {
    press(title);
    driver().wait(0.3);
  }
  // Waits for the shots under way to land (and for their album copies).
  static void landShots() {
    // Workers finish first, because they queue the results that the main loop then delivers;
    // draining first would miss them.
    ASSERT_TRUE(qvtest::finishWork());
    qvtest::drainMainLoop();
  }
  // A shot, landed, past the debounce.
  void shoot() {
    tap("拍照");
    landShots();
    qvtest::advance(AMPhotoPickerController::kShutterInterval);
  }
  std::shared_ptr<ui::View> overlayPart(size_t index) {
    return camera->vCameraOverlay()->subviews().at(index);
  }
  // With no sample selected the result is the sample count, an index that no expectation for a
  // real sample can match.
  size_t selectedSample() const {
    const auto& samples = camera->arrCollectData();
    for (size_t i = 0; i < samples.size(); ++i)
      if (samples[i]->isSelected) return i;
    return samples.size();
  }

  std::shared_ptr<CameraDelegate> delegate = std::make_shared<CameraDelegate>();
  std::shared_ptr<AMPhotoPickerController> camera;

 private:
  qvtest::ScreenHarness harness_;
  std::shared_ptr<ui::ViewController> presenter_ = ui::ViewController::create();
};

device::DeviceProfile smallPhone() {
  auto profile = qvtest::phoneProfile(qvtest::Phone::Small);
  profile.screenSize = {320, 480};
  return profile;
}

// The parts stack without gaps to the screen height: 44 + 100 + 281.25 + 75.75 + 76 + 90 = 667,
// and 44 + 0 + 240 + 46 + 70 + 80 = 480. The window's height is three quarters of the width (375
// and 320 points), so changing one part's height shifts the expectation of another.
TEST(AMPhotoPickerController, OverlayLaysOutTheWindowCoversStripAndBarForTheScreen) {
  struct Case {
    device::DeviceProfile profile;
    double coverTop, windowY, windowHeight, coverBottom, strip, bar;
  } cases[] = {
      {qvtest::phoneProfile(qvtest::Phone::Standard), 100, 144, 281.25, 75.75, 76, 90},
      {smallPhone(), 0, 44, 240, 46, 70, 80},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.profile.screenSize.width);
    CameraScreen screen(c.profile);
    // top bar, upper cover, window, lower cover, photo strip, bottom bar
    EXPECT_EQ(screen.overlayPart(0)->frame().height(), 44);
    EXPECT_EQ(screen.overlayPart(1)->frame().height(), c.coverTop);
    EXPECT_EQ(screen.overlayPart(2)->frame().minY(), c.windowY);
    EXPECT_EQ(screen.overlayPart(2)->frame().height(), c.windowHeight);
    EXPECT_EQ(screen.overlayPart(3)->frame().height(), c.coverBottom);
    EXPECT_EQ(screen.overlayPart(4)->frame().height(), c.strip);
    EXPECT_EQ(screen.overlayPart(5)->frame().height(), c.bar);
    EXPECT_EQ(screen.overlayPart(5)->frame().maxY(), c.profile.screenSize.height);
    EXPECT_EQ(screen.camera->cameraFlashMode(), device::CameraFlashMode::Off);
  }
}

// Round 0 clears the seen flag and taps through both pages; round 1 sets the flag and expects the
// first page to be absent.
TEST(AMPhotoPickerController, FirstUseGuideTakesTwoTapsAndIsNotShownAgain) {
  for (int round = 0; round < 2; ++round) {
    CameraScreen screen(qvtest::Phone::Standard, 0, /*guideSeen=*/round == 1);
    if (round == 1) {
      EXPECT_FALSE(screen.driver().find<ui::ImageView>([](const ui::ImageView& view) {
        return view.image() == ui::Image::named("sample_guide_1");
      }));
      break;
    }
    auto guide = screen.camera->vCameraOverlay()->subviews().back();
    EXPECT_TRUE(screen.camera->vTopCollection()->isHidden());
    screen.driver().tapAt({187, 400});
    auto image = std::dynamic_pointer_cast<ui::ImageView>(guide->subviews().at(0));
    EXPECT_EQ(image->image(), ui::Image::named("sample_guide_2"));
    // The flag is not yet set after the first page, so a user who leaves there gets the guide
    // again.
    EXPECT_FALSE(TQCacheManager::isTakePhotoGuideShow());
    screen.driver().tapAt({187, 400});
    EXPECT_EQ(guide->superview(), nullptr);
    EXPECT_FALSE(screen.camera->vTopCollection()->isHidden());
    EXPECT_TRUE(TQCacheManager::isTakePhotoGuideShow());
  }
}

TEST(AMPhotoPickerController, ShotsAdvanceTheSamplesWhileTheGuideIsOn) {
  CameraScreen screen;
  auto& camera = *screen.camera;
  EXPECT_EQ(screen.selectedSample(), 0u);
  EXPECT_EQ(camera.btnPhotoExample()->titleForState(ui::ControlState::Normal),
            " 取消引导，自由拍摄");
  // Above the default of 15, as the test takes 15 + 1 + 1 = 17 shots.
  screen.camera->setMaxPickerNumber(20);
  for (int shot = 1; shot <= 15; ++shot) screen.shoot();
  // Fifteen samples have indices 0 to 14: the fourteenth shot reaches the last one and the next
  // shot finds nothing to advance to.
  EXPECT_EQ(screen.selectedSample(), 14u) << "the fifteenth stays";

  // A tapped sample becomes the current one; the next shot shows the one after it.
  camera.collectionView(*camera.vTopCollection(), 6);
  EXPECT_EQ(screen.selectedSample(), 6u);
  EXPECT_TRUE(screen.driver().findOne<ui::Label>("轮胎位于相机中间"));
  screen.shoot();
  EXPECT_EQ(screen.selectedSample(), 7u);

  screen.tap(" 取消引导，自由拍摄");
  EXPECT_EQ(camera.btnPhotoExample()->titleForState(ui::ControlState::Normal), " 拍照引导");
  EXPECT_EQ(camera.btnPhotoExample()->imageForState(ui::ControlState::Normal),
            ui::Image::named("photograph_sample_close"));
  EXPECT_TRUE(camera.vTopCollection()->isHidden());
  screen.shoot();
  EXPECT_EQ(screen.selectedSample(), 7u) << "shots do not advance with the guide off";
  screen.tap(" 拍照引导");
  EXPECT_EQ(camera.btnPhotoExample()->imageForState(ui::ControlState::Normal),
            ui::Image::named("photograph_sample_open"));
  EXPECT_FALSE(camera.vTopCollection()->isHidden());
  // Turning the guide back on resumes at the sample where it was left; the shot taken in between
  // does not count.
  EXPECT_EQ(screen.selectedSample(), 7u);
}

TEST(AMPhotoPickerController, FlashPanelShowsTheCurrentModeInOrange) {
  CameraScreen screen;
  auto flash = std::dynamic_pointer_cast<ui::Button>(screen.overlayPart(0)->subviews().at(0));
  screen.driver().tap(flash);
  ASSERT_TRUE(screen.camera->isShowFlashView());
  auto panel = screen.overlayPart(0)->subviews().back();
  // Centred on the 375-point screen: (375 − 250) ÷ 2 = 62.5.
  EXPECT_EQ(panel->frame(), ui::Rect(62.5, 0, 250, 44));
  const double xs[] = {20, 93.33, 166.67};
  for (size_t i = 0; i < 3; ++i) {
    auto button = std::dynamic_pointer_cast<ui::Button>(panel->subviews().at(i));
    EXPECT_NEAR(button->frame().minX(), xs[i], 0.01);
    EXPECT_EQ(button->frame().height(), 30);
  }
  auto off = screen.driver().findOne<ui::Button>("关闭");
  EXPECT_EQ(off->titleColorForState(ui::ControlState::Normal), ui::Color::fromRGB(255, 153, 0));
  screen.tap("自动");
  EXPECT_EQ(screen.camera->cameraFlashMode(), device::CameraFlashMode::Auto);
  EXPECT_FALSE(screen.camera->isShowFlashView());
  EXPECT_EQ(flash->imageForState(ui::ControlState::Normal), ui::Image::named("lamp_auto.png"));
  screen.driver().tap(flash);
  EXPECT_EQ(
      screen.driver().findOne<ui::Button>("自动")->titleColorForState(ui::ControlState::Normal),
      ui::Color::fromRGB(255, 153, 0));
  EXPECT_EQ(
      screen.driver().findOne<ui::Button>("关闭")->titleColorForState(ui::ControlState::Normal),
      ui::Color::white());
}

TEST(AMPhotoPickerController, ShutterStopsAtTheLimitAndIgnoresTapsWithinASecond) {
  for (bool answersBeyond : {true, false}) {
    SCOPED_TRACE(answersBeyond);
    CameraScreen screen;
    screen.delegate->answersBeyond = answersBeyond;
    screen.camera->setMaxPickerNumber(0);  // 15
    for (int shot = 0; shot < 15; ++shot) screen.shoot();
    ASSERT_EQ(screen.camera->photoInfos()->size(), 15u);
    screen.shoot();
    EXPECT_EQ(screen.camera->photoInfos()->size(), 15u);
    // This delegate offers no saver, so no "save" entries are recorded and the one call is
    // "beyond" for the sixteenth press.
    EXPECT_EQ(screen.delegate->calls.size(), answersBeyond ? 1u : 0u);
    EXPECT_EQ(screen.driver().find<ui::Label>("最多只能添加15张照片") != nullptr, !answersBeyond);
  }

  CameraScreen screen;
  screen.press("拍照");
  // 0.9 seconds is inside the one-second interval, so the second press takes no shot.
  qvtest::advance(0.9);
  screen.press("拍照");
  screen.landShots();
  EXPECT_EQ(screen.camera->photoInfos()->size(), 1u);
  // A clock set back is as near as one running on.
  qvtest::clock().set(base::now() - 1.5);
  // With the first press at t, the clock now reads t + 0.9 − 1.5 = t − 0.6. The distance counts in
  // either direction, and 0.6 is below 1, so the press is ignored. It is measured from the
  // accepted press: the ignored one at t + 0.9 would be 1.5 away.
  screen.press("拍照");
  screen.landShots();
  EXPECT_EQ(screen.camera->photoInfos()->size(), 1u);
  // Now t + 1.4, far enough from t.
  qvtest::advance(2);
  screen.press("拍照");
  screen.landShots();
  EXPECT_EQ(screen.camera->photoInfos()->size(), 2u);
}

TEST(AMPhotoPickerController, GuidedShotKeepsTheBandUnderTheWindowAndSavesItToTheAlbum) {
  CameraScreen screen;
  device::StandIns::camera().queuePicture(writeStripedShot());
  screen.shoot();
  ASSERT_TRUE(screen.camera->photoInfos());
  const auto& entry = *screen.camera->photoInfos()->at(0);
  ASSERT_TRUE(entry.originalImage);
  EXPECT_FALSE(entry.file);
  const auto& pixels = entry.originalImage->bitmap();
  EXPECT_EQ(pixels.width(), 750);
  // 750 pixels for 375 points is a factor of 2, so 281.25 points become 562.5 pixels, rounded up
  // to 563.
  EXPECT_EQ(pixels.height(), 563);  // 281.25 points, whole pixels
  // The window starts at 144 points, 288 pixels, of the 750-pixel-wide redraw.
  EXPECT_NEAR(pixels.rgba(10, 0).r, 288 / 4, 1);
  // The cut's last row is source row 850 with red 212, its first is row 288 with red 72; checking
  // both pins down position and scale. The tolerance of 1 leaves room for rounding in the redraw.
  EXPECT_NEAR(pixels.rgba(10, 562).r, (288 + 562) / 4, 1);
  EXPECT_EQ(entry.previewImage->size(), ui::Size(160, 120));
  // Its PNG copy reaches the album once a worker has written it.
  EXPECT_TRUE(qvtest::runUntil(
      [] { return device::Services::photoLibrary()->assetsInAlbum("Marlento").size() == 1u; }));
}

TEST(AMPhotoPickerController, QuickShotsLandInTheOrderTakenAndDoneWaitsForThem) {
  CameraScreen screen;
  // Two shots under way fill the limit, so the third press must be refused before either has
  // landed.
  screen.camera->setMaxPickerNumber(2);
  auto& camera = device::StandIns::camera();
  // Red 20 and 220 lie far on either side of the saver's threshold of 100, so it can tell which
  // shot it was given whichever worker runs first.
  camera.queuePicture(writeShot("dark.png", [](int) { return 20; }));
  camera.queuePicture(writeShot("red.png", [](int) { return 220; }));
  // The second shot is stored first: the first waits for it, and both wait for "完成".
  std::promise<void> doneTapped, secondStored;
  // Shared futures can be copied, which the saver closure needs because it is handed out per shot;
  // plain futures cannot.
  auto tapped = doneTapped.get_future().share();
  auto stored = secondStored.get_future().share();
  screen.delegate->saver = [&secondStored, tapped,
                            stored](const std::shared_ptr<ui::Image>& image) {
    const bool first = image->bitmap().rgba(0, 0).r < 100;
    // Both savers block here until "完成" has been tapped. The ten-second limit turns a deadlock
    // into a failed expectation in place of a hung run.
    tapped.wait_for(std::chrono::seconds(10));
    if (first) {
      stored.wait_for(std::chrono::seconds(10));
      return std::optional<std::string>("first");
    }
    secondStored.set_value();
    return std::optional<std::string>("second");
  };
  screen.press("拍照");
  // Only the clock moves: nothing is landed, so the first shot is still being stored when the
  // second is taken.
  qvtest::advance(AMPhotoPickerController::kShutterInterval);
  screen.press("拍照");
  qvtest::advance(AMPhotoPickerController::kShutterInterval);
  screen.press("拍照");
  EXPECT_EQ(screen.delegate->calls, (std::vector<std::string>{"save", "save", "beyond"}))
      << "shots under way count towards the limit";
  screen.press("完成");
  // Neither shot has landed, so the tap on "完成" had nothing to hand over yet; its "finish" appears
  // only after the landing.
  EXPECT_FALSE(screen.camera->photoInfos());
  doneTapped.set_value();
  screen.landShots();

  EXPECT_EQ(screen.delegate->calls,
            (std::vector<std::string>{"save", "save", "beyond", "finish 2"}));
  ASSERT_TRUE(screen.delegate->handed);
  std::vector<std::optional<std::string>> files;
  for (const auto& entry : *screen.delegate->handed) files.push_back(entry->file);
  EXPECT_EQ(files, (std::vector<std::optional<std::string>>{"first", "second"}));
  const auto& tiles = screen.camera->svPhotoPreview()->subviews();
  ASSERT_EQ(tiles.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    auto preview = std::dynamic_pointer_cast<ui::ImageView>(tiles[i]->subviews().at(0));
    EXPECT_EQ(preview->image(), screen.delegate->handed->at(i)->previewImage) << i;
  }
  EXPECT_EQ(screen.selectedSample(), 2u);
}

TEST(AMPhotoPickerController, CameraClosedMidShotIsFreedAndItsStoredShotRemoved) {
  auto screen = std::make_unique<CameraScreen>();
  std::promise<void> closed;
  auto gate = closed.get_future().share();
  std::atomic<bool> started = false;
  screen->delegate->saver = [gate, &started](const std::shared_ptr<ui::Image>& image) {
    started = true;
    gate.wait_for(std::chrono::seconds(10));
    return LocalPhotoFiles::save(image, true);
  };
  screen->press("拍照");
  // Closing must wait until the saver has begun, otherwise the shot might be dropped before a file
  // could be written at all.
  ASSERT_TRUE(qvtest::runUntil([&] { return started.load(); }));
  std::weak_ptr<AMPhotoPickerController> gone = screen->camera;
  screen.reset();
  EXPECT_TRUE(gone.expired()) << "the worker holds the camera weakly";
  // The file is written only now, after the camera is gone, so the code that lands the shot has to
  // remove it.
  closed.set_value();
  CameraScreen::landShots();

  const auto folder =
      TQCacheManager::sharedCacheManagerForApp()->getCacheDirPath(TQCacheManager::kImageDir);
  ASSERT_TRUE(folder);
  std::vector<std::string> left;
  // With the error code, a folder that does not exist yields no entries and no exception. The
  // names are collected so that a failure prints what was left.
  std::error_code ignored;
  for (const auto& file : std::filesystem::directory_iterator(*folder, ignored))
    left.push_back(file.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{}) << "nothing names it any more";
}

TEST(AMPhotoPickerController, EntriesKeepWhatTheDelegateMadeOfTheShotOrElseTheShot) {
  using Answer = CameraDelegate::SaveAnswer;
  // A stored shot is known by its file alone, so the image is dropped; without a saver the image
  // is the only copy. When the saver returns nothing neither is set, and just the preview remains.
  struct Case {
    Answer answer;
    std::optional<std::string> file;
    bool image;
  } cases[] = {
      {Answer::NotImplemented, std::nullopt, true},
      {Answer::Path, "/cache/Image/local1.jpg", false},
      {Answer::Nothing, std::nullopt, false},  // no empty "file"
  };
  for (const auto& c : cases) {
    CameraScreen screen;
    screen.delegate->save = c.answer;
    screen.tap("完成");
    screen.shoot();
    screen.tap("完成");
    ASSERT_EQ(screen.delegate->handed->size(), 1u);
    const auto& entry = *screen.delegate->handed->at(0);
    EXPECT_EQ(entry.file, c.file);
    EXPECT_EQ(entry.originalImage != nullptr, c.image);
    EXPECT_TRUE(entry.previewImage);
    EXPECT_EQ(screen.delegate->calls.front(), "finish null") << "before any shot";
    screen.tap("取消");
    EXPECT_EQ(screen.delegate->calls.back(), "cancel");
    EXPECT_EQ(ui::presentedModalView(), screen.camera->view()) << "the delegate closes it";
  }
}

TEST(AMPhotoPickerController, DocumentCameraHandsOverEachCentreCutAtOnce) {
  CameraScreen screen(qvtest::Phone::Standard, 13);
  // Set to 1 to show that this kind ignores it: the second shot is still handed over.
  screen.camera->setMaxPickerNumber(1);
  EXPECT_TRUE(screen.camera->cameraOverlayView() == nullptr);
  for (int shot = 1; shot <= 2; ++shot) {
    screen.tap("拍照");
    screen.tap("使用照片");
    qvtest::advance(1);
    ASSERT_EQ(screen.delegate->calls.size(), size_t(shot));
    // The list grows across hand-overs: the second call passes both photos, not just the new one.
    EXPECT_EQ(screen.delegate->calls.back(), "finish " + std::to_string(shot)) << "no limit";
  }
  const auto& pixels = screen.delegate->handed->back()->originalImage->bitmap();
  EXPECT_EQ(pixels.width(), 800);
  EXPECT_EQ(pixels.height(), 600);
}

TEST(AMPhotoPickerController, PhotoStripPagesByFourAndShrinksBackAfterADelete) {
  CameraScreen screen(smallPhone());
  screen.camera->setMaxPickerNumber(10);
  const auto strip = screen.camera->svPhotoPreview();
  for (int shot = 0; shot < 4; ++shot) screen.shoot();
  EXPECT_EQ(strip->contentSize().width, 321);
  screen.shoot();
  std::vector<double> xs;
  for (const auto& tile : strip->subviews()) xs.push_back(tile->frame().minX());
  // Places are 78 points apart within a page, starting at 8: 8, 86, 164, 242. The fifth opens page
  // two at 320 + 8 = 328, not at 242 + 78 = 320.
  EXPECT_EQ(xs, (std::vector<double>{8, 86, 164, 242, 328}));
  EXPECT_EQ(strip->contentSize().width, 640);
  EXPECT_EQ(strip->contentOffset().x, 320);

  // Deleting the second photo moves the later tiles down one place.
  const auto third = screen.camera->photoInfos()->at(2);
  // The fifth shot scrolled to page two; the second tile has to be back on the screen to be
  // tapped.
  strip->setContentOffset({0, 0});
  screen.driver().tap(strip->subviews().at(1)->subviews().at(1));
  screen.driver().wait(0.2);
  EXPECT_EQ(screen.camera->photoInfos()->size(), 4u);
  EXPECT_EQ(screen.camera->photoInfos()->at(1), third);
  EXPECT_EQ(strip->subviews().size(), 4u);
  EXPECT_EQ(strip->subviews().at(3)->frame().minX(), 242);
  EXPECT_EQ(strip->contentSize().width, 321);
  EXPECT_EQ(screen.selectedSample(), 5u) << "deleting never moves the sample back";
}

TEST(AMPhotoPickerController, ADeletedShotTakesItsStoredCopyAlong) {
  CameraScreen screen;
  screen.delegate->saver = [](const std::shared_ptr<ui::Image>& image) {
    return LocalPhotoFiles::save(image, true);
  };
  screen.shoot();
  screen.shoot();
  // Copied before the delete, as the camera's own list loses the entry whose file name is checked
  // below.
  const PhotoEntries entries = *screen.camera->photoInfos();
  ASSERT_EQ(entries.size(), 2u);
  screen.driver().tap(screen.camera->svPhotoPreview()->subviews().at(0)->subviews().at(1));
  screen.driver().wait(0.2);
  ASSERT_EQ(screen.camera->photoInfos()->size(), 1u);
  EXPECT_FALSE(TQCacheManager::isExistsImage(*entries[0]->file));
  EXPECT_TRUE(TQCacheManager::isExistsImage(*entries[1]->file));
}

TEST(AMPhotoPickerControllerGallery, GuidedAndDocumentCamera) {
  qvtest::Gallery gallery("camera");
  const std::string name = "AMPhotoPickerController";
  {
    CameraScreen screen(qvtest::Phone::Standard, 0, /*guideSeen=*/false);
    gallery.addScreen(name, "guide-page-1");
    screen.driver().tapAt({187, 400});
    gallery.addScreen(name, "guide-page-2");
    screen.driver().tapAt({187, 400});
    gallery.addScreen(name, "sample-picture");
    screen.camera->collectionView(*screen.camera->vTopCollection(), 6);
    screen.driver().wait(0.5);
    gallery.addScreen(name, "sample-hint");
    screen.driver().tap(screen.overlayPart(0)->subviews().at(0));
    gallery.addScreen(name, "flash-panel");
    screen.tap("关闭");
    screen.tap(" 取消引导，自由拍摄");
    gallery.addScreen(name, "guide-off");
    screen.tap(" 拍照引导");
    for (int shot = 0; shot < 5; ++shot) screen.shoot();
    gallery.addScreen(name, "five-shots");
  }
  {
    CameraScreen screen(smallPhone());
    for (int shot = 0; shot < 3; ++shot) screen.shoot();
    gallery.addScreen(name, "320x480");
  }
  {
    CameraScreen screen(qvtest::Phone::Standard, 13);
    gallery.addScreen(name, "document");
    // Not confirmed with "使用照片", so the review step stays on the screen for the picture.
    screen.tap("拍照");
    gallery.addScreen(name, "document-review");
  }
}

}  // namespace
