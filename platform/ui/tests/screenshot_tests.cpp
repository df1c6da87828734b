/*
 * Renders views to PNG files in the test sandbox and checks both the pixels and the failure
 * results. It also checks that the screenshot guard leaves nothing on disk for a passing test;
 * that test passes its directory through an environment variable, set before the path is asked for
 * and unset at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/ui/image.h"
#include "platform/ui/screenshot.h"
#include "platform/ui/view.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screenshot_on_failure.h"

namespace ui {
namespace {

TEST(Screenshot, WritesThePngOfTheViewAtScale) {
  auto view = View::create({0, 0, 30, 20});
  view->setBackgroundColor(Color::red());
  const auto path = std::filesystem::path(qvtest::sandboxRoot()) / "shot.png";
  ASSERT_TRUE(writeScreenshot(*view, path.string(), 2));
  std::ifstream file(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
  auto image = Image::fromData(bytes);
  ASSERT_TRUE(image);
  // 30 points at scale 2 give 60 pixels, and pixel (30, 20) is the middle of the 60 by 40 picture,
  // clear of its edges.
  EXPECT_EQ(image->bitmap().width(), 60);
  EXPECT_EQ(image->bitmap().rgba(30, 20), (Rgba{255, 0, 0, 255}));
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".part"));
}

TEST(Screenshot, NothingToShowOrNowhereToWriteIsAFailure) {
  auto empty = View::create({0, 0, 0, 10});
  const auto dir = std::filesystem::path(qvtest::sandboxRoot());
  EXPECT_FALSE(screenshotPng(*empty, 2));
  EXPECT_FALSE(writeScreenshot(*empty, (dir / "empty.png").string(), 2));
  EXPECT_FALSE(std::filesystem::exists(dir / "empty.png"));
  auto view = View::create({0, 0, 10, 10});
  // This view can be drawn, so only the missing parent directories can make the write fail.
  EXPECT_FALSE(writeScreenshot(*view, (dir / "no" / "such" / "dir.png").string(), 1));
}

}  // namespace
}  // namespace ui

namespace qvtest {
namespace {

TEST(ScreenshotOnFailure, NamesTheFileAfterTheTestAndWritesNothingWhenItPasses) {
  const std::string dir = qvtest::sandboxRoot() + "/shots";
  setenv("QV_SCREENSHOT_DIR", dir.c_str(), 1);
  EXPECT_EQ(screenshotPathForCurrentTest(),
            dir + "/ScreenshotOnFailure.NamesTheFileAfterTheTestAndWritesNothingWhenItPasses.png");
  { ScreenshotOnFailure guard(ui::View::create({0, 0, 10, 10})); }
  // The guard's block has closed by now, so its destructor has already run.
  EXPECT_FALSE(std::filesystem::exists(dir));
  unsetenv("QV_SCREENSHOT_DIR");
}

}  // namespace
}  // namespace qvtest
