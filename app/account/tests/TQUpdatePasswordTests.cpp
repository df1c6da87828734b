// The password change in normal mode, opened over a settings screen as the dealer services open
// it: what the device refuses before sending, what it sends, and how each answer ends.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/account/TQUpdatePassword.h"
#include "app/account/tests/AccountScreenTest.h"
#include "app/core/session/UserInfoModel.h"
#include "app/uikit/TQView.h"
#include "app/uikit/TQViewController.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "platform/ui/screen.h"
#include "platform/ui/text_field.h"
#include "tests/support/base/test_environment.h"

namespace accounttest {
namespace {

using Json = base::Json;
using Lines = qvtest::EventLog::Lines;
using qvtest::Reply;

// Puts a settings view and, above it, the password change on the navigator, so the tests expect
// the stack TQView, TQView, TQUpdatePassword. A test types with fill, presses with tapDone, then
// compares the toast or alert, the codes from doneEvents, the requests at the server and the event
// log. Analytics events pile up, so a row clears them before it types.
class PasswordChangeTest : public AccountScreenTest {
 protected:
  void SetUp() override {
    AccountScreenTest::SetUp();
    auto user = std::make_shared<UserInfoModel>();
    user->userkey = "UK-1";
    ASSERT_TRUE(UserInfoModel::saveModel(user));
    openPhone(qvtest::Phone::Standard);
    settings = TQView::create(ui::Screen::main().bounds());
    openOnNavigator(settings, 1);
    change = TQUpdatePassword::create(ui::Screen::main().bounds(), false);
    change->setTarget(settings);
    openOnNavigator(change, 1);
    // The lambda reads change when the notification comes and compares addresses, so the log tells
    // whether the screen itself sent it.
    tokens.push_back(base::NotificationCenter::defaultCenter().observe(
        this, TQUpdatePassword::kLogoutNotification, nullptr,
        [this](const base::Notification& notification) {
          log().add("logout", notification.object == change.get() ? "from the change" : "other");
        }));
    // Opening the two screens must not count: the back test expects exactly one event in all.
    device::StandIns::analytics().clear();
  }
  void TearDown() override {
    settings.reset();
    change.reset();
    AccountScreenTest::TearDown();
  }

  // Old, new and confirmation, typed into the rows through the keyboard.
  void fill(const std::string& old, const std::string& fresh, const std::string& again) {
    // The three fields are told apart by position alone, so findAll has to give them in the order
    // old, new, confirmation.
    auto fields =
        driver().findAll([](const ui::View& view) { return view.isKindOfClass("TextField"); });
    ASSERT_EQ(fields.size(), 3u);
    const std::string texts[] = {old, fresh, again};
    for (size_t i = 0; i < 3; ++i) {
      auto field = std::static_pointer_cast<ui::TextField>(fields[i]);
      // The same screen serves several rows, so text left from the row before is cleared first. An
      // empty entry then stays empty without a tap.
      field->setText("");
      if (texts[i].empty()) continue;
      ASSERT_TRUE(driver().tap(field));
      ASSERT_TRUE(driver().typeText(texts[i]));
    }
    change->endEditing(true);
    qvtest::advance(0.3);
  }
  void tapDone() {
    ASSERT_TRUE(driver().tap(driver().findOne<ui::Button>("完成")));
    driver().wait(ui::AlertView::kFadeDuration);
  }
  // Gathers the codes in the order sent, as an array. Comparing it with a one-element array
  // therefore checks both the text and that Done was reported once since the last clear.
  Json doneEvents() const {
    Json codes = Json::array();
    for (const auto& event : device::StandIns::analytics().events())
      if (event.id == "minePasswordDone") codes.push_back(event.attributes["code"]);
    return codes;
  }

