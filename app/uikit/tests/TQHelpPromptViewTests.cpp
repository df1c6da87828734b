// The night-mode prompt: either answer stores the flag, shows the status bar and removes the
// prompt after its fade; other kinds are empty.

#include <gtest/gtest.h>

#include "app/uikit/TQHelpPromptView.h"
#include "platform/base/user_defaults.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/view_driver.h"

namespace {

// Answers the prompt of kind 100 once with each button, in a window of its own, and checks what
// happens at the tap apart from what waits for the fade. A prompt of another kind is the contrast:
// it has no subviews and leaves the status bar alone.
TEST(TQHelpPromptViewTest, EitherAnswerStoresTheFlagAndRemovesThePromptAfterItsFade) {
  for (const char* answer : {"我就不", "好的呢"}) {
    SCOPED_TRACE(answer);
    // The defaults outlive a pass, so the second answer would otherwise find the flag already set
    // by the first.
    base::UserDefaults::standardUserDefaults().setBool(false, "kConfigIsShowNightPrompt");
    auto root = ui::View::create({0, 0, 375, 667});
    auto prompt = TQHelpPromptView::create(root->bounds(), 100);
    root->addSubview(prompt);
    auto window = qvtest::showInWindow(root);
    qvtest::ViewDriver driver;
    EXPECT_TRUE(ui::StatusBar::shared().isHidden());
    EXPECT_NE(driver.findByText("光线暗啦~切换到夜间模式保护眼睛吧！\nBaby~"), nullptr);
    driver.wait(1);
    EXPECT_TRUE(driver.tap(driver.findByText(answer)));
    EXPECT_TRUE(base::UserDefaults::standardUserDefaults().boolForKey("kConfigIsShowNightPrompt"));
    EXPECT_FALSE(ui::StatusBar::shared().isHidden());
    driver.wait(0.35);
    // Still there after 0.35 s and gone by 0.45 s, while flag and status bar changed at the tap.
    EXPECT_EQ(prompt->superview(), root);
    driver.wait(0.1);
    EXPECT_EQ(prompt->superview(), nullptr);
  }
}

TEST(TQHelpPromptViewTest, OtherKindsAreEmpty) {
  auto prompt = TQHelpPromptView::create({0, 0, 375, 667}, 3);
  EXPECT_TRUE(prompt->subviews().empty());
  EXPECT_FALSE(ui::StatusBar::shared().isHidden());
  EXPECT_EQ(prompt->viewTag(), 3);
}

}  // namespace
