#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/base/dispatch_queue.h"
#include "platform/base/run_loop.h"
#include "platform/device/album_picker_controller.h"
#include "platform/device/image_picker_controller.h"
#include "platform/device/library_asset.h"
#include "platform/device/resources.h"
#include "platform/device/services.h"
#include "platform/device/standin/media_stand_ins.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/modal_presentation.h"
#include "platform/ui/screen.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"

namespace {

using device::ImagePickerController;
using device::MediaAuthorization;

std::string samplePath(const std::string& name) {
  return device::resourcesDirectory() + "/camera/" + name;
}

// A plain picture of `width` × `height` pixels written as PNG; its path.
std::string writePicture(const std::string& name, double width, double height) {
  // Scale 1 makes one point one pixel, so the PNG has exactly the size asked for.
  ui::GraphicsContext context({width, height}, true, 1);
  context.setFillColor(ui::Color::fromRGB(200, 30, 30));
  context.fillRect({0, 0, width, height});
  const std::string path = qvtest::sandboxRoot() + "/" + name;
  auto png = context.takeImage()->pngData();
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // its path is returned. A second call with the same name replaces the file.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
  return path;
}

// Records what the picker reports and does nothing else. It leaves the picker on screen after a
// shot, which lets a test check that closing it is left to the delegate.
struct PickerDelegate : device::ImagePickerControllerDelegate {
  explicit PickerDelegate(bool answersCancel) : answersCancel(answersCancel) {}
  void imagePickerController(ImagePickerController&, const device::PickedMediaInfo& info) override {
    shots.push_back(info.originalImage);
  }
  // The picker asks this before it reports a cancel; with false it closes itself and cancels stays
  // 0.
  bool respondsToImagePickerControllerDidCancel() const override { return answersCancel; }
  void imagePickerControllerDidCancel(ImagePickerController&) override { ++cancels; }
  bool answersCancel;
  std::vector<std::shared_ptr<ui::Image>> shots;
  int cancels = 0;
};

// Puts a camera picker on screen for one test. The harness is declared first, so it is built
// before the controllers and destroyed after them.
struct PickerScreen {
  qvtest::ScreenHarness harness;
  std::shared_ptr<ui::ViewController> presenter = ui::ViewController::create();
  std::shared_ptr<ImagePickerController> picker = ImagePickerController::create();
  std::shared_ptr<PickerDelegate> delegate;

