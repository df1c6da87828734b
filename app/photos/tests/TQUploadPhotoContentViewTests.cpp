// The publish step's photo grid: tile places and height, restored photos with their addresses in
// grid order, the cover after a cover change, a deletion and a drag, and new photos that cannot be
// stored.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/photos/TQUploadPhotoContentView.h"
#include "app/photos/tests/NavigatorStage.h"
#include "app/photos/tests/PhotosTest.h"
#include "app/uikit/TQViewController.h"
#include "platform/device/album_picker_controller.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/image.h"
#include "platform/ui/progress_alert_view.h"
#include "tests/support/base/test_environment.h"

namespace phototest {
namespace {

// What the grid told its owner.
class GridOwner : public TQUploadPhotoContentViewDelegate {
 public:
  void uploadPhotoContentViewDidUpdateHeight(TQUploadPhotoContentView&, double h) override {
    // Keeps the last height told. It starts at 0 and a fresh GridOwner resets it, so a value left
    // by an earlier grid cannot satisfy a check.
    height = h;
  }
  void uploadPhotoContentViewDidFinishPickingPhotos(
      TQUploadPhotoContentView&, const std::vector<TQUploadPhotoContentView::Tile>& t) override {
    // Copies the reported list, replacing the one before, while reports counts the calls. A test
    // can thus tell one report of three tiles from three reports.
    tiles = t;
    ++reports;
  }
  void uploadPhotoContentViewDidFinishEditingPhotos(TQUploadPhotoContentView&) override {}
  void uploadPhotoContentViewDidSelectReUploadingPhoto(TQUploadPhotoContentView&,
                                                       TQUploadPhotoView&) override {
    ++reuploads;
  }
  void uploadPhotoContentViewDownloadingPhotoSuccess(TQUploadPhotoContentView&,
                                                     TQUploadPhotoView&) override {
    ++fetched;
  }
  void uploadPhotoContentViewDownloadingPhotoFail(TQUploadPhotoContentView&,
                                                  TQUploadPhotoView&) override {
    ++fetchFailed;
  }
  double height = 0;
  std::vector<TQUploadPhotoContentView::Tile> tiles;
  int reports = 0, reuploads = 0, fetched = 0, fetchFailed = 0;
};

class UploadPhotoContentTest : public PhotosTest {
 protected:
  // A grid restored with `count` photos, each with a server address "u<i>" and no file.
  std::shared_ptr<TQUploadPhotoContentView> restored(size_t count) {
    // The delegate is set before downloadImages, because the first report and the new height come
    // out of that call and would otherwise reach nobody.
    auto grid = TQUploadPhotoContentView::create();
    grid->setDelegate(owner);
    std::vector<TQImageModel::Ptr> models;
    for (size_t i = 0; i < count; ++i) {
      auto model = TQImageModel::create();
      // The address carries the photo's index in the order of adding, so after a swap or a
      // deletion the joined address string still shows which photo stands where.
      model->setHttpImagePath(server.url("/u" + std::to_string(i)));
      models.push_back(model);
    }
    grid->downloadImages(models);
    return grid;
  }
  // Gives one mark per tile in grid order. Comparing the whole list shows both that the right tile
  // is the cover and that no second tile kept the mark.
  static std::vector<bool> covers(const TQUploadPhotoContentView& grid) {
    std::vector<bool> marks;
    for (const auto& tile : grid.arrPhotoView()) marks.push_back(tile->firstImage());
    return marks;
  }

