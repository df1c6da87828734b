#pragma once
// A navigator with a home screen on the test's phone, on which the market's panels open as their
// openers open them; an event log of what the panels tell their delegates. Closing checks that
// every screen was freed.

#include <memory>
#include <string>

#include "app/uikit/TQView.h"
#include "app/uikit/TQViewController.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"

namespace markettest {

class PanelStage {
 public:
  explicit PanelStage(qvtest::Phone phone = qvtest::Phone::Standard) : harness(phone) {
    navigator = TQViewController::create();
    TQViewController::setSharedNavigator(navigator);
    harness.show(navigator->view());
    navigator->openView(TQView::create(navigator->vMain()->bounds()), 0, 0);
  }
  ~PanelStage() {
    TQViewController::setSharedNavigator(nullptr);
    navigator.reset();
    harness.close();
  }

  ui::Rect bounds() const { return navigator->vMain()->bounds(); }
  // Opens a panel as its openers do and lets it slide in.
  template <class T>
  std::weak_ptr<T> open(std::shared_ptr<T> panel) {
    navigator->openView(panel, 0, 0);
    settle();
    return panel;
  }
  // Lets a slide in, or a slide out and the stack's closing after it, run to their ends.
  void settle() {
    for (int step = 0; step < 2; ++step) {
      harness.settle();
      qvtest::advance(0.2);
    }
    harness.settle();
  }
  qvtest::ViewDriver& driver() { return harness.driver(); }
  qvtest::EventLog& log() { return harness.log(); }
  // The screen on top of the stack.
  std::string topClass() const {
    auto top = navigator->vMain()->subviews();
    return top.empty() ? "" : top.back()->className();
  }

  qvtest::ScreenHarness harness;
  std::shared_ptr<TQViewController> navigator;
};

}  // namespace markettest