  explicit PickerScreen(bool answersCancel = false,
                        MediaAuthorization camera = MediaAuthorization::Authorized)
      : delegate(std::make_shared<PickerDelegate>(answersCancel)) {
    // Set before the picker is presented, because the picker acts on the camera's authorization as
    // it comes on screen.
    device::StandIns::camera().setAuthorizationStatus(camera);
    harness.show(presenter->view());
    picker->setSourceType(device::ImagePickerSourceType::Camera);
    picker->setDelegate(delegate);
    presenter->presentViewController(picker, false);
    harness.settle();
  }
  // A test may end with the picker still up, as when the delegate takes the cancel. Dismissing it
  // here keeps the modal view from leaking into the next test or loop pass.
  ~PickerScreen() {
    if (picker && picker->presentingViewController()) picker->dismissViewController(false);
    picker.reset();
    presenter.reset();
  }
  void tap(const std::string& title) {
    auto& driver = harness.driver();
    // The shutter is found by its accessibility label, the other buttons by their title.
    driver.tap(title == "拍照" ? driver.findByAccessibilityLabel(title)
                               : driver.findOne<ui::Button>(title));
    // A tap may close the picker, so the length of a modal transition passes before the test looks
    // at the screen.
    harness.driver().wait(ui::kModalPresentationDuration);
  }
  bool showing(const std::string& title) {
    return harness.driver().find<ui::Button>(title) != nullptr;
  }
};

TEST(CameraStandIn, ShootsLandscapeScenesAsUprightThreeByFourWithSkyAndGroundAround) {
  auto camera = device::Services::camera();
  device::StandIns::camera().setAuthorizationStatus(MediaAuthorization::Authorized);
  auto live = ui::Image::fromData(*camera->livePicture());
  // The live picture was fetched just above, so an empty list shows that only takePicture records
  // a shot.
  EXPECT_TRUE(device::StandIns::camera().takenPictures().empty()) << "looking takes nothing";
  auto shot = ui::Image::fromData(*camera->takePicture());
  ASSERT_TRUE(shot && live);
  // The height is a little over 4/3 of the width: 640 × 4/3 is about 853.3, and the picture has
  // 856 rows.
  EXPECT_EQ(shot->size(), ui::Size(640, 856));
  EXPECT_EQ(live->size(), shot->size());

  auto scene = ui::Image::fromFile(samplePath("sample_01_front_left.png"));
  // Samples the scene's top row and its row 479 near the left edge, to compare with the bands that
  // fill the upright picture above and below the scene.
  const auto sky = scene->bitmap().rgba(5, 0), ground = scene->bitmap().rgba(5, 479);
  // Rows 2 and 853 lie just inside the first and last of the 856 rows, well outside the landscape
  // scene in the middle.
  const auto top = shot->bitmap().rgba(5, 2), bottom = shot->bitmap().rgba(5, 853);
  // JPEG moves colours a little.
  EXPECT_NEAR(top.r, sky.r, 8);
  EXPECT_NEAR(top.b, sky.b, 8);
  EXPECT_NEAR(bottom.g, ground.g, 8);
  EXPECT_NEAR(bottom.b, ground.b, 8);

  // Portrait pictures are shot as they are.
  const std::string upright = writePicture("upright.png", 300, 400);
  // A queued file is what the next takePicture shoots, in place of the sample scene.
  device::StandIns::camera().queuePicture(upright);
  EXPECT_EQ(ui::Image::fromData(*camera->takePicture())->size(), ui::Size(300, 400));
}

TEST(CameraStandIn, AFileWrittenAgainIsShotAsItNowIs) {
  auto camera = device::Services::camera();
  device::StandIns::camera().setAuthorizationStatus(MediaAuthorization::Authorized);
  const std::string path = writePicture("scene.png", 400, 300);
  // The same path is shot three times: twice as 400 × 300, then as 300 × 400. A picture remembered
  // by path alone would still come out as 400 × 536 in the last case.
  struct Case {
    double width, height;
    ui::Size shot;
  } cases[] = {{400, 300, {400, 536}}, {400, 300, {400, 536}}, {300, 400, {300, 400}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    writePicture("scene.png", c.width, c.height);
    device::StandIns::camera().queuePicture(path);
    EXPECT_EQ(ui::Image::fromData(*camera->takePicture())->size(), c.shot);
  }
}

TEST(ImagePicker, ShowsTheCamerasPictureFullWidthFromTheTopAndMovesOnAfterEachShot) {
  PickerScreen screen;
  // Kept as a pointer: the view showing it and the move to the next scene are both recognised by
  // identity, not by comparing pixels.
  auto live = screen.picker->livePicture();
  ASSERT_TRUE(live);
  auto shown = screen.harness.driver().findOne<ui::ImageView>(
      [&](const ui::ImageView& view) { return view.image() == live; });
  // Full width 375 with the picture's own proportions gives a height of 375 × 856 / 640 =
  // 501.5625, starting at y = 0.
  EXPECT_EQ(shown->frame(), ui::Rect(0, 0, 375, 375 * 856.0 / 640));

  // The shot is first offered for review, with retake and use buttons in place of cancel. Only the
  // use button passes it to the delegate.
  screen.tap("拍照");
  EXPECT_TRUE(screen.showing("重拍") && screen.showing("使用照片"));
  EXPECT_FALSE(screen.showing("取消"));
  screen.tap("重拍");
  EXPECT_TRUE(screen.delegate->shots.empty());
  // The new live picture arrives some time after the retake, so the loop runs until the pointer
  // changes.
  EXPECT_TRUE(qvtest::runUntil([&] { return screen.picker->livePicture() != live; }))
      << "the next scene";

  screen.tap("拍照");
  screen.tap("使用照片");
  ASSERT_EQ(screen.delegate->shots.size(), 1u);
  EXPECT_EQ(screen.delegate->shots[0]->size(), ui::Size(640, 856));
  // Two pictures were taken though one was delivered: the rejected shot counts as well.
  EXPECT_EQ(device::StandIns::camera().takenPictures().size(), 2u);
  EXPECT_TRUE(screen.showing("取消"));
  EXPECT_EQ(ui::presentedModalView(), screen.picker->view()) << "the delegate dismisses";
}

TEST(ImagePicker, FlashCyclesItsModesAndHidesOnTheFrontCamera) {
  PickerScreen screen;
  EXPECT_EQ(screen.picker->cameraFlashMode(), device::CameraFlashMode::Auto);
  // The button's title carries the current mode, so each tap has to name the mode it leaves: Auto,
  // then On, then Off.
  screen.tap("⚡ 自动");
  EXPECT_EQ(screen.picker->cameraFlashMode(), device::CameraFlashMode::On);
  screen.tap("⚡ 打开");
  EXPECT_EQ(screen.picker->cameraFlashMode(), device::CameraFlashMode::Off);
  screen.tap("切换");
  EXPECT_EQ(screen.picker->cameraDevice(), device::CameraDevice::Front);
  EXPECT_FALSE(screen.showing("⚡ 关闭")) << "the stand-in's front camera has no flash";
  screen.tap("切换");
  // The title is still the one for Off, so the mode outlasts the trip to the front camera.
  EXPECT_TRUE(screen.showing("⚡ 关闭"));
}

TEST(ImagePicker, CancelGoesToADelegateThatAnswersItAndOtherwiseClosesThePicker) {
  // Each pass builds a fresh screen, whose destructor clears the picker left up in the first pass.
  for (bool answers : {true, false}) {
    SCOPED_TRACE(answers);
    PickerScreen screen(answers);
    screen.tap("取消");
    EXPECT_EQ(screen.delegate->cancels, answers ? 1 : 0);
    // A delegate that takes the cancel must close the picker itself, and this one does not, so the
    // modal view stays. Otherwise the picker has closed.
    EXPECT_EQ(ui::presentedModalView() != nullptr, answers);
  }
}

TEST(ImagePicker, AnOverlayWithoutSystemControlsShootsAtOnce) {
  PickerScreen screen;
  auto overlay = ui::View::create();
  auto own = ui::Button::create({100, 600, 80, 40});
  own->setTitle("拍", ui::ControlState::Normal);
  // The overlay's own button calls the picker's public takePicture, the way in for an application
  // that draws its own controls.
  own->addTarget(screen.picker, &ImagePickerController::takePicture,
                 ui::ControlEvent::TouchUpInside);
  overlay->addSubview(own);
  screen.picker->setShowsCameraControls(false);
  screen.picker->setCameraOverlayView(overlay);
  screen.harness.settle();
  // The overlay was created without a frame; the picker stretches it over the whole 375 × 667
  // screen.
  EXPECT_EQ(overlay->frame(), ui::Rect(0, 0, 375, 667));
  EXPECT_FALSE(screen.showing("取消"));
  EXPECT_FALSE(screen.showing("拍照"));
  screen.tap("拍");
  // One tap is enough: without the system controls there is no review step between the shot and
  // the delegate.
  ASSERT_EQ(screen.delegate->shots.size(), 1u);
  EXPECT_EQ(screen.delegate->shots[0]->orientation(), ui::ImageOrientation::Up);
}

TEST(ImagePicker, ARefusedCameraShowsTheSystemsNoticeAndShootsNothing) {
  PickerScreen screen(false, MediaAuthorization::Denied);
  EXPECT_TRUE(screen.picker->showsRefusal());
  EXPECT_TRUE(screen.harness.driver().findByText(
      "此应用没有权限访问您的相机。\n\n您可以在“设置-隐私-相机”中启用访问。"));
  EXPECT_FALSE(screen.picker->livePicture());
  // Called directly, because the refusal must hold even for a caller that goes past the buttons.
  screen.picker->takePicture();
  EXPECT_TRUE(screen.delegate->shots.empty());
}

// The camera takes the whole screen without the status bar, which comes back with the screen
// below; a refusal reads over whatever the application draws on the camera.
TEST(ImagePicker, TheCameraHidesTheStatusBarAndItsRefusalLiesOverTheOverlay) {
  // Gives the status bar a known starting state, so that hiding and restoring it can both be seen.
  ui::StatusBar::shared().setHidden(false);
  {
    PickerScreen screen(false, MediaAuthorization::Denied);
    EXPECT_TRUE(ui::StatusBar::shared().isHidden());
    auto overlay = ui::View::create();
    overlay->setBackgroundColor(ui::Color::white());
    // The overlay is added after the refusal is already showing, the order in which it could end
    // up on top.
    screen.picker->setCameraOverlayView(overlay);
    screen.harness.settle();
    auto refusal = screen.harness.driver().findByText(
        "此应用没有权限访问您的相机。\n\n您可以在“设置-隐私-相机”中启用访问。");
    ASSERT_TRUE(refusal);
    const auto& layers = screen.picker->view()->subviews();
    // Later subviews are drawn over earlier ones, so the notice needs the higher index.
    EXPECT_GT(std::find(layers.begin(), layers.end(), refusal) - layers.begin(),
              std::find(layers.begin(), layers.end(), overlay) - layers.begin());
    // A background of its own keeps the notice readable over the white overlay.
    EXPECT_TRUE(refusal->backgroundColor());
    // Dismissed here, not left to the destructor, so the status bar is checked while the presenter
    // is still on screen.
    screen.picker->dismissViewController(false);
    screen.harness.settle();
    EXPECT_FALSE(ui::StatusBar::shared().isHidden());
  }
}

TEST(ImagePicker, AnUndecidedCameraAsksAsThePickerComesOnScreen) {
  // The user's answer is set first, because presenting the picker in the next line already asks
  // the question.
  device::StandIns::camera().setUserAllowsAccess(true);
  PickerScreen screen(false, MediaAuthorization::NotDetermined);
  // The empty job waits for its turn on the permission queue, behind the question already put
  // there. The short wait after it lets the answer take effect on the main loop.
  device::mediaPermissionQueue()->sync([] {});
  screen.harness.driver().wait(0.1);
  EXPECT_FALSE(screen.picker->showsRefusal());
  EXPECT_TRUE(screen.picker->livePicture());
}

TEST(LibraryAsset, PicturesFitTheirBoxAtScreenScaleAndAreDecodedOnce) {
  auto& library = device::StandIns::photoLibrary();
  library.setAuthorizationStatus(MediaAuthorization::Authorized);
  auto wide = device::LibraryAsset::create(*library.addPhoto(writePicture("wide.png", 3000, 2000)));
  auto small = device::LibraryAsset::create(*library.addPhoto(writePicture("small.png", 100, 50)));
  // Sizes are in points at scale 2. 3000 × 2000 fits a 75-point-wide thumbnail as 75 × 50 and a
  // 375-point screen as 375 × 250. 100 × 50 pixels are only 50 × 25 points, which fits both boxes
  // and stays so.
  struct Case {
    std::shared_ptr<device::LibraryAsset> asset;
    ui::Size thumbnail, screen;
  } cases[] = {
      {wide, {75, 50}, {375, 250}}, {small, {50, 25}, {50, 25}},  // never enlarged
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.asset->thumbnail()->size(), c.thumbnail);
    EXPECT_EQ(c.asset->thumbnail()->scale(), 2);
    EXPECT_EQ(c.asset->fullScreenImage()->size(), c.screen);
    EXPECT_EQ(c.asset->kind(), device::AssetKind::Photo);
  }
  // The full picture keeps its pixel count as its size, so it is not at screen scale.
  EXPECT_EQ(wide->fullResolutionImage()->size(), ui::Size(3000, 2000));

  const auto thumbnail = small->thumbnail();
  // With the file gone, a thumbnail can only come from memory, while the full picture needs the
  // file and comes back null.
  std::filesystem::remove(small->asset().path);
  EXPECT_EQ(small->thumbnail(), thumbnail) << "kept, not read again";
  EXPECT_FALSE(small->fullResolutionImage());
  EXPECT_EQ(small->url(),
            "assets-library://asset/asset.PNG?id=" + small->asset().identifier + "&ext=PNG");
}

TEST(LibraryAsset, AScreenSizedPictureMadeFromAGivenFullPictureDecodesNothing) {
  auto& library = device::StandIns::photoLibrary();
  library.setAuthorizationStatus(MediaAuthorization::Authorized);
  auto asset = device::LibraryAsset::create(*library.addPhoto(writePicture("p.png", 3000, 2000)));
  // A picture of another shape than the file's shows which one the fit was made of.
  ui::GraphicsContext context({1500, 1500}, true, 1);
  // The square gives 375 × 375, where the 3000 × 2000 file would give 375 × 250. The second call
  // passes no picture and still gets the square, so the first result was kept.
  EXPECT_EQ(asset->fullScreenImage(context.takeImage())->size(), ui::Size(375, 375));
  EXPECT_EQ(asset->fullScreenImage()->size(), ui::Size(375, 375)) << "kept";
}

TEST(LibraryAsset, ThumbnailsMadeInTheBackgroundLandOnTheMainLoopWhileTheirOwnerLives) {
  auto& library = device::StandIns::photoLibrary();
  library.setAuthorizationStatus(MediaAuthorization::Authorized);
  auto asset = device::LibraryAsset::create(*library.addPhoto(writePicture("t.png", 300, 150)));
  auto owner = std::make_shared<int>();
  std::vector<std::shared_ptr<ui::Image>> landed;
  // The owner stands for whatever wants the thumbnail, and the callback runs only if it is still
  // alive when the picture lands.
  device::makeThumbnailInBackground(asset, owner, [&](auto image) {
    EXPECT_TRUE(base::RunLoop::main().isMainThread());
    landed.push_back(image);
  });
  ASSERT_TRUE(qvtest::runUntil([&] { return !landed.empty(); }));
  EXPECT_EQ(landed[0], asset->thumbnailIfMade());
  // 300 × 150 pixels fit the 75-point width as 75 × 37.5, half points included.
  EXPECT_EQ(landed[0]->size(), ui::Size(75, 37.5));

  auto other = device::LibraryAsset::create(*library.addPhoto(writePicture("u.png", 300, 150)));
  device::makeThumbnailInBackground(other, owner, [&](auto image) { landed.push_back(image); });
  // The main loop has not run since the request, so the owner is gone before the result can land,
  // however quick the worker was.
  owner.reset();
  // Waiting for the workers and then emptying the main loop gives a stray callback every chance to
  // run, so a count of 1 means it was dropped, not late.
  ASSERT_TRUE(qvtest::finishWork());
  base::RunLoop::main().runUntilIdle();
  EXPECT_EQ(landed.size(), 1u) << "an owner gone hears nothing";
}

TEST(LibraryAsset, VideosAreListedWithTheirKindAndHaveNoPictures) {
  auto& library = device::StandIns::photoLibrary();
  library.setAuthorizationStatus(MediaAuthorization::Authorized);
  // The four bytes are no playable video, yet the file is listed as one and simply has no
  // thumbnail.
  std::ofstream(device::PhotoLibraryStandIn::folder() + "/IMG_0009.MOV") << "moov";
  auto assets = device::Services::photoLibrary()->assets();
  ASSERT_EQ(assets.size(), 1u);
  auto video = device::LibraryAsset::create(assets[0]);
  EXPECT_EQ(video->kind(), device::AssetKind::Video);
  EXPECT_FALSE(video->thumbnail());
  // An asset built from an empty record answers with an empty url instead of failing.
  EXPECT_EQ(device::LibraryAsset::create({})->url(), "");
}

// Fills the library, presents an album picker limited to two photos and collects its answers. An
// answer without a value is a cancel; one with a value holds the picks.
struct AlbumPickerScreen {
  qvtest::ScreenHarness harness;
  std::shared_ptr<ui::ViewController> presenter = ui::ViewController::create();
  std::shared_ptr<device::AlbumPickerController> picker = device::AlbumPickerController::create();
  std::vector<std::optional<std::vector<device::AlbumPick>>> answers;

