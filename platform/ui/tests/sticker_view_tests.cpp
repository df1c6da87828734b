/*
 * Feeds touches to a sticker view and reads back its geometry, which view took a touch, the
 * delegate's count and, once, drawn pixels. StickerFixture puts a red sticker on a white photo and
 * shows both on a harness screen; each test builds its own fixture, so nothing carries over. The
 * photo sits at the root's origin, so the numbers of the sticker's frame serve directly as touch
 * points.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/ui/image.h"
#include "platform/ui/image_bitmap.h"
#include "platform/ui/image_view.h"
#include "platform/ui/renderer.h"
#include "platform/ui/sticker_view.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"
#include "tests/support/ui/view_driver.h"

namespace ui {
namespace {

constexpr Rgba kStickerRed{255, 0, 0, 255};
constexpr Rgba kPhotoWhite{255, 255, 255, 255};

std::shared_ptr<Image> redPicture() {
  Bitmap pixels(4, 4);
  pixels.fill(kStickerRed);
  return Image::create(std::move(pixels));
}

class CloseCounter : public StickerViewDelegate {
 public:
  int closed = 0;
  void stickerViewDidClose(StickerView&) override { ++closed; }
};

// A white 320 × 240 photo with a 130 × 130 sticker centred at (115, 115).
struct StickerFixture {
  qvtest::ScreenHarness screen;
  std::shared_ptr<View> photo = View::create({0, 0, 320, 240});
  std::shared_ptr<StickerView> sticker = StickerView::create({50, 50, 130, 130}, redPicture());
  std::shared_ptr<CloseCounter> counter = std::make_shared<CloseCounter>();
  qvtest::ViewDriver& driver = screen.driver();

  StickerFixture() {
    auto root = View::create();
    photo->setBackgroundColor(Color::white());
    sticker->setPreventsPositionOutsideSuperview(true);
    sticker->setDelegate(counter);
    photo->addSubview(sticker);
    root->addSubview(photo);
    screen.show(root);
  }
  // The resize handle sits on the content's bottom-right corner.
  Point handle() const { return {167, 167}; }
};

TEST(StickerView, DragMovesItButNeverPastThePhotosEdges) {
  StickerFixture f;
  f.driver.drag({{115, 115}, {145, 135}}, 0.3);
  EXPECT_EQ(f.sticker->center(), Point(145, 135));
  // The move would put the centre at (400, 300). The limit set in the fixture stops the frame at
  // 320 - 130 = 190 and 240 - 130 = 110.
  f.driver.drag({{145, 135}, {400, 300}}, 0.3);
  EXPECT_EQ(f.sticker->frame(), Rect(190, 110, 130, 130)) << "pushed back into the corner";
}

TEST(StickerView, ResizeHandleScalesAndTurnsAboutTheCentre) {
  StickerFixture f;
  // Straight out along the diagonal to half again the distance: half again the size.
  f.driver.drag({f.handle(), {115 + 78, 115 + 78}}, 0.3);
  // On each axis the drag goes from 52 to 78 points off the centre, a factor of 1.5, and 130 * 1.5
  // = 195.
  EXPECT_NEAR(f.sticker->bounds().width(), 195, 0.5);
  EXPECT_EQ(f.sticker->center(), Point(115, 115));
  EXPECT_NEAR(f.sticker->rotation(), 0, 1e-6);

  // A quarter turn round the centre at the same distance: turned, same size.
  StickerFixture g;
  std::vector<Point> arc;
  const double radius = std::hypot(52.0, 52.0);
  for (int step = 0; step <= 4; ++step) {
    // Runs from 45 to 135 degrees. With y pointing down the first point is the handle at (167,
    // 167) and the last is (63, 167), where the turned handle ends up.
    const double angle = std::numbers::pi / 4 + step * std::numbers::pi / 8;
    arc.push_back({115 + radius * std::cos(angle), 115 + radius * std::sin(angle)});
  }
  g.driver.drag(arc, 0.5);
  EXPECT_NEAR(g.sticker->rotation(), std::numbers::pi / 2, 1e-6);
  EXPECT_NEAR(g.sticker->bounds().width(), 130, 0.5);
  // Pulled right to the centre it keeps its minimum size.
  g.driver.drag({{115 - 52, 115 + 52}, {116, 116}}, 0.3);
  // (116, 116) is about 1.4 points from the centre against 73.5 at the start, which would shrink
  // 130 to about 2.5, so the minimum has to take over.
  EXPECT_NEAR(g.sticker->bounds().width(), StickerView::kMinimumSide, 1e-6);
}

TEST(StickerView, CloseHandleTakesItOffAndTellsTheDelegateOnce) {
  StickerFixture f;
  std::weak_ptr<StickerView> gone = f.sticker;
  // Drops the test's own reference, so that the weak pointer expires once the photo lets the
  // sticker go.
  f.sticker.reset();
  f.driver.tapAt({63, 63});
  EXPECT_EQ(f.counter->closed, 1);
  EXPECT_TRUE(gone.expired()) << "nothing holds a closed sticker";
  EXPECT_TRUE(f.photo->subviews().empty());
}

TEST(StickerView, HiddenHandlesLetTouchesThroughToThePhoto) {
  StickerFixture f;
  f.sticker->hideEditingHandles();
  EXPECT_TRUE(f.sticker->closeHandle()->isHidden());
  EXPECT_TRUE(f.sticker->resizeHandle()->isHidden());
  EXPECT_EQ(f.driver.tapAt({115, 115}), f.photo);
  f.driver.tapAt({63, 63});
  EXPECT_EQ(f.counter->closed, 0);
  f.sticker->showEditingHandles();
  EXPECT_EQ(f.driver.tapAt({115, 115}), f.sticker);
}

TEST(StickerView, SnapshotOfThePhotoDrawsTheStickerTurned) {
  StickerFixture f;
  // A 100 × 20 bar across the middle of a 200 × 200 photo, turned upright.
  f.photo->setFrame({0, 0, 200, 200});
  // The bounds hold the picture plus kHandleSize along each axis, which leaves 100 × 20 for the
  // red.
  f.sticker->setBounds({0, 0, 100 + StickerView::kHandleSize, 20 + StickerView::kHandleSize});
  f.sticker->setCenter({100, 100});
  f.sticker->hideEditingHandles();
  f.sticker->setTransform(AffineTransform::makeRotation(std::numbers::pi / 2));
  f.screen.settle();
  auto picture = snapshotView(*f.photo, 1);
  ASSERT_TRUE(picture);
  // Unturned, the bar covers x 50 to 150 and y 90 to 110; turned, x 90 to 110 and y 50 to 150.
  // Each sampled pixel lies in just one of the two.
  EXPECT_EQ(picture->bitmap().rgba(100, 60), kStickerRed) << "along the turned bar";
  EXPECT_EQ(picture->bitmap().rgba(140, 100), kPhotoWhite) << "where the bar lay unturned";
}

}  // namespace
}  // namespace ui
