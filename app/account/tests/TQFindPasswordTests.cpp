// Password recovery as a person goes through it: the mobile number and the text-message code on
// the first step, the new password on the second, against the loopback server on the manual clock.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/account/TQFindPasswordCodeView.h"
#include "app/account/TQFindPasswordResetView.h"
#include "app/account/tests/AccountScreenTest.h"
#include "app/core/network/KZNetworkManager.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text_field.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/keyboard_driver.h"

namespace accounttest {
namespace {

using Json = base::Json;
using qvtest::Reply;

// Drives the two recovery screens by taps and typed text, with the server's answers registered per
// path by each test that needs them. The fixture opens the code step before each test and keeps a
// pointer to it; the reset step is reached through an accepted check or opened directly. Results
// are read from the toast, the navigator's stack and the requests the server received. A test that
// expects no request drains the main loop before it looks, so that a request still waiting there
// would be seen.
constexpr const char* kCodePath = "/public/getmobilecode.ashx";
constexpr const char* kFindPath = "/wdx/v1/dealer/FindPwd.ashx";
constexpr const char* kResetPath = "/wdx/v1/dealer/ResetPwd.ashx";
const ui::Color kGrey = ui::Color::fromRGB(141, 142, 144);

class PasswordRecoveryTest : public AccountScreenTest {
 protected:
  void SetUp() override {
    AccountScreenTest::SetUp();
    openPhone(qvtest::Phone::Standard);
    codeStep = TQFindPasswordCodeView::create(navigator->vMain()->bounds());
    openOnNavigator(codeStep, 1);
    // Cleared after the screen has opened, so that the tests count only events from their own
    // actions.
    device::StandIns::analytics().clear();
  }
  void TearDown() override {
    // The harness checks that the screens were freed when the phone closes, so this pointer must
    // go first.
    codeStep.reset();
    AccountScreenTest::TearDown();
  }

  std::shared_ptr<ui::TextField> row(int index) const { return codeStep->row(size_t(index)); }
  void type(int index, const std::string& text) {
    // The tap gives the row the focus, and the typed text goes to the focused field.
    ASSERT_TRUE(driver().tap(row(index)));
    ASSERT_TRUE(driver().typeText(text));
  }
  void tap(const char* title) { ASSERT_TRUE(driver().tap(driver().findOne<ui::Button>(title))); }
  // Until the server saw `path` and its answer was handled.
  void waitForRequest(const char* path) {
    // A request seen by the server is not enough, because its answer may still be on the way. A
    // path already requested earlier in the test meets the first condition at once, so this does
    // not wait for a second request to it.
    ASSERT_TRUE(qvtest::runUntil([&] {
      return !server.requestsFor(path).empty() &&
             KZNetworkManager::sharedManager().operationCount() == 0;
    }));
    qvtest::drainMainLoop();
  }
  // The countdown text belongs to the disabled state and "获取" to the normal one, so the state
  // decides which title is read. A missing button or title gives an empty text.
  std::string codeButtonTitle() const {
    auto button = codeStep->codeButton();
    return button
        ->titleForState(button->isEnabled() ? ui::ControlState::Normal : ui::ControlState::Disabled)
        .value_or("");
  }

