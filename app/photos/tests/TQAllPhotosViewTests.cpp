#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/core/network/APIServers.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/photos/AMPhotoPickerController.h"
#include "app/photos/TQAllPhotosView.h"
#include "app/uikit/TQViewController.h"
#include "app/web/TQWebDetailViewController.h"
#include "platform/base/dispatch_queue.h"
#include "platform/device/library_asset.h"
#include "platform/device/services.h"
#include "platform/device/standin/application_stand_in.h"
#include "platform/device/standin/media_stand_ins.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/button.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/gallery.h"
#include "tests/support/ui/screen_harness.h"

namespace {

using device::MediaAuthorization;

// Adds `count` photos to the library, each of its own colour; the newest comes last.
void addPhotos(int count) {
  for (int i = 0; i < count; ++i) {
    // At scale 1 the 64 × 48 points are also 64 × 48 pixels in the PNG.
    ui::GraphicsContext context({64, 48}, true, 1);
    context.setFillColor(ui::Color::fromRGB(10 * i, 100, 200));
    context.fillRect({0, 0, 64, 48});
    const std::string path = qvtest::sandboxRoot() + "/photo" + std::to_string(i) + ".png";
    auto png = context.takeImage()->pngData();
    // The stream is a temporary, closed at the end of this statement, so the picture is completely
    // on disk before the library is given its path.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
    device::StandIns::photoLibrary().addPhoto(path);
  }
}

// Keeps each hand-over as a list of its own, so a test can count them and compare a later one with
// an earlier one.
class AlbumDelegate : public base::Object, public TQAllPhotosViewDelegate {
  QV_CLASS(AlbumDelegate, base::Object)

 public:
  std::vector<PhotoEntries> handed;
  int cancels = 0;
  void tqImagePickerController(TQAllPhotosView&, const PhotoEntries& infos) override {
    handed.push_back(infos);
  }
  void cancelChooseImageWithPickView(TQAllPhotosView&) override { ++cancels; }
};

// Owns the phone and everything on it for one test. The album is public because some tests drop
// this reference themselves to see whether the view is then freed.
class AlbumScreen {
 public:
  // `damaged`: newer photos still, whose files hold no picture.
  explicit AlbumScreen(qvtest::Phone phone, int photos,
                       MediaAuthorization access = MediaAuthorization::Authorized, int damaged = 0)
      : harness_(phone) {
    auto& library = device::StandIns::photoLibrary();
    // The library is filled under full access and the access under test is set afterwards. A
    // Denied screen therefore still has photos behind it, and its empty grid comes from the
    // refusal.
    library.setAuthorizationStatus(MediaAuthorization::Authorized);
    // Clears photos left by an earlier screen. The gallery test builds four screens in a row, and
    // leftovers would shift the entry numbers and row counts.
    std::filesystem::remove_all(device::PhotoLibraryStandIn::folder());
    addPhotos(photos);
    // Added after the good photos, these are the newest and come right behind the camera: with 6
    // good and 1 damaged, entry 1 is the damaged one and entries 2 to 7 are the good ones.
    for (int i = 0; i < damaged; ++i) {
      const std::string path = qvtest::sandboxRoot() + "/damaged" + std::to_string(i) + ".png";
      std::ofstream(path) << "not a picture";
      library.addPhoto(path);
    }
    library.setAuthorizationStatus(access);
    device::StandIns::camera().setAuthorizationStatus(MediaAuthorization::Authorized);
    TQCacheManager::setTakePhotoGuideShow(true);
    navigator_ = TQViewController::create();
    TQViewController::setSharedNavigator(navigator_);
    harness_.show(navigator_->view());
    home_ = TQView::create(navigator_->vMain()->bounds());
    navigator_->openView(home_, 0, 0);
    album = TQAllPhotosView::create(navigator_->vMain()->bounds(), nullptr);
    album->setViewStyle(TQAllPhotosView::kDelegateStyle);
    album->setDelegate(delegate);
    navigator_->openView(album, 4, 0);
    // The empty block is waited for, which lets permission work queued ahead of it go first.
    device::mediaPermissionQueue()->sync([] {});
    // Either outcome ends the wait: entries in the grid, or the settings button of a refusal. The
    // entry list counts the camera too (8 entries for 7 photos), so it is not empty for an empty
    // library.
    qvtest::runUntil([&] { return !album->photoAssets().empty() || refused(); });
    qvtest::advanceFrameByFrame(1);  // the loading toast goes
  }
  ~AlbumScreen() {
    // A camera still open is dismissed first, then the views are released before their navigator.
    // Clearing the shared navigator keeps the next screen from meeting this one. Resetting an
    // album the test has already dropped does nothing.
    if (auto camera = navigator_->presentedViewController()) camera->dismissViewController(false);
    album.reset();
    home_.reset();
    TQViewController::setSharedNavigator(nullptr);
    navigator_.reset();
  }

