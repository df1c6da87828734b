/*
 * Shows progress alerts, button alerts, action sheets and waiting panels over a screen-sized
 * button and checks their layout, their callbacks and how one gives way to the next. Alerts on
 * screen are listed by the static AlertView::shownAlerts(), which outlives a single test, so the
 * fixture's destructor dismisses those still there. Fades and content changes take driver time: a
 * test shows an alert, waits for kFadeDuration and then taps or checks. The logs give the order of
 * events, and tapsBehind tells whether a touch got past the alert.
 */
#include <gtest/gtest.h>

#include "platform/ui/activity_indicator_view.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_alert_view.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"
#include "tests/support/ui/view_driver.h"

namespace ui {
namespace {

class ProgressAlertWatcher : public AlertViewDelegate {
 public:
  // The fixture's appeared handler writes here too, so its order relative to the delegate calls
  // can be checked.
  std::vector<std::string> log;
  void didPresentAlertView(AlertView&) override { log.push_back("didPresent"); }
  void alertViewDidDismissWithButtonIndex(AlertView&, int) override { log.push_back("didDismiss"); }
};

struct ProgressAlertFixture {
  qvtest::ScreenHarness harness;  // first: closes after the members below let go
  std::shared_ptr<View> root = View::create();
  std::shared_ptr<ProgressAlertWatcher> watcher = std::make_shared<ProgressAlertWatcher>();
  qvtest::ViewDriver& driver = harness.driver();
  int tapsBehind = 0;
  ProgressAlertFixture() {
    harness.show(root);
    // Covers the whole 375 by 667 area, so a touch that gets past an alert is counted wherever it
    // lands.
    auto behind = Button::create({0, 0, 375, 667});
    behind->addTarget(
        nullptr, [this](Control&, const Event*) { ++tapsBehind; }, ControlEvent::TouchUpInside);
    root->addSubview(behind);
  }
  ~ProgressAlertFixture() {
    // Runs while the members still exist, which matters because the appeared handler captures this
    // fixture and writes to its watcher.
    for (auto& alert : AlertView::shownAlerts()) alert->dismissWithClickedButtonIndex(0, false);
  }
  // The delegate and the handler are set before show() so that no event is missed. The alert is
  // returned before its fade has run; callers that need it fully shown wait for kFadeDuration.
  std::shared_ptr<ProgressAlertView> show() {
    auto alert = ProgressAlertView::create("处理图片中", "请稍后...", "0 %");
    alert->setDelegate(watcher);
    alert->setAppearedHandler([this] { watcher->log.push_back("appeared"); });
    alert->show();
    return alert;
  }
};

TEST(ProgressAlertViewTest, ShowsTitleMessageAndBarWithoutButtonsAndSaysWhenItHasAppeared) {
  ProgressAlertFixture f;
  auto alert = f.show();
  EXPECT_FALSE(alert->hasAppeared());
  EXPECT_TRUE(f.watcher->log.empty());
  f.driver.wait(AlertView::kFadeDuration);
  // Told before the delegate, once.
  EXPECT_EQ(f.watcher->log, (std::vector<std::string>{"appeared", "didPresent"}));
  EXPECT_TRUE(alert->buttons().empty());
  for (const char* text : {"处理图片中", "请稍后...", "0 %"}) {
    EXPECT_NE(f.driver.findByText(text), nullptr) << text;
  }
  // The bar's label lies under the message, inside the panel.
  auto message = f.driver.findByText("请稍后...");
  auto label = f.driver.findByText("0 %");
  // Both rectangles are converted to the same coordinates before they are compared. The label's
  // top may reach up to one point above the message's bottom.
  EXPECT_GT(label->convertRectToView(label->bounds(), nullptr).origin.y,
            message->convertRectToView(message->bounds(), nullptr).maxY() - 1);
  EXPECT_LE(label->convertRectToView(label->bounds(), nullptr).maxY(),
            alert->convertRectToView(alert->bounds(), nullptr).maxY());
  // A handler set after the fade runs at once.
  int late = 0;
  alert->setAppearedHandler([&] { ++late; });
  EXPECT_EQ(late, 1);
}

TEST(ProgressAlertViewTest, BarFollowsTheProgressWithinItsTrack) {
  ProgressAlertFixture f;
  auto alert = f.show();
  f.driver.wait(AlertView::kFadeDuration);
  struct Case {
    double fraction;
    const char* text;
    double expected;
  };
  // The last two fractions lie outside 0 to 1: 1.5 is kept as 1 and -0.2 as 0. The text is shown
  // as given and not worked out from the fraction.
  for (Case c :
       {Case{0.42, "42%", 0.42}, Case{1, "100%", 1}, Case{1.5, "100%", 1}, Case{-0.2, "0%", 0}}) {
    alert->setProgress(c.fraction, c.text);
    EXPECT_DOUBLE_EQ(alert->progress(), c.expected) << c.fraction;
    EXPECT_EQ(alert->progressText(), c.text);
    auto label = f.driver.findByText(c.text);
    ASSERT_NE(label, nullptr) << c.text;
    // The fill is the track's only subview; its width is the fraction of the track's.
    auto fill = label->superview()->subviews().back()->subviews().front();
    double track = fill->superview()->bounds().width();
    // On a track of zero width the next check would hold for every fraction, so a real width is
    // required first.
    EXPECT_GT(track, 100);
    EXPECT_DOUBLE_EQ(fill->frame().width(), track * c.expected) << c.fraction;
  }
}

TEST(ProgressAlertViewTest, BlocksTouchesWhileItShows) {
  ProgressAlertFixture f;
  auto alert = f.show();
  f.driver.wait(AlertView::kFadeDuration);
  // One touch near the top left corner and one at the middle of the screen; neither may reach the
  // button behind.
  f.driver.tapAt({30, 30});
  f.driver.tapAt({187, 333});
  EXPECT_EQ(f.tapsBehind, 0);
  EXPECT_TRUE(alert->isVisible());
}

TEST(ProgressAlertViewTest, TurnsIntoAMessageWithoutTitleThenGoesAwayWhenTheChangeHasEnded) {
  ProgressAlertFixture f;
  // The inner scope drops the test's own reference, so a successful lock() later shows that the
  // alert is kept alive while it is on screen.
  std::weak_ptr<ProgressAlertView> weak;
  {
    auto alert = f.show();
    weak = alert;
    f.driver.wait(AlertView::kFadeDuration);
    alert->setProgress(1, "100%");
    alert->finishWithMessage("图片处理完成");
    alert->finishWithMessage("图片上传失败");  // a second ending changes nothing
  }
  auto alert = weak.lock();
  ASSERT_NE(alert, nullptr);
  // An optional equals a string only when it holds a value, so the title must be set to empty
  // text; a missing title would fail.
  EXPECT_EQ(alert->title(), std::string());
  EXPECT_EQ(alert->message(), "图片处理完成");
  EXPECT_EQ(f.driver.findByText("100%"), nullptr);
  EXPECT_EQ(f.driver.findByText("请稍后..."), nullptr);
  EXPECT_NE(f.driver.findByText("图片处理完成"), nullptr);
  // Still there, still taking touches, while the change runs.
  EXPECT_TRUE(alert->isVisible());
  f.driver.tapAt({187, 333});
  EXPECT_EQ(f.tapsBehind, 0);
  // The end of the change starts the dismissal: isVisible() is false at once, while the list of
  // shown alerts is checked only after the fade.
  f.driver.wait(ProgressAlertView::kChangeDuration);
  EXPECT_FALSE(alert->isVisible());
  f.driver.wait(AlertView::kFadeDuration);
  EXPECT_TRUE(AlertView::shownAlerts().empty());
  EXPECT_EQ(f.watcher->log, (std::vector<std::string>{"appeared", "didPresent", "didDismiss"}));
  // Gives up the last reference held by the test. If the weak pointer has not expired then, a
  // handler or list still holds the alert.
  alert.reset();
  EXPECT_TRUE(weak.expired());
  // Touches reach the screen again.
  f.driver.tapAt({187, 333});
  EXPECT_EQ(f.tapsBehind, 1);
}

}  // namespace
}  // namespace ui

