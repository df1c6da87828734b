// QR symbols: the smallest version for the data, the finder patterns where a reader looks, texts
// that fit no symbol, and the drawing's module grid inside its quiet zone.

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/image.h"
#include "platform/ui/image_bitmap.h"
#include "platform/ui/qr_code.h"

namespace ui {
namespace {

// A finder pattern's 7 × 7 modules with their top-left corner at (row, column): a dark ring, a
// light ring and a dark 3 × 3 centre.
bool hasFinderAt(const QRMatrix& m, int row, int column) {
  for (int i = 0; i < 7; ++i) {
    for (int j = 0; j < 7; ++j) {
      const int ring = std::min(std::min(i, j), std::min(6 - i, 6 - j));
      if (m.isDark(row + i, column + j) != (ring != 1)) return false;
    }
  }
  return true;
}

TEST(QRCode, TheSmallestSymbolHoldsTheTextWithFindersInThreeCorners) {
  struct Case {
    std::string text;
    int width;
  };
  const Case cases[] = {
      {"https://m.example.com/dealershare/list/?dealerid=88", 29},  // 51 bytes: version 3
      // 54 bytes, more than version 3 holds as bytes alone; its digits go in numeric mode.
      {"http://127.0.0.1:8765/dealershare/list/?dealerid=66001", 29},
      {std::string(17, 'a'), 21},  // the most version 1 holds
      {std::string(18, 'a'), 25},
      {"店铺分享", 21},  // 12 bytes of UTF-8
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto matrix = encodeQRCode(c.text);
    ASSERT_TRUE(matrix);
    EXPECT_EQ(matrix->width, c.width);
    ASSERT_EQ(matrix->dark.size(), std::size_t(c.width * c.width));
    EXPECT_TRUE(hasFinderAt(*matrix, 0, 0));
    EXPECT_TRUE(hasFinderAt(*matrix, 0, c.width - 7));
    EXPECT_TRUE(hasFinderAt(*matrix, c.width - 7, 0));
    EXPECT_FALSE(hasFinderAt(*matrix, c.width - 7, c.width - 7));
  }
  // Letters keep their case: upper and lower case make different symbols.
  EXPECT_NE(encodeQRCode("Dealer")->dark, encodeQRCode("dealer")->dark);
}

TEST(QRCode, TextsThatFitNoSymbolGiveNone) {
  EXPECT_FALSE(encodeQRCode(""));
  // Version 40 at level L holds 2953 bytes.
  EXPECT_TRUE(encodeQRCode(std::string(2953, 'x')));
  EXPECT_FALSE(encodeQRCode(std::string(2954, 'x')));
}

TEST(QRCode, TheDrawingPlacesEachDarkModuleInsideAQuietZoneOfThree) {
  auto matrix = encodeQRCode("https://m.example.com/dealershare/list/?dealerid=88");
  ASSERT_TRUE(matrix);
  auto image = drawQRCode(*matrix, 155);
  ASSERT_TRUE(image);
  const Bitmap& bitmap = image->bitmap();
  ASSERT_EQ(bitmap.width(), 155);
  ASSERT_EQ(bitmap.height(), 155);
  const double a = 155.0 / (matrix->width + 6);
  // The centre of every module shows its colour: black where dark, transparent where light.
  for (int i = 0; i < matrix->width; ++i) {
    for (int j = 0; j < matrix->width; ++j) {
      const Rgba pixel = bitmap.rgba(int((j + 3.5) * a), int((i + 3.5) * a));
      ASSERT_EQ(pixel, matrix->isDark(i, j) ? (Rgba{0, 0, 0, 255}) : Rgba{})
          << "module " << i << ", " << j;
    }
  }
  // The quiet zone stays clear on every side.
  const int edge = int(3 * a) - 1;
  for (int k = 0; k < 155; ++k) {
    for (int d = 0; d < edge; ++d) {
      ASSERT_EQ(bitmap.rgba(k, d).a, 0);
      ASSERT_EQ(bitmap.rgba(d, k).a, 0);
      ASSERT_EQ(bitmap.rgba(k, 154 - d).a, 0);
      ASSERT_EQ(bitmap.rgba(154 - d, k).a, 0);
    }
  }
}

}  // namespace
}  // namespace ui
