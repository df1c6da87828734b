// The image operations on real pictures: crops and their regions, the car-photo format, grey,
// the blurs' box sizes and the view snapshot's square.

#include <gtest/gtest.h>

#include "app/uikit/ImageUtil.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"
#include "platform/ui/image_bitmap.h"
#include "platform/ui/view.h"
#include "tests/support/base/test_environment.h"

namespace {

// A picture of `size` points at `scale` whose horizontal bands have the given colours: band i
// covers rows from bands[i].from (in points) to the next band.
struct Band {
  double from;
  ui::Color color;
};
ImagePtr banded(const ui::Size& size, double scale, const std::vector<Band>& bands,
                bool vertical = false) {
  ui::GraphicsContext context(size, true, scale);
  for (size_t i = 0; i < bands.size(); ++i) {
    const double end =
        i + 1 < bands.size() ? bands[i + 1].from : (vertical ? size.width : size.height);
    context.setFillColor(bands[i].color);
    context.fillRect(vertical ? ui::Rect(bands[i].from, 0, end - bands[i].from, size.height)
                              : ui::Rect(0, bands[i].from, size.width, end - bands[i].from));
  }
  return context.takeImage();
}

const ui::Rgba kOperationsRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255};

TEST(ImageOperationsTest, CropsCutTheRegionOfTheRuleAndAnswerScaleOne) {
  // 500 × 300: 50 points of red either side of a blue 4:3 middle.
  const auto wide =
      banded({500, 300}, 1,
             {{0, ui::Color::red()}, {50, ui::Color::blue()}, {450, ui::Color::red()}}, true);
  const auto middle = ImageUtil::imageTo4b3(wide);
  ASSERT_TRUE(middle);
  EXPECT_EQ(middle->size(), ui::Size(400, 300));
  EXPECT_EQ(middle->bitmap().rgba(0, 0), kBlue);
  EXPECT_EQ(middle->bitmap().rgba(399, 299), kBlue);

  // Already 4:3, or a target that is not: the receiver itself.
  const auto fourThree = banded({400, 300}, 1, {{0, ui::Color::red()}});
  EXPECT_EQ(ImageUtil::imageTo4b3(fourThree), fourThree);
  EXPECT_EQ(ImageUtil::imageTo4b3AtSize(wide, {600, 600}), wide);

  // Points times the scale: (10, 10, 50, 50) of a scale-2 image is the bitmap's (20, 20, 100, 100).
  const auto retina = banded({100, 100}, 2, {{0, ui::Color::red()}, {10, ui::Color::blue()}});
  const auto cut = ImageUtil::imageAtRect(retina, {10, 10, 50, 50});
  EXPECT_DOUBLE_EQ(cut->scale(), 1);
  EXPECT_EQ(cut->size(), ui::Size(100, 100));
  EXPECT_EQ(cut->bitmap().rgba(0, 0), kBlue);
  EXPECT_EQ(ImageUtil::imageFromImage(retina, {0, 0, 40, 30})->bitmap().rgba(0, 19),
            kOperationsRed);
}

TEST(ImageOperationsTest, ATallPhotoForTheCarFormatIsScaledThenCutAtTheMiddle) {
  // 2,448 × 3,264 at 800 × 600: scaled by 800 ÷ 2,448 to 800 × 1,066.67, cut at y 233.33. The
  // part kept is blue; red above it and green below it must be gone.
  const double top = 233.333 * 2448 / 800, bottom = (233.333 + 600) * 2448 / 800;
  const auto photo = banded(
      {2448, 3264}, 1,
      {{0, ui::Color::red()}, {top - 2, ui::Color::blue()}, {bottom + 2, ui::Color::green()}});
  const auto car = ImageUtil::imageTo4b3AtSize(photo, {800, 600});
  ASSERT_TRUE(car);
  // Cut from the screen-scale picture (scale 2), answered at scale 1.
  EXPECT_EQ(car->size(), ui::Size(1600, 1200));
  EXPECT_EQ(car->bitmap().rgba(800, 0), kBlue);
  EXPECT_EQ(car->bitmap().rgba(800, 1198), kBlue);

  // A wide photo already 4:3 is only scaled.
  const auto wide = banded({3264, 2448}, 1, {{0, ui::Color::green()}});
  EXPECT_EQ(ImageUtil::imageTo4b3AtSize(wide, {800, 600})->size(), ui::Size(800, 600));
}

