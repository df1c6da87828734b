// The image dots: where they are drawn, which image each page gets, and the cases that draw none.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/uikit/UIIndexControl.h"
#include "platform/base/bundle.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"
#include "platform/ui/image_bitmap.h"
#include "platform/ui/renderer.h"
#include "tests/support/base/test_environment.h"

namespace {

// Renders UIIndexControl into a bitmap and compares single pixels with the colours of two
// generated images. SetUp writes the PNGs into a sandbox folder and makes that folder the main
// bundle, so that the control can find them by name; TearDown puts the previous path back.
// Rendering at scale 1 makes a point equal to a pixel, which lets the expected coordinates be
// plain layout arithmetic.
const ui::Rgba kRedPixel{255, 0, 0, 255}, kBluePixel{0, 0, 255, 255}, kNoPixel{};

class UIIndexControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to be read before setMainPath below replaces it, since the bundle path is shared by the
    // whole process.
    original_ = base::Bundle::mainBundle().bundlePath();
    const auto folder = std::filesystem::path(qvtest::sandboxRoot()) / "dots";
    std::filesystem::create_directories(folder);
    // The current dot 7 × 7 red; the common dot larger (9 × 9) and blue, to be squeezed.
    write(folder / "dot_on.png", {7, 7}, ui::Color::red());
    write(folder / "dot_off.png", {9, 9}, ui::Color::blue());
    base::Bundle::setMainPath(folder.string());
  }
  void TearDown() override { base::Bundle::setMainPath(original_); }

  static void write(const std::filesystem::path& path, ui::Size size, ui::Color color) {
    ui::GraphicsContext context(size, true, 1);
    context.setFillColor(color);
    context.fillRect({{0, 0}, size});
    const auto png = context.takeImage()->pngData();
    // The temporary stream is destroyed, and so closed, at the end of this statement; the file is
    // complete before the bundle is pointed at it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png->data()),
               static_cast<std::streamsize>(png->size()));
  }

  static std::shared_ptr<ui::Image> render(const std::shared_ptr<UIIndexControl>& control) {
    return ui::snapshotView(*control, 1);
  }

 private:
  std::string original_;
};

TEST_F(UIIndexControlTest, FiveDotsAreDrawnCentredTenPointsApartInTheCurrentImagesSize) {
  auto control = UIIndexControl::create({0, 0, 100, 20}, "dot_on", "dot_off");
  control->setNumberOfPages(5);
  control->setCurrentPage(2);
  const auto image = render(control);
  const auto& pixels = image->bitmap();
  // Five 7-point dots and four 10-point gaps take 75 of the 100 points. (100 - 75) / 2 = 12.5,
  // drawn from 12, and the next dots follow at steps of 7 + 10 = 17.
  const int xs[] = {12, 29, 46, 63, 80};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const ui::Rgba colour = i == 2 ? kRedPixel : kBluePixel;
    // Vertically (20 - 7) / 2 = 6.5, drawn from 6, so a dot covers rows 6 to 12. These two probes
    // are its top left and bottom right pixels.
    EXPECT_EQ(pixels.rgba(xs[i], 6), colour);
    EXPECT_EQ(pixels.rgba(xs[i] + 6, 12), colour);
    // Squeezed into 7 × 7: nothing right of or below the dot.
    EXPECT_EQ(pixels.rgba(xs[i] + 7, 6), kNoPixel);
    EXPECT_EQ(pixels.rgba(xs[i], 13), kNoPixel);
  }
  EXPECT_EQ(pixels.rgba(11, 6), kNoPixel);
}

TEST_F(UIIndexControlTest, NoDotsWithoutPagesOrForASinglePageThatHides) {
  auto none = UIIndexControl::create({0, 0, 100, 20}, "dot_on", "dot_off");
  auto single = UIIndexControl::create({0, 0, 100, 20}, "dot_on", "dot_off");
  single->setNumberOfPages(1);
  single->setHidesForSinglePage(true);
  for (const auto& control : {none, single}) {
    const auto image = render(control);
    const auto& pixels = image->bitmap();
    // Row 9 runs through the middle of where dots would lie, so scanning its full width catches a
    // dot at any x.
    for (int x = 0; x < 100; ++x) ASSERT_EQ(pixels.rgba(x, 9), kNoPixel) << x;
  }
}

}  // namespace