  NavigatorStage stage{qvtest::Phone::Standard};
  std::shared_ptr<GridOwner> owner = std::make_shared<GridOwner>();
};

TEST_F(UploadPhotoContentTest, PlacesTilesInRowsOfThreeAndHidesTheAddTileAtSixteen) {
  // At 375 points the gap is (375 − 270) / 4 = 26.25.
  struct Case {
    size_t photos;
    double height;
    ui::Rect addFrame;
    bool addHidden;
  };
  // Columns lie 90 + 26.25 = 116.25 apart and rows 68 + 15 = 83 apart. After seven photos the add
  // tile has index 7, row 2 and column 1: x = 26.25 + 116.25 = 142.5, y = 15 + 2 × 83 = 181. Its
  // three rows need 3 × 83 + 15 = 264. Sixteen photos fill six rows, hence 6 × 83 + 15 = 513.
  const Case cases[] = {{0, 98, {26.25, 15, 90, 68}, false},
                        {1, 98, {142.5, 15, 90, 68}, false},
                        {7, 264, {142.5, 181, 90, 68}, false},
                        {16, 513, {142.5, 430, 90, 68}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.photos);
    *owner = GridOwner();
    auto grid = restored(c.photos);
    EXPECT_EQ(grid->arrPhotoView().size(), c.photos);
    // The height is compared only where photos were restored. In the case without photos the 98 in
    // the table goes unchecked.
    if (c.photos > 0) {
      EXPECT_EQ(owner->height, c.height);
    }
    EXPECT_EQ(grid->vAddPhoto()->frame(), c.addFrame);
    // The add tile still gets its frame at index 16 when hidden, so place and visibility are
    // checked apart.
    EXPECT_EQ(grid->vAddPhoto()->isHidden(), c.addHidden);
    EXPECT_EQ(grid->vAddPhoto()->tag(), TQUploadPhotoContentView::kAddTileTag);
    for (size_t i = 0; i < grid->arrPhotoView().size(); ++i)
      EXPECT_EQ(grid->arrPhotoView()[i]->frame(), TQUploadPhotoContentView::frameAtIndex(i));
  }
  // Index 4 is row 1, column 1, so y = 15 + 83 = 98. This ties frameAtIndex to fixed numbers,
  // since the loop above only compares the tiles with the function itself.
  EXPECT_EQ(TQUploadPhotoContentView::frameAtIndex(4), (ui::Rect{142.5, 98, 90, 68}));
}

TEST_F(UploadPhotoContentTest, RestoredPhotosAreReportedFetchedAndPublishedInGridOrder) {
  auto grid = restored(3);
  // Three photos restored in one call make one report, not one per photo.
  EXPECT_EQ(owner->reports, 1);
  EXPECT_EQ(owner->tiles.size(), 3u);
  EXPECT_EQ(covers(*grid), (std::vector<bool>{true, false, false}));
  // No route answers the addresses: every fetch fails and is told to the owner.
  ASSERT_TRUE(qvtest::runUntil([&] { return owner->fetchFailed == 3; }));
  // A failed fetch also ends the busy state. The photos still count as uploaded and keep their
  // addresses, because those depend on the server address and not on the preview.
  EXPECT_FALSE(grid->isUploading());
  EXPECT_EQ(grid->uploadedNumber(), 3u);
  EXPECT_EQ(grid->getCarInfoImageUrls(),
            server.url("/u0") + "," + server.url("/u1") + "," + server.url("/u2"));

  // A tile whose fetch failed fetches again when tapped; the owner is not asked to upload.
  grid->uploadPhotoViewDidPickingPhoto(*grid->arrPhotoView()[1]);
  EXPECT_EQ(owner->reuploads, 0);
  ASSERT_TRUE(qvtest::runUntil([&] { return owner->fetchFailed == 3 && !grid->isUploading(); }));

  // A grid with no photos gives an empty string without a stray comma, and answers both calls
  // without a delegate.
  auto empty = TQUploadPhotoContentView::create();
  EXPECT_EQ(empty->getCarInfoImageUrls(), "");
  EXPECT_EQ(empty->uploadedNumber(), 0u);
}

TEST_F(UploadPhotoContentTest, ATapOnTheAddTileOffersTheCameraAndTheAlbum) {
  auto grid = restored(1);
  // The driver taps a view on the stage, so the grid needs a place there. One photo and the add
  // tile fit in one row, hence the height of 98.
  grid->setFrame({0, 90, 375, 98});
  stage.home->addSubview(grid);
  stage.driver().tap(grid->vAddPhoto());
  qvtest::advanceFrameByFrame(0.5);
  auto alerts = ui::AlertView::shownAlerts();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]->title(), "建议使用相机按照引导拍摄图片");
  // The titles are gathered and then searched, so the test does not depend on the order of the
  // buttons or on further ones such as a cancel button.
  std::vector<std::string> titles;
  for (size_t i = 0; i < alerts[0]->buttons().size(); ++i)
    titles.push_back(alerts[0]->buttonTitleAtIndex(int(i)));
  EXPECT_NE(std::find(titles.begin(), titles.end(), "拍照"), titles.end());
  EXPECT_NE(std::find(titles.begin(), titles.end(), "相册选择"), titles.end());
  // The index −1 belongs to no button, so the sheet goes without a choice being made.
  alerts[0]->dismissWithClickedButtonIndex(-1, false);
  grid->removeFromSuperview();
}

