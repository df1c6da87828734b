// The car panel on a 320 × 568 phone: where it starts and comes to rest, its size for the
// delegate's content, and closing by the close button once however fast it is tapped.

#include <gtest/gtest.h>

#include "app/uikit/TQBlurView.h"
#include "app/uikit/TQCarToastView.h"
#include "platform/ui/button.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"

namespace {

// Raises the car panel on a small simulated phone and follows it through its frames, its superview
// and the log of a recording delegate. The delegate supplies an optional content height and a
// content view, and notes which button callback reached it. Panel wires root view, delegate and
// toast together and shows the toast at once, so each test starts with the rise under way and
// steps the clock itself.
class Owner : public TQCarToastViewDelegate {
 public:
  std::optional<double> height;
  bool handlesFinish = false;
  std::vector<std::string> log;
  std::optional<double> getToastSubViewHeight() override { return height; }
  std::shared_ptr<ui::View> toastView(TQCarToastView&) override { return content; }
  void carToastViewOnClickCanelBtn(TQCarToastView&, ui::Button&) override {
    log.push_back("cancel");
  }
  // Flipped between two taps of one test, so the toast has to ask again at the tap; an answer kept
  // from setDelegate would be out of date.
  bool respondsToCarToastViewOnClickFinishBtn() const override { return handlesFinish; }
  void carToastViewOnClickFinishBtn(TQCarToastView&, ui::Button&) override {
    log.push_back("finish");
  }
  std::shared_ptr<ui::View> content = ui::View::create({0, 0, 200, 100});
};

// The harness is declared first, so it is built before the views and destroyed after them.
struct Panel {
  qvtest::ScreenHarness harness{qvtest::Phone::Small};
  std::shared_ptr<ui::View> root = ui::View::create({0, 0, 320, 568});
  std::shared_ptr<Owner> owner = std::make_shared<Owner>();
  std::shared_ptr<TQCarToastView> toast;
  Panel() {
    harness.show(root);
    toast = TQCarToastView::create({0, 0, 320, 568}, "立即收藏", 1);
    toast->setDelegate(owner);
    toast->showInView(root);
  }
};

TEST(TQCarToastViewTest, RisesFromBelowTheScreenAndRestsCentred) {
  Panel panel;
  // Made below the screen (the first rise has already set its end: centred 30 above the middle).
  const ui::Rect start = panel.toast->viewIphoneToast()->frame();
  // Centred across: (320 − 270.08) / 2 = 24.96. The top is 284 − 30 − 161.88 = 92.12.
  EXPECT_NEAR(start.minX(), 24.96, 1e-9);
  EXPECT_NEAR(start.minY(), 568.0 / 2 - 30 - 323.76 / 2, 1e-9);
  EXPECT_NEAR(start.width(), 270.08, 1e-9);
  EXPECT_NEAR(start.height(), 323.76, 1e-9);
  EXPECT_EQ(panel.toast->closeButton()->frame(), ui::Rect());
  qvtest::advanceFrameByFrame(0.7);
  // At rest the centre is the middle of the screen, 30 points lower than where the first rise
  // ends.
  EXPECT_EQ(panel.toast->viewIphoneToast()->center(), ui::Point(160, 284));
  // The close button gets its frame only after the panel has settled: centred at (320 − 60) / 2 =
  // 130, and 40 below the panel.
  qvtest::advanceFrameByFrame(0.05);
  EXPECT_EQ(panel.toast->closeButton()->frame(),
            ui::Rect(130, panel.toast->viewIphoneToast()->frame().maxY() + 40, 60, 60));
}

TEST(TQCarToastViewTest, ThePanelGrowsWithItsContentUpToAMaximum) {
  struct Case {
    std::optional<double> height;
    double panelHeight;
  };
  // 0.34 × 568 = 193.12 above the content, at most 0.58 × 568 = 329.44.
  const Case cases[] = {{100, 293.12}, {200, 329.44}, {std::nullopt, 323.76}};
  for (const auto& c : cases) {
    Panel panel;
    panel.owner->height = c.height;
    // Panel's constructor has already shown the toast without a height, so the new one counts only
    // after a reload. A height of 200 would give 393.12 and is cut to 329.44.
    panel.toast->reloadToastViewSubViews();
    const ui::Rect frame = panel.toast->viewIphoneToast()->frame();
    EXPECT_NEAR(frame.height(), c.panelHeight, 1e-9);
    if (c.height) {
      EXPECT_EQ(panel.toast->finishButton()->frame(),
                ui::Rect(15.5, frame.height() - 55, frame.width() - 31, 44));
      EXPECT_EQ(panel.owner->content->superview(), panel.toast->viewIphoneToast());
    } else {
      EXPECT_EQ(panel.toast->finishButton()->frame(), ui::Rect());
    }
  }
}

TEST(TQCarToastViewTest, TwoCloseTapsWithinAThirdOfASecondCloseItOnce) {
  Panel panel;
  auto& driver = panel.harness.driver();
  qvtest::advanceFrameByFrame(0.75);
  qvtest::advance(1);  // past any earlier tap's debounce
  ASSERT_TRUE(driver.tap(panel.toast->closeButton()));
  // Sent straight to the button, so the second tap does not depend on a touch finding it.
  panel.toast->closeButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
  EXPECT_EQ(panel.owner->log, std::vector<std::string>{"cancel"});
  EXPECT_TRUE(panel.toast->closeButton()->isHidden());
  qvtest::advanceFrameByFrame(0.85);
  EXPECT_EQ(panel.toast->superview(), nullptr);
  EXPECT_EQ(panel.toast->blurView()->alpha(), 0);
}

TEST(TQCarToastViewTest, TheActionButtonActsOnlyForADelegateThatHandlesIt) {
  Panel panel;
  // Without a content height the action button has an empty frame and could not be tapped.
  panel.owner->height = 100;
  panel.toast->reloadToastViewSubViews();
  auto& driver = panel.harness.driver();
  qvtest::advanceFrameByFrame(0.75);
  qvtest::advance(1);
  driver.tap(panel.toast->finishButton());
  EXPECT_TRUE(panel.owner->log.empty());
  // An unhandled tap leaves the panel open; a handled one closes it as the close button does.
  EXPECT_EQ(panel.toast->superview(), panel.root);

  panel.owner->handlesFinish = true;
  qvtest::advance(1);
  driver.tap(panel.toast->finishButton());
  EXPECT_EQ(panel.owner->log, std::vector<std::string>{"finish"});
  qvtest::advanceFrameByFrame(0.85);
  EXPECT_EQ(panel.toast->superview(), nullptr);
}

}  // namespace
