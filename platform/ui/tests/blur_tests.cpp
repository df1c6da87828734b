/*
 * Checks the box blur pixel by pixel against a slow direct mean, and the Gaussian blur by
 * properties that any correct smoothing keeps. Generated bitmaps feed both, so no image files are
 * needed.
 */
#include <gtest/gtest.h>

#include "platform/ui/blur.h"

namespace ui {
namespace {

Bitmap stripes(int width, int height) {
  Bitmap b(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      b.setRgba(x, y, x % 2 ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 255});
  return b;
}

// The mean of the k × k box around (x, y) with edge pixels repeated, computed the slow way.
std::uint32_t naiveBox(const Bitmap& b, int x, int y, int k) {
  unsigned sums[4] = {};
  // Division truncates toward zero, so k = 5 runs from -2 to 2. The range holds k samples only
  // when k is odd.
  for (int j = -k / 2; j <= k / 2; ++j)
    for (int i = -k / 2; i <= k / 2; ++i) {
      const std::uint32_t p =
          b.pixel(std::clamp(x + i, 0, b.width() - 1), std::clamp(y + j, 0, b.height() - 1));
      for (int c = 0; c < 4; ++c) sums[c] += (p >> (24 - 8 * c)) & 0xff;
    }
  std::uint32_t out = 0;
  // Adding half the divisor rounds to nearest: for k = 3 a sum of 13 gives 17 / 9 = 1, and 14
  // gives 18 / 9 = 2.
  for (int c = 0; c < 4; ++c) out |= ((sums[c] + k * k / 2) / (k * k)) << (24 - 8 * c);
  return out;
}

TEST(BoxConvolve, MatchesTheMeanOfEachBoxWithEdgesExtended) {
  Bitmap source(9, 7);
  std::uint32_t seed = 7;
  for (int y = 0; y < source.height(); ++y)
    for (int x = 0; x < source.width(); ++x) {
      // Unsigned arithmetic wraps, so the fixed seed yields the same pixels on every run.
      seed = seed * 1103515245 + 12345;
      const auto v = static_cast<std::uint8_t>(seed >> 16);
      source.setRgba(x, y,
                     {v, static_cast<std::uint8_t>(255 - v), static_cast<std::uint8_t>(v / 2),
                      static_cast<std::uint8_t>(128 + v / 2)});
    }
  // A kernel of 1 must return the source, and 11 exceeds both 9 and 7, so every box then reads
  // past an edge.
  for (int k : {1, 3, 5, 11}) {
    auto blurred = boxConvolve(source, k, k);
    ASSERT_TRUE(blurred) << k;
    for (int y = 0; y < source.height(); ++y)
      for (int x = 0; x < source.width(); ++x)
        ASSERT_EQ(blurred->pixel(x, y), naiveBox(source, x, y, k))
            << "k " << k << " at " << x << "," << y;
  }
}

TEST(BoxConvolve, RefusesKernelsThatHaveNoCentre) {
  const Bitmap source = stripes(4, 4);
  // Each pair has an even, zero or negative side.
  for (auto [w, h] : {std::pair{2, 3}, {3, 4}, {0, 1}, {-1, 3}}) {
    EXPECT_FALSE(boxConvolve(source, w, h)) << w << "x" << h;
  }
}

TEST(BoxConvolve, KeepsAnOpaqueEdgeOpaque) {
  Bitmap source(6, 6);
  source.fill({200, 10, 10, 255});
  auto blurred = boxConvolve(source, 5, 5);
  ASSERT_TRUE(blurred);
  // Counting pixels outside as transparent would pull the border's alpha below 255.
  EXPECT_EQ(*blurred, source);
}

TEST(GaussianBlur, SmoothsStripesToGreyAndKeepsUniformAreas) {
  auto blurred = gaussianBlur(stripes(20, 4), 2.0);
  const Rgba middle = blurred.rgba(10, 2);
  // Equal numbers of 0 and 255 average 127.5.
  EXPECT_NEAR(middle.r, 128, 3);
  EXPECT_EQ(middle.a, 255);

  Bitmap plain(8, 8);
  plain.fill({30, 60, 90, 200});
  EXPECT_EQ(gaussianBlur(plain, 3.0), plain);
  EXPECT_EQ(gaussianBlur(plain, 0.0), plain);
}

}  // namespace
}  // namespace ui
