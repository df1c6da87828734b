// The car-transport screen as a dealer meets it: the provider notice once, the waiting dialog and
// its cancel, the token request, and how a refusal, a broken answer and a failure end the wait.

#include <gtest/gtest.h>

#include "app/shop/TQRurUduModel.h"
#include "app/shop/TQRurUduViewController.h"
#include "app/shop/tests/ShopScreenTest.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/user_defaults.h"
#include "platform/ui/activity_indicator_view.h"
#include "platform/ui/button.h"
#include "platform/ui/progress_alert_view.h"
#include "tests/support/base/test_environment.h"

namespace {

// Opens the car-transport screen against a local server and follows its dialogs: the notice, the
// wait for a token, and the error. Replies for the token path are set before the screen opens,
// since opening or acknowledging the notice starts the request. Whether the notice appears depends
// on a state kept in the user defaults, which the fixture clears and two of the tests set. Dialogs
// are shared by the whole application, so the fixture dismisses leftovers when a test ends.
constexpr const char* kTokenPath = "/wdx/v14/rurudu/GetAccessToken.ashx";

class CarTransportTest : public shoptest::ShopScreenTest {
 protected:
  void SetUp() override {
    ShopScreenTest::SetUp();
    // The acknowledgement is stored outside the screen and would carry over from an earlier test,
    // hiding the notice.
    base::UserDefaults::standardUserDefaults().removeObjectForKey(TQRurUduModel::kNoticeStateKey);
    APIServers::setAddress(APIServers::kCarTransport, server.baseUrl() + "/transport/index.html");
  }
  void TearDown() override {
    // Dismissed with -1, which is no button's index, and without animation, so nothing is left to
    // wait for.
    for (auto& alert : ui::AlertView::shownAlerts()) alert->dismissWithClickedButtonIndex(-1, false);
    ShopScreenTest::TearDown();
  }
  std::shared_ptr<TQRurUduViewController> openTransport() {
    auto screen = TQRurUduViewController::create(navigator->vMain()->bounds());
    open(screen);
    return screen;
  }
  void reply(qvtest::Reply reply) { server.on("GET", kTokenPath, std::move(reply)); }
  static std::shared_ptr<ui::AlertView> front() {
    // The dialog shown last is the one in front; null means none is open.
    auto shown = ui::AlertView::shownAlerts();
    return shown.empty() ? nullptr : shown.back();
  }
  // Taps the button `title` of the dialog in front once it has faded in.
  void tap(const char* title) {
    driver().wait(ui::AlertView::kFadeDuration);
    driver().tap(driver().findOne<ui::Button>(title));
    settle();
  }
};

TEST_F(CarTransportTest, TheNoticeComesOnceThenTheTokenOpensTheProvidersPage) {
  signIn(shoptest::dealerRecord(
      {{"cname", "北京"}, {"linkman", "李四"}, {"phone", "010-6666"}, {"address", nullptr}}));
  // The token holds a space and an ampersand on purpose, so the page address below shows whether
  // it is escaped.
  reply(qvtest::Reply::json(
      R"({"returncode":0,"message":"","result":{"accesstoken":"sandbox token&1"}})"));
  auto screen = openTransport();
  ASSERT_TRUE(front());
  EXPECT_EQ(front()->message(), TQRurUduViewController::kNotice);
  EXPECT_FALSE(TQRurUduModel::thirdPartyNofiState());
  EXPECT_TRUE(server.requestsFor(kTokenPath).empty()) << "nothing is asked before the notice";

  tap("知道了");
  EXPECT_TRUE(TQRurUduModel::thirdPartyNofiState());
  ASSERT_TRUE(waitForRequests(kTokenPath, 1));
  const auto sent = server.requestsFor(kTokenPath)[0];
  EXPECT_EQ(sent.method, "GET");
  EXPECT_EQ(sent.queryValue("cname"), "北京");
  EXPECT_EQ(sent.queryValue("linkman"), "李四");
  EXPECT_EQ(sent.queryValue("username"), "海淀诚信二手车");
  EXPECT_EQ(sent.queryValue("phone"), "010-6666");
  EXPECT_FALSE(sent.queryValue("address")) << "a missing value is left out";
  EXPECT_TRUE(sent.queryValue("_sign"));

  ASSERT_TRUE(qvtest::runUntil([&] { return screen->mRurudu() != nullptr; }, 5));
  settle();
  EXPECT_TRUE(ui::AlertView::shownAlerts().empty()) << "the wait is over";
  EXPECT_EQ(screen->mRurudu()->accesstoken, "sandbox token&1");
  // The space becomes %20 and the ampersand %26. Left as it is, the ampersand would end the token
  // and begin another parameter.
  EXPECT_EQ(screen->url(),
            server.baseUrl() + "/transport/index.html?accesstoken=sandbox%20token%261");
  closeAndCheckFreed(std::move(screen));

  // Acknowledged once: the next opening goes straight to the wait.
  server.clearRequests();
  screen = openTransport();
  auto waiting = std::dynamic_pointer_cast<ui::ProgressAlertView>(front());
  // The cast gives null for any other kind of dialog, so this also shows that the notice did not
  // come back.
  ASSERT_TRUE(waiting);
  EXPECT_EQ(waiting->form(), ui::ProgressAlertView::Form::Waiting);
  EXPECT_TRUE(waiting->spinner()->isAnimating());
  ASSERT_TRUE(waitForRequests(kTokenPath, 1));
  ASSERT_TRUE(qvtest::runUntil([&] { return screen->mRurudu() != nullptr; }, 5));
  closeAndCheckFreed(std::move(screen));
}

TEST_F(CarTransportTest, ARefusalClosesTheScreenAfterItsMessageAFailureLeavesItOpen) {
  TQRurUduModel::setThirdPartyNofiState(true);
  struct Case {
    const char* name;
    qvtest::Reply reply;
    std::optional<std::string> message;
    bool closes;
  };
  auto dropped = qvtest::Reply::json("");
  // The connection ends without any answer, so this case checks a failed request rather than a
  // reply with bad content.
  dropped.drop = qvtest::Reply::Drop::WithoutAnswer;
  const Case cases[] = {
      {"refused", qvtest::Reply::json(R"({"returncode":2,"message":"账号未审核","result":null})"),
       "账号未审核", true},
      {"empty body", qvtest::Reply::json(""), std::nullopt, true},
      // What the decoder cannot read fails like a dropped connection.
      {"broken body", qvtest::Reply::json("<html>"), std::nullopt, false},
      {"dropped", dropped, std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reply(c.reply);
    std::weak_ptr<TQRurUduViewController> weak;
    {
      // The strong reference lives only in this block. Afterwards the screen stays alive through
      // the navigator alone, and the weak pointer can tell when it is freed.
      auto screen = openTransport();
      weak = screen;
      ASSERT_TRUE(qvtest::runUntil(
          [&] { return front() && front()->title() == TQRurUduViewController::kErrorTitle; }, 5));
    }
    settle();
    EXPECT_EQ(ui::AlertView::shownAlerts().size(), 1u) << "the error took the wait's place";
    const auto message = front()->message();
    // No message and an empty one count as the same here, both compared as nullopt.
    EXPECT_EQ(message && !message->empty() ? message : std::nullopt, c.message);
    tap("确定");
    settle();
    EXPECT_TRUE(ui::AlertView::shownAlerts().empty());
    // The refusal and the empty body go back to the main view once the error is confirmed; the
    // unreadable body and the dropped connection leave the screen open.
    EXPECT_EQ(stack().back(), c.closes ? "TQView" : "TQRurUduViewController");
    // A screen that stayed open is closed by hand, so each case ends with it freed and the next
    // starts from the main view.
    if (!c.closes) navigator->closeView(weak.lock(), 0);
    settle();
    EXPECT_TRUE(weak.expired());
  }
}

TEST_F(CarTransportTest, CancellingTheWaitCancelsTheRequestAndShowsNothingMore) {
  TQRurUduModel::setThirdPartyNofiState(true);
  auto held = qvtest::Reply::json(R"({"returncode":0,"result":{"accesstoken":"t"}})");
  held.gate = "token";
  reply(held);
  auto screen = openTransport();
  // Makes sure the request has reached the server and is held at the gate, so there is really
  // something to cancel.
  ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("token") == 1; }, 5));
  tap("取消");
  // The gate is still shut, so the network can only become idle because the request was cancelled,
  // not because it was answered.
  ASSERT_TRUE(networkIdle());
  // Lets the late answer go. It must bring up no dialog and leave no token, while the screen
  // itself stays open.
  server.openGate("token");
  settle();
  EXPECT_TRUE(ui::AlertView::shownAlerts().empty());
  EXPECT_FALSE(screen->mRurudu());
  EXPECT_EQ(stack().back(), "TQRurUduViewController");
  closeAndCheckFreed(std::move(screen));
}

}  // namespace