TEST(ImageOperationsTest, GreyMapsPureRedTo76) {
  const auto red = ImageUtil::imageWithColor(ui::Color::red(), {4, 3});
  const auto grey = ImageUtil::toGrayImage(red);
  ASSERT_TRUE(grey);
  EXPECT_EQ(grey->size(), ui::Size(4, 3));
  EXPECT_EQ(grey->bitmap().rgba(1, 1), (ui::Rgba{76, 76, 76, 255}));
}

TEST(ImageOperationsTest, BoxSizesFollowTheLevelAndALowLevelStillBlurs) {
  struct Case {
    double level;
    int blurry;
    int blurred;
  };
  const Case cases[] = {{2, 49, 21}, {-1, 49, 21}, {0.5, 49, 21}, {0.1, 9, 5}, {0.01, 1, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(ImageUtil::blurryBoxSize(c.level), c.blurry) << c.level;
    EXPECT_EQ(ImageUtil::blurredBoxSize(c.level), c.blurred) << c.level;
  }
  // Below 0.02 the box would be −1: the picture comes back unblurred instead of failing.
  const auto sharp = banded({20, 20}, 1, {{0, ui::Color::red()}, {10, ui::Color::blue()}});
  const auto same = ImageUtil::blurryImage(sharp, 0.01);
  ASSERT_TRUE(same);
  EXPECT_EQ(same->bitmap(), sharp->bitmap());
  // A real blur mixes the bands at their border.
  const auto soft = ImageUtil::blurredImage(sharp, 0.5);
  ASSERT_TRUE(soft);
  const ui::Rgba mixed = soft->bitmap().rgba(10, 10);
  EXPECT_GT(mixed.r, 0);
  EXPECT_GT(mixed.b, 0);
  EXPECT_EQ(mixed.a, 255);
}

TEST(ImageOperationsTest, TheViewSnapshotIsTheSquareOfTheRectanglesWidthFiveBelowIt) {
  auto view = ui::View::create({0, 0, 200, 200});
  view->setBackgroundColor(ui::Color::red());
  auto marker = ui::View::create({10, 25, 1, 1});
  marker->setBackgroundColor(ui::Color::blue());
  view->addSubview(marker);
  const auto square = ImageUtil::screenshot(*view, {10, 20, 100, 40});
  ASSERT_TRUE(square);
  EXPECT_EQ(square->size(), ui::Size(100, 100));
  EXPECT_EQ(square->bitmap().rgba(0, 0), kBlue);
  EXPECT_EQ(square->bitmap().rgba(1, 0), kOperationsRed);
}

TEST(ImageOperationsTest, ColourImagesAndCompositionsHaveTheirSizesAndPlaces) {
  const auto dot = ImageUtil::createImageWithColor(ui::Color::blue());
  EXPECT_EQ(dot->size(), ui::Size(1, 1));
  EXPECT_DOUBLE_EQ(dot->scale(), 1);
  const auto triangle = ImageUtil::imageWithColorTriangleSize(ui::Color::red(), {20, 10});
  EXPECT_DOUBLE_EQ(triangle->scale(), 2);
  EXPECT_EQ(triangle->bitmap().rgba(20, 18), kOperationsRed);  // middle, near the base
  EXPECT_EQ(triangle->bitmap().rgba(1, 1).a, 0);     // top-left corner is outside

  const auto left = ImageUtil::imageWithColor(ui::Color::red(), {10, 10});
  const auto right = ImageUtil::imageWithColor(ui::Color::blue(), {5, 5});
  const auto merged = ImageUtil::mergerImage1(left, right, {20, 10});
  EXPECT_EQ(merged->bitmap().rgba(12, 2), kBlue);
  EXPECT_EQ(merged->bitmap().rgba(12, 7).a, 0);
  const auto composed = ImageUtil::addImageToImageAndSize(right, left, {10, 10});
  EXPECT_EQ(composed->bitmap().rgba(5, 1), kBlue);
  EXPECT_EQ(composed->bitmap().rgba(5, 8), kOperationsRed);
}

}  // namespace
