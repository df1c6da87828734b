// The toast on the platform's overlay: its style choice, how long a message stays, hiding, and
// its two touch modes with the cancel tap, on the manual clock and through the view driver.

#include <gtest/gtest.h>

#include "app/uikit/AMToastView.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/window.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/view_driver.h"

namespace {

class AMToastViewTest : public ::testing::Test {
 protected:
  void TearDown() override {
    ui::ProgressHUD::dismiss();
    qvtest::advance(1);
  }
};

// A screen with a button under the middle of the toast, shown in a window.
struct ToastScreen {
  std::shared_ptr<ui::View> root = ui::View::create({0, 0, 375, 667});
  std::shared_ptr<ui::Button> button = ui::Button::create({0, 280, 375, 100});
  std::shared_ptr<ui::Window> window;
  qvtest::ViewDriver driver;
  int buttonTaps = 0;

  ToastScreen() {
    button->addTarget(
        nullptr, [this](ui::Control&, const ui::Event*) { ++buttonTaps; },
        ui::ControlEvent::TouchUpInside);
    root->addSubview(button);
    window = qvtest::showInWindow(root);
  }
  void tapButtonArea() { driver.tapAt({187, 330}); }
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

TEST_F(AMToastViewTest, AMessageReplacesTheSpinnerWithoutAHideAndThenGoesByItself) {
  auto toast = AMToastView::toastView();
  toast->showLoading("加载中...", nullptr);
  EXPECT_EQ(ui::ProgressHUD::content(), ui::ProgressHUDContent::Spinner);
  qvtest::advance(5);
  EXPECT_TRUE(ui::ProgressHUD::isVisible());  // a spinner has no time limit
  auto panel = ui::ProgressHUD::panel();
  toast->showMessage("网络不给力", ui::Image::named("tips_icon_warning"), 1);
  EXPECT_EQ(ui::ProgressHUD::panel(), panel);  // in place, no fade between
  EXPECT_EQ(ui::ProgressHUD::content(), ui::ProgressHUDContent::Image);
  EXPECT_EQ(ui::ProgressHUD::status(), "网络不给力");
  qvtest::advance(1.2);
  EXPECT_FALSE(ui::ProgressHUD::isVisible());
}

TEST_F(AMToastViewTest, HideKeepsTheToastAMomentThenFadesIt) {
  ToastScreen screen;
  auto toast = AMToastView::toastView();
  toast->showLoading("提交中", nullptr);
  qvtest::advance(0.5);
  toast->hide();
  qvtest::advance(0.14);
  EXPECT_TRUE(ui::ProgressHUD::isVisible());
  qvtest::advance(0.02);
  EXPECT_FALSE(ui::ProgressHUD::isVisible());  // fading now
  EXPECT_NE(screen.driver.findByText("提交中"), nullptr);
  qvtest::advance(0.16);
  screen.driver.settle();
  EXPECT_EQ(screen.driver.findByText("提交中"), nullptr);
}

TEST_F(AMToastViewTest, ABlockingToastTakesTapsForItsCancelAPassThroughOneLetsThemThrough) {
  ToastScreen screen;
  int cancels = 0;
  AMToastView::toastView(true)->showLoading("加载中...", [&cancels] { ++cancels; });
  screen.tapButtonArea();
  EXPECT_EQ(screen.buttonTaps, 0);
  EXPECT_EQ(cancels, 1);

  AMToastView::toastView()->showLoading("加载中...", [&cancels] { ++cancels; });
  screen.tapButtonArea();
  EXPECT_EQ(screen.buttonTaps, 1);
  EXPECT_EQ(cancels, 1);

  // A loading without a block clears the stored one.
  AMToastView::toastView(true)->showLoading("加载中...", nullptr);
  screen.tapButtonArea();
  EXPECT_EQ(screen.buttonTaps, 1);
  EXPECT_EQ(cancels, 1);
}

TEST_F(AMToastViewTest, AModeChosenWhileAToastShowsAppliesAtTheNextShow) {
  ToastScreen screen;
  AMToastView::toastView(true)->showLoading("加载中...", nullptr);
  auto toast = AMToastView::toastView();  // pass-through from the next show on
  toast->updateMessage("仍在加载...");
  screen.tapButtonArea();
  EXPECT_EQ(screen.buttonTaps, 0);  // the backdrop stays
  toast->showMessage("加载失败", nullptr, 1);
  screen.tapButtonArea();
  EXPECT_EQ(screen.buttonTaps, 1);
}

}  // namespace
