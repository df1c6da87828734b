/*
 * Drives the sticker editor with taps and drags on a simulated phone and checks its layout, its
 * stickers and what becomes of the photo files. Each StickerScreen stores its photos, opens the
 * editor over them and remembers the file names from before editing, so a test can compare names
 * and files after leaving. Done and the left top bar button end the editing, and a recording
 * delegate notes which one was reported and which models changed. Frames have to be advanced after
 * a tap or drag before offsets, page numbers or files are read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/core/storage/TQCacheManager.h"
#include "app/photos/CarDrafts.h"
#include "app/photos/LocalPhotoFiles.h"
#include "app/photos/TQEditPhotosView.h"
#include "app/photos/TQImageModel.h"
#include "app/photos/tests/NavigatorStage.h"
#include "app/photos/tests/PhotosTest.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/uikit/TQBottomBar.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/image_bitmap.h"
#include "platform/ui/image_view.h"
#include "platform/ui/sticker_view.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/gallery.h"
#include "tests/support/ui/screen_harness.h"

namespace {

// Keeps the order of the callbacks. Cancel leaves `edited` alone, so an empty list alone does not
// tell a cancel from a Done without changes; `calls` does.
class StickerDelegate : public base::Object, public TQEditPhotosViewDelegate {
  QV_CLASS(StickerDelegate, base::Object)

 public:
  std::vector<std::string> calls;
  TQImageModels edited;
  void editPhotosViewDone(TQEditPhotosView&, const TQImageModels&,
                          const TQImageModels& changed) override {
    calls.push_back("done");
    edited = changed;
  }
  void editPhotosViewCancel(TQEditPhotosView&, const TQImageModels&) override {
    calls.push_back("cancel");
  }
};

// The sticker editor over a home screen, with `count` stored photos (the second one also on the
// server).
class StickerScreen {
 public:
  // `index` may lie past the last photo, which one test relies on. Without a `picture`, each photo
  // comes from phototest::storedPhoto().
  explicit StickerScreen(std::size_t count, std::size_t index = 0,
                         qvtest::Phone phone = qvtest::Phone::Small,
                         const std::shared_ptr<ui::Image>& picture = nullptr)
      : stage(phone) {
    for (std::size_t i = 0; i < count; ++i) {
      auto model = TQImageModel::create();
      model->setLocalImagePath(picture ? LocalPhotoFiles::save(picture, true)
                                       : phototest::storedPhoto());
      if (i == 1) model->setHttpImagePath("http://img.qv.test/2.jpg");
      models.push_back(model);
      // Copied now because Done gives an edited model a new path; names[i] stays the name from
      // before editing.
      names.push_back(*model->localImagePath());
    }
    editor = stage.open(TQEditPhotosView::create(stage.bounds(), models, index), 4);
    editor->setDelegate(delegate);
  }

  qvtest::ViewDriver& driver() { return stage.driver(); }
  std::shared_ptr<TQPhotoEditingView> page(std::size_t i) { return editor->pages()[i]; }
  // Taps page `i` at a point of its own.
  void tapPage(std::size_t i, ui::Point p) {
    // The tap lands on the converted point of the screen, so page `i` must be scrolled into view
    // first.
    driver().tapAt(page(i)->convertPointToView(p, nullptr));
    driver().wait(0.5);
  }
  void done() {
    driver().tap(editor->tbTop()->btnRight());
    qvtest::advanceFrameByFrame(1);
  }
  std::string pageNumber() {
    return editor->tbButtom()->btnTitle()->titleForState(ui::ControlState::Normal).value_or("");
  }

  // Declared first, so it is built before the editor opens on it and destroyed after the other
  // members have let go.
  phototest::NavigatorStage stage;
  TQImageModels models;
  std::vector<std::string> names;
  std::shared_ptr<StickerDelegate> delegate = std::make_shared<StickerDelegate>();
  std::shared_ptr<TQEditPhotosView> editor;
};

TEST(TQEditPhotosView, LaysOutTipPagerAndStripByScreenWidth) {
  struct Case {
    qvtest::Phone phone;
    double tip, step, thumbWidth;
    // The pager is three quarters as high as it is wide: 320 gives 240 and 414 gives 310.5. Its
    // middle is 164 + 120 = 284 on the small phone and 212.75 + 155.25 = 368 on the large one.
    // Tip, step and thumbnail grow by 1.2 between the two.
    ui::Rect pager;
  } cases[] = {
      {qvtest::Phone::Small, 34, 75, 60, {0, 164, 320, 240}},
      {qvtest::Phone::Large, 40.8, 90, 72, {0, 212.75, 414, 310.5}},
  };
  for (const auto& c : cases) {
    StickerScreen screen(3, 0, c.phone);
    auto& e = *screen.editor;
    SCOPED_TRACE(e.bounds().width());
    EXPECT_EQ(e.vTipPic()->frame(), ui::Rect(0, 64, e.bounds().width(), c.tip));
    EXPECT_EQ(e.svPhotosBig()->frame(), c.pager) << "centred on the screen";
    EXPECT_EQ(e.svPhotosBig()->contentSize().width, 3 * e.bounds().width());
    // The strip ends where the bottom 49 points of the screen begin.
    EXPECT_EQ(e.svPhotos()->frame().maxY(), e.bounds().height() - 49);
    EXPECT_EQ(e.svPhotos()->frame().height(), c.step);
    EXPECT_EQ(e.previews()[1]->frame().minX() - e.previews()[0]->frame().minX(), c.step);
    EXPECT_EQ(e.previews()[0]->ivPhoto()->frame().width(), c.thumbWidth);
    EXPECT_EQ(screen.pageNumber(), "1/3");
    EXPECT_TRUE(e.previews()[0]->isSelected());
    EXPECT_TRUE(screen.driver().findByText(TQEditPhotosView::kTipText));
    EXPECT_TRUE(e.pages()[2]->image()) << "pictures come in after the screen is up";
  }
}

// Centred, the pager would start at (480 - 240) / 2 = 120 and end at 360, reaching into a 75 high
// strip that starts at 480 - 49 - 75 = 356. Starting 10 below the tip, at 108, it ends at 348.
TEST(TQEditPhotosView, OnAScreen480HighThePagerStaysUnderTheTip) {
  device::DeviceProfile profile;
  profile.screenSize = {320, 480};
  phototest::NavigatorStage stage(profile);
  TQImageModels models{TQImageModel::create()};
  auto editor = stage.open(TQEditPhotosView::create(stage.bounds(), models), 4);
  EXPECT_EQ(editor->svPhotosBig()->frame(), ui::Rect(0, 64 + 34 + 10, 320, 240));
  editor.reset();
}

TEST(TQEditPhotosView, StartsOnTheGivenPhotoOrTheFirstWhenThereIsNone) {
  StickerScreen third(3, 2);
  qvtest::advanceFrameByFrame(1);
  EXPECT_EQ(third.pageNumber(), "3/3");
  // Two pages of 320 points each lie to the left of the third photo.
  EXPECT_EQ(third.editor->svPhotosBig()->contentOffset().x, 640);
  EXPECT_TRUE(third.editor->previews()[2]->isSelected());
  EXPECT_FALSE(third.editor->previews()[0]->isSelected());

  // The last valid index is 2, so 7 names no photo and the editor falls back to the first.
  StickerScreen missing(3, 7);
  EXPECT_EQ(missing.pageNumber(), "1/3");
  EXPECT_EQ(missing.editor->svPhotosBig()->contentOffset().x, 0);

  // A thumbnail's tap turns to its page.
  missing.driver().tap(missing.editor->previews()[1]);
  qvtest::advanceFrameByFrame(1);
  EXPECT_EQ(missing.editor->svPhotosBig()->contentOffset().x, 320);
  EXPECT_EQ(missing.pageNumber(), "2/3");
}

TEST(TQEditPhotosView, APhotoTakesOneStickerWhichJumpsToATapOnIt) {
  StickerScreen screen(2);
  auto page = screen.page(0);
  screen.tapPage(0, {100, 100});
  auto sticker = page->vSticker();
  ASSERT_TRUE(sticker);
  // The sticker is 130 points square and centred on the tap: 100 - 65 = 35 on both axes.
  EXPECT_EQ(sticker->frame(), ui::Rect(35, 35, 130, 130));
  EXPECT_TRUE(sticker->isEditing());

  // x 280 is outside the sticker, which spans 35 to 165, so this counts as a request for a second
  // one and is refused with a message.
  screen.tapPage(0, {280, 200});
  EXPECT_TRUE(screen.driver().findByText(TQPhotoEditingView::kOneStickerMessage));
  EXPECT_EQ(page->vSticker(), sticker);
  EXPECT_EQ(sticker->center(), ui::Point(100, 100));

  // This point is within 35 to 165 on both axes, so it hits the sticker itself.
  screen.tapPage(0, {120, 110});
  EXPECT_EQ(sticker->center(), ui::Point(120, 110)) << "a tap on it moves it there";

  // Dragging the sticker sideways moves the sticker, not the pages.
  screen.driver().drag({page->convertPointToView({120, 110}, nullptr),
                        page->convertPointToView({200, 110}, nullptr)},
                       0.3);
  qvtest::advanceFrameByFrame(1);
  EXPECT_EQ(sticker->center(), ui::Point(200, 110));
  EXPECT_EQ(screen.editor->svPhotosBig()->contentOffset().x, 0);

  // Closed, it is gone; the next tap places a new one.
  screen.driver().tap(sticker->closeHandle());
  EXPECT_EQ(page->vSticker(), nullptr);
  std::weak_ptr<ui::StickerView> closed = sticker;
  // Drops the test's own reference; the weak pointer then expires only if neither the page nor the
  // editor still holds the closed sticker.
  sticker.reset();
  EXPECT_TRUE(closed.expired());
  screen.tapPage(0, {200, 150});
  ASSERT_TRUE(page->vSticker());
  EXPECT_EQ(page->vSticker()->frame(), ui::Rect(135, 85, 130, 130));
  // Elsewhere the finger turns the page again.
  screen.driver().drag({page->convertPointToView({60, 200}, nullptr),
                        page->convertPointToView({-100, 200}, nullptr)},
                       0.3);
  // The drag began at x 60, left of the new sticker's 135 to 265, and covered 160 points, half a
  // page.
  qvtest::advanceFrameByFrame(2);
  EXPECT_EQ(screen.editor->svPhotosBig()->contentOffset().x, 320);
  EXPECT_EQ(screen.pageNumber(), "2/2");
}

TEST(TQEditPhotosView, DoneStoresOnlyPagesWithAStickerAsNewFilesWithoutServerAddress) {
  StickerScreen screen(3);
  screen.tapPage(0, {160, 120});
  // Brings the second page on screen, since tapPage can only reach what is visible.
  screen.editor->svPhotosBig()->setContentOffset({320, 0});
  screen.tapPage(1, {100, 100});
  screen.done();
  ASSERT_EQ(screen.delegate->calls, std::vector<std::string>{"done"});
  ASSERT_EQ(screen.delegate->edited.size(), 2u);
  // Pointers are compared: the delegate receives the very models the editor was opened with,
  // changed in place.
  EXPECT_EQ(screen.delegate->edited[0], screen.models[0]) << "in page order";
  EXPECT_EQ(screen.delegate->edited[1], screen.models[1]);
  for (std::size_t i : {0, 1}) {
    SCOPED_TRACE(i);
    const auto& model = *screen.models[i];
    ASSERT_TRUE(model.localImagePath());
    EXPECT_NE(*model.localImagePath(), screen.names[i]) << "a new name";
    // This matters for the second photo, the one that started with a server address.
    EXPECT_FALSE(model.httpImagePath()) << "the server's copy has no sticker";
    EXPECT_FALSE(TQCacheManager::isExistsImage(screen.names[i])) << "the old file goes";
  }
  auto flattened = LocalPhotoFiles::image(*screen.models[0]->localImagePath());
  ASSERT_TRUE(flattened);
  // A page of 320 by 240 points at two pixels per point.
  EXPECT_EQ(flattened->bitmap().width(), 640) << "the page as shown, at the screen's scale";
  EXPECT_EQ(flattened->bitmap().height(), 480);
  // The sticker's dark blue (24, 76, 168) at its centre, the photo's (40, 120, 200) far from it.
  EXPECT_LT(flattened->bitmap().rgba(320, 240).g, 95);
  // The tap at (160, 120) is pixel (320, 240), while pixel (20, 20) is page point (10, 10),
  // outside the sticker's 95 to 225. The limits 95 and 105 lie between the greens 76 and 120 and
  // leave room for compression loss.
  EXPECT_GT(flattened->bitmap().rgba(20, 20).g, 105);
  EXPECT_EQ(*screen.models[2]->localImagePath(), screen.names[2]) << "untouched";
  EXPECT_TRUE(TQCacheManager::isExistsImage(screen.names[2]));
  EXPECT_TRUE(screen.editor->superview() == nullptr);
}

TEST(TQEditPhotosView, AnEditedPhotoKeepsTheOldFileWhileAStoredDraftNamesIt) {
  StickerScreen screen(1);
  auto draft = TQCarInfoEditModel::create();
  draft->imgurls = draft->localImgurls = screen.names[0];
  // The draft has to be stored before Done, because that is when the old file would be removed.
  ASSERT_TRUE(storeCarDraft(draft).stored);
  screen.tapPage(0, {160, 120});
  screen.done();
  ASSERT_EQ(screen.delegate->edited.size(), 1u);
  EXPECT_NE(*screen.models[0]->localImagePath(), screen.names[0]);
  EXPECT_TRUE(TQCacheManager::isExistsImage(screen.names[0])) << "a kill must find it";
}

TEST(TQEditPhotosView, DoneWithoutStickersOrBackLeavesEveryPhotoAsItWas) {
  {
    StickerScreen screen(2);
    screen.done();
    // Done is reported even when nothing changed; the empty list carries that news.
    EXPECT_EQ(screen.delegate->calls, std::vector<std::string>{"done"});
    EXPECT_TRUE(screen.delegate->edited.empty());
    EXPECT_EQ(*screen.models[1]->localImagePath(), screen.names[1]);
    EXPECT_TRUE(screen.models[1]->httpImagePath());
  }
  {
    StickerScreen screen(2);
    screen.tapPage(0, {160, 120});
    // Leaving this way drops the sticker just placed, so no new file name appears.
    screen.driver().tap(screen.editor->tbTop()->btnLeft());
    qvtest::advanceFrameByFrame(1);
    EXPECT_EQ(screen.delegate->calls, std::vector<std::string>{"cancel"});
    EXPECT_EQ(*screen.models[0]->localImagePath(), screen.names[0]);
  }
}

TEST(TQEditPhotosView, AFlattenedPhotoThatCannotBeWrittenKeepsItsFileAndName) {
  StickerScreen screen(1);
  screen.tapPage(0, {160, 120});
  namespace fs = std::filesystem;
  const fs::path folder = TQCacheManager::sharedCacheManagerForApp()
                              ->getCacheDirPath(TQCacheManager::kImageDir)
                              .value_or("");
  // A sibling name keeps the folder in the same parent, so the rename moves it with the photos
  // inside.
  const fs::path aside = folder.string() + ".aside";
  fs::rename(folder, aside);
  // The temporary stream closes at the end of the statement, so a plain file stands in the
  // folder's place before Done runs.
  std::ofstream(folder.string()) << "no folder";  // nothing can be written into "Image"
  screen.done();
  // The plain file must go before the folder can take its name back, and both steps come before
  // the checks, which look for the photo inside the folder.
  fs::remove(folder);
  fs::rename(aside, folder);
  EXPECT_TRUE(screen.delegate->edited.empty());
  EXPECT_EQ(*screen.models[0]->localImagePath(), screen.names[0]);
  EXPECT_TRUE(TQCacheManager::isExistsImage(screen.names[0]));
}

// Renders pictures for the gallery at two screen widths and checks no values.
TEST(TQEditPhotosView, Gallery) {
  qvtest::Gallery gallery{"photos"};
  const auto car = ui::Image::fromFile(std::string(QV_SOURCE_DIR) +
                                       "/resources/sandbox/photos/hatch-2-front.png");
  {
    StickerScreen screen(3, 0, qvtest::Phone::Small, car);
    screen.tapPage(0, {160, 120});
    gallery.addScreen("TQEditPhotosView", "sticker");
  }
  {
    StickerScreen screen(3, 0, qvtest::Phone::Large, car);
    screen.tapPage(0, {200, 150});
    gallery.addScreen("TQEditPhotosView", "sticker-414");
  }
}

}  // namespace
