/*
 * Checks the operations that make a new image from an existing one: cropping, scaling, rotating,
 * fixing orientation, greying, tinting and box blur. Each test builds a tiny bitmap, runs one
 * operation and looks at the size, the scale and chosen pixels. Sizes are in points, that is
 * pixels divided by scale, while crop rectangles and pixel reads count stored pixels. Requests
 * that leave no picture, or that an operation cannot serve, are expected to come back empty.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/blur.h"
#include "platform/ui/image.h"
#include "platform/ui/image_operations.h"
#include "platform/ui/tests/image_support.h"

namespace ui {
namespace {

std::shared_ptr<Image> solid(int w, int h, Rgba colour, double scale = 1) {
  Bitmap b(w, h);
  b.fill(colour);
  return Image::create(std::move(b), scale);
}

TEST(ImageOperations, CropCutsStoredPixelsToAScaleOneImage) {
  auto image = Image::create(testimages::gradient(10, 8), 2);
  // The rectangle counts pixels although the source has scale 2: read as points, it would start at
  // pixel (4, 6).
  auto part = croppedToPixels(*image, {2, 3, 4, 3});
  ASSERT_TRUE(part);
  EXPECT_EQ(part->scale(), 1);
  ASSERT_EQ(part->bitmap().width(), 4);
  ASSERT_EQ(part->bitmap().height(), 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(part->bitmap().pixel(x, y), image->bitmap().pixel(2 + x, 3 + y));

  // From (8, 6) only 2 × 2 pixels of the 10 × 8 bitmap remain. A rectangle wholly outside, or one
  // without width, gives nothing.
  auto edge = croppedToPixels(*image, {8, 6, 10, 10});
  ASSERT_TRUE(edge);
  EXPECT_EQ(edge->size(), (Size{2, 2})) << "cut to the bitmap";
  EXPECT_FALSE(croppedToPixels(*image, {20, 0, 5, 5}));
  EXPECT_FALSE(croppedToPixels(*image, {1, 1, 0, 4}));
}

TEST(ImageOperations, ScalingKeepsColourToTheEdges) {
  auto image = solid(4, 4, {10, 200, 30, 255});
  auto scaled = scaledToSize(*image, {10, 6}, 2);
  ASSERT_TRUE(scaled);
  EXPECT_EQ(scaled->size(), (Size{10, 6}));
  EXPECT_EQ(scaled->bitmap().width(), 20);
  // Opposite corners and the middle of the 20 × 12 result. Sampling past the border would blend in
  // transparency and show at the corners first.
  for (auto [x, y] : {std::pair{0, 0}, {19, 11}, {10, 6}}) {
    EXPECT_EQ(scaled->bitmap().rgba(x, y), (Rgba{10, 200, 30, 255})) << x << "," << y;
  }
  EXPECT_FALSE(scaledToSize(*image, {0, 5}, 1));
}

TEST(ImageOperations, ScalesByTheLongestOrShortestEdge) {
  auto image = solid(40, 20, {0, 0, 0, 255}, 2);  // 20 × 10 points
  // Halving the longest edge from 20 to 10 points takes the other to 5. The shortest edge is
  // already 10, so that call keeps the size.
  EXPECT_EQ(scaledToLongestEdge(*image, 10)->size(), (Size{10, 5}));
  EXPECT_EQ(scaledToShortestEdge(*image, 10)->size(), (Size{20, 10}));
  EXPECT_EQ(scaledToShortestEdge(*image, 10)->scale(), 2);
}

TEST(ImageOperations, RotationTurnsClockwiseIntoTheBoundingBox) {
  Bitmap marked(3, 2);
  marked.fill({0, 0, 255, 255});
  marked.setRgba(0, 0, {255, 0, 0, 255});
  auto quarter = rotated(*Image::create(marked), M_PI / 2);
  ASSERT_TRUE(quarter);
  EXPECT_EQ(quarter->size(), (Size{2, 3}));
  // A clockwise quarter turn takes the top-left mark to the top-right, which is x = 1 in the
  // canvas now 2 wide.
  EXPECT_EQ(quarter->bitmap().rgba(1, 0), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(quarter->bitmap().rgba(0, 0), (Rgba{0, 0, 255, 255}));

  auto diagonal = rotated(*solid(10, 10, {0, 0, 0, 255}), M_PI / 4);
  // The diagonal of a 10 × 10 square is about 14.1, rounded up to 15. The tolerance allows for one
  // pixel of rounding.
  EXPECT_NEAR(diagonal->size().width, std::ceil(10 * std::sqrt(2.0)), 1);
  EXPECT_EQ(diagonal->bitmap().rgba(0, 0).a, 0) << "corners of the canvas stay empty";
}

TEST(ImageOperations, OrientationFixUpStoresThePixelsUpright) {
  auto image = Image::create(testimages::gradient(6, 4), 2, ImageOrientation::Left);
  auto fixed = orientationFixed(*image);
  EXPECT_EQ(fixed->orientation(), ImageOrientation::Up);
  // The size already counts the turn: 6 × 4 stored pixels turned left at scale 2 are 2 × 3 points
  // before and after.
  EXPECT_EQ(fixed->size(), image->size());
  EXPECT_EQ(fixed->bitmap(), uprightBitmap(*image));
}

TEST(ImageOperations, GreyUsesLuminanceWeightsAndKeepsAlpha) {
  struct Case {
    Rgba in;
    Rgba out;
  };
  // Equal weights would turn each primary into 85; here green counts most and blue least.
  // Transparent white comes back as all zeros.
  for (const Case& c :
       {Case{{255, 0, 0, 255}, {76, 76, 76, 255}}, Case{{0, 255, 0, 255}, {150, 150, 150, 255}},
        Case{{0, 0, 255, 255}, {28, 28, 28, 255}}, Case{{255, 255, 255, 0}, {0, 0, 0, 0}}}) {
    auto grey = greyscale(*solid(2, 2, c.in));
    EXPECT_EQ(grey->bitmap().rgba(1, 1), c.out)
        << int(c.in.r) << "," << int(c.in.g) << "," << int(c.in.b);
  }
}

TEST(ImageOperations, TintKeepsTheShapeAndTakesTheColour) {
  Bitmap shape(4, 4);
  shape.setRgba(1, 1, {0, 0, 0, 255});
  shape.setRgba(2, 2, {200, 200, 200, 128});
  auto tintedImage = tinted(*Image::create(shape, 2), Color{1, 0, 0, 1});
  ASSERT_TRUE(tintedImage);
  EXPECT_EQ(tintedImage->scale(), 2);
  EXPECT_EQ(tintedImage->bitmap().rgba(1, 1), (Rgba{255, 0, 0, 255}));
  // The half-transparent grey takes the full tint colour and keeps only its alpha, so red reads
  // 255 rather than a darkened value.
  EXPECT_EQ(tintedImage->bitmap().rgba(2, 2).r, 255);
  EXPECT_NEAR(tintedImage->bitmap().rgba(2, 2).a, 128, 1);
  EXPECT_EQ(tintedImage->bitmap().rgba(0, 0).a, 0);
}

TEST(ImageOperations, BoxBlurNeedsAnOddKernel) {
  auto image = Image::create(testimages::gradient(12, 12));
  // An even kernel has no centre pixel, so it is refused rather than rounded to an odd one.
  EXPECT_FALSE(boxBlurred(*image, 4));
  auto blurred = boxBlurred(*image, 5);
  ASSERT_TRUE(blurred);
  EXPECT_EQ(blurred->bitmap(), *boxConvolve(image->bitmap(), 5, 5));
}

}  // namespace
}  // namespace ui
