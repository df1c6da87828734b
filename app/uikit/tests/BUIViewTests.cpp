// Answers of action sheets and alerts handed to a block, and the earlier delegate given back.

#include <gtest/gtest.h>

#include "app/uikit/BUIView.h"
#include "platform/ui/action_sheet.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "tests/support/ui/screen_harness.h"

namespace {

// Shows sheets and alerts through BUIView on a simulated screen, taps a button by its title and
// checks who heard the answer. An index in ViewScreen's answers came through the completion, while
// a line in Listener's log came through the control's own delegate, so comparing the two shows
// which of them took the tap. The delegate left on the control afterwards shows whether the
// earlier one was put back.
class Listener : public ui::ActionSheetDelegate, public ui::AlertViewDelegate {
 public:
  std::vector<std::string> log;
  void actionSheetClickedButtonAtIndex(ui::ActionSheet&, int i) override {
    log.push_back("clicked " + std::to_string(i));
  }
  void actionSheetDidDismissWithButtonIndex(ui::ActionSheet&, int i) override {
    log.push_back("didDismiss " + std::to_string(i));
  }
  void alertViewClickedButtonAtIndex(ui::AlertView&, int i) override {
    log.push_back("alert clicked " + std::to_string(i));
  }
};

struct ViewScreen {
  qvtest::ScreenHarness harness;
  std::shared_ptr<ui::View> root = ui::View::create({0, 0, 375, 667});
  std::vector<long> answers;
  ViewScreen() { harness.show(root); }
  // The completion captures this, so the ViewScreen has to stay alive and in place for as long as
  // a control may still call it.
  BUIView::Completion record() {
    return [this](long index) { answers.push_back(index); };
  }
  void tap(const char* title, double wait) {
    auto& driver = harness.driver();
    // The first wait lets the control finish coming in, the second lets the dismissal run out
    // before a test reads the delegate or the log. Callers pass the control's own animation time.
    driver.wait(wait);
    EXPECT_TRUE(driver.tap(driver.findByText(title)));
    driver.wait(wait);
  }
};

TEST(BUIViewTest, ASheetWithoutDelegateHandsTheCancelIndexToItsBlockAndEndsWithoutDelegate) {
  ViewScreen screen;
  auto sheet =
      ui::ActionSheet::create(std::nullopt, nullptr, "取消", std::nullopt, {"拍照", "相册"});
  BUIView::showInView(*sheet, screen.root, screen.record());
  // The sheet was created with a null delegate, so a delegate found here was put in by showInView.
  EXPECT_NE(sheet->delegate(), nullptr);
  screen.tap("取消", ui::ActionSheet::kSlideDuration);
  // The two other titles take 0 and 1, and the cancel button comes after them as 2.
  EXPECT_EQ(screen.answers, (std::vector<long>{2}));
  EXPECT_EQ(sheet->delegate(), nullptr);
}

TEST(BUIViewTest, TheAnswerReachesTheBlockAndTheEarlierDelegateIsRestored) {
  ViewScreen screen;
  auto listener = std::make_shared<Listener>();
  auto sheet =
      ui::ActionSheet::create(std::nullopt, listener, "取消", std::nullopt, {"拍照", "相册"});
  BUIView::showInView(*sheet, screen.root, screen.record());
  screen.tap("相册", ui::ActionSheet::kSlideDuration);
  EXPECT_EQ(screen.answers, (std::vector<long>{1}));
  // The block took the tap; the restored delegate hears the rest of the dismissal.
  EXPECT_EQ(listener->log, (std::vector<std::string>{"didDismiss 1"}));
  EXPECT_EQ(sheet->delegate(), listener);

  // Shown again with a new block: the delegate recorded the first time comes back again.
  BUIView::showInView(*sheet, screen.root,
                      [&](long index) { screen.answers.push_back(10 + index); });
  screen.tap("拍照", ui::ActionSheet::kSlideDuration);
  // The first button is index 0 and the new block adds 10. A 0 here would mean that the first
  // block had answered again.
  EXPECT_EQ(screen.answers, (std::vector<long>{1, 10}));
  EXPECT_EQ(sheet->delegate(), listener);
}

TEST(BUIViewTest, AnAlertWithoutBlockKeepsItsDelegate) {
  ViewScreen screen;
  auto listener = std::make_shared<Listener>();
  auto alert = ui::AlertView::create("提示", "确定删除吗？", listener, "取消", {"确定"});
  BUIView::showWithCompletionHandler(*alert, nullptr);
  EXPECT_EQ(alert->delegate(), listener);
  screen.tap("确定", ui::AlertView::kFadeDuration);
  // In this alert the button beside cancel is 1, whereas in the sheets above the other titles
  // count from 0.
  EXPECT_EQ(listener->log, (std::vector<std::string>{"alert clicked 1"}));

  auto answered = ui::AlertView::create("提示", "确定删除吗？", listener, "取消", {"确定"});
  BUIView::showWithCompletionHandler(*answered, screen.record());
  screen.tap("确定", ui::AlertView::kFadeDuration);
  EXPECT_EQ(screen.answers, (std::vector<long>{1}));
  EXPECT_EQ(answered->delegate(), listener);
}

}  // namespace