TEST_F(UploadPhotoContentTest, TheCameraAndTheAlbumTakeOnlyWhatTheGridHasRoomFor) {
  struct Case {
    size_t tiles;
    bool camera;
    int limit;
  };
  // The limit is what is left of sixteen: 16 − 10 = 6 for the camera and 16 − 13 = 3 for the
  // album.
  for (const Case& c : {Case{10, true, 6}, Case{13, false, 3}}) {
    SCOPED_TRACE(c.tiles);
    auto grid = restored(c.tiles);
    stage.home->addSubview(grid);
    // The add tile is touched first, as a user would do, and its sheet is closed again. The choice
    // is then made by calling the grid directly.
    grid->uploadPhotoViewDidPickingPhoto(*grid->vAddPhoto());
    for (const auto& alert : ui::AlertView::shownAlerts())
      alert->dismissWithClickedButtonIndex(-1, false);
    c.camera ? grid->takePhoto() : grid->pickerPhoto();
    qvtest::advanceFrameByFrame(1);
    auto presented = stage.navigator->presentedViewController();
    ASSERT_NE(presented, nullptr);
    // The type of the presented controller decides where the limit is read, as the camera and the
    // album name it differently.
    if (auto camera = std::dynamic_pointer_cast<AMPhotoPickerController>(presented)) {
      EXPECT_EQ(int(camera->maxPickerNumber()), c.limit);
      // A shot past the limit names the grid's own limit.
      grid->photoPickerControllerBeyondMaxNumber(*camera);
      EXPECT_NE(stage.driver().findByText("最多只能添加16张照片"), nullptr);
    } else {
      auto album = std::dynamic_pointer_cast<device::AlbumPickerController>(presented);
      ASSERT_NE(album, nullptr);
      EXPECT_EQ(album->maximumNumberOfSelection(), c.limit);
    }
    presented->dismissViewController(false);
    // The test drops its own reference before time runs on, so it does not keep the dismissed
    // controller alive into the next case.
    presented.reset();
    qvtest::advanceFrameByFrame(2.5);
    grid->removeFromSuperview();
  }
}