  qvtest::ViewDriver& driver() { return harness_.driver(); }
  bool refused() { return driver().find<ui::Button>("去设置") != nullptr; }
  // The image views of the tiles of grid row `row`, left to right.
  std::vector<std::shared_ptr<ui::ImageView>> tiles(int row) {
    // A row that is off the screen has no cell; the cast then gives nullptr and the result is an
    // empty list, which tile() turns into nullptr.
    auto cell =
        std::dynamic_pointer_cast<TQAssetCell>(album->tableView()->cellForRowAtIndexPath({0, row}));
    std::vector<std::shared_ptr<ui::ImageView>> found;
    if (!cell) return found;
    for (const auto& view : cell->contentView()->subviews()) {
      auto image = std::dynamic_pointer_cast<ui::ImageView>(view);
      // The exact tile width tells the tiles from other image views in the cell. The order is that
      // of the subviews, so left to right holds as long as the cell adds its tiles that way.
      if (image && image->frame().width() == TQAssetCell::kTileSide) found.push_back(image);
    }
    return found;
  }
  // The tile of grid entry `index`; nullptr while its row is off the screen.
  std::shared_ptr<ui::ImageView> tile(size_t index) {
    // With 4 columns, entry 5 is place 1 of row 1. The bound check covers a last row with fewer
    // tiles than columns.
    const size_t columns = size_t(album->columns());
    const auto row = tiles(int(index / columns));
    return index % columns < row.size() ? row[index % columns] : nullptr;
  }
  // Every thumbnail the workers made for a tile on the screen is on it.
  bool thumbnailsLanded() {
    // Entry 0, the camera, is skipped. A photo without a thumbnail does not hold up the loop, so
    // damaged files cannot block it; but before the workers have made anything the loop passes
    // too, which is why no block may be under way either.
    return qvtest::runUntil([&] {
      const auto& assets = album->photoAssets();
      for (size_t i = 1; i < assets.size(); ++i) {
        auto shown = tile(i);
        if (shown && assets[i]->asset()->thumbnailIfMade() && !shown->image()) return false;
      }
      return base::DispatchQueue::blocksUnderWay() == 0;
    });
  }
  // Taps entry `index` of the grid.
  void tapEntry(int index) {
    // The row must be on the screen: for one that is not, at() throws instead of tapping a wrong
    // tile. Entry 0 opens the camera, the others toggle a tick.
    const int columns = album->columns();
    driver().tap(tiles(index / columns).at(size_t(index % columns)));
    driver().wait(0.4);
  }
  // The delegate has had `lists` hand-overs, once the workers' decoding has landed.
  bool handedOver(size_t lists) {
    // Waits for at least this many lists and then demands exactly as many, so a surplus hand-over
    // that has already arrived fails the check.
    return qvtest::runUntil([&] { return delegate->handed.size() >= lists; }) &&
           delegate->handed.size() == lists;
  }
  std::string confirmTitle() {
    return album->mComplateBtn()->titleForState(ui::ControlState::Normal).value_or("");
  }
  // Gives nullptr when nothing is presented, and also when what is presented is not the camera.
  std::shared_ptr<AMPhotoPickerController> camera() {
    return std::dynamic_pointer_cast<AMPhotoPickerController>(
        navigator_->presentedViewController());
  }
  const std::shared_ptr<TQViewController>& navigator() const { return navigator_; }