namespace ui {
namespace {

TEST(ProgressAlertViewTest, AlertButtonsRunTheirOwnBlocksThenTheAlertGoes) {
  ProgressAlertFixture f;
  std::vector<std::string> log;
  std::weak_ptr<ProgressAlertView> weak;
  {
    auto ask = ProgressAlertView::alert(std::nullopt, "是否需要涂抹");
    EXPECT_EQ(ask->form(), ProgressAlertView::Form::Alert);
    ask->addCancelButton("取消", [&](ProgressAlertView&) { log.push_back("取消"); });
    // The cancel button took index 0, so this one gets 1, and the same number reaches the
    // dismissed handler as "gone 1".
    EXPECT_EQ(ask->addButton("涂抹", [&](ProgressAlertView&) { log.push_back("涂抹"); }), 1);
    ask->setDismissedHandler([&](int index) { log.push_back("gone " + std::to_string(index)); });
    ask->show();
    weak = ask;
  }
  f.driver.wait(AlertView::kFadeDuration);
  // Side by side, the cancel button on the left.
  auto cancel = f.driver.findOne<Button>("取消");
  auto smear = f.driver.findOne<Button>("涂抹");
  EXPECT_EQ(cancel->frame().minY(), smear->frame().minY());
  EXPECT_LT(cancel->frame().minX(), smear->frame().minX());
  f.driver.tap(smear);
  // The button's block has run right after the tap, but the dismissed handler is not called until
  // the fade is over.
  EXPECT_EQ(log, (std::vector<std::string>{"涂抹"}));
  f.driver.wait(AlertView::kFadeDuration);
  EXPECT_EQ(log, (std::vector<std::string>{"涂抹", "gone 1"}));
  EXPECT_TRUE(AlertView::shownAlerts().empty());
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(f.tapsBehind, 0);
}

TEST(ProgressAlertViewTest, ActionSheetStacksItsButtonsAtTheBottomWithCancelLast) {
  ProgressAlertFixture f;
  int chosen = -1;
  auto sheet = ProgressAlertView::actionSheet("照片");
  // Added first on purpose of the check below: the cancel button must still end up beneath the
  // other one.
  sheet->addCancelButton("取消", nullptr);
  sheet->addButton("拍照", [&](ProgressAlertView&) { chosen = 1; });
  sheet->show();
  f.driver.wait(AlertView::kFadeDuration);
  auto cancel = f.driver.findOne<Button>("取消");
  auto camera = f.driver.findOne<Button>("拍照");
  EXPECT_EQ(cancel->frame().minX(), camera->frame().minX());
  EXPECT_GT(cancel->frame().minY(), camera->frame().minY());
  const Rect panel = sheet->convertRectToView(sheet->bounds(), nullptr);
  // The panel's lower edge sits kSheetMargin above the bottom of the 667 point high screen.
  EXPECT_DOUBLE_EQ(panel.maxY(), 667 - ProgressAlertView::kSheetMargin);
  // The cancel button has no block: it only closes the sheet.
  f.driver.tap(cancel);
  f.driver.wait(AlertView::kFadeDuration);
  EXPECT_EQ(chosen, -1);
  EXPECT_FALSE(sheet->isVisible());
}

TEST(ProgressAlertViewTest, ANewAlertReplacesTheOneOnScreen) {
  ProgressAlertFixture f;
  std::vector<std::string> log;
  auto first = ProgressAlertView::alert("一", std::nullopt);
  // This entry must never appear in the log: being replaced is not the same as having a button
  // tapped.
  first->addButton("好", [&](ProgressAlertView&) { log.push_back("first tapped"); });
  first->setDismissedHandler([&](int index) { log.push_back("first " + std::to_string(index)); });
  first->show();
  f.driver.wait(AlertView::kFadeDuration);
  // No wait follows, so the checks below require the first alert to be gone, and its handler
  // called, before any driver time passes.
  auto second = f.show();
  // The first goes at once, without a button; nothing waits behind the second.
  EXPECT_FALSE(first->isVisible());
  // The index -1 stands for a dismissal without a button.
  EXPECT_EQ(log, (std::vector<std::string>{"first -1"}));
  EXPECT_EQ(AlertView::shownAlerts(), (std::vector<std::shared_ptr<AlertView>>{second}));
  second->dismiss(true);
  f.driver.wait(AlertView::kFadeDuration);
  EXPECT_TRUE(AlertView::shownAlerts().empty());
  // Dismissing the second alert neither brings the first back nor calls its handler again.
  EXPECT_EQ(log, (std::vector<std::string>{"first -1"}));
  // A plain alert view is not replaced: it waits behind.
  auto plain = AlertView::create("提示", std::nullopt, nullptr, "好");
  plain->show();
  auto third = f.show();
  EXPECT_EQ(AlertView::shownAlerts().size(), 2u);
  // Without animation the dismissal takes effect at once, so the plain alert can be checked with
  // no wait.
  third->dismiss(false);
  EXPECT_TRUE(plain->isVisible());
}

TEST(ProgressAlertViewTest, FinishedProgressHoldsItsMessageThenGoes) {
  ProgressAlertFixture f;
  auto alert = f.show();
  f.driver.wait(AlertView::kFadeDuration);
  int dismissing = 0;
  // The hold of 0.5 starts after the content change. At 0.4 into it the alert is still visible; at
  // 0.4 + 0.1 = 0.5 it starts to go and the block runs.
  alert->finishWithMessage("图片处理完成", 0.5, [&] { ++dismissing; });
  f.driver.wait(ProgressAlertView::kChangeDuration);
  EXPECT_TRUE(alert->isVisible());
  EXPECT_EQ(dismissing, 0);
  f.driver.wait(0.4);
  EXPECT_TRUE(alert->isVisible());
  f.driver.wait(0.1);
  EXPECT_EQ(dismissing, 1);
  EXPECT_FALSE(alert->isVisible());
  f.driver.wait(AlertView::kFadeDuration);
  // The block belongs to the start of the dismissal; the end of the fade must not run it a second
  // time.
  EXPECT_EQ(dismissing, 1);
  EXPECT_TRUE(AlertView::shownAlerts().empty());
}

TEST(ProgressAlertViewTest, WaitingSpinsUnderNoTextUntilItsButtonOrTheNextAlertEndsIt) {
  ProgressAlertFixture f;
  std::vector<std::string> log;
  // Makes a waiting alert and returns it once it has faded in. Its cancel block and its dismissed
  // handler share one log, which shows their order.
  auto waiting = [&] {
    auto alert =
        ProgressAlertView::waiting("取消", [&](ProgressAlertView&) { log.push_back("cancel"); });
    alert->setDismissedHandler([&](int index) { log.push_back(std::to_string(index)); });
    alert->show();
    f.driver.wait(AlertView::kFadeDuration);
    return alert;
  };

  auto alert = waiting();
  EXPECT_EQ(alert->form(), ProgressAlertView::Form::Waiting);
  // A missing title and an empty one are both accepted, and likewise for the message.
  EXPECT_FALSE(alert->title().has_value() && !alert->title()->empty());
  EXPECT_FALSE(alert->message().has_value() && !alert->message()->empty());
  // These two must hold before going on, since the code below reads the first button and
  // dereferences the spinner.
  ASSERT_EQ(alert->buttons().size(), 1u);
  ASSERT_TRUE(alert->spinner());
  EXPECT_TRUE(alert->spinner()->isAnimating());
  EXPECT_FALSE(alert->spinner()->isHidden());
  // The spinner sits inside the panel, above the button.
  const Rect spinner = alert->spinner()->convertRectToView(alert->spinner()->bounds(), nullptr);
  const Rect button = alert->buttons()[0]->convertRectToView(alert->buttons()[0]->bounds(), nullptr);
  const Rect panel = alert->convertRectToView(alert->bounds(), nullptr);
  EXPECT_GE(spinner.origin.y, panel.origin.y);
  // Half a point of overlap is allowed here, and half a point off centre below.
  EXPECT_LE(spinner.maxY(), button.origin.y + 0.5);
  EXPECT_NEAR(spinner.midX(), panel.midX(), 0.5);
  f.driver.tapAt({20, 20});
  EXPECT_EQ(f.tapsBehind, 0) << "it takes every touch";

  f.driver.tap(f.driver.findOne<Button>("取消"));
  f.driver.wait(AlertView::kFadeDuration);
  // The button's own block comes first, then the dismissed handler with that button's index, 0.
  EXPECT_EQ(log, (std::vector<std::string>{"cancel", "0"}));
  EXPECT_TRUE(AlertView::shownAlerts().empty());

  // What comes after the wait takes its place at once; its button was not tapped.
  log.clear();
  alert = waiting();
  auto error = ProgressAlertView::alert("出错了", "请稍后再试");
  error->addButton("确定", nullptr);
  // Again no wait: the waiting alert must be gone as soon as show() returns, with -1 because its
  // button was not used.
  error->show();
  EXPECT_FALSE(alert->isVisible());
  EXPECT_EQ(log, (std::vector<std::string>{"-1"}));
  // The error alert is still showing when the test ends; the fixture's destructor dismisses it.
  EXPECT_EQ(AlertView::shownAlerts(), (std::vector<std::shared_ptr<AlertView>>{error}));
}

}  // namespace
}  // namespace ui
