#pragma once
// Keeps a picture of a failing view test: while a guard lives, a failure in the running test makes
// the guard write the view's screenshot as PNG when it goes, and print where.
//
//   TEST(TopBar, ShowsTheBackTitle) {
//     auto bar = TQTopBar::create({0, 0, 375, 64});
//     qvtest::ScreenshotOnFailure shot(bar);
//     ...
//   }
//
// Files go to $QV_SCREENSHOT_DIR, else to "screenshots/" in the working directory (the test
// executable's build folder under CTest), named "<Suite>.<Test>.png".

#include <memory>
#include <string>

namespace ui {
class View;
}

namespace qvtest {

class ScreenshotOnFailure {
 public:
  explicit ScreenshotOnFailure(std::shared_ptr<ui::View> view, double scale = 2);
  ~ScreenshotOnFailure();
  ScreenshotOnFailure(const ScreenshotOnFailure&) = delete;
  ScreenshotOnFailure& operator=(const ScreenshotOnFailure&) = delete;

 private:
  std::shared_ptr<ui::View> view_;
  double scale_;
};

// Where the running test's screenshot goes.
std::string screenshotPathForCurrentTest();

}  // namespace qvtest