  std::shared_ptr<AlbumDelegate> delegate = std::make_shared<AlbumDelegate>();
  std::shared_ptr<TQAllPhotosView> album;

 private:
  qvtest::ScreenHarness harness_;
  std::shared_ptr<TQViewController> navigator_;
  std::shared_ptr<TQView> home_;
};

// The positions fit 75-point tiles set 4 points apart, with each row centred by its own number of
// tiles. Two tiles on the 320-point phone take 154 points and start at (320 - 154) / 2 = 83; a
// single one starts at 122.5.
TEST(TQAllPhotosView, GridCentresItsRowsBehindTheCameraTile) {
  struct Case {
    qvtest::Phone phone;
    int photos, columns;
    std::vector<double> firstRow, lastRow;
  } cases[] = {
      {qvtest::Phone::Small, 5, 4, {4, 83, 162, 241}, {83, 162}},
      {qvtest::Phone::Large, 5, 5, {11.5, 90.5, 169.5, 248.5, 327.5}, {169.5}},
      {qvtest::Phone::Small, 0, 4, {122.5}, {122.5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.photos);
    AlbumScreen screen(c.phone, c.photos);
    EXPECT_EQ(screen.album->columns(), c.columns);
    const int rows = screen.album->tableView()->numberOfRowsInSection(0);
    // Photos plus the camera, divided by the columns and rounded up: 5 photos in 4 columns give (5
    // + 1 + 3) / 4 = 2 rows, and no photos still give 1. It is an ASSERT because rows - 1 is used
    // as an index below.
    ASSERT_EQ(rows, (c.photos + 1 + c.columns - 1) / c.columns);
    // With one row, both pairs look at row 0, which is why the empty library lists the same
    // position twice.
    for (auto [row, xs] : {std::pair{0, c.firstRow}, std::pair{rows - 1, c.lastRow}}) {
      std::vector<double> found;
      for (const auto& tile : screen.tiles(row)) found.push_back(tile->frame().minX());
      EXPECT_EQ(found, xs) << "row " << row;
    }
    EXPECT_EQ(screen.tiles(0)[0]->image(), ui::Image::named("camera_old"));
  }
}

TEST(TQAllPhotosView, EachTileShowsItsOwnThumbnailOnceMadeAndGreyUntilThen) {
  AlbumScreen screen(qvtest::Phone::Standard, 6, MediaAuthorization::Authorized, 1);
  const auto& assets = screen.album->photoAssets();
  ASSERT_EQ(assets.size(), 8u);
  // The tiles ask for their thumbnails as they are laid out: wait for the six that can have one.
  ASSERT_TRUE(qvtest::runUntil([&] {
    for (size_t i = 2; i < assets.size(); ++i) {
      if (!screen.tile(i) || !screen.tile(i)->image()) return false;
    }
    return true;
  }));
  // Once the workers are idle, an image missing from the damaged photo's tile is final and not
  // merely late.
  ASSERT_TRUE(screen.thumbnailsLanded());
  // Newest first: the damaged photo's tile, which no thumbnail reaches, keeps the grey.
  EXPECT_FALSE(screen.tile(1)->image());
  EXPECT_TRUE(screen.tile(1)->backgroundColor());
  for (size_t i = 2; i < assets.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(screen.tile(i) && screen.tile(i)->image());
    // Compares the image objects themselves, so a tile showing a neighbour's thumbnail would fail.
    EXPECT_EQ(screen.tile(i)->image(), assets[i]->asset()->thumbnailIfMade());
    EXPECT_FALSE(screen.tile(i)->backgroundColor());
  }
  EXPECT_EQ(screen.tile(0)->image(), ui::Image::named("camera_old"));
  EXPECT_FALSE(screen.tile(0)->backgroundColor());
}

TEST(TQAllPhotosView, ClosedBeforeItsThumbnailsLandItIsFreed) {
  AlbumScreen screen(qvtest::Phone::Standard, 40);
  // The weak reference is taken before the test lets go of its own, which would otherwise keep the
  // view alive. The last check also needs the workers idle, so thumbnails finishing after the
  // close have had their chance to land.
  std::weak_ptr<TQAllPhotosView> gone = screen.album;
  screen.navigator()->closeView(screen.album, 0);
  screen.album.reset();
  screen.driver().wait(0.5);
  EXPECT_TRUE(qvtest::runUntil(
      [&] { return gone.expired() && base::DispatchQueue::blocksUnderWay() == 0; }));
}

TEST(TQAllPhotosView, TicksTurnTheConfirmButtonBlueAndStopAtTheLimit) {
  AlbumScreen screen(qvtest::Phone::Standard, 5);
  EXPECT_EQ(screen.confirmTitle(), "确认");
  EXPECT_FALSE(screen.album->mCanComplate());
  screen.tapEntry(1);
  EXPECT_EQ(screen.confirmTitle(), "确认（1）");
  EXPECT_TRUE(screen.album->mCanComplate());
  screen.tapEntry(1);
  EXPECT_EQ(screen.confirmTitle(), "确认");
  EXPECT_FALSE(screen.album->mCanComplate());

  // The earlier ticks are all undone here, so the new limit counts from zero: entries 1 and 2 fill
  // it and entry 3 is refused with the message.
  screen.album->setMaxPickerNumber(2);
  screen.tapEntry(1);
  screen.tapEntry(2);
  screen.tapEntry(3);
  EXPECT_EQ(screen.album->totalSelectedAssets(), 2);
  EXPECT_TRUE(screen.driver().find<ui::Label>("最多只能添加16张车辆照片"));
  // Gives the first message time to go, so the one found next belongs to the camera tap. At the
  // limit the camera tile answers with the message instead of opening.
  screen.driver().wait(3);
  screen.tapEntry(0);
  EXPECT_TRUE(screen.driver().find<ui::Label>("最多只能添加16张车辆照片"));
  EXPECT_FALSE(screen.camera());
  screen.tapEntry(2);
  EXPECT_EQ(screen.album->totalSelectedAssets(), 1) << "unticking stays possible";
}

TEST(TQAllPhotosView, SingleSelectionKeepsOnlyTheLatestTick) {
  AlbumScreen screen(qvtest::Phone::Standard, 3);
  screen.album->setSingleSelection(true);
  screen.tapEntry(1);
  screen.tapEntry(2);
  EXPECT_FALSE(screen.album->photoAssets()[1]->selected());
  EXPECT_TRUE(screen.album->photoAssets()[2]->selected());
  EXPECT_EQ(screen.confirmTitle(), "确认（1）");
}

TEST(TQAllPhotosView, AlbumPhotosAndShotsAreHandedOverInOneFreshList) {
  AlbumScreen screen(qvtest::Phone::Standard, 5);
  // Ticked out of grid order on purpose for the check below: the list must follow the grid, not
  // the order of the taps.
  for (int entry : {3, 1, 2}) screen.tapEntry(entry);
  screen.tapEntry(0);
  auto camera = screen.camera();
  ASSERT_TRUE(camera);
  // The camera gets what the ticks leave over: 16 - 3 = 13.
  EXPECT_EQ(camera->maxPickerNumber(), 13u);
  // The clock moves on until a click is accepted again, and one step further, so the second shot
  // is not dropped for following the first too quickly.
  for (int shot = 0; shot < 2; ++shot) {
    while (!AMPhotoPickerController::isValidClick(1)) qvtest::advance(1);
    qvtest::advance(1);
    screen.driver().tap(screen.driver().findByAccessibilityLabel("拍照"));
  }
  screen.driver().tap(screen.driver().findOne<ui::Button>("完成"));
  // "完成" is answered once the shots, worked on off the main thread, have landed.
  ASSERT_TRUE(qvtest::finishWork());
  screen.driver().wait(0.5);
  EXPECT_FALSE(screen.camera()) << "dismissed before the hand-over";
  ASSERT_TRUE(screen.handedOver(1));
  const auto& list = screen.delegate->handed[0];
  ASSERT_EQ(list.size(), 5u);
  // The album photos in grid order (newest first), then the shots.
  const auto& assets = screen.album->photoAssets();
  // assets[i + 1] steps over the camera's entry. A photo from the album carries its library
  // address; the shots checked below have none.
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(list[i]->referenceURL, assets[i + 1]->asset()->url());
    EXPECT_EQ(list[i]->mediaType, "public.image");
    EXPECT_TRUE(list[i]->originalImage);
  }
  for (size_t i = 3; i < 5; ++i) {
    EXPECT_TRUE(list[i]->previewImage && list[i]->originalImage);
    EXPECT_FALSE(list[i]->referenceURL);
  }

  // The three ticks outlive the first hand-over, so confirming again gives those photos once more,
  // without the two shots.
  screen.driver().tap(screen.album->mComplateBtn());
  ASSERT_TRUE(screen.handedOver(2));
  EXPECT_EQ(screen.delegate->handed[1].size(), 3u) << "the earlier shots are not repeated";
}

TEST(TQAllPhotosView, ConfirmedPhotosLandAfterTheirDecodingAndNotOnAScreenClosedMeanwhile) {
  AlbumScreen screen(qvtest::Phone::Standard, 4);
  // Thumbnails come first, so that the reads held below are those of the confirmed photos.
  ASSERT_TRUE(screen.thumbnailsLanded());
  auto& library = device::StandIns::photoLibrary();
  for (int entry : {3, 1}) screen.tapEntry(entry);
  library.setReadsHeld(true);
  screen.driver().tap(screen.album->mComplateBtn());
  screen.driver().wait(0.5);
  EXPECT_TRUE(screen.delegate->handed.empty()) << "handed over before its photos were decoded";
  library.setReadsHeld(false);
  ASSERT_TRUE(screen.handedOver(1));
  const auto& assets = screen.album->photoAssets();
  ASSERT_EQ(screen.delegate->handed[0].size(), 2u);
  // Entry 3 was tapped first, yet entry 1 leads the list: grid order again.
  EXPECT_EQ(screen.delegate->handed[0][0]->referenceURL, assets[1]->asset()->url());
  EXPECT_EQ(screen.delegate->handed[0][1]->referenceURL, assets[3]->asset()->url());

  // Closed while its photos are decoded (one not decoded before): the screen is freed at once
  // and hands nothing over.
  screen.tapEntry(2);
  library.setReadsHeld(true);
  screen.driver().tap(screen.album->mComplateBtn());
  std::weak_ptr<TQAllPhotosView> gone = screen.album;
  screen.navigator()->closeView(screen.album, 0);
  screen.album.reset();
  screen.driver().wait(0.5);
  // Checked while the reads are still held, so it shows that a decoding under way does not keep
  // the closed screen alive. Releasing the reads afterwards lets that work finish with the view
  // gone, and the count must stay at 1.
  EXPECT_TRUE(gone.expired());
  library.setReadsHeld(false);
  EXPECT_TRUE(qvtest::finishWork());
  screen.driver().wait(0.5);
  EXPECT_EQ(screen.delegate->handed.size(), 1u);
}

// The two ways to finish differ when nothing was chosen: the confirm button does nothing, while
// the camera's button still hands over a list, an empty one.
TEST(TQAllPhotosView, CameraFinishedWithoutShotsOrTicksHandsOverAnEmptyList) {
  AlbumScreen screen(qvtest::Phone::Standard, 2);
  screen.driver().tap(screen.album->mComplateBtn());
  EXPECT_TRUE(screen.delegate->handed.empty()) << "confirm with nothing ticked is ignored";
  screen.tapEntry(0);
  screen.driver().tap(screen.driver().findOne<ui::Button>("完成"));
  screen.driver().wait(0.5);
  ASSERT_EQ(screen.delegate->handed.size(), 1u);
  EXPECT_TRUE(screen.delegate->handed[0].empty());
}

TEST(TQAllPhotosView, RefusedAccessShowsTheNoticeAndTheWayToTheSettings) {
  AlbumScreen screen(qvtest::Phone::Standard, 2, MediaAuthorization::Denied);
  // Not even the camera's row is there, although the library holds two photos.
  EXPECT_EQ(screen.album->tableView()->numberOfRowsInSection(0), 0);
  auto notice = screen.driver().findOne<ui::Label>(
      "没有权限访问您的相册\n\n请到“设置-隐私照片”里\n把”Veltrano“的开关打开即可");
  auto settings = screen.driver().findOne<ui::Button>("去设置");
  EXPECT_EQ(settings->frame().minY(), notice->frame().maxY() + 5);
  EXPECT_EQ(settings->frame().size, ui::Size(140, 40));
  screen.driver().tap(settings);
  const auto opened = device::StandIns::application().openedURLs();
  // Guards back(), which must not be called on an empty list.
  ASSERT_FALSE(opened.empty());
  EXPECT_EQ(opened.back().url, "prefs:root");
}

TEST(TQAllPhotosView, TopBarCancelsAfterClosingAndOpensThePhotoRules) {
  AlbumScreen screen(qvtest::Phone::Standard, 1);
  screen.driver().tap(screen.driver().findOne<ui::Button>("规则"));
  screen.driver().wait(0.5);
  // The page opened last is the topmost, hence last, subview of the navigator's main view.
  auto rules = std::dynamic_pointer_cast<TQWebDetailViewController>(
      screen.navigator()->vMain()->subviews().back());
  ASSERT_TRUE(rules);
  EXPECT_EQ(rules->url(),
            APIServers::address(APIServers::kMobilePages) + "/pages/wdx/addphotorule.html");
  // The rules page lies over the album and must go before the cancel button can be tapped.
  screen.navigator()->closeView(rules, 1);
  screen.driver().wait(0.5);

  screen.driver().tap(screen.driver().findOne<ui::Button>("取消"));
  EXPECT_EQ(screen.delegate->cancels, 1);
  screen.driver().wait(0.5);
  EXPECT_EQ(screen.album->superview(), nullptr);
}

TEST(TQAllPhotosViewGallery, TicksAndRefusedAccess) {
  qvtest::Gallery gallery("album");
  {
    // Each screen gets its own block so that it is torn down before the next is built; a
    // destructor running later would clear the shared navigator of its successor.
    AlbumScreen screen(qvtest::Phone::Standard, 14);
    ASSERT_TRUE(screen.thumbnailsLanded());
    gallery.addScreen("TQAllPhotosView", "grid");
    for (int entry : {2, 3, 7}) screen.tapEntry(entry);
    gallery.addScreen("TQAllPhotosView", "ticks");
  }
  {
    AlbumScreen screen(qvtest::Phone::Small, 6);
    ASSERT_TRUE(screen.thumbnailsLanded());
    gallery.addScreen("TQAllPhotosView", "320");
  }
  {
    // Photos whose thumbnails have not landed (here: never will) show grey.
    AlbumScreen screen(qvtest::Phone::Standard, 3, MediaAuthorization::Authorized, 4);
    ASSERT_TRUE(screen.thumbnailsLanded());
    gallery.addScreen("TQAllPhotosView", "placeholders");
  }
  AlbumScreen screen(qvtest::Phone::Standard, 0, MediaAuthorization::Denied);
  gallery.addScreen("TQAllPhotosView", "refused");
}

}  // namespace