  std::shared_ptr<TQView> settings;
  std::shared_ptr<TQUpdatePassword> change;
};

// Each row sets either alert or toast: a missing entry brings an alert, differing new passwords a
// toast. The row old1, New#Pass9 and an empty confirmation expects the alert 请确认新密码 and the same
// text as the analytics code.
TEST_F(PasswordChangeTest, MissingOrDifferingEntriesAreRefusedBeforeSending) {
  struct Case {
    std::string old, fresh, again;
    std::optional<std::string> alert;
    std::optional<std::string> toast;
  };
  const Case cases[] = {
      {"", "", "", "请输入旧密码", std::nullopt},
      {"old1", "", "", "请输入新密码", std::nullopt},
      {"old1", "New#Pass9", "", "请确认新密码", std::nullopt},
      {"old1", "New#Pass9", "New#Pass8", std::nullopt, "新密码不一致"},
      // Nothing is trimmed: a trailing space makes them differ.
      {"old1", "New#Pass9", "New#Pass9 ", std::nullopt, "新密码不一致"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.old + "/" + c.fresh + "/" + c.again);
    device::StandIns::analytics().clear();
    fill(c.old, c.fresh, c.again);
    tapDone();
    auto alerts = ui::AlertView::shownAlerts();
    if (c.alert) {
      ASSERT_EQ(alerts.size(), 1u);
      EXPECT_EQ(alerts[0]->title(), "提示");
      EXPECT_EQ(alerts[0]->message(), *c.alert);
      // The alert is closed and faded out, or the next row would count it among the shown alerts.
      driver().tap(driver().findOne<ui::Button>("确定"));
      qvtest::advance(ui::AlertView::kFadeDuration);
    } else {
      EXPECT_TRUE(alerts.empty());
      EXPECT_EQ(toast(), c.toast);
    }
    EXPECT_EQ(doneEvents(), (Json{c.alert ? *c.alert : *c.toast}));
    // Work still queued on the main loop runs first, so that a request started late would be
    // counted. The count covers the earlier rows as well and must stay 0.
    qvtest::drainMainLoop();
    EXPECT_EQ(server.requestCount(), 0u);
    settleToast();
  }
}

TEST_F(PasswordChangeTest, AnswersEndTheScreenOnlyOnSuccess) {
  Reply dropped;
  dropped.drop = Reply::Drop::WithoutAnswer;
  struct Case {
    std::string name;
    Reply reply;
    std::string toast;
    std::string code;
  };
  // A refusal shows the server's own message. Without an answer the wording is left open, which
  // the empty toast stands for. Both report 失败.
  const Case cases[] = {
      {"refused", Reply::json(R"({"returncode":3,"message":"旧密码错误"})"), "旧密码错误", "失败"},
      {"no answer", dropped, "", "失败"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    device::StandIns::analytics().clear();
    // The answer waits until the loading toast was seen, however quickly it would come.
    Reply reply = c.reply;
    reply.gate = "answer";
    server.closeGate(reply.gate);
    server.on("POST", kUpdatePasswordPath, reply);
    fill("old1", "New#Pass9", "New#Pass9");
    tapDone();
    EXPECT_EQ(toast(), "正在修改...");
    server.openGate(reply.gate);
    // The analytics event is the sign that the answer was handled; before it the loading toast
    // could still be up.
    ASSERT_TRUE(qvtest::runUntil([this] { return doneEvents().size() == 1; }));
    EXPECT_EQ(doneEvents(), (Json{c.code}));
    if (!c.toast.empty()) {
      EXPECT_EQ(toast(), c.toast);
    }
    // This holds for the row with no fixed wording too: the loading toast must have gone.
    EXPECT_NE(toast(), "正在修改...");
    EXPECT_EQ(stack(), (std::vector<std::string>{"TQView", "TQView", "TQUpdatePassword"}));
    EXPECT_TRUE(log().take().empty());
    settleToast();
  }

  // Passwords of spaces pass the device's checks and go as typed.
  server.on("POST", kUpdatePasswordPath, Reply::json(R"({"returncode":0})"));
  device::StandIns::analytics().clear();
  fill("secret1", "   ", "   ");
  tapDone();
  ASSERT_TRUE(qvtest::runUntil([this] { return !log().lines().empty(); }));
  const auto request = server.lastRequest();
  EXPECT_EQ(request.formValue("olderpwd"), kSecret1Cipher);
  EXPECT_EQ(request.formValue("newpwd"), kSpacesCipher);
  expectSigned(request);
  EXPECT_EQ(toast(), "修改成功");
  EXPECT_EQ(doneEvents(), (Json{"成功"}));
  // The settings screen goes, taking the change with it, before the session ends.
  EXPECT_EQ(log().take(), (Lines{"notification: NotificationLogout", "logout: from the change"}));
  qvtest::advance(TQViewController::kLongDuration);
  EXPECT_EQ(stack(), (std::vector<std::string>{"TQView"}));
}

TEST_F(PasswordChangeTest, BackClosesButTheEdgeSwipeDoesNot) {
  // The drag starts 5 points from the left edge, where a swipe back would begin, and runs to x
  // 300. The three screens must stay, and the single event counted below means that the swipe
  // reported nothing.
  driver().drag({{5, 300}, {300, 300}}, 0.3);
  qvtest::advance(TQViewController::kShortDuration);
  EXPECT_EQ(stack(), (std::vector<std::string>{"TQView", "TQView", "TQUpdatePassword"}));
  ASSERT_TRUE(driver().tap(driver().findOne<ui::Button>("返回")));
  qvtest::advance(TQViewController::kShortDuration);
  EXPECT_EQ(stack(), (std::vector<std::string>{"TQView", "TQView"}));
  const auto events = device::StandIns::analytics().events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].id, "minePasswordBack");
}

}  // namespace
}  // namespace accounttest