  std::shared_ptr<TQFindPasswordCodeView> codeStep;
};

TEST_F(PasswordRecoveryTest, AnInvalidNumberSendsNoCodeRequest) {
  type(0, "13900");
  tap("获取");
  EXPECT_EQ(toast(), "输入错误，请正确填写手机号");
  // Five digits are refused before anything is sent, so the countdown must not have begun either.
  EXPECT_EQ(codeStep->codeCount(), 0);
  qvtest::drainMainLoop();
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(PasswordRecoveryTest, ASignedCodeRequestStartsTheCountdownWhichEndsAfter59Seconds) {
  server.on("POST", kCodePath, Reply::json(R"({"returncode":0,"message":"ok"})"));
  type(0, "13900000000");
  tap("获取");
  waitForRequest(kCodePath);
  const auto request = server.lastRequest();
  EXPECT_EQ(request.formValue("mobile"), "13900000000");
  EXPECT_EQ(request.formValue("type"), "6");
  expectSigned(request);
  const auto events = device::StandIns::analytics().events();
  // back() needs at least one event, so an empty list ends the test here.
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().id, "findPWCode");
  EXPECT_EQ(events.back().counter, 1);

  EXPECT_FALSE(codeStep->codeButton()->isEnabled());
  EXPECT_EQ(codeButtonTitle(), "59秒");
  // One tick a second, as a person sees it.
  for (int second = 1; second < 59; ++second) driver().wait(1);
  // The title starts at 59, and 58 waits of a second bring it to 1. The 59th, below, ends the
  // countdown and enables the button again.
  EXPECT_EQ(codeButtonTitle(), "1秒");
  driver().wait(1);
  EXPECT_TRUE(codeStep->codeButton()->isEnabled());
  EXPECT_EQ(codeButtonTitle(), "获取");
  EXPECT_FALSE(codeStep->isCounting());
}

// Leaving the screen another way than back (a swipe) leaves the countdown running; it ends with
// the screen.
TEST_F(PasswordRecoveryTest, AScreenLeftDuringTheCountdownIsFreed) {
  server.on("POST", kCodePath, Reply::json(R"({"returncode":0})"));
  type(0, "13900000000");
  tap("获取");
  waitForRequest(kCodePath);
  ASSERT_TRUE(codeStep->isCounting());
  // A weak pointer watches the screen without keeping it alive. The fixture's own pointer is
  // dropped below for the same reason; with it, the screen could never be freed.
  std::weak_ptr<TQFindPasswordCodeView> gone = codeStep;
  navigator->closeView(codeStep, 1);
  codeStep.reset();
  qvtest::advance(TQViewController::kShortDuration);
  harness->settle();
  // Gives the timer two more seconds in which it would tick if it were still running after the
  // screen has gone.
  driver().wait(2);
  EXPECT_TRUE(gone.expired());
}

// The focused row is kept above the keyboard, and the floating button puts the keyboard away.
TEST_F(PasswordRecoveryTest, TheKeyboardButtonShowsWithTheKeyboardAndClosesIt) {
  EXPECT_EQ(codeStep->btnCloseKeyboard()->alpha(), 0);
  ASSERT_TRUE(driver().tap(row(1)));
  driver().wait(0.3);
  const double keyboard = codeStep->keyboardHeight();
  // With a height of 0 the checks below would say nothing about the keyboard.
  ASSERT_GT(keyboard, 0);
  EXPECT_EQ(codeStep->svMain()->contentInset().bottom, keyboard);
  EXPECT_EQ(codeStep->btnCloseKeyboard()->alpha(), 1);
  // The button's lower edge lies 5 points below the keyboard's top edge: on a screen 667 high with
  // a keyboard of 216, at 456.
  EXPECT_EQ(codeStep->btnCloseKeyboard()->frame().maxY(),
            ui::Screen::main().bounds().size.height - keyboard + 5);
  ASSERT_TRUE(driver().tap(codeStep->btnCloseKeyboard()));
  driver().wait(0.3);
  EXPECT_FALSE(row(1)->isFirstResponder());
  EXPECT_EQ(codeStep->keyboardHeight(), 0);
  EXPECT_EQ(codeStep->svMain()->contentInset().bottom, 0);
  EXPECT_EQ(codeStep->btnCloseKeyboard()->alpha(), 0);
}

TEST_F(PasswordRecoveryTest, ARefusedCodeRequestShowsTheServersMessageAndStartsNoCountdown) {
  server.on("POST", kCodePath, Reply::json(R"({"returncode":1,"message":"发送过于频繁"})"));
  type(0, "13900000000");
  tap("获取");
  waitForRequest(kCodePath);
  // The toast is the message of the answer itself; a returncode other than 0, here 1, leaves the
  // button enabled.
  EXPECT_EQ(toast(), "发送过于频繁");
  EXPECT_TRUE(codeStep->codeButton()->isEnabled());
}

TEST_F(PasswordRecoveryTest, TypingRulesOfTheTwoRows) {
  // The mobile row: no trailing space, never more than 11 characters, deletions always.
  type(0, "1390000000 ");
  EXPECT_EQ(row(0)->text(), "1390000000");
  // The row holds ten digits by now, so the "1" fills it to 11 and the "2" is refused.
  ASSERT_TRUE(driver().typeText("12"));
  EXPECT_EQ(row(0)->text(), "13900000001");
  ASSERT_TRUE(driver().deleteBackward());
  EXPECT_EQ(row(0)->text(), "1390000000");
  // The code row: a committed text longer than 6 characters keeps its first 6.
  type(1, "12345678");
  EXPECT_EQ(row(1)->text(), "123456");
}

TEST_F(PasswordRecoveryTest, NextWithEmptyRowsCountsThemAndTurnsTheirTitlesRed) {
  const ui::Color red = ui::Color::fromRGB(255, 74, 74);
  tap("下一步");
  EXPECT_EQ(toast(), "您还有2项未填写");
  EXPECT_EQ(codeStep->rowTitle(0)->textColor(), red);
  EXPECT_EQ(codeStep->rowTitle(1)->textColor(), red);
  // The toast and the debounce have to pass before the screen is used again.
  settleToast();
  type(1, "1");
  // Typing turns back only the title of its own row; the mobile row is still empty and stays red.
  EXPECT_EQ(codeStep->rowTitle(1)->textColor(), kGrey);
  EXPECT_EQ(codeStep->rowTitle(0)->textColor(), red);
  qvtest::drainMainLoop();
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(PasswordRecoveryTest, AnAcceptedCheckOpensTheResetStepWhoseSuccessLeavesTheLoginScreen) {
  server.on("POST", kCodePath, Reply::json(R"({"returncode":0})"));
  // The result comes as a number, and the reset step is expected to hold it as the text "12345".
  server.on("GET", kFindPath, Reply::json(R"({"returncode":0,"result":12345})"));
  server.on("GET", kResetPath, Reply::json(R"({"returncode":0,"message":"ok"})"));
  // The leading space must not reach the server: the check request is expected to carry the bare
  // 11 digits.
  type(0, " 13900000000");
  type(1, "246810");
  tap("获取");
  waitForRequest(kCodePath);
  ASSERT_TRUE(codeStep->isCounting());
  // The next tap follows at once, so the debounce of the last one has to pass first.
  settleToast();
  tap("下一步");
  // The countdown stops before the answer comes.
  EXPECT_FALSE(codeStep->isCounting());
  EXPECT_EQ(codeButtonTitle(), "获取");
  waitForRequest(kFindPath);
  const auto check = server.lastRequest();
  EXPECT_EQ(check.queryValue("mobile"), "13900000000");
  EXPECT_EQ(check.queryValue("code"), "246810");
  expectSigned(check);
  qvtest::advance(TQViewController::kShortDuration);
  // Ends the test if another screen is on top, because the unchecked cast below relies on the
  // reset step being there.
  ASSERT_EQ(stack(), (std::vector<std::string>{"TQView", "TQFindPasswordCodeView",
                                               "TQFindPasswordResetView"}));
  auto reset = std::static_pointer_cast<TQFindPasswordResetView>(navigator->vTop());
  EXPECT_EQ(reset->dealerid(), "12345");
  EXPECT_EQ(reset->mobile(), "13900000000");
  EXPECT_EQ(reset->code(), "246810");

  settleToast();
  ASSERT_TRUE(driver().tap(reset->tfPassword()));
  ASSERT_TRUE(driver().typeText("secret1"));
  // Return moves the focus from the password to its confirmation, so the same text typed next
  // lands in the second field.
  ASSERT_TRUE(qvtest::pressReturn(driver()));
  ASSERT_TRUE(driver().typeText("secret1"));
  qvtest::advance(0.3);
  tap("完成");
  waitForRequest(kResetPath);
  const auto sent = server.lastRequest();
  // The password leaves the phone in its encrypted form, while the other values are the ones
  // handed over by the first step.
  EXPECT_EQ(sent.queryValue("password"), kSecret1Cipher);
  EXPECT_EQ(sent.queryValue("dealerid"), "12345");
  EXPECT_EQ(sent.queryValue("mobile"), "13900000000");
  EXPECT_EQ(sent.queryValue("code"), "246810");
  expectSigned(sent);
  EXPECT_EQ(toast(), "重置成功");
  qvtest::advance(TQViewController::kShortDuration);
  // Both recovery steps are closed at once, and only the plain screen at the bottom is left.
  EXPECT_EQ(stack(), (std::vector<std::string>{"TQView"}));
}

TEST_F(PasswordRecoveryTest, TheResetStepRefusesBeforeSendingAndBackKeepsTheFirstStep) {
  type(0, "13900000000");
  type(1, "246810");
  auto reset = TQFindPasswordResetView::create(navigator->vMain()->bounds());
  // Opened directly, without a check by the server, since these refusals come before any request.
  openOnNavigator(reset, 1);
  struct Case {
    const char* password;
    const char* confirmation;
    const char* message;
  };
  // Three spaces count as no password, but as a confirmation they count as text: beside "secret1"
  // they give the message for a mismatch, while an empty confirmation gives its own.
  const Case cases[] = {{"   ", "   ", "请输入新密码"},
                        {"secret1", "", "请确认新密码"},
                        {"secret1", "   ", "两次密码输入不一致"},
                        {"secret1", "secret2", "两次密码输入不一致"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    reset->tfPassword()->setText(c.password);
    reset->tfPasswordConfir()->setText(c.confirmation);
    // The last two cases expect the same message, so a toast left from the case before could pass
    // for the new one.
    settleToast();
    tap("完成");
    EXPECT_EQ(toast(), c.message);
  }
  qvtest::drainMainLoop();
  EXPECT_TRUE(server.requests().empty());
  ASSERT_TRUE(driver().tap(reset->tbTop()->btnLeft()));
  qvtest::advance(TQViewController::kShortDuration);
  EXPECT_EQ(stack(), (std::vector<std::string>{"TQView", "TQFindPasswordCodeView"}));
  // The first step stayed on the stack below, so its rows still hold what was typed before.
  EXPECT_EQ(row(0)->text(), "13900000000");
  EXPECT_EQ(row(1)->text(), "246810");
}

// The rows at x 20, 50 high, the hairlines one pixel, the code button at field width − 55.
TEST_F(PasswordRecoveryTest, FramesFollowTheFormStyle) {
  const double w = ui::Screen::main().bounds().size.width;
  const double h = ui::Screen::main().bounds().size.height;
  const double line = 1 / ui::Screen::main().scale();
  // The two rows of 50 fill a view 100 high, and each lower hairline ends at its row's bottom
  // edge: at a scale of 2 they start at 49.5 and 99.5. For a width of 375 the code button starts
  // at 300 and ends at 360.
  const std::pair<const char*, ui::Rect> expected[] = {
      {"TQTopBar", {0, 0, w, 64}},
      {"ScrollView", {0, 64, w, h - 64 - 70}},
      {"View", {0, 15, w, 100}},
      {"TextField", {20, 0, w - 20, 50}},
      {"TextField", {20, 50, w - 20, 50}},
      {"View", {0, 0, w, line}},
      {"View", {0, 50 - line, w, line}},
      {"View", {0, 100 - line, w, line}},
      {"Button", {w - 20 - 55, 60, 60, 29}},
  };
  expectFramesInOrder(*codeStep, {std::begin(expected), std::end(expected)});
}

}  // namespace
}  // namespace accounttest
