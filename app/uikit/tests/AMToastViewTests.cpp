// The toast on the platform's overlay: its style choice and how long a message stays, on the
// manual clock.

#include <gtest/gtest.h>

#include "app/uikit/AMToastView.h"
#include "platform/ui/progress_hud.h"
#include "tests/support/base/test_environment.h"

namespace {

class AMToastViewTest : public ::testing::Test {
 protected:
  void TearDown() override {
    ui::ProgressHUD::dismiss();
    qvtest::advance(1);
  }
};

TEST_F(AMToastViewTest, MessageStaysItsDurationOrLongerForLongTexts) {
  struct Case {
    std::string text;
    int seconds;
    double stays;
  };
  const Case cases[] = {
      {std::string(40, 'x'), 2, 2.9},
      {"十个字的一条提示消息", 1, 1.1},
      {"五个字提示", 2, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    AMToastView::toastView()->showMessage(c.text, nullptr, c.seconds);
    EXPECT_EQ(ui::ProgressHUD::status(), c.text);
    qvtest::advance(c.stays - 0.05);
    EXPECT_TRUE(ui::ProgressHUD::isVisible());
    qvtest::advance(1);
    EXPECT_FALSE(ui::ProgressHUD::isVisible());
  }
}

TEST_F(AMToastViewTest, ANewMessageReplacesTheOneShowing) {
  auto toast = AMToastView::toastView();
  EXPECT_EQ(AMToastView::toastView(), toast);
  toast->showMessage("保存失败", nullptr, 2);
  qvtest::advance(1.5);
  toast->showMessage("已保存", nullptr, 2);
  EXPECT_EQ(ui::ProgressHUD::status(), "已保存");
  qvtest::advance(1.5);
  EXPECT_TRUE(ui::ProgressHUD::isVisible());  // the time starts again
}

}  // namespace
