/*
 * Checks the blur effect through single pixels of the result, with radius, tint, saturation and
 * mask varied separately so that each one's share can be told apart. The inputs are plain fills,
 * gradients and narrow stripes whose outcome can be worked out by hand. Tolerances are used where
 * blurring or blending rounds.
 */
#include <gtest/gtest.h>

#include "platform/ui/image.h"
#include "platform/ui/image_effects.h"
#include "platform/ui/tests/image_support.h"

namespace ui {
namespace {

// Stripes two pixels wide, starting with blue: x 0 and 1 are blue, 2 and 3 red. Even a small
// radius therefore mixes both colours.
Bitmap colourStripes(int w, int h) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.setRgba(x, y, (x / 2) % 2 ? Rgba{255, 40, 40, 255} : Rgba{40, 40, 255, 255});
  return b;
}

TEST(ImageEffects, NoRadiusNoSaturationNoTintGivesThePictureBack) {
  auto image = Image::create(testimages::gradient(20, 10), 2);
  auto same = applyBlur(*image, 0, std::nullopt, 1.0);
  ASSERT_TRUE(same);
  EXPECT_EQ(same->size(), image->size());
  EXPECT_EQ(same->bitmap(), image->bitmap());
}

TEST(ImageEffects, BlurMixesNeighboursAndTintLiesOver) {
  auto image = Image::create(colourStripes(40, 20), 2);
  auto blurred = applyBlur(*image, 4, std::nullopt, 1.0);
  const Rgba mixed = blurred->bitmap().rgba(20, 10);
  // Pixel 20 starts out blue with red at 40. An even mix of the stripes gives (255 + 40) / 2,
  // about 147, in both channels.
  EXPECT_NEAR(mixed.r, 147, 20);
  EXPECT_NEAR(mixed.b, 147, 20);

  auto tinted = applyBlur(*image, 4, Color{0, 0, 0, 0.25}, 1.0);
  // Black at a quarter opacity leaves three quarters of the blurred value, so 147 becomes about
  // 110.
  EXPECT_NEAR(tinted->bitmap().rgba(20, 10).r, mixed.r * 0.75, 2);
  EXPECT_EQ(tinted->bitmap().rgba(20, 10).a, 255);
}

TEST(ImageEffects, SaturationZeroGreysAndAboveOneStrengthens) {
  Bitmap b(4, 4);
  b.fill({200, 100, 50, 255});
  auto image = Image::create(b);
  const Rgba grey = applyBlur(*image, 0, std::nullopt, 0.0)->bitmap().rgba(1, 1);
  EXPECT_EQ(grey.r, grey.g);
  EXPECT_EQ(grey.g, grey.b);
  const Rgba strong = applyBlur(*image, 0, std::nullopt, 1.8)->bitmap().rgba(1, 1);
  EXPECT_GT(strong.r - strong.b, 200 - 50);
}

TEST(ImageEffects, MaskLimitsTheEffectToItsOpaquePart) {
  auto image = Image::create(colourStripes(40, 20));
  Bitmap leftHalf(40, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) leftHalf.setRgba(x, y, {0, 0, 0, 255});
  auto mask = Image::create(leftHalf);
  auto result = applyBlur(*image, 3, std::nullopt, 1.0, mask.get());
  // The mask is opaque for x below 20. Pixel 35 lies well outside it, while pixel 9 borders a red
  // stripe inside it, so blurring must change it.
  EXPECT_EQ(result->bitmap().pixel(35, 10), image->bitmap().pixel(35, 10)) << "outside the mask";
  EXPECT_NE(result->bitmap().pixel(9, 10), image->bitmap().pixel(9, 10)) << "inside the mask";
}

}  // namespace
}  // namespace ui
