/*
 * Opens the smear editor on a small simulated phone and checks its layout, drawing, zooming,
 * merging, saving and closing. SmearScreen opens it over a home page with plain grey photos, and
 * the tests drag strokes given in canvas points, which are converted to the screen. Done merges
 * the strokes into a new photo, clears the canvas and saves to the album; the tests then read
 * single pixels of the merged picture. SmearDelegate records whether closing reported a finish or
 * a cancel, and with which photos. One test drives a bare SHLDrawCanvas without the editor.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/photos/EditScrollView.h"
#include "app/photos/SHLDrawCanvas.h"
#include "app/photos/SHLDrawScrollView.h"
#include "app/photos/SHLDrawView.h"
#include "app/photos/TQCarPhotoEditView.h"
#include "app/photos/TQImageModelOld.h"
#include "app/photos/tests/NavigatorStage.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/device/services.h"
#include "platform/device/standin/media_stand_ins.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"
#include "platform/ui/image_bitmap.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/gallery.h"
#include "tests/support/ui/screen_harness.h"

namespace {

// Pixels are compared exactly with these colours, so the sample points keep away from the blended
// edge of a line.
constexpr ui::Rgba kSmear{31, 31, 31, 255};
constexpr ui::Rgba kPhotoGrey{200, 200, 200, 255};

// A 400 × 300 grey photo at scale 1 (shown 320 × 240 on the small phone).
std::shared_ptr<TQImageModelOld> greyPhoto() {
  // At scale 1 a point is a pixel. Shown 320 wide, the photo is reduced by 320 / 400 = 0.8, so a
  // canvas length grows by 1.25 in the merged photo. One image serves all three sizes of the
  // model.
  ui::GraphicsContext context({400, 300}, true, 1);
  context.setFillColor(ui::Color::fromRGB(200, 200, 200));
  context.fillRect({0, 0, 400, 300});
  auto image = context.takeImage();
  return TQImageModelOld::initWithImage(image, image, image);
}

// Asks for the alert as the parent too, so a button elsewhere on the screen with the same title is
// not taken for the alert's.
std::shared_ptr<ui::Button> alertButton(qvtest::ViewDriver& driver, const std::string& title) {
  return driver.findOne<ui::Button>([&](const ui::Button& button) {
    return button.titleForState(ui::ControlState::Normal) == title &&
           button.superview()->isKindOfClass("AlertView");
  });
}

// Keeps the calls in order but just the latest array, which is enough as an editor closes once.
class SmearDelegate : public base::Object, public TQCarPhotoEditViewDelegate {
  QV_CLASS(SmearDelegate, base::Object)

 public:
  std::vector<std::string> calls;
  TQPhotoArray handed;
  void TQCarPhotoEditViewDidFinishEditingPhotos(TQCarPhotoEditView&,
                                                const TQPhotoArray& photos) override {
    calls.push_back("finished");
    handed = photos;
  }
  void TQCarPhotoEditViewCancelledWithOrignalArray(TQCarPhotoEditView&,
                                                   const TQPhotoArray& photos) override {
    calls.push_back("cancelled");
    handed = photos;
  }
};

// The smear editor on the small phone's navigator, opened over a home screen.
class SmearScreen {
 public:
  explicit SmearScreen(std::size_t count, bool single = false,
                       const std::shared_ptr<ui::Image>& picture = nullptr)
      : stage(qvtest::Phone::Small) {
    // Saving is allowed to begin with. A test of the refusal sets Denied itself, before it taps
    // the button that saves.
    device::StandIns::photoLibrary().setAuthorizationStatus(device::MediaAuthorization::Authorized);
    // The models stay in `photos` as they were given, so tests can tell by object identity which
    // entries the editor has replaced.
    for (std::size_t i = 0; i < count; ++i) {
      photos.push_back(picture ? TQImageModelOld::initWithImage(picture, picture, picture)
                               : greyPhoto());
    }
    editor = stage.open(TQCarPhotoEditView::create(stage.bounds(), photos, single), 1);
    editor->setDelegate(delegate);
  }

  qvtest::ViewDriver& driver() { return stage.driver(); }
  // Pages count from 0 here, whereas the editor's currentPage() and its title count from 1.
  std::shared_ptr<SHLDrawCanvas> canvas(std::size_t page) {
    return editor->drawViewAt(page)->drawCanvas();
  }
  // A canvas point of page `page` on the screen.
  ui::Point onScreen(std::size_t page, ui::Point p) {
    // A nullptr target converts to window coordinates. The result follows paging and zoom, so the
    // page must be the one shown for a touch there to reach its canvas.
    return canvas(page)->convertPointToView(p, nullptr);
  }
  // A stroke across the shown page's canvas from (100, 120) to (220, 120).
  void stroke(std::size_t page = 0) { strokeAlong(page, {{100, 120}, {220, 120}}); }
  void strokeAlong(std::size_t page, const std::vector<ui::Point>& path) {
    // Converted before the drag begins: the points do not move along if the page does.
    std::vector<ui::Point> screenPath;
    for (const auto& p : path) screenPath.push_back(onScreen(page, p));
    driver().drag(screenPath, 0.3);
    driver().wait(0.5);
  }
  void tap(const std::shared_ptr<ui::Button>& button) {
    driver().tap(button);
    driver().wait(0.5);
  }
  std::string title() {
    return editor->tbTop()->btnTitle()->titleForState(ui::ControlState::Normal).value_or("");
  }
  // The editor leaves its parent when the closing animation has ended, so tests let time pass
  // before asking.
  bool closed() { return editor->superview() == nullptr; }

  phototest::NavigatorStage stage;
  TQPhotoArray photos;
  std::shared_ptr<SmearDelegate> delegate = std::make_shared<SmearDelegate>();
  std::shared_ptr<TQCarPhotoEditView> editor;
};

TEST(TQCarPhotoEditView, LaysOutOnePageAPhotoWithItsBarsPerMode) {
  SmearScreen multi(3);
  auto& e = *multi.editor;
  EXPECT_EQ(multi.title(), "选择照片1/3");
  // Three pages of 320 points make 960, so the third starts at 640.
  EXPECT_EQ(e.vScroll()->contentSize(), ui::Size(960, 568));
  ASSERT_EQ(e.arrCellViews().size(), 3u);
  EXPECT_EQ(e.arrCellViews()[2]->frame(), ui::Rect(640, 0, 320, 568));
  EXPECT_EQ(e.arrCellViews()[2]->maximumZoomScale(), 4);
  EXPECT_FALSE(e.arrCellViews()[2]->isScrollEnabled());
  // The 400 × 300 photo fills the width as 320 × 240, which leaves (568 - 240) / 2 = 164 above it.
  EXPECT_EQ(e.drawViewAt(1)->frame(), ui::Rect(0, 164, 320, 240)) << "a band centred vertically";
  EXPECT_EQ(e.tbTop()->frame(), ui::Rect(0, 0, 320, 64));
  EXPECT_EQ(e.vBottom()->frame(), ui::Rect(0, 524, 320, 44));
  // Draw sits in the middle, (320 - 50) / 2 = 135, with reset at the left end and done at the
  // right, 320 - 50 = 270.
  EXPECT_EQ(e.btnDraw()->frame(), ui::Rect(135, 0, 50, 44));
  EXPECT_EQ(e.btnReset()->frame(), ui::Rect(0, 0, 50, 44));
  EXPECT_EQ(e.btnDone()->frame(), ui::Rect(270, 0, 50, 44));
  EXPECT_FALSE(e.isSupportGesturesToBack());

  SmearScreen single(1, true);
  auto& s = *single.editor;
  EXPECT_EQ(single.title(), "照片涂抹");
  // Without a draw button, reset takes the middle place.
  EXPECT_EQ(s.btnReset()->frame(), ui::Rect(135, 0, 50, 44));
  EXPECT_EQ(s.btnReset()->titleForState(ui::ControlState::Normal), "重置");
  EXPECT_FALSE(s.btnReset()->isHidden());
  EXPECT_EQ(s.btnDraw(), nullptr);
  EXPECT_TRUE(s.vScroll()->isDrawing()) << "single-photo mode draws from the start";
  EXPECT_EQ(single.canvas(0)->drawMode(), SHLDrawCanvas::kDraw);
}

TEST(TQCarPhotoEditView, BottomBarFollowsTheDrawingStates) {
  SmearScreen screen(2);
  auto& e = *screen.editor;
  struct Row {
    const char* state;
    bool draw, reset, done, drawing;
  };
  // Compares the three buttons and the drawing flags of the pager and its first page. While
  // drawing, touches must reach the canvas without delay and must not be cancelled in favour of a
  // scroll, or a stroke would break off; hence the two inverted checks.
  auto expect = [&](const Row& row) {
    SCOPED_TRACE(row.state);
    EXPECT_EQ(!e.btnDraw()->isHidden(), row.draw);
    EXPECT_EQ(!e.btnReset()->isHidden(), row.reset);
    EXPECT_EQ(!e.btnDone()->isHidden(), row.done);
    EXPECT_EQ(e.vScroll()->isDrawing(), row.drawing);
    EXPECT_EQ(e.arrCellViews()[0]->isDrawing(), row.drawing);
    EXPECT_EQ(e.vScroll()->delaysContentTouches(), !row.drawing);
    EXPECT_EQ(e.arrCellViews()[0]->canCancelContentTouches(), !row.drawing);
  };
  expect({"browsing", true, false, false, false});
  screen.tap(e.btnDraw());
  expect({"drawing, no stroke", false, false, true, true});
  screen.stroke();
  expect({"drawing, strokes", false, true, true, true});
  screen.tap(e.btnReset());
  expect({"after reset", false, false, true, true});
  EXPECT_EQ(screen.canvas(0)->drawImage(), nullptr);
  screen.stroke();
  // Access is withdrawn after the strokes are made, so the merge has something to work on and it
  // is the save that fails.
  device::StandIns::photoLibrary().setAuthorizationStatus(device::MediaAuthorization::Denied);
  screen.tap(e.btnDone());
  // The buttons return to browsing while drawing stays on, so neither can be derived from the
  // other. The strokes were merged all the same, which is why the next done finds none and simply
  // ends the drawing.
  expect({"after a failed save", true, false, false, true});
  screen.tap(e.btnDraw());
  screen.tap(e.btnDone());
  expect({"done without strokes", true, false, false, false});
}

TEST(TQCarPhotoEditView, StrokesFollowTheFingerInDarkRoundCappedLinesWhilePagingStays) {
  SmearScreen screen(2);
  auto& e = *screen.editor;
  // Browsing: the finger turns the page and draws nothing.
  screen.driver().drag({screen.onScreen(0, {250, 120}), screen.onScreen(0, {50, 120})}, 0.3);
  qvtest::advanceFrameByFrame(1);
  // The finger moves 200 points to the left and the pager comes to rest one full page on, at 320.
  EXPECT_EQ(e.vScroll()->contentOffset().x, 320);
  EXPECT_EQ(screen.title(), "选择照片2/2");
  EXPECT_EQ(screen.canvas(1)->drawImage(), nullptr);

  screen.tap(e.btnDraw());
  screen.stroke(1);
  EXPECT_EQ(e.vScroll()->contentOffset().x, 320) << "the drawing finger does not page";
  EXPECT_EQ(e.currentCanvas(), screen.canvas(1));
  EXPECT_TRUE(e.currentImageDrawed());
  auto strokes = screen.canvas(1)->drawImage();
  ASSERT_TRUE(strokes);
  EXPECT_EQ(strokes->size(), ui::Size(320, 240));
  EXPECT_EQ(strokes->scale(), 2);
  const auto& px = strokes->bitmap();
  // At scale 2 the pixel is twice the point, so the line at y = 120 is pixel row 240. It is 8
  // points thick and reaches 8 pixels to either side: row 247 is inside, row 250 outside.
  EXPECT_EQ(px.rgba(320, 240), kSmear) << "on the line";
  EXPECT_EQ(px.rgba(320, 247), kSmear) << "within 4 points of it";
  EXPECT_EQ(px.rgba(320, 250).a, 0) << "5 points beside it";
  // The stroke starts at x = 100, pixel 200, and its round cap adds 8 pixels: 194 is covered, 190
  // is not.
  EXPECT_EQ(px.rgba(194, 240), kSmear) << "the round cap before its start";
  EXPECT_EQ(px.rgba(190, 240).a, 0);
}

TEST(TQCarPhotoEditView, CanvasStrokesOneSegmentPerMoveAndErasesWithoutTelling) {
  qvtest::ScreenHarness harness(qvtest::Phone::Small);
  // Counts the canvas's reports, the sole way here to see how many segments a touch was split
  // into.
  struct Counter : SHLDrawCanvasDelegate {
    int segments = 0;
    void imageDrawedOnCanvas(SHLDrawCanvas&) override { ++segments; }
  };
  auto counter = std::make_shared<Counter>();
  auto canvas = SHLDrawCanvas::create({0, 0, 100, 100});
  canvas->setDelegate(counter);
  auto root = ui::View::create();
  root->addSubview(canvas);
  harness.show(root);
  auto& driver = harness.driver();

  driver.tapAt({50, 50});
  EXPECT_EQ(canvas->drawImage(), nullptr) << "mode 0 ignores touches";
  canvas->setDrawMode(SHLDrawCanvas::kDraw);
  driver.tapAt({20, 20});
  ASSERT_TRUE(canvas->drawImage());
  EXPECT_EQ(counter->segments, 1) << "a touch that ends where it began";
  // The dot's centre (20, 20) is pixel (40, 40); 6 pixels beside it is still within the radius of
  // 8.
  EXPECT_EQ(canvas->drawImage()->bitmap().rgba(40 + 6, 40).a, 255) << "a dot, round capped";
  // Two fingers at once: only one of them strokes.
  driver.twoFingerTapAt({70, 20}, {20, 70});
  EXPECT_EQ(counter->segments, 2);
  const auto& dots = canvas->drawImage()->bitmap();
  // The fingers' dots would be at pixels (140, 40) and (40, 140). Comparing the two answers with
  // != demands exactly one of them, whichever finger wins.
  EXPECT_NE(dots.rgba(140, 40).a == 255, dots.rgba(40, 140).a == 255);

  driver.drag({{10, 90}, {90, 90}}, 0.3, 4);
  // The 2 from the taps, 4 moves and the lift make 7.
  EXPECT_EQ(counter->segments, 2 + 4 + 1) << "one per move and one as the finger lifts";
  EXPECT_EQ(canvas->drawImage()->bitmap().rgba(100, 180).a, 255);

  // The same path again in mode 2 clears the pixel it had coloured. The count stays at 7, so a
  // delegate does not hear of erasing.
  canvas->setDrawMode(2);
  driver.drag({{10, 90}, {90, 90}}, 0.3, 4);
  EXPECT_EQ(canvas->drawImage()->bitmap().rgba(100, 180).a, 0) << "erased";
  EXPECT_EQ(counter->segments, 7);
  // The flag stays set after erasing, for it does not look at what is left of the strokes;
  // removeImageDrawed() is what resets it and drops the image.
  EXPECT_TRUE(canvas->imageDrawed());
  canvas->removeImageDrawed();
  EXPECT_FALSE(canvas->imageDrawed());
  EXPECT_EQ(canvas->drawImage(), nullptr);
}

TEST(TQCarPhotoEditView, DoubleTapDoublesTheZoomUpToFourAndSingleTapSlidesTheBars) {
  SmearScreen screen(1);
  auto& e = *screen.editor;
  auto page = e.arrCellViews()[0];
  const ui::Point middle = screen.onScreen(0, {160, 120});
  auto doubleTap = [&] {
    screen.driver().tapAt(middle);
    screen.driver().tapAt(middle);
    // Lets the zoom finish and keeps the next tap from being counted with these two.
    qvtest::advanceFrameByFrame(1);
  };
  doubleTap();
  EXPECT_DOUBLE_EQ(page->zoomScale(), 2);
  // Doubling 3 would give 6; the page's maximum of 4 caps it.
  page->setZoomScale(3);
  doubleTap();
  EXPECT_DOUBLE_EQ(page->zoomScale(), 4);

  screen.driver().tapAt({160, 300});
  // Time must pass for the tap to stand as a single one and for the bars to slide: the top one up
  // by its height of 64, the bottom one to the screen's edge at 568.
  qvtest::advanceFrameByFrame(1);
  EXPECT_TRUE(e.barHidden());
  EXPECT_EQ(e.tbTop()->frame().minY(), -64);
  EXPECT_EQ(e.vBottom()->frame().minY(), 568);
  EXPECT_TRUE(ui::StatusBar::shared().isHidden());
  screen.driver().tapAt({160, 300});
  qvtest::advanceFrameByFrame(1);
  EXPECT_EQ(e.tbTop()->frame().minY(), 0);
  EXPECT_FALSE(ui::StatusBar::shared().isHidden());

  // The bars were brought back just before, so finding them still shown means the tap did nothing.
  screen.tap(e.btnDraw());
  screen.driver().tapAt({160, 300});
  qvtest::advanceFrameByFrame(1);
  EXPECT_FALSE(e.barHidden()) << "taps are ignored while drawing";
}

TEST(TQCarPhotoEditView, DoneMergesTheStrokesAtThePhotosSizeAndSavesToTheAlbum) {
  SmearScreen screen(2);
  auto& e = *screen.editor;
  screen.tap(e.btnDraw());
  screen.stroke();
  screen.tap(e.btnDone());
  ASSERT_TRUE(
      qvtest::runUntil([&] { return screen.driver().findByText("图片已保存到本地") != nullptr; }));
  auto merged = e.photoArray()[0]->originImage();
  ASSERT_TRUE(merged);
  // The merge puts a new model into the editor's array and leaves the caller's untouched, so a
  // caller can still compare the two.
  EXPECT_NE(e.photoArray()[0], screen.photos[0]) << "a new entry";
  EXPECT_EQ(e.photoArray()[0]->previewImage(), merged);
  EXPECT_EQ(e.photoArray()[0]->thumbnail(), merged);
  EXPECT_EQ(e.photoArray()[1], screen.photos[1]);
  EXPECT_EQ(merged->size(), ui::Size(400, 300));
  // 400 × 300 points at scale 2 make 800 × 600 pixels, so photo point (200, 150) is pixel (400,
  // 300).
  EXPECT_EQ(merged->scale(), 2);
  // Canvas (160, 120) is photo (200, 150); the 8-point line is 10 points wide in the photo.
  EXPECT_EQ(merged->bitmap().rgba(400, 300), kSmear);
  EXPECT_EQ(merged->bitmap().rgba(400, 306), kSmear);
  EXPECT_EQ(merged->bitmap().rgba(400, 312), kPhotoGrey);
  EXPECT_EQ(e.drawViewAt(0)->image(), merged);
  // The strokes are now part of the picture; left on the canvas they would be merged a second time
  // by the next done.
  EXPECT_EQ(screen.canvas(0)->drawImage(), nullptr);
  EXPECT_TRUE(e.photoArrayChanged());
  EXPECT_FALSE(e.vScroll()->isDrawing());
  // The album is written in the background, so its content is waited for and not read at once.
  EXPECT_TRUE(qvtest::runUntil(
      [] { return device::Services::photoLibrary()->assetsInAlbum("Marlento").size() == 1u; }));

  screen.tap(e.tbTop()->btnLeft());
  EXPECT_EQ(screen.delegate->calls, std::vector<std::string>{"finished"});
  EXPECT_EQ(screen.delegate->handed, e.photoArray());
  qvtest::advanceFrameByFrame(1);
  EXPECT_TRUE(screen.closed());
}

TEST(TQCarPhotoEditView, RefusedAlbumStillCountsTheSmear) {
  SmearScreen screen(1);
  auto& e = *screen.editor;
  // The refusal concerns the album alone: the strokes are merged into the editor's photo
  // regardless, and closing afterwards reports a finish.
  device::StandIns::photoLibrary().setAuthorizationStatus(device::MediaAuthorization::Denied);
  screen.tap(e.btnDraw());
  screen.stroke();
  screen.tap(e.btnDone());
  ASSERT_TRUE(qvtest::runUntil(
      [&] { return screen.driver().findByText("保存失败，未允许访问相册") != nullptr; }));
  EXPECT_TRUE(e.photoArrayChanged());
  EXPECT_EQ(e.photoArray()[0]->originImage()->bitmap().rgba(400, 300), kSmear);
  screen.tap(e.tbTop()->btnLeft());
  EXPECT_EQ(screen.delegate->calls, std::vector<std::string>{"finished"});
  EXPECT_EQ(screen.delegate->handed[0]->originImage(), e.drawViewAt(0)->image());
}

TEST(TQCarPhotoEditView, DoneMergesThePhotoTheStrokesAreOnNotThePageShown) {
  SmearScreen screen(2);
  auto& e = *screen.editor;
  screen.tap(e.btnDraw());
  screen.stroke(0);
  e.vScroll()->setContentOffset({320, 0});  // the pager still turns while drawing
  // Offset 320 on a 320-point page is the second one, counted from 1, while the strokes are on the
  // first. Done must therefore go by the canvas drawn on; going by the page shown would merge
  // nothing and lose the strokes.
  EXPECT_EQ(e.currentPage(), 2);
  screen.tap(e.btnDone());
  qvtest::runUntil([&] { return screen.driver().findByText("图片已保存到本地") != nullptr; });
  EXPECT_NE(e.photoArray()[0], screen.photos[0]);
  EXPECT_EQ(e.photoArray()[0]->originImage()->bitmap().rgba(400, 300), kSmear);
  EXPECT_EQ(e.photoArray()[1], screen.photos[1]);
}

TEST(TQCarPhotoEditView, CloseWithoutASaveHandsBackTheArrayAsGiven) {
  SmearScreen screen(2);
  auto& e = *screen.editor;
  screen.tap(e.btnDraw());
  screen.stroke();
  screen.tap(e.tbTop()->btnLeft());
  EXPECT_EQ(screen.delegate->calls, std::vector<std::string>{"cancelled"});
  // Equal arrays mean the very same models in the same order, as the elements are pointers.
  EXPECT_EQ(screen.delegate->handed, screen.photos) << "unmerged strokes are dropped";
  qvtest::advanceFrameByFrame(1);
  EXPECT_TRUE(screen.closed());
}

TEST(TQCarPhotoEditView, SinglePhotoModeAsksBeforeDroppingStrokesAndClosesAfterItsMerge) {
  {
    SmearScreen screen(1, true);
    // With nothing drawn, the right-hand button closes like a cancel: there is no question and no
    // merge.
    screen.tap(screen.editor->tbTop()->btnRight());
    EXPECT_EQ(screen.delegate->calls, std::vector<std::string>{"cancelled"}) << "no strokes";
    qvtest::advanceFrameByFrame(1);
    EXPECT_TRUE(screen.closed());
  }
  {
    SmearScreen screen(1, true);
    screen.stroke();
    screen.tap(screen.editor->tbTop()->btnLeft());
    EXPECT_TRUE(screen.driver().findByText("已经涂抹，是否放弃并退出？"));
    // Declining keeps the editor open and the delegate uninformed, so the question can come up
    // again with the strokes still there.
    screen.tap(alertButton(screen.driver(), "取消"));
    EXPECT_TRUE(screen.delegate->calls.empty());
    screen.tap(screen.editor->tbTop()->btnLeft());
    screen.tap(alertButton(screen.driver(), "确定"));
    EXPECT_EQ(screen.delegate->calls, std::vector<std::string>{"cancelled"});
  }
  {
    SmearScreen screen(1, true);
    device::StandIns::photoLibrary().setAuthorizationStatus(device::MediaAuthorization::Denied);
    screen.stroke();
    // With strokes, the same button merges and closes by itself. Album access is denied here to
    // show that the close does not depend on the save.
    screen.tap(screen.editor->tbTop()->btnRight());
    qvtest::runUntil([&] { return !screen.delegate->calls.empty(); });
    EXPECT_EQ(screen.delegate->calls, std::vector<std::string>{"finished"})
        << "whatever the album answered";
    EXPECT_NE(screen.delegate->handed[0], screen.photos[0]);
    qvtest::advanceFrameByFrame(1);
    EXPECT_TRUE(screen.closed());
  }
}

TEST(TQCarPhotoEditView, Gallery) {
  // Writes pictures for people to look at and checks nothing itself.
  qvtest::Gallery gallery{"photos"};
  const auto car = ui::Image::fromFile(std::string(QV_SOURCE_DIR) +
                                       "/resources/sandbox/photos/hatch-2-front.png");
  // Back and forth over the number plate.
  const std::vector<ui::Point> plate = {{132, 180}, {188, 180}, {132, 186}, {188, 186}};
  {
    SmearScreen screen(3, false, car);
    gallery.addScreen("TQCarPhotoEditView", "browsing");
    screen.tap(screen.editor->btnDraw());
    screen.strokeAlong(0, plate);
    gallery.addScreen("TQCarPhotoEditView", "strokes");
  }
  {
    SmearScreen screen(1, true, car);
    screen.strokeAlong(0, plate);
    gallery.addScreen("TQCarPhotoEditView", "single");
  }
}

}  // namespace
