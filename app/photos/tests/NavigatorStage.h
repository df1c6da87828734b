#pragma once
// A screen opened on a fresh shared navigator over a home screen, as the application opens its
// editors. The stage goes last: by then the test has let go of the screen, which must be freed.
//
//   struct EditorScreen {
//     NavigatorStage stage{qvtest::Phone::Small};  // first member: closes last
//     std::shared_ptr<TQEditPhotosView> editor = stage.open(TQEditPhotosView::create(…), 4);
//   };

#include <gtest/gtest.h>

#include <memory>

#include "app/uikit/TQView.h"
#include "app/uikit/TQViewController.h"
#include "platform/device/device_profile.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"

namespace phototest {

class NavigatorStage {
 public:
  explicit NavigatorStage(qvtest::Phone phone) : harness(phone) { build(); }
  explicit NavigatorStage(const device::DeviceProfile& profile) : harness(profile) { build(); }
  ~NavigatorStage() {
    home.reset();
    TQViewController::setSharedNavigator(nullptr);
    navigator.reset();
    harness.close();
    EXPECT_TRUE(opened.expired()) << "the screen outlived its stage";
  }

  ui::Rect bounds() const { return navigator->vMain()->bounds(); }
  // Opens the screen after the animation `option` and answers it.
  template <typename Screen>
  std::shared_ptr<Screen> open(std::shared_ptr<Screen> screen, int option) {
    opened = screen;
    navigator->openView(screen, option, 0);
    qvtest::advanceFrameByFrame(0.5);
    return screen;
  }
  qvtest::ViewDriver& driver() { return harness.driver(); }

  qvtest::ScreenHarness harness;
  std::shared_ptr<TQViewController> navigator;
  std::shared_ptr<TQView> home;
  std::weak_ptr<TQView> opened;

 private:
  void build() {
    navigator = TQViewController::create();
    TQViewController::setSharedNavigator(navigator);
    harness.show(navigator->view());
    home = TQView::create(bounds());
    navigator->openView(home, 0, 0);
  }
};

}  // namespace phototest
