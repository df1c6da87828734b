/*
 * Tests alerts through their delegate's log, their buttons and what the screen shows. AlertFixture
 * puts a root view on a harness screen, and AlertScreen records the present, click and dismiss
 * callbacks as text. A test shows an alert, waits out its fade, taps or dismisses it, then
 * compares the log; a tap adds a click entry, a dismissal in code does not. The list of shown
 * alerts is not tied to one fixture, so the fixture's destructor dismisses what is left.
 */
#include <gtest/gtest.h>

#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"
#include "platform/ui/window.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"
#include "tests/support/ui/view_driver.h"

namespace ui {
namespace {

class AlertScreen : public AlertViewDelegate {
 public:
  std::vector<std::string> log;
  std::optional<bool> enableFirstOther;

  void alertViewClickedButtonAtIndex(AlertView& a, int i) override {
    // The tag tells alerts apart when several share this delegate: tag 100 and button 1 give
    // "clicked 100:1".
    log.push_back("clicked " + std::to_string(a.tag()) + ":" + std::to_string(i));
  }
  void willPresentAlertView(AlertView&) override { log.push_back("willPresent"); }
  void didPresentAlertView(AlertView&) override { log.push_back("didPresent"); }
  void alertViewWillDismissWithButtonIndex(AlertView&, int i) override {
    log.push_back("willDismiss " + std::to_string(i));
  }
  void alertViewDidDismissWithButtonIndex(AlertView&, int i) override {
    log.push_back("didDismiss " + std::to_string(i));
  }
  std::optional<bool> alertViewShouldEnableFirstOtherButton(AlertView& a) override {
    // Just whether a value is set counts, not which: with one, the answer comes from the text
    // field, and without one the delegate gives no opinion. Set it only for an alert with a text
    // field, since field 0 is dereferenced.
    if (!enableFirstOther) return std::nullopt;
    return !a.textFieldAtIndex(0)->text().empty();
  }
};

struct AlertFixture {
  qvtest::ScreenHarness harness;  // first: closes after the members below let go
  std::shared_ptr<View> root = View::create();
  std::shared_ptr<AlertScreen> screen = std::make_shared<AlertScreen>();
  // Refers to the harness's own driver, so the harness must be declared, and thus built, before
  // it.
  qvtest::ViewDriver& driver = harness.driver();
  AlertFixture() { harness.show(root); }
  ~AlertFixture() {
    // Dismissed without animation, so that no fade is left running for the next test.
    for (auto& alert : AlertView::shownAlerts()) alert->dismissWithClickedButtonIndex(0, false);
  }
};

TEST(AlertViewTest, ButtonTapTellsTheIndexThenDismissesAfterTheFade) {
  AlertFixture f;
  auto alert = AlertView::create("提示", "确定要删除吗？", f.screen, "取消", {"删除"});
  alert->setTag(100);
  EXPECT_EQ(alert->cancelButtonIndex(), 0);
  EXPECT_EQ(alert->firstOtherButtonIndex(), 1);
  alert->show();
  f.driver.wait(AlertView::kFadeDuration);
  EXPECT_TRUE(alert->isVisible());
  // Two buttons sit side by side, the cancel button at the left.
  EXPECT_LT(alert->buttons()[0]->frame().origin.x, alert->buttons()[1]->frame().origin.x);
  EXPECT_TRUE(f.driver.tap(f.driver.findByText("删除")));
  // The alert stops counting as visible at the tap, before its fade has run.
  EXPECT_FALSE(alert->isVisible());
  f.driver.wait(AlertView::kFadeDuration);
  EXPECT_EQ(f.screen->log, (std::vector<std::string>{"willPresent", "didPresent", "clicked 100:1",
                                                     "willDismiss 1", "didDismiss 1"}));
  EXPECT_EQ(f.driver.findByText("确定要删除吗？"), nullptr);
}

// The alert fades in and out: half-way through either, half of it shows.
TEST(AlertViewTest, TheAlertShowsHalfFadedHalfWayThroughItsFades) {
  AlertFixture f;
  auto alert = AlertView::create("提示", "确定要删除吗？", f.screen, "取消", {"删除"});
  auto shownAlpha = [&] { return std::get<double>(*alert->layer()->presentationValue("opacity")); };
  alert->show();
  // The model's alpha is final at once; the layer's presentation value does the fading.
  EXPECT_EQ(alert->alpha(), 1);
  EXPECT_EQ(shownAlpha(), 0);
  f.driver.wait(AlertView::kFadeDuration / 2);
  EXPECT_NEAR(shownAlpha(), 0.5, 0.01);
  f.driver.wait(AlertView::kFadeDuration / 2 + 0.01);
  EXPECT_EQ(shownAlpha(), 1);
  alert->dismissWithClickedButtonIndex(0, true);
  f.driver.wait(AlertView::kFadeDuration / 2);
  EXPECT_NEAR(shownAlpha(), 0.5, 0.01);
  f.driver.wait(AlertView::kFadeDuration / 2 + 0.01);
  EXPECT_FALSE(alert->isVisible());
}

TEST(AlertViewTest, TouchesOutsideDoNothingAndProgrammaticDismissalSkipsTheClick) {
  AlertFixture f;
  int taps = 0;
  auto behind = Button::create({0, 0, 375, 100});
  behind->addTarget(
      nullptr, [&](Control&, const Event*) { ++taps; }, ControlEvent::TouchUpInside);
  f.root->addSubview(behind);
  auto alert = AlertView::create("提示", std::nullopt, f.screen, "好", {});
  alert->show();
  f.driver.wait(AlertView::kFadeDuration);
  f.driver.tapAt({187, 50});
  EXPECT_EQ(taps, 0);
  EXPECT_TRUE(alert->isVisible());
  f.screen->log.clear();
  alert->dismissWithClickedButtonIndex(0, false);
  // Without animation both dismissal calls come at once, with no wait and no click entry.
  EXPECT_EQ(f.screen->log, (std::vector<std::string>{"willDismiss 0", "didDismiss 0"}));
  // The same point now reaches the button, which proves that the alert had stopped the first tap.
  f.driver.tapAt({187, 50});
  EXPECT_EQ(taps, 1);
}

TEST(AlertViewTest, LaterAlertsShowInFrontAndTheEarlierReturnsAfterwards) {
  AlertFixture f;
  auto first = AlertView::create("一", std::nullopt, f.screen, "好", {});
  auto second = AlertView::create("二", std::nullopt, f.screen, "好", {});
  first->show();
  second->show();
  f.driver.wait(AlertView::kFadeDuration);
  // While the second alert is up, the first is not found by its text but stays among the shown
  // ones, so it comes back when the second goes.
  EXPECT_EQ(f.driver.findByText("一"), nullptr);
  ASSERT_NE(f.driver.findByText("二"), nullptr);
  f.driver.tap(second->buttons()[0]);
  f.driver.wait(AlertView::kFadeDuration);
  EXPECT_NE(f.driver.findByText("一"), nullptr);
  EXPECT_EQ(AlertView::shownAlerts(), (std::vector<std::shared_ptr<AlertView>>{first}));
}

TEST(AlertViewTest, TextInputStyleFocusesItsFieldAndAsksAboutTheFirstOtherButton) {
  AlertFixture f;
  f.screen->enableFirstOther = true;
  auto alert = AlertView::create("修改备注", std::nullopt, f.screen, "取消", {"确定", "稍后"});
  alert->setAlertViewStyle(AlertViewStyle::PlainTextInput);
  alert->setMessageAlignment(TextAlignment::Left);
  alert->show();
  f.driver.wait(AlertView::kFadeDuration);
  ASSERT_NE(alert->textFieldAtIndex(0), nullptr);
  EXPECT_EQ(alert->textFieldAtIndex(1), nullptr);
  EXPECT_TRUE(alert->textFieldAtIndex(0)->isFirstResponder());
  EXPECT_TRUE(Keyboard::shared().isVisible());
  EXPECT_FALSE(alert->buttons()[1]->isEnabled());
  // Typing comes after the check for a disabled button, so the delegate must be asked again for
  // the button to become enabled.
  f.driver.typeText("老客户");
  EXPECT_TRUE(alert->buttons()[1]->isEnabled());
  // Three buttons stack, the cancel button last.
  EXPECT_GT(alert->buttons()[0]->frame().origin.y, alert->buttons()[2]->frame().origin.y);
  f.driver.tap(alert->buttons()[1]);
  EXPECT_FALSE(Keyboard::shared().isVisible());
  // There is no wait after the tap: didDismiss follows once the fade is over, so willDismiss is
  // still the last entry.
  EXPECT_EQ(f.screen->log.back(), "willDismiss 1");
}

}  // namespace
}  // namespace ui