  AlbumPickerScreen(MediaAuthorization access, int photos) {
    auto& library = device::StandIns::photoLibrary();
    // Photos go in under full access and the access under test is set afterwards, so a refused
    // library holds photos that the picker must not list.
    library.setAuthorizationStatus(MediaAuthorization::Authorized);
    // Each photo is one pixel wider than the one before, so its width identifies it. The list is
    // newest first: with four photos, position 0 is 403 wide and position 3 is 400.
    for (int i = 0; i < photos; ++i)
      library.addPhoto(writePicture("p" + std::to_string(i) + ".png", 400 + i, 300));
    library.setAuthorizationStatus(access);
    harness.show(presenter->view());
    picker->setMaximumNumberOfSelection(2);
    // The completion captures this, so the screen has to outlive any answer still on its way.
    picker->setCompletion([this](auto picks) { answers.push_back(std::move(picks)); });
    presenter->presentViewController(picker, false);
    // The library is read in the background, so the wait ends at the first asset or at the refusal
    // notice, whichever this access leads to.
    qvtest::runUntil([&] {
      return !picker->assets().empty() ||
             harness.driver().find<ui::Label>(
                 "此应用没有权限访问您的照片或视频。\n\n您可以在“设置-隐私-照片”中启用访问。");
    });
    harness.driver().wait(0.5);
  }
  ~AlbumPickerScreen() {
    // The picker may be null here, since a test can release it itself.
    if (picker && picker->presentingViewController()) picker->dismissViewController(false);
    picker.reset();
    presenter.reset();
  }
  void tapPhoto(int index) {
    harness.driver().tap(picker->grid()->cellForItemAtIndexPath(ui::IndexPath::forItem(index, 0)));
    // A tap past the maximum raises an alert, which needs its fade time before it can be read or
    // tapped.
    harness.driver().wait(ui::AlertView::kFadeDuration);
  }
  void tap(const std::string& title) {
    harness.driver().tap(harness.driver().findOne<ui::Button>(title));
    harness.driver().wait(0.5);
  }
  // The answer, once the workers' decoding has landed.
  bool answered() {
    return qvtest::runUntil([&] { return !answers.empty(); });
  }
};

TEST(AlbumPicker, TicksUpToTheMaximumAndHandsBackFullAndScreenSizedPictures) {
  AlbumPickerScreen screen(MediaAuthorization::Authorized, 4);
  ASSERT_EQ(screen.picker->assets().size(), 4u);
  EXPECT_EQ(screen.picker->assets()[0]->fullResolutionImage()->size(), ui::Size(403, 300))
      << "newest first";
  // Two photos reach the maximum, so the third tap ticks nothing and raises the alert. The ticks
  // keep the order of tapping, hence 2 before 0.
  screen.tapPhoto(2);
  screen.tapPhoto(0);
  screen.tapPhoto(1);
  EXPECT_EQ(screen.picker->ticked(), (std::vector<size_t>{2, 0}));
  ASSERT_EQ(ui::AlertView::shownAlerts().size(), 1u);
  EXPECT_EQ(ui::AlertView::shownAlerts()[0]->title(), "最多只能选择2张照片");
  screen.harness.driver().tap(screen.harness.driver().findOne<ui::Button>("好"));
  screen.harness.driver().wait(0.5);
  // Tapping a ticked photo unticks it, which makes room for photo 3: {2, 0} becomes {0}, then {0,
  // 3}.
  screen.tapPhoto(2);
  screen.tapPhoto(3);
  EXPECT_EQ(screen.picker->ticked(), (std::vector<size_t>{0, 3}));

  screen.tap("完成(2)");
  ASSERT_TRUE(screen.answered());
  ASSERT_EQ(screen.answers.size(), 1u);
  ASSERT_TRUE(screen.answers[0]);
  const auto& picks = *screen.answers[0];
  ASSERT_EQ(picks.size(), 2u);
  EXPECT_EQ(picks[0].asset, screen.picker->assets()[0]);
  EXPECT_EQ(picks[0].fullResolutionImage->size(), ui::Size(403, 300));
  EXPECT_EQ(picks[1].fullScreenImage->size(), ui::Size(200, 150));  // its pixels at scale 2
  EXPECT_EQ(ui::presentedModalView(), nullptr) << "gone before it answers";
}

TEST(AlbumPicker, PicksDecodedOffTheMainThreadComeBackInTheOrderTicked) {
  AlbumPickerScreen screen(MediaAuthorization::Authorized, 4);
  // Raises the limit of two set by the screen, so that all three taps tick.
  screen.picker->setMaximumNumberOfSelection(3);
  for (int index : {3, 1, 0}) screen.tapPhoto(index);
  // A slow library: the picker slides away before any pick has landed.
  device::StandIns::photoLibrary().setReadsHeld(true);
  screen.tap("完成(3)");
  EXPECT_EQ(ui::presentedModalView(), nullptr);
  EXPECT_TRUE(screen.answers.empty()) << "answered before its picks were decoded";
  // Gone from the screen, the picker is freed while its picks are still being decoded.
  std::weak_ptr<device::AlbumPickerController> gone = screen.picker;
  // This was the test's only strong reference; the weak one expires only if neither the workers
  // nor the presenter keep the picker alive.
  screen.picker.reset();
  EXPECT_TRUE(gone.expired());
  device::StandIns::photoLibrary().setReadsHeld(false);
  ASSERT_TRUE(screen.answered());
  ASSERT_EQ(screen.answers.size(), 1u);
  ASSERT_TRUE(screen.answers[0]);
  std::vector<double> full, fitted;
  for (const auto& pick : *screen.answers[0]) {
    full.push_back(pick.fullResolutionImage->size().width);
    fitted.push_back(pick.fullScreenImage->size().width);
  }
  // Newest first: the photo at grid position k is 403 − k pixels wide.
  EXPECT_EQ(full, (std::vector<double>{400, 402, 403}));
  EXPECT_EQ(fitted, (std::vector<double>{200, 201, 201.5}));
}

TEST(AlbumPicker, EachTileShowsItsOwnPhotosThumbnailOnceAWorkerHasMadeIt) {
  AlbumPickerScreen screen(MediaAuthorization::Authorized, 6);
  const auto& assets = screen.picker->assets();
  ASSERT_EQ(assets.size(), 6u);
  // Gives the picture a tile shows now, or null while the tile, its image view or the picture is
  // not there yet.
  auto shown = [&](size_t index) -> std::shared_ptr<ui::Image> {
    auto cell =
        screen.picker->grid()->cellForItemAtIndexPath(ui::IndexPath::forItem(int(index), 0));
    auto photo = cell ? qvtest::ViewDriver(cell).find<ui::ImageView>(
                            [](const ui::ImageView&) { return true; })
                      : nullptr;
    return photo ? photo->image() : nullptr;
  };
  ASSERT_TRUE(qvtest::runUntil([&] {
    for (size_t i = 0; i < assets.size(); ++i)
      if (!shown(i)) return false;
    return true;
  }));
  for (size_t i = 0; i < assets.size(); ++i) {
    SCOPED_TRACE(i);
    // Compared by identity, so a thumbnail that landed in another photo's tile fails even though
    // the photos look alike.
    EXPECT_EQ(shown(i), assets[i]->thumbnailIfMade());
  }
}

TEST(AlbumPicker, CancelAnswersNothingAndARefusedLibraryShowsTheNotice) {
  {
    // This screen has its own scope, so its picker is gone before the second one changes the
    // shared library.
    AlbumPickerScreen screen(MediaAuthorization::Authorized, 1);
    screen.tapPhoto(0);
    screen.tap("取消");
    ASSERT_EQ(screen.answers.size(), 1u);
    // The ticked photo is discarded: the completion runs once, with no value.
    EXPECT_FALSE(screen.answers[0]);
  }
  AlbumPickerScreen screen(MediaAuthorization::Denied, 2);
  EXPECT_TRUE(screen.picker->assets().empty());
  EXPECT_TRUE(screen.harness.driver().findOne<ui::Label>(
      "此应用没有权限访问您的照片或视频。\n\n您可以在“设置-隐私-照片”中启用访问。"));
}

}  // namespace
