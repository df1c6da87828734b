/*
 * Drives the message window over the status bar through the launched shell, with the test clock
 * standing in for real time. One route calls the window directly; the other goes through
 * TQMainView, which makes its own window when a push arrives or a subscription count is fetched,
 * and the tests then point `bar` at that one. What is visible is read back as one line of text, so
 * an expectation covers visibility, title and vertical position together. The system status bar is
 * state shared with the message window, so its hidden flag is checked beside the text. Nothing
 * moves until a test advances the clock.
 */
#include <gtest/gtest.h>

#include "app/buying/TQAttentionView.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/CustomStatusBar.h"
#include "app/shell/LaunchApplication.h"
#include "app/shell/MainViewController.h"
#include "app/shell/TQMainView.h"
#include "app/shell/tests/ShellTest.h"
#include "platform/ui/button.h"
#include "platform/ui/screen.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/view_driver.h"

namespace {

using shelltest::ShellTest;
using Names = std::vector<std::string>;

// Holds the window under test and a tap counter that message callbacks increase. The callbacks
// capture the fixture and not the window, so they do not keep the window alive.
class StatusBarWindowTest : public ShellTest {
 protected:
  // The switch is set after the launch because it lives on the shared AppDelegate, and a message
  // shown while it is off leaves the window hidden.
  void SetUp() override {
    ShellTest::SetUp();
    launchApplication();
    passLaunchHost();
    AppDelegate::sharedAppDelegate()->setShowSTHonSaleVersion(true);
    bar = CustomStatusBar::create({260, 0, 115, 20});
  }
  // Gives "hidden", or the button's title and top edge: a message fully slid in reads "第一条 at 0".
  // A button without a title reads as empty text before the " at ".
  std::string shown() const {
    if (bar->isHidden()) return "hidden";
    return bar->btnStatusMsg()->titleForState(ui::ControlState::Normal).value_or("") + " at " +
           std::to_string(int(bar->btnStatusMsg()->frame().origin.y));
  }
  // Moves the clock in small steps, so that what a finished animation starts runs in time too.
  static void pass(double seconds) {
    // The tolerance of 1e-9 stops rounding in the repeated sum of 0.05 from adding a last, almost
    // empty step. The final step is cut to what remains: 1.98 s is 39 steps of 0.05 and one of
    // 0.03.
    for (double gone = 0; gone + 1e-9 < seconds; gone += 0.05)
      qvtest::advance(std::min(0.05, seconds - gone));
  }
  bool tap() {
    qvtest::ViewDriver driver;
    return driver.tap(bar->btnStatusMsg());
  }
  std::shared_ptr<CustomStatusBar> bar;
  int taps = 0;
};

// With the switch off the call must leave no trace: the callback is not kept and the message is
// not counted.
TEST_F(StatusBarWindowTest, StaysSilentWhileSwitchedOff) {
  AppDelegate::sharedAppDelegate()->setShowSTHonSaleVersion(false);
  bar->showStatusMessage("消息", [this] { ++taps; });
  qvtest::advance(1);
  EXPECT_EQ(shown(), "hidden");
  EXPECT_FALSE(bar->block());
  EXPECT_EQ(bar->showCount(), 0);
}

TEST_F(StatusBarWindowTest, AMessageWithoutTextShowsNothingNorHidesTheStatusBar) {
  const bool statusBarHidden = ui::StatusBar::shared().isHidden();
  bar->setAnimationTime(2);
  bar->showStatusMessage("", [this] { ++taps; });
  qvtest::advance(1);
  EXPECT_EQ(shown(), "hidden");
  EXPECT_EQ(ui::StatusBar::shared().isHidden(), statusBarHidden);
  EXPECT_EQ(bar->showCount(), 0);

  // Nor does a push without text.
  auto main = TQMainView::sharedMainView();
  // This payload has a type but no "aps" text. The main view still creates its window, which is
  // why `bar` can be taken from it and found hidden.
  main->updateStatusBarForPushNotificationWithInfo({{"t", 3}, {"st", 4}});
  qvtest::advance(1);
  bar = main->csb();
  ASSERT_TRUE(bar);
  EXPECT_EQ(shown(), "hidden");
  EXPECT_EQ(ui::StatusBar::shared().isHidden(), statusBarHidden);
}

// With a slide of 0.35 s the first message is in at 0.35 s and due out at 2.35 s. The checks fall
// at 2.25 s (still there), 3.0 s (gone, status bar back) and 4.5 s, just after the second
// message's retry at 4.35 s.
TEST_F(StatusBarWindowTest, AMessageSlidesInStaysAndSlidesOutAndALaterOneWaitsItsTurn) {
  bar->setAnimationTime(2);
  bar->showStatusMessage("第一条", [this] { ++taps; });
  EXPECT_TRUE(ui::StatusBar::shared().isHidden());
  pass(CustomStatusBar::kSlideDuration);
  EXPECT_EQ(shown(), "第一条 at 0");
  bar->showStatusMessage("第二条", nullptr);  // retried 1 × 2 × 2 s later, at 4.35 s
  pass(1.9);
  EXPECT_EQ(shown(), "第一条 at 0");
  pass(0.75);  // 2 s shown, then the slide out
  EXPECT_EQ(shown(), "hidden");
  EXPECT_FALSE(ui::StatusBar::shared().isHidden());
  EXPECT_EQ(bar->showCount(), 0);
  pass(1.5);
  EXPECT_EQ(shown(), "第二条 at 0");
  EXPECT_EQ(bar->showCount(), 1);
}

// No animation time is set here, so the message has no end of its own and even 600 s later the
// second one has not replaced it.
TEST_F(StatusBarWindowTest, AMessageThatStaysRunsEveryTapAndLetsNoOtherInUntilHidden) {
  bar->showStatusMessage("常驻", [this] { ++taps; });
  qvtest::advance(1);
  ASSERT_TRUE(tap());
  ASSERT_TRUE(tap());
  EXPECT_EQ(taps, 2);
  bar->showStatusMessage("另一条", nullptr);
  qvtest::advance(600);
  EXPECT_EQ(shown(), "常驻 at 0");

  bar->btnStatusMsg()->setEnabled(false);
  tap();
  EXPECT_EQ(taps, 2) << "a disabled button ignores taps";

  bar->hideStatusMessage();
  qvtest::advance(1);
  EXPECT_EQ(shown(), "hidden");
  // The fixture's pointer must be the last owner once the message is hidden; a timer or callback
  // still holding the window would keep `weak` from expiring.
  std::weak_ptr<CustomStatusBar> weak = bar;
  bar.reset();
  EXPECT_TRUE(weak.expired());
}

TEST_F(StatusBarWindowTest, SubscriptionNoteOpensTheListFromTheBottomUnlessItIsOpen) {
  server.on("POST", "/wdx/v1/Push/GetConcernCount.ashx",
            qvtest::Reply::json(R"({"returncode":0,"result":{"allcount":3}})"));
  server.on("GET", "/wdx/v1/Push/GetConcernCount.ashx",
            qvtest::Reply::json(R"({"returncode":0,"result":{"allcount":3}})"));
  auto main = TQMainView::sharedMainView();
  // Starting from 0 makes the fetched 3 a new count, which is what brings the note up.
  main->setSubscribeCount(0);
  bool done = false;
  main->getAttentionCount(true, [&](bool) { done = true; });
  ASSERT_TRUE(qvtest::runUntil([&] { return done; }));
  ASSERT_TRUE(main->csb());
  bar = main->csb();
  qvtest::advance(CustomStatusBar::kSlideDuration);
  EXPECT_EQ(shown(), std::string(TQMainView::kSubscriptionUpdateText) + " at 0");
  EXPECT_TRUE(bar->btnStatusMsg()->isEnabled());
  qvtest::advance(1);
  ASSERT_TRUE(tap());
  EXPECT_EQ(main->subscribeCount(), 0);
  auto navigator = MainViewController::sharedVCMain();
  auto list = std::dynamic_pointer_cast<TQAttentionView>(navigator->vMain()->subviews().back());
  ASSERT_TRUE(list);
  EXPECT_EQ(list->openAnimationOption(), 4) << "from the bottom, and closed the same way";
  qvtest::advance(3);

  // The count went back to 0 with the tap, so 3 is news again and the note is shown. Its button is
  // disabled because the list it would open is on screen.
  done = false;
  main->getAttentionCount(true, [&](bool) { done = true; });
  ASSERT_TRUE(qvtest::runUntil([&] { return done; }));
  EXPECT_FALSE(bar->btnStatusMsg()->isEnabled()) << "the list is open already";
  qvtest::advance(3);

  // No tap came after the previous fetch, so this 3 is compared with the same 3 and the note stays
  // away.
  done = false;
  main->getAttentionCount(true, [&](bool) { done = true; });
  ASSERT_TRUE(qvtest::runUntil([&] { return done; }));
  EXPECT_EQ(shown(), "hidden") << "the same count again shows nothing";
}

}  // namespace
