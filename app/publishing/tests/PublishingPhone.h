#pragma once
// A phone with a navigator on the manual clock, the way the application stacks its screens: a
// plain screen at the bottom, screens opened on it and driven through the view driver.

#include <memory>
#include <string>
#include <vector>

#include "app/uikit/TQView.h"
#include "app/uikit/TQViewController.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"
#include "tests/support/ui/view_driver.h"

namespace publishingtest {

struct PublishingPhone {
  qvtest::ScreenHarness harness;  // first: checks, after the rest has gone, that all was freed
  std::shared_ptr<TQViewController> navigator = TQViewController::create();

  explicit PublishingPhone(qvtest::Phone phone = qvtest::Phone::Standard) : harness(phone) {
    device::StandIns::analytics().clear();
    TQViewController::setSharedNavigator(navigator);
    harness.show(navigator->view());
    open(TQView::create(navigator->vMain()->bounds()), 0, 0);
  }
  ~PublishingPhone() { TQViewController::setSharedNavigator(nullptr); }

  void open(const std::shared_ptr<TQView>& screen, int animateOption, int removeOption) {
    navigator->openView(screen, animateOption, removeOption);
    settle();
  }
  void settle() {
    qvtest::advance(TQViewController::kLongDuration);
    harness.settle();
  }
  ui::Rect bounds() const { return navigator->vMain()->bounds(); }
  qvtest::ViewDriver& driver() { return harness.driver(); }
  std::vector<std::string> stack() const {
    std::vector<std::string> names;
    for (const auto& screen : navigator->vMain()->subviews())
      names.emplace_back(screen->className());
    return names;
  }
  static std::vector<std::string> events() {
    std::vector<std::string> ids;
    for (const auto& event : device::StandIns::analytics().events()) ids.push_back(event.id);
    return ids;
  }
};

}  // namespace publishingtest