TEST_F(UploadPhotoContentTest, ACoverChangeSwapsOnlyWithTheFirstAndADeletedCoverPassesTheMark) {
  auto grid = restored(5);
  // A copy, unlike the reference taken below: it keeps the order of adding for comparison and
  // holds the tiles alive after the grid has dropped them.
  const auto before = grid->arrPhotoView();
  // Touching a tile makes it the one that setFirstImage acts on, which is why this call has to
  // come first.
  grid->uploadPhotoViewDidPickingPhoto(*before[3]);
  grid->setFirstImage();
  qvtest::advanceFrameByFrame(0.5);
  const auto& after = grid->arrPhotoView();
  // The fourth tile and the first change places and the others stay. Moving the fourth to the
  // front instead would give 3, 0, 1, 2, 4.
  EXPECT_EQ(after, (std::vector{before[3], before[1], before[2], before[0], before[4]}));
  EXPECT_EQ(after[0]->frame(), TQUploadPhotoContentView::frameAtIndex(0));
  EXPECT_EQ(after[3]->frame(), TQUploadPhotoContentView::frameAtIndex(3));
  EXPECT_EQ(covers(*grid), (std::vector<bool>{true, false, false, false, false}));

  // Deleting the cover moves the rest up and marks the next photo.
  ui::Button& del = *after[0]->btnDel();
  // The reference after[0] names whichever tile is first at the time. The deleted tile and its
  // button stay valid during the call because the copy in before still holds them.
  grid->uploadPhotoViewDidSelectDeleteBtn(*after[0], del);
  qvtest::advanceFrameByFrame(0.5);
  EXPECT_EQ(grid->arrPhotoView(), (std::vector{before[1], before[2], before[0], before[4]}));
  // The list of models has to shrink with the list of tiles, or a deleted photo would still be
  // kept.
  EXPECT_EQ(grid->arrImage().size(), 4u);
  EXPECT_EQ(covers(*grid), (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(owner->tiles.size(), 4u);
  // Four photos remain, so the add tile moves up to index 4.
  EXPECT_EQ(grid->vAddPhoto()->frame(), TQUploadPhotoContentView::frameAtIndex(4));
  // The addresses follow the grid as it stands after the swap and the deletion, and /u3, the
  // deleted cover, is missing.
  EXPECT_EQ(grid->getCarInfoImageUrls(), server.url("/u1") + "," + server.url("/u2") + "," +
                                             server.url("/u0") + "," + server.url("/u4"));
}

TEST_F(UploadPhotoContentTest, TheStickerEditorOpensAtTheTouchedPhotoAfterReorderingOrAtNone) {
  auto grid = restored(5);
  const auto before = grid->arrPhotoView();
  grid->uploadPhotoViewDidPickingPhoto(*before[3]);
  grid->setFirstImage();
  struct Case {
    const char* name;
    TQUploadPhotoContentView::Tile touched;
    long select;
  };
  // The expected index counts in the order of adding, not in grid order. The cover stands at place
  // 0 but was added fourth, so the editor opens at 3. The add tile has no photo, hence −1.
  const Case cases[] = {{"the cover, fourth added", before[3], 3},
                        {"the first added, now fourth", before[0], 0},
                        {"the add tile", grid->vAddPhoto(), -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid->uploadPhotoViewDidPickingPhoto(*c.touched);
    for (const auto& alert : ui::AlertView::shownAlerts())
      alert->dismissWithClickedButtonIndex(-1, false);
    // Called directly after the sheet is closed, so the touched tile must be remembered beyond the
    // sheet.
    grid->editImage();
    qvtest::advanceFrameByFrame(0.6);
    auto editor = std::dynamic_pointer_cast<TQEditPhotosView>(stage.navigator->vTop());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->iSelect(), c.select);
    stage.navigator->closeView(editor, 0);
    // Held any longer, this reference would keep the closed editor alive while the next case opens
    // its own.
    editor.reset();
    qvtest::advanceFrameByFrame(0.6);
  }
}

TEST_F(UploadPhotoContentTest, PhotosStoredOffTheMainThreadLandInPickedOrderWithTheirPictures) {
  auto grid = TQUploadPhotoContentView::create();
  grid->setDelegate(owner);
  stage.home->addSubview(grid);
  // Each picture's shape tells it apart.
  const ui::Size sizes[] = {{64, 48}, {48, 64}, {80, 40}, {40, 80}, {96, 48}, {48, 96},
                            {72, 48}, {48, 72}};
  std::vector<TQImageModel::Ptr> models;
  std::vector<TQUploadPhotoContentView::NewPhoto> photos;
  for (const auto& size : sizes) {
    // The models are kept in a second list because photos is moved into saveImages and cannot be
    // read afterwards.
    models.push_back(TQImageModel::create());
    photos.push_back({models.back(), picture(int(size.width), int(size.height))});
  }
  grid->saveImages(std::move(photos));
  auto processing = std::dynamic_pointer_cast<ui::ProgressAlertView>(
      ui::AlertView::shownAlerts().at(0));
  ASSERT_NE(processing, nullptr);
  stage.driver().wait(ui::AlertView::kFadeDuration);
  // The work ends off the main thread at no fixed time, so the test waits for the final message
  // and not for a number of seconds.
  ASSERT_TRUE(qvtest::runUntil([&] { return processing->message() == "图片处理完成"; }));
  qvtest::advanceFrameByFrame(1.5);

  ASSERT_EQ(grid->arrPhotoView().size(), std::size(sizes));
  // Compares the model pointers: they must be the same objects in picked order, whichever picture
  // was stored first.
  EXPECT_EQ(grid->arrImage(), models);
  for (size_t i = 0; i < std::size(sizes); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(grid->arrPhotoView()[i]->mImage(), models[i]);
    // The tile shows the picture the worker read back: the file is not read again.
    ASSERT_TRUE(models[i]->deleteLocalImage());
    // With the file deleted, the picture can only come from memory. Its size then shows that it
    // belongs to this model and was not exchanged with another.
    auto shown = models[i]->previewImage();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->size(), sizes[i]);
  }
  for (const auto& alert : ui::AlertView::shownAlerts())
    alert->dismissWithClickedButtonIndex(-1, false);
  grid->removeFromSuperview();
}

TEST_F(UploadPhotoContentTest, APhotoThatCannotBeStoredGetsNoTileAndIsNotKept) {
  auto grid = TQUploadPhotoContentView::create();
  grid->setDelegate(owner);
  stage.home->addSubview(grid);
  auto good = TQImageModel::create();
  auto bad = TQImageModel::create();
  // The null picture is what cannot be stored. It comes second, after a good one, so both outcomes
  // are met in a single pass.
  grid->saveImages({{good, picture(64, 48)}, {bad, nullptr}});
  auto alerts = ui::AlertView::shownAlerts();
  ASSERT_EQ(alerts.size(), 1u);
  auto processing = std::dynamic_pointer_cast<ui::ProgressAlertView>(alerts[0]);
  ASSERT_NE(processing, nullptr);
  EXPECT_EQ(processing->title(), "处理图片中");
  stage.driver().wait(ui::AlertView::kFadeDuration);
  ASSERT_TRUE(qvtest::runUntil([&] { return processing->message() == "图片处理完成"; }));
  // The progress counts photos dealt with, including the one that failed. Otherwise it would stop
  // at 1 / 2.
  EXPECT_EQ(processing->progressText(), "2 / 2");
  qvtest::advanceFrameByFrame(1.5);
  EXPECT_EQ(owner->reports, 1);
  alerts = ui::AlertView::shownAlerts();
  // The progress alert has given way to the plate prompt, so again just one alert is up.
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]->message(), "照片美美的，去遮挡下车牌吧");
  ASSERT_EQ(grid->arrPhotoView().size(), 1u);
  EXPECT_EQ(grid->arrPhotoView()[0]->mImage(), good);
  EXPECT_TRUE(good->hasLocalPath());
  // The failed model must be missing here too and not only in the tiles, since both lists describe
  // the same photos.
  EXPECT_EQ(grid->arrImage(), (std::vector{good}));
  EXPECT_EQ(covers(*grid), (std::vector<bool>{true}));
  for (const auto& alert : ui::AlertView::shownAlerts())
    alert->dismissWithClickedButtonIndex(-1, false);
  grid->removeFromSuperview();
  // With the view removed and the last reference of the test dropped, the grid must be destroyed.
  // A finished job or an alert that still held it strongly would keep this pointer from expiring.
  std::weak_ptr<TQUploadPhotoContentView> gone = grid;
  grid.reset();
  qvtest::advanceFrameByFrame(0.5);
  EXPECT_TRUE(gone.expired());
}

}  // namespace
}  // namespace phototest
