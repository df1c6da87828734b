/*
 * Writes a picture of a view when its guard is destroyed and the running test has failed by then.
 * The guard shares ownership of the view, so the view is still there to draw. A guard still living
 * when a ScreenHarness closes would keep its view alive and be counted there, so it should go
 * first.
 */
#include "tests/support/ui/screenshot_on_failure.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "platform/ui/screenshot.h"

namespace qvtest {

std::string screenshotPathForCurrentTest() {
  const char* configured = std::getenv("QV_SCREENSHOT_DIR");
  // A variable that is set but empty counts as unset.
  const std::filesystem::path dir = configured && *configured
                                        ? std::filesystem::path(configured)
                                        : std::filesystem::path("screenshots");
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name =
      info ? std::string(info->test_suite_name()) + "." + info->name() : "outside-test";
  // Parameterised names carry '/', which must not become folders.
  for (char& c : name) {
    // "Sizes/Bar.Fits/0" becomes "Sizes_Bar.Fits_0.png".
    if (c == '/') c = '_';
  }
  return (dir / (name + ".png")).string();
}

ScreenshotOnFailure::ScreenshotOnFailure(std::shared_ptr<ui::View> view, double scale)
    : view_(std::move(view)), scale_(scale) {}

ScreenshotOnFailure::~ScreenshotOnFailure() {
  // This asks about the whole test so far, so a failure from before the guard was made counts too.
  if (!view_ || !::testing::Test::HasFailure()) return;
  const std::string path = screenshotPathForCurrentTest();
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  if (ui::writeScreenshot(*view_, path, scale_)) {
    std::cout << "Screenshot of the failing view: " << std::filesystem::absolute(path).string()
              << "\n";
    ::testing::Test::RecordProperty("screenshot", path);
  } else {
    std::cout << "Could not write the screenshot of the failing view to " << path << "\n";
  }
}

}  // namespace qvtest
