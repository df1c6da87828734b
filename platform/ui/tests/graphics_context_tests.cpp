/*
 * Exercises the Cairo-backed drawing context by painting small scenes and reading single pixels
 * back. Drawing calls take points, which the context's scale turns into pixels, so many checks
 * convert between the two. The tests go through state, paths, images, the store of scaled image
 * copies, erasing and transparency groups. That store and the freed pixel blocks are shared by the
 * whole process, so the tests that measure them empty them first.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"
#include "platform/ui/freed_pixel_blocks.h"
#include "platform/ui/image_bitmap.h"
#include "platform/ui/tests/image_support.h"
#include "platform/ui/view.h"

namespace ui {
namespace {

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kClear{0, 0, 0, 0};

// Takes pixel coordinates, not points: at scale 2 the point (5, 5) is read at (10, 10).
Rgba at(const GraphicsContext& c, int x, int y) { return c.bitmap().rgba(x, y); }

TEST(GraphicsContext, HasSizeTimesScalePixelsStartingClearOrBlack) {
  // 10.25 points at scale 2 are 20.5 pixels, rounded up to 21 so that the last half pixel has
  // room.
  GraphicsContext clear({10.25, 3}, false, 2);
  EXPECT_EQ(clear.bitmap().width(), 21);
  EXPECT_EQ(clear.bitmap().height(), 6);
  EXPECT_EQ(at(clear, 5, 5), kClear);
  GraphicsContext opaque({4, 4}, true, 1);
  EXPECT_EQ(at(opaque, 2, 2), (Rgba{0, 0, 0, 255}));
  opaque.clearRect({0, 0, 4, 4});
  EXPECT_EQ(at(opaque, 2, 2).a, 255) << "an opaque context never turns transparent";
  auto image = clear.makeImage();
  ASSERT_TRUE(image);
  EXPECT_EQ(image->scale(), 2);
  // A scale of 0 asks for the main screen's scale.
  GraphicsContext screenScale({5, 5}, false, 0);
  EXPECT_EQ(screenScale.scale(), 2) << "the main screen's";
  EXPECT_EQ(screenScale.bitmap().width(), 10);
}

TEST(GraphicsContext, FillsAndStrokesInPointsAtScale) {
  GraphicsContext c({20, 20}, false, 2);
  c.setFillColor({1, 0, 0, 1});
  c.fillRect({2, 2, 3, 3});  // pixels 4..9
  EXPECT_EQ(at(c, 4, 4), kRed);
  EXPECT_EQ(at(c, 9, 9), kRed);
  EXPECT_EQ(at(c, 10, 10), kClear);

  c.setStrokeColor({0, 0, 1, 1});
  c.setLineWidth(2);
  c.beginPath();
  c.moveTo({0, 15});
  c.lineTo({20, 15});
  c.strokePath();  // y 14..16 points = pixels 28..31
  EXPECT_EQ(at(c, 20, 28), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(at(c, 20, 31), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(at(c, 20, 27), kClear);
}

TEST(GraphicsContext, RoundedRectsLeaveTheirCornersEmpty) {
  GraphicsContext c({20, 20}, false, 1);
  c.setFillColor({1, 0, 0, 1});
  c.addRoundedRect({0, 0, 20, 20}, 8);
  c.fillPath();
  EXPECT_EQ(at(c, 0, 0), kClear);
  EXPECT_EQ(at(c, 19, 19), kClear);
  // The curve takes 8 points at either end of the top edge, so its middle is still filled right up
  // to the border.
  EXPECT_EQ(at(c, 10, 0), kRed);
  EXPECT_EQ(at(c, 10, 10), kRed);
}

TEST(GraphicsContext, DashesLeaveGaps) {
  GraphicsContext c({20, 4}, false, 1);
  c.setStrokeColor({0, 0, 0, 1});
  c.setLineWidth(2);
  // Four points on and four off from x = 0: pixels 0 to 3 are drawn, 4 to 7 left out and 8 to 11
  // drawn, which is why 1, 5 and 9 are read.
  c.setLineDash(0, {4, 4});
  c.beginPath();
  c.moveTo({0, 2});
  c.lineTo({20, 2});
  c.strokePath();
  EXPECT_EQ(at(c, 1, 2).a, 255);
  EXPECT_EQ(at(c, 5, 2).a, 0);
  EXPECT_EQ(at(c, 9, 2).a, 255);
  c.setLineDash(0, {0, 0});  // unusable pattern: solid again instead of a broken context
  c.beginPath();
  c.moveTo({0, 2});
  c.lineTo({20, 2});
  c.strokePath();
  EXPECT_EQ(at(c, 5, 2).a, 255);
}

TEST(GraphicsContext, RestoreBringsBackColourTransformAndClip) {
  GraphicsContext c({10, 10}, false, 1);
  c.setFillColor({0, 0, 1, 1});
  c.saveGState();
  c.setFillColor({1, 0, 0, 1});
  c.translate(5, 5);
  c.clipToRect({0, 0, 2, 2});
  // The clip box is given in the current coordinates, so after the translation it starts at 0 and
  // not at 5.
  EXPECT_EQ(c.clipBoundingBox(), (Rect{0, 0, 2, 2}));
  // In the moved coordinates this covers the whole 10 by 10 bitmap; the clip lets through just
  // pixels 5 and 6 both ways.
  c.fillRect({-5, -5, 10, 10});
  c.restoreGState();
  EXPECT_EQ(c.clipBoundingBox(), (Rect{0, 0, 10, 10}));
  EXPECT_EQ(at(c, 5, 5), kRed);
  EXPECT_EQ(at(c, 1, 1), kClear) << "clip applied while saved";
  // No colour is set after the restore, so blue here shows that the saved fill colour came back.
  c.fillRect({0, 0, 1, 1});
  EXPECT_EQ(at(c, 0, 0), (Rgba{0, 0, 255, 255}));
  EXPECT_TRUE(c.transform().isIdentity());
  c.restoreGState();  // one restore too many is ignored
  c.fillRect({9, 9, 1, 1});
  EXPECT_EQ(at(c, 9, 9).a, 255);
}

TEST(GraphicsContext, ACollapsedTransformDrawsNothingUntilRestored) {
  GraphicsContext c({10, 10}, false, 1);
  c.setFillColor({1, 0, 0, 1});
  c.saveGState();
  // A zero scale cannot be inverted, and cairo puts a context given such a matrix into a lasting
  // error state. The red fill after the restore shows that this context still draws.
  c.scaleBy(0, 1);
  c.fillRect({0, 0, 10, 10});
  c.restoreGState();
  EXPECT_EQ(at(c, 5, 5), kClear);
  c.fillRect({0, 0, 10, 10});
  EXPECT_EQ(at(c, 5, 5), kRed);
}

TEST(GraphicsContext, AlphaMultipliesWhatIsDrawn) {
  GraphicsContext c({4, 4}, false, 1);
  c.setAlpha(0.5);
  c.setFillColor({1, 0, 0, 1});
  c.fillRect({0, 0, 4, 4});
  // Half of 255 is 127.5, so either rounding is accepted.
  EXPECT_NEAR(at(c, 1, 1).a, 128, 1);
}

TEST(GraphicsContext, ContentModesPlaceContentInTheBounds) {
  const Rect bounds{10, 20, 100, 60};
  const Size content{20, 10};
  struct Case {
    ContentMode mode;
    Rect expected;
  };
  for (const Case& c :
       {Case{ContentMode::ScaleToFill, bounds},
        Case{ContentMode::ScaleAspectFit, {10, 25, 100, 50}},
        Case{ContentMode::ScaleAspectFill, {0, 20, 120, 60}},
        Case{ContentMode::Center, {50, 45, 20, 10}}, Case{ContentMode::Top, {50, 20, 20, 10}},
        Case{ContentMode::Bottom, {50, 70, 20, 10}}, Case{ContentMode::Left, {10, 45, 20, 10}},
        Case{ContentMode::Right, {90, 45, 20, 10}}, Case{ContentMode::TopLeft, {10, 20, 20, 10}},
        Case{ContentMode::BottomRight, {90, 70, 20, 10}}}) {
    // The content fits 5 times across and 6 times down. Fit takes 5, giving 100 by 50 with 5
    // points spare above and below; fill takes 6, giving 120 by 60, which starts 10 points left of
    // the bounds. The other modes keep 20 by 10 and only move it.
    EXPECT_EQ(contentModeRect(c.mode, content, bounds), c.expected) << int(c.mode);
  }
  // The wide case: the larger factor is 20 / 10 = 2, so the content is 80 wide and overhangs by 30
  // on both sides.
  EXPECT_EQ(contentModeRect(ContentMode::ScaleAspectFill, {40, 10}, {0, 0, 20, 20}),
            (Rect{-30, 0, 80, 20}));
}

// A 3 × 3 image with a distinct colour for each corner, edge and middle, cap insets of one point.
std::shared_ptr<Image> ninePart(ImageResizingMode mode) {
  Bitmap b(4, 3);  // the middle column is two pixels, red then blue, to tell tiling from stretching
  b.fill({0, 255, 0, 255});
  b.setRgba(1, 1, {255, 0, 0, 255});
  b.setRgba(2, 1, {0, 0, 255, 255});
  b.setRgba(0, 0, {255, 255, 255, 255});
  return Image::create(b)->resizable({1, 1, 1, 1}, mode);
}

TEST(GraphicsContext, ResizableImagesKeepCapsAndStretchOrTileTheMiddle) {
  GraphicsContext tiled({12, 6}, false, 1);
  // With caps of one pixel the middle spans x = 1 to 10, and its two-pixel pattern starts again at
  // 3.
  tiled.drawImage(*ninePart(ImageResizingMode::Tile), {0, 0, 12, 6});
  EXPECT_EQ(at(tiled, 0, 0), (Rgba{255, 255, 255, 255})) << "corner kept";
  EXPECT_EQ(at(tiled, 11, 5), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(at(tiled, 1, 3), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(at(tiled, 2, 3), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(at(tiled, 3, 3), (Rgba{255, 0, 0, 255})) << "the middle repeats";

  GraphicsContext stretched({12, 6}, false, 1);
  // The two middle pixels now share ten, with the change from red to blue near x = 6. Pixels 2 and
  // 9 are read because they lie away from the blend there.
  stretched.drawImage(*ninePart(ImageResizingMode::Stretch), {0, 0, 12, 6});
  EXPECT_EQ(at(stretched, 0, 0), (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(at(stretched, 2, 3).r, 255) << "the left half of the middle is red";
  EXPECT_EQ(at(stretched, 9, 3).b, 255) << "the right half is blue";
}

TEST(GraphicsContext, TemplateImagesTakeTheTint) {
  Bitmap shape(2, 2);
  // The other three pixels stay transparent, so the tint must follow the alpha of the image and
  // not fill its rectangle.
  shape.setRgba(0, 0, {0, 0, 0, 255});
  GraphicsContext c({2, 2}, false, 1);
  c.drawTemplateImage(*Image::create(shape), {0, 0, 2, 2}, {0, 1, 0, 1});
  EXPECT_EQ(at(c, 0, 0), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(at(c, 1, 1), kClear);
}

// The tint goes exactly where the image would draw, edge pixels of a place between device pixels
// included, and nowhere else: the whole-window picture it once masked and the small one it masks
// now must agree.
TEST(GraphicsContext, ATemplateImageCoversWhatItsImageCoversAtAnyPlace) {
  Bitmap shape(5, 3);
  // Sets the pixels (0,0), (1,1), (2,2), (3,0) and (4,1), a broken diagonal with many edges for
  // the resampling to get wrong.
  for (int x = 0; x < 5; ++x) shape.setRgba(x, x % 3, {0, 0, 0, 255});
  const auto image = Image::create(shape);
  for (const Rect place : {Rect{3.3, 2.6, 5.5, 3.1}, Rect{0.25, 0.75, 10, 6}, Rect{7, 5, 2.5, 1.5}}) {
    GraphicsContext plain({20, 12}, false, 2), tinted({20, 12}, false, 2);
    // The same small shift in both contexts adds a fraction that comes from the transform and not
    // from the rectangle.
    plain.translate(0.5, 0.25);
    tinted.translate(0.5, 0.25);
    plain.drawImage(*image, place);
    tinted.drawTemplateImage(*image, place, {0, 0, 1, 1});
    // 20 by 12 points at scale 2 are 40 by 24 pixels, so the whole bitmap is compared, the part
    // outside the image included.
    for (int y = 0; y < 24; ++y) {
      for (int x = 0; x < 40; ++x) {
        ASSERT_NEAR(at(tinted, x, y).a, at(plain, x, y).a, 1) << x << "," << y;
        // The red value is read just where something was drawn; the tint is pure blue, so it must
        // be 0 there.
        if (at(tinted, x, y).a > 0) {
          ASSERT_EQ(at(tinted, x, y).r, 0);
        }
      }
    }
  }
}

TEST(GraphicsContext, CurrentFollowsNestedScopes) {
  EXPECT_EQ(GraphicsContext::current(), nullptr);
  GraphicsContext outer({1, 1}, false, 1), inner({1, 1}, false, 1);
  {
    GraphicsContext::CurrentScope a(outer);
    EXPECT_EQ(GraphicsContext::current(), &outer);
    {
      // Ending a scope has to bring back the context that was current before it, not clear it.
      GraphicsContext::CurrentScope b(inner);
      EXPECT_EQ(GraphicsContext::current(), &inner);
    }
    EXPECT_EQ(GraphicsContext::current(), &outer);
  }
  EXPECT_EQ(GraphicsContext::current(), nullptr);
}

TEST(GraphicsContext, ReplaysPathsWithTheirOwnLineStyle) {
  BezierPath path;
  path.moveTo({0, 5});
  path.lineTo({10, 5});
  path.setLineWidth(4);
  GraphicsContext c({10, 10}, false, 1);
  c.setStrokeColor({0, 0, 0, 1});
  c.stroke(path);
  // A width of 4 centred on y = 5 covers rows 3 to 6. The width comes from the path, since the
  // context was given none.
  EXPECT_EQ(at(c, 5, 3).a, 255);
  EXPECT_EQ(at(c, 5, 1).a, 0);

  GraphicsContext arcs({10, 10}, false, 1);
  arcs.setFillColor({0, 0, 0, 1});
  arcs.fill(BezierPath::arc({5, 5}, 4, 0, 2 * M_PI, true));
  EXPECT_EQ(at(arcs, 5, 5).a, 255);
  EXPECT_EQ(at(arcs, 0, 0).a, 0);
}

}  // namespace
}  // namespace ui

namespace ui {
namespace {

TEST(GraphicsContext, TakingTheImageEndsTheContextWithoutTouchingTheImage) {
  GraphicsContext c({4, 4}, false, 1);
  c.setFillColor({1, 0, 0, 1});
  c.fillRect({0, 0, 4, 4});
  auto copy = c.makeImage();
  // The copy made just before is what the taken image is compared with, since the context can no
  // longer be read for that.
  auto taken = c.takeImage();
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->bitmap(), copy->bitmap());
  c.setFillColor({0, 0, 1, 1});
  // This must have no effect: the pixels now belong to the image, and a second takeImage() returns
  // null.
  c.fillRect({0, 0, 4, 4});
  EXPECT_EQ(taken->bitmap().rgba(2, 2), kRed);
  EXPECT_FALSE(c.takeImage());
}

}  // namespace
}  // namespace ui

namespace ui {
namespace {

std::shared_ptr<Image> plain(Rgba colour, int width, int height) {
  Bitmap pixels(width, height);
  pixels.fill(colour);
  return Image::create(std::move(pixels), 2);
}

// Scaled images are kept between drawings by their pixels, scale and phase: none of those may
// bring back a drawing that no longer fits.
TEST(GraphicsContext, ImagesDrawnAgainShowTheirOwnPixelsAtTheirOwnSize) {
  const Rgba blue{0, 0, 255, 255};
  GraphicsContext c({40, 20}, false, 2);
  auto red = plain(kRed, 10, 10);
  // At scale 2 this covers pixels 2.5 to 26.5 across and 3 to 15 down, so x = 10 is inside and x =
  // 30 is not. Drawing it twice lets the second call use the kept copy.
  c.drawImage(*red, {1.25, 1.5, 12, 6});
  c.drawImage(*red, {1.25, 1.5, 12, 6});
  EXPECT_EQ(at(c, 10, 6), kRed);
  EXPECT_EQ(at(c, 30, 6), (Rgba{0, 0, 0, 0}));

  // The same image larger, and at another phase.
  c.drawImage(*red, {1.25, 1.5, 20, 6});
  // At 20 points wide the image reaches pixel 42.5; a reused narrower copy would leave x = 30
  // clear.
  EXPECT_EQ(at(c, 30, 6), kRed);
  GraphicsContext d({40, 20}, false, 2);
  // The left edge now falls exactly on pixel 3. The copy for 1.25 starts at 2.5 and would leave a
  // trace in pixel 2.
  d.drawImage(*red, {1.5, 1.5, 12, 6});
  EXPECT_EQ(at(d, 2, 6), (Rgba{0, 0, 0, 0}));
  EXPECT_EQ(at(d, 4, 6), kRed);

  // Other pixels where freed ones were.
  red.reset();
  // The new image has the same size as the one just freed and may get the same memory, so a copy
  // found by address alone would show red here.
  auto other = plain(blue, 10, 10);
  c.drawImage(*other, {1.25, 1.5, 12, 6});
  EXPECT_EQ(at(c, 10, 6), blue);
}

// A scaled copy lives no longer than its image's pixels, goes at a purge, and is made again to
// the same pixels.
TEST(GraphicsContext, ScaledCopiesGoWithTheirImageOrAPurgeAndComeBackTheSame) {
  GraphicsContext::purgeScaledImages();
  auto image = Image::create(testimages::gradient(16, 8), 2);
  // Each call draws into a new context and returns a copy of its bitmap, so nothing is carried
  // over except the kept scaled copies.
  auto drawn = [&image] {
    GraphicsContext c({40, 20}, false, 2);
    c.drawImage(*image, {1.25, 1.5, 30, 15});
    return c.bitmap();
  };
  const Bitmap first = drawn();
  EXPECT_GT(GraphicsContext::scaledImageBytes(), 0u);
  GraphicsContext::purgeScaledImages();
  EXPECT_EQ(GraphicsContext::scaledImageBytes(), 0u);
  EXPECT_EQ(drawn(), first);
  EXPECT_GT(GraphicsContext::scaledImageBytes(), 0u);
  // This drops the last reference, and the copy has to go with it without a purge.
  image.reset();
  EXPECT_EQ(GraphicsContext::scaledImageBytes(), 0u);
}

// Pictures a cache still holds keep no more than two screenfuls of scaled copies between them, the
// least recently drawn going first, yet copies are still kept up to that.
TEST(GraphicsContext, ScaledCopiesOfLivingImagesStayWithinTwoScreenfuls) {
  GraphicsContext::purgeScaledImages();
  // 8 shifted left by 20 is 8 MiB, room for roughly eight of the copies made below.
  constexpr std::size_t kTwoScreenfuls = std::size_t{8} << 20;
  std::vector<std::shared_ptr<Image>> held;
  GraphicsContext c({520, 520}, false, 1);
  for (int i = 0; i < 40; ++i) {
    // Holding all the images rules out the release of copies with their pictures, so the limit
    // alone must keep the total down; 40 copies would come to about 40 MiB.
    held.push_back(Image::create(testimages::gradient(16, 16), 1));
    c.drawImage(*held.back(), {0.25, 0.5, 512, 512});  // a copy of about 1 MB each
    EXPECT_LE(GraphicsContext::scaledImageBytes(), kTwoScreenfuls) << "after image " << i;
  }
  // Guards against meeting the limit by keeping next to nothing.
  EXPECT_GT(GraphicsContext::scaledImageBytes(), kTwoScreenfuls / 2);
  GraphicsContext::purgeScaledImages();
}

// A scaled image sliding by fractions of a pixel (a screen sliding in): at rest each place gets
// its exact copy, without the copies of earlier places piling up; in motion a place without a
// copy is drawn from the copy of another, moved there, without a new copy. A steep ramp moved
// by a wrong fraction shows it; moved right, only its edge pixels and rounding differ.
TEST(GraphicsContext, AScaledImageSlidingByFractionsResamplesOnlyAtRest) {
  GraphicsContext::purgeScaledImages();
  auto image = Image::create(testimages::gradient(16, 12), 2);
  const Rect at{0, 1, 6, 4.5};  // three quarters of its size: a red step of 23 a pixel
  auto drawn = [&](double x, bool moving) {
    GraphicsContext c({20, 8}, false, 2);
    c.setInMotion(moving);
    c.drawImage(*image, at.offsetBy(x, 0));
    return c.bitmap();
  };
  drawn(0.13, false);
  // The size of a single copy is the measure for the loop below.
  const std::size_t oneCopy = GraphicsContext::scaledImageBytes();
  // Each step moves the image by 0.13 points, or 0.26 pixels, so its phase keeps changing. Two
  // copies at a time are allowed, not one for each step.
  for (int step = 2; step < 12; ++step) {
    drawn(step * 0.13, false);
    EXPECT_LE(GraphicsContext::scaledImageBytes(), 2 * oneCopy) << "step " << step;
  }
  for (const double x : {0.4, 0.7, 1.05, 3.3}) {
    SCOPED_TRACE(x);
    GraphicsContext::purgeScaledImages();
    // Leaves one copy at a phase of half a pixel. The places tried here fall at phases of 0.8,
    // 0.4, 0.1 and 0.6 pixels, so none of them matches it.
    drawn(0.25, false);
    const std::size_t kept = GraphicsContext::scaledImageBytes();
    const Bitmap moving = drawn(x, true);
    EXPECT_EQ(GraphicsContext::scaledImageBytes(), kept);
    const Bitmap exact = drawn(x, false);
    // One point, or two pixels, is left out on all sides because the edge pixels may differ.
    const Rect inside = at.offsetBy(x, 0).insetBy(1, 1);
    int largest = 0;
    for (int py = static_cast<int>(inside.minY() * 2); py < inside.maxY() * 2 - 1; ++py) {
      for (int px = static_cast<int>(inside.minX() * 2); px < inside.maxX() * 2 - 1; ++px) {
        const Rgba p = moving.rgba(px, py), q = exact.rgba(px, py);
        largest = std::max({largest, std::abs(p.r - q.r), std::abs(p.g - q.g)});
      }
    }
    // At 23 levels a pixel, a place wrong by a tenth of a pixel would already differ by about 2.3.
    EXPECT_LE(largest, 2);
    // With the store emptied, the image is resampled from its own pixels. Getting the same result
    // shows that the drawing at rest was not a moved copy either.
    GraphicsContext::purgeScaledImages();
    EXPECT_EQ(drawn(x, false), exact);
  }
}

TEST(GraphicsContext, ClearBlendModeErasesAlongThePathOnly) {
  for (bool opaque : {false, true}) {
    GraphicsContext c({40, 20}, opaque, 2);
    c.setFillColor({1, 0, 0, 1});
    c.fillRect({0, 0, 40, 20});
    c.saveGState();
    c.setBlendMode(BlendMode::Clear);
    EXPECT_EQ(c.blendMode(), BlendMode::Clear);
    c.setStrokeColor({0, 0, 1, 1});  // the colour plays no part in erasing
    c.setLineWidth(8);
    c.setLineCap(LineCap::Round);
    c.beginPath();
    c.moveTo({10, 10});
    c.lineTo({20, 10});
    c.strokePath();
    c.restoreGState();
    // An opaque context has no transparency to go back to, so erasing leaves black there.
    const Rgba erased = opaque ? Rgba{0, 0, 0, 255} : kClear;
    SCOPED_TRACE(opaque ? "opaque" : "transparent");
    // The line with its round caps covers x = 6 to 24 and y = 6 to 14 in points. Pixel 15 is at
    // 7.5 points, inside the cap; pixel 50 is at 25, past the other one; row 30 is at 15, below
    // the line.
    EXPECT_EQ(at(c, 30, 20), erased) << "on the line";
    EXPECT_EQ(at(c, 15, 20), erased) << "the round cap past its end";
    EXPECT_EQ(at(c, 50, 20), kRed) << "beyond the cap";
    EXPECT_EQ(at(c, 30, 30), kRed) << "beside the line";
    // Restoring the state ends erasing.
    EXPECT_EQ(c.blendMode(), BlendMode::Normal);
    c.setFillColor({1, 0, 0, 1});
    // Fills pixels 20 to 23 by 16 to 19, inside the erased strip, so red at (21, 17) can only come
    // from this call.
    c.fillRect({10, 8, 2, 2});
    EXPECT_EQ(at(c, 21, 17), kRed);
  }
}

// What a faded layer's group holds: shapes reaching past the clip, smooth edges, a second fade.
void drawFadedContent(GraphicsContext& c, const std::function<void()>& begin,
                      const std::function<void(double)>& paint) {
  c.setFillColor({0.1, 0.3, 0.9, 1});
  c.fillRect({-5, 3, 40, 9.5});
  c.setStrokeColor({0.9, 0.2, 0.1, 0.8});
  c.setLineWidth(2.5);
  c.addEllipse({4.3, 1.7, 17, 13});
  c.strokePath();
  begin();
  c.setFillColor({0.2, 0.8, 0.2, 0.9});
  c.fillEllipse({10.5, 6.25, 12, 12});
  paint(0.5);
}

TEST(GraphicsContext, AGroupPaintsInWhatCairosOwnGroupWould) {
  struct Case {
    const char* name;
    double scale;
    Point shift;
    bool roundedClip;
  };
  for (const Case& k : {Case{"whole points", 1, {0, 0}, false}, Case{"at scale", 2, {3, 2}, false},
                        Case{"by fractions", 3, {2.37, 1.61}, false},
                        Case{"a rounded clip (cairo's group)", 2, {1.5, 0.5}, true}}) {
    SCOPED_TRACE(k.name);
    // The steps are the same for both contexts; begin and paint are passed in because they are the
    // one thing that differs.
    auto draw = [&k](GraphicsContext& c, const std::function<void()>& begin,
                     const std::function<void(double)>& paint) {
      c.setFillColor({0.9, 0.9, 0.2, 1});
      c.fillRect({0, 0, 40, 30});
      c.translate(k.shift.x, k.shift.y);
      if (k.roundedClip) {
        c.addRoundedRect({2, 2, 26, 20}, 6);
        c.clip();
      } else {
        c.clipToRect({2, 2, 26, 20});
      }
      begin();
      drawFadedContent(c, begin, paint);
      paint(0.6);
    };
    GraphicsContext ours({40, 30}, false, k.scale);
    draw(ours, [&] { ours.beginGroup(); }, [&](double alpha) { ours.paintGroup(alpha); });
    GraphicsContext cairos({40, 30}, false, k.scale);
    // Goes past the wrapper to the cairo context underneath, so that cairo's own groups serve as
    // the reference.
    auto* cr = static_cast<cairo_t*>(cairos.cairoHandle());
    draw(cairos, [cr] { cairo_push_group(cr); },
         [cr](double alpha) {
           cairo_pop_group_to_source(cr);
           cairo_paint_with_alpha(cr, alpha);
         });
    const Bitmap& a = ours.bitmap();
    const Bitmap& b = cairos.bitmap();
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
      // Raw pixel values are compared with no tolerance, so a different rounding in the blending
      // would be found.
      for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y);
    }
    EXPECT_EQ(differing, 0);
    // Two empty groups would agree as well. The background is 0.9, 0.9, 0.2, which is 230, 230, 51
    // in bytes, so another value here shows that the content arrived.
    EXPECT_NE(a.rgba(int(8 * k.scale), int(8 * k.scale)), (Rgba{230, 230, 51, 255}))
        << "the group was painted in";
  }
}

// A fade in every frame of an animation takes the block its last frame's group gave back.
TEST(GraphicsContext, AGroupTakesPixelsAFreedPictureLeftAndGivesThemBack) {
  releaseFreedPixelBlocks();
  GraphicsContext screen({375, 667}, false, 2);
  { const Bitmap slide(750, 1334); }
  const std::size_t kept = freedPixelBlockBytes();
  // Four bytes a pixel make 4,002,000 bytes.
  ASSERT_GE(kept, std::size_t(750) * 1334 * 4);
  screen.beginGroup();
  EXPECT_LT(freedPixelBlockBytes(), kept) << "the group took the screenful";
  screen.setFillColor({1, 0, 0, 1});
  screen.fillRect({0, 0, 375, 667});
  screen.paintGroup(0.5);
  // Painting the group hands its block back, so the total is the same as before it began.
  EXPECT_EQ(freedPixelBlockBytes(), kept);
  // Half-strength red over clear pixels keeps its full red value, with the fade showing in the
  // alpha alone. The last pixel is read to show that the group reached the far corner.
  EXPECT_EQ(at(screen, 749, 1333), (Rgba{255, 0, 0, 128}));
  // Empties the store again so that about 4 MB do not stay behind for later tests.
  releaseFreedPixelBlocks();
}

}  // namespace
}  // namespace ui
