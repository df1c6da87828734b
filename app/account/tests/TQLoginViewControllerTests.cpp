// The login screen driven as a person signs in: typing through the keyboard, the return key and
// taps, against the loopback server on the manual clock. What reaches the server and in which
// order, what is stored afterwards, what the caller and the observers hear, and where the screen
// goes next.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/account/TQLoginViewController.h"
#include "app/account/TQUpdatePassword.h"
#include "app/account/tests/AccountScreenTest.h"
#include "app/core/network/KZHttpRequest.h"
#include "app/core/session/TQLoginModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/date_format.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/net/cookie_store.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "platform/ui/menu_controller.h"
#include "platform/ui/pasteboard.h"
#include "platform/ui/screen.h"
#include "platform/ui/text_field.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/keyboard_driver.h"

namespace accounttest {
namespace {

using Json = base::Json;
using Lines = qvtest::EventLog::Lines;
using qvtest::Reply;

// Sets up a scripted server and event log around the login screen, then checks a sign-in from
// typed text to closed screen. A sign-in passes through three answers in turn, for the login, the
// dealer and the member; the fixture registers good ones and a test replaces those it wants to
// fail or hold back. The block given to the screen writes into the same log as the notifications,
// so their order can be compared. Time moves when a test advances or waits, so a test states how
// long each animation, delay or timeout may take before it looks at the view stack.
const char* kLoginAnswer =
    R"({"returncode":0,"message":"登录成功","result":{"userkey":"UK-1","userid":1001,"type":1,"roleids":"1"}})";
// There is no "userkey" in this answer, so the "UK-1" found later in the saved record can only
// have come from the login answer. The "publishtoolcookie" text is expected to end up as a cookie
// named 2ruDealerInfo with the value abc.
const char* kDealerInfoAnswer =
    R"({"returncode":0,"message":"ok","result":{"userid":2002,"dealerid":55,"type":1,"username":"诚信车行",
        "pname":"河北","cname":"石家庄","roleids":"1,5","publishtoolcookie":"2ruDealerInfo=abc"}})";
// Its eight result fields are the ones the saved record must show beside the dealer's own.
const char* kMemberInfoAnswer =
    R"({"returncode":0,"message":"member ok","result":{"MemberName":"张三","contactmobile":"13900000000",
        "contacttel":"010-1","contact400tel":"400-1","ContactStyle":2,"qq":"12345","weixin":"wx",
        "dPicUrl":"p.jpg"}})";

class LoginScreenTest : public AccountScreenTest {
 protected:
  // The base fixture goes first because it owns the server that the answers are registered on. The
  // fixed city makes the "loginErr" text predictable, as that text begins with the located city.
  void SetUp() override {
    AccountScreenTest::SetUp();
    answerEverything();
    TQLoginViewController::setLocatedCity([] { return std::optional<std::string>("北京"); });
  }
  // The city hook is static and the status bar is shared, so both outlive the test object and have
  // to be put back by hand. The base fixture is torn down last, after the screen has been let go.
  void TearDown() override {
    TQLoginViewController::setLocatedCity(nullptr);
    login.reset();
    // A test that ends with the login still open would otherwise hand LightContent to the next
    // one.
    ui::StatusBar::shared().setStyle(ui::StatusBarStyle::Default);
    AccountScreenTest::TearDown();
  }

  // Registering a path again replaces its earlier answer. The failure test relies on this, calling
  // the method before each case to undo what the previous case had overridden.
  void answerEverything() {
    server.on("POST", kLoginPath, Reply::json(kLoginAnswer));
    server.on("GET", kDealerInfoPath, Reply::json(kDealerInfoAnswer));
    server.on("GET", kMemberInfoPath, Reply::json(kMemberInfoAnswer));
  }
  // The login screen opened from the bottom, as the navigator's userLogin does.
  void openLogin(qvtest::Phone phone = qvtest::Phone::Standard) {
    // The phone has to exist first, since the screen is created with the bounds of the main
    // screen.
    openPhone(phone);
    login = TQLoginViewController::create(
        ui::Screen::main().bounds(), [this](bool success, std::shared_ptr<UserInfoModel> model) {
          // Yields lines such as "block: YES record" or "block: NO nil", so a single string shows
          // both the outcome and whether a record came with it.
          log().add("block", std::string(success ? "YES" : "NO") + (model ? " record" : " nil"));
          // Taken inside the block, because the error event carries a time to the second and the
          // clock may be moved on before the test compares the two.
          heardAt = base::formatDate(base::Date::now(), "HH:mm:ss");
          ++blocks;
        });
    openOnNavigator(login, 4);
  }
  // The cast is unchecked, so the tag must belong to a text field.
  std::shared_ptr<ui::TextField> field(int tag) {
    return std::static_pointer_cast<ui::TextField>(driver().findByTag(tag));
  }
  // Types the account, moves on with the return key and types the password.
  void typeCredentials(const std::string& account, const std::string& password) {
    // ASSERT macros need a function that returns void, and a failure leaves this helper only; the
    // calling test carries on with its next line.
    ASSERT_TRUE(driver().tap(field(TQLoginViewController::kAccountTag)));
    ASSERT_TRUE(driver().typeText(account));
    ASSERT_TRUE(qvtest::pressReturn(driver()));
    // Without this check a return key that failed to move the focus would send the password into
    // the account field, and the fault would show up much later.
    ASSERT_TRUE(field(TQLoginViewController::kPasswordTag)->isFirstResponder());
    ASSERT_TRUE(driver().typeText(password));
  }
  // Taps "提交". While the keyboard covers it, the form is first dragged up above the keyboard
  // and left to come to rest, as a person does.
  void tapSubmit() {
    // The button is looked up once and tapped up to twice. A first tap that is refused means it is
    // covered, so the form is dragged 200 points up, from y 300 to y 100, and given three seconds
    // to stop moving.
    auto submit = driver().findOne<ui::Button>("提交");
    if (driver().tap(submit)) return;
    driver().drag({{20, 300}, {20, 100}}, 0.3);
    driver().wait(3);
    ASSERT_TRUE(driver().tap(submit));
  }
  void waitForBlock() {
    // Waits on the count rather than on a change of it, so a test that signs in more than once
    // must set blocks back to 0 before each try. Draining the loop afterwards lets work queued
    // behind the block, such as a notification, reach the log before it is read.
    ASSERT_TRUE(qvtest::runUntil([this] { return blocks > 0; }));
    qvtest::drainMainLoop();
  }

  std::shared_ptr<TQLoginViewController> login;
  int blocks = 0;
  // The clock's time when the block last ran.
  std::string heardAt;
};

// Covers the whole successful path: the requests, the stored credentials and record, the cookie,
// the events, and the delayed close. The two leading spaces of the account are there to show that
// both the request and the stored copy are trimmed.
TEST_F(LoginScreenTest, SignsInWithTheTrimmedAccountThenClosesHalfASecondLater) {
  openLogin();
  typeCredentials("  dealer01", "secret1");
  tapSubmit();
  waitForBlock();

  // The account goes trimmed, the password as typed.
  expectLoginChain(server, "dealer01");

  auto credentials = TQLoginModel::loadLoginInfo();
  ASSERT_TRUE(credentials);
  EXPECT_EQ(credentials->account, "dealer01");
  EXPECT_EQ(credentials->password, "secret1");
  // The dealer's information under the login's key, with the eight member fields.
  auto saved = UserInfoModel::loadModel();
  ASSERT_TRUE(saved);
  const Json record = saved->dictionary();
  // Only the listed keys are compared, so the record may hold more. "userkey" comes from the
  // login, "dealerid" and "username" from the dealer answer, and the remaining eight from the
  // member answer.
  const Json expected = {{"userkey", "UK-1"},
                         {"dealerid", 55},
                         {"username", "诚信车行"},
                         {"MemberName", "张三"},
                         {"contactmobile", "13900000000"},
                         {"contacttel", "010-1"},
                         {"contact400tel", "400-1"},
                         {"ContactStyle", 2},
                         {"qq", "12345"},
                         {"weixin", "wx"},
                         {"dPicUrl", "p.jpg"}};
  for (const auto& [key, value] : expected.items()) EXPECT_EQ(record[key], value) << key;
  // The 1 is the "type" of the answers; the failure test expects 0 when nobody is signed in.
  EXPECT_EQ(UserInfoModel::currentUserType(), 1);
  // The publish tool's cookie from the dealer's information.
  bool publishToolCookie = false;
  // The results are or-ed together, so other cookies may be in the store as long as this one is
  // among them.
  for (const auto& cookie : net::CookieStore::shared().cookies())
    publishToolCookie |= cookie.name == "2ruDealerInfo" && cookie.value == "abc";
  EXPECT_TRUE(publishToolCookie);
  // The caller's block is expected before the notification that other observers receive.
  EXPECT_EQ(log().take(), (Lines{"block: YES record", "notification: NotificationLoginSuccess"}));
  const auto action = analyticsEvents("loginAction");
  ASSERT_EQ(action.size(), 1u);
  // Province and city are the dealer's "pname" and "cname". The name joins "username" and
  // "MemberName" with a hyphen, so it needs both the dealer and the member answer.
  EXPECT_EQ(action[0].attributes,
            (Json{{"province", "河北"}, {"city", "石家庄"}, {"name", "诚信车行-张三"}}));

  // Stops a hundredth of a second short of the delay, to prove that the screen is still up until
  // then.
  qvtest::advance(TQLoginViewController::kCloseDelay - 0.01);
  EXPECT_EQ(stack(), (std::vector<std::string>{"TQView", "TQLoginViewController"}));
  // The clock moves in steps: the close starts at the half second and then takes its time.
  qvtest::advance(0.01);
  qvtest::advance(TQViewController::kLongDuration);
  EXPECT_EQ(stack(), (std::vector<std::string>{"TQView"}));
  EXPECT_FALSE(login->isShowing());
}

TEST_F(LoginScreenTest, TwoQuickTapsSendOneLogin) {
  openLogin();
  // The gate holds the login answer back on the server, so the first login is still under way when
  // the second tap comes.
  Reply held = Reply::json(kLoginAnswer);
  held.gate = "login";
  server.on("POST", kLoginPath, held);
  typeCredentials("dealer01", "secret1");
  tapSubmit();
  qvtest::advance(0.1);
  // The result of this tap is deliberately not asserted: the button may refuse it or take it. What
  // matters is that one request arrives and the block runs once.
  driver().tap(driver().findOne<ui::Button>("提交"));
  ASSERT_TRUE(qvtest::runUntil([this] { return server.waitingAt("login") == 1; }));
  server.openGate("login");
  waitForBlock();
  EXPECT_EQ(server.requestsFor(kLoginPath).size(), 1u);
  EXPECT_EQ(blocks, 1);
}

TEST_F(LoginScreenTest, EmptyInputIsRefusedOnTheDevice) {
  struct Case {
    std::string account;
    std::string password;
    bool sent;
  };
  // The case that is sent has to stay last. It signs in, after which the screen closes itself, and
  // a further case would no longer have a form to fill.
  const Case cases[] = {
      {"", "secret1", false},
      {"   ", "secret1", false},
      {"dealer01", "", false},
      // A password of spaces is a password.
      {"dealer01", "   ", true},
  };
  openLogin();
  for (const auto& c : cases) {
    SCOPED_TRACE("'" + c.account + "' / '" + c.password + "'");
    server.clearRequests();
    // The texts are set directly, which replaces whatever the previous case left in the fields.
    field(TQLoginViewController::kAccountTag)->setText(c.account);
    field(TQLoginViewController::kPasswordTag)->setText(c.password);
    tapSubmit();
    if (c.sent) {
      waitForBlock();
      // Three spaces are sent in enciphered form like any other password, neither trimmed nor
      // treated as empty.
      EXPECT_EQ(server.requestsFor(kLoginPath).back().formValue("pass"), kSpacesCipher);
    } else {
      EXPECT_EQ(toast(), "请输入用户名或密码");
      // Gives a request that was wrongly queued the chance to go out before the server is checked
      // for having received none.
      qvtest::drainMainLoop();
      EXPECT_TRUE(server.requests().empty());
    }
    // Lets the toast go, so that the next case reads its own message and not this one's.
    settleToast();
  }
}

// Every way a login can fail leaves the screen up with what was typed, nobody signed in, no
// remembered credentials, and the caller told NO without a record. An answer 0 without a record
// is one of them: the helper reports code 0 there, and the screen must not take it as a login.
TEST_F(LoginScreenTest, FailuresKeepTheScreenAndSignNobodyIn) {
  // One way to fail: which request gets the bad reply, and what must follow from it. The message
  // is kept apart from the toast because a reply can be reported in "loginErr" without being
  // shown, as with the server's sign-out.
  struct Case {
    std::string name;
    std::string method;
    std::string path;
    Reply reply;
    std::optional<std::string> toast;  // none: no toast left
    std::string message;               // as reported in "loginErr"
    Lines log;
  };
  Reply held = Reply::json(kLoginAnswer);
  // No test step opens this gate, so the login stays unanswered until it times out. The name also
  // marks the case for the branch further down.
  held.gate = "never";
  const Case cases[] = {
      {"refused with a message",
       "POST",
       kLoginPath,
       Reply::json(R"({"returncode":1,"message":"密码错误"})"),
       "密码错误",
       "密码错误",
       {"block: NO nil"}},
      {"signed out by the server",
       "POST",
       kLoginPath,
       Reply::json(R"({"returncode":2049005,"message":"登录失效"})"),
       std::nullopt,
       "登录失效",
       {"block: NO nil", "notification: NotificationLogout"}},
      {"refused without a message",
       "POST",
       kLoginPath,
       Reply::json(R"({"returncode":3,"message":""})"),
       std::nullopt,
       "",
       {"block: NO nil"}},
      {"answer 0 without a record",
       "POST",
       kLoginPath,
       Reply::json(R"({"returncode":0,"message":"无结果"})"),
       "无结果",
       "无结果",
       {"block: NO nil"}},
      {"dealer information refused",
       "GET",
       kDealerInfoPath,
       Reply::json(R"({"returncode":5,"message":"系统繁忙"})"),
       "系统繁忙",
       "系统繁忙",
       {"block: NO nil"}},
      {"member information refused",
       "GET",
       kMemberInfoPath,
       Reply::json(R"({"returncode":6,"message":"无此成员"})"),
       "无此成员",
       "无此成员",
       {"block: NO nil"}},
      {"no answer in time",
       "POST",
       kLoginPath,
       held,
       "网络请求超时",
       "网络请求超时",
       {"block: NO nil"}},
  };
  openLogin();
  // Typed once for all the cases. Each later case submits the same texts again, which works only
  // because a failure leaves them in the fields.
  typeCredentials("  dealer01", "secret1");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this reset the wait further down would end at once on the count of the previous
    // case.
    blocks = 0;
    device::StandIns::analytics().clear();
    // Older credentials are stored beforehand so that finding none afterwards proves the failed
    // login removed them; with an empty store the check would pass on its own.
    ASSERT_TRUE(TQLoginModel::saveLoginInfoWithAccount("saved01", "secret0"));
    // The good answers go in before the bad one. In the other order they would overwrite the reply
    // under test.
    answerEverything();
    server.on(c.method, c.path, c.reply);
    tapSubmit();
    if (c.reply.gate == "never") {
      // The request has to be waiting at the server before the clock jumps, so that its timeout is
      // already running; the extra second takes the clock past the limit.
      ASSERT_TRUE(qvtest::runUntil([this] { return server.waitingAt("never") == 1; }));
      qvtest::advance(KZHttpRequest::kDefaultTimeout + 1);
    }
    waitForBlock();
    EXPECT_EQ(log().take(), c.log);
    if (c.toast) {
      EXPECT_EQ(toast(), c.toast);
    } else {
      // With no toast expected, half a second passes first, so the check is about what is left on
      // the screen and not about something just going away.
      qvtest::advance(0.5);
      EXPECT_EQ(toast(), std::nullopt);
    }
    EXPECT_FALSE(TQLoginModel::loadLoginInfo());
    // Matters most for the dealer and member cases, where the login itself was answered with 0: a
    // key obtained halfway must not leave a saved record behind.
    EXPECT_FALSE(UserInfoModel::loadModel());
    EXPECT_EQ(UserInfoModel::currentUserType(), 0);
    EXPECT_TRUE(net::CookieStore::shared().cookies().empty());
    const auto errors = analyticsEvents("loginErr");
    ASSERT_EQ(errors.size(), 1u);
    // City, trimmed account, message and time are joined with hyphens, for example
    // "北京-dealer01-密码错误-" and the time. With an empty message two hyphens meet: "北京-dealer01--"
    // and the time.
    EXPECT_EQ(errors[0].attributes, (Json{{"code", "北京-dealer01-" + c.message + "-" + heardAt}}));
    EXPECT_TRUE(analyticsEvents("loginAction").empty());

    // Two seconds is well past the half second after which a successful login closes, so a screen
    // that wrongly took the failure for a success would be gone by now.
    qvtest::advance(2);
    EXPECT_EQ(stack(), (std::vector<std::string>{"TQView", "TQLoginViewController"}));
    EXPECT_EQ(field(TQLoginViewController::kAccountTag)->text(), "  dealer01");
    EXPECT_EQ(field(TQLoginViewController::kPasswordTag)->text(), "secret1");
    settleToast();
  }
}

// An account still on its initial password ends the login on the password change, in reset mode,
// with the typed password as the old one; the change then ends the session.
TEST_F(LoginScreenTest, InitialPasswordLeadsToTheChangeAndThenToLogout) {
  // The "islogin" of "0" is what sets this dealer answer apart from the usual one and sends the
  // login on to the password change.
  server.on("GET", kDealerInfoPath,
            Reply::json(R"({"returncode":0,"result":{"userid":2002,"type":1,"islogin":"0"}})"));
  server.on("POST", kUpdatePasswordPath, Reply::json(R"({"returncode":0,"message":"ok"})"));
  openLogin();
  typeCredentials("dealer01", "secret1");
  tapSubmit();
  waitForBlock();
  // Closed without animation and without the half second's wait: gone once the navigator's
  // close has run its time.
  EXPECT_FALSE(login->isShowing());
  qvtest::advance(TQViewController::durationOfOption(0));
  EXPECT_EQ(stack(), (std::vector<std::string>{"TQView", "TQUpdatePassword"}));
  EXPECT_EQ(log().take(), (Lines{"block: YES record", "notification: NotificationLoginSuccess"}));
  // The unchecked cast relies on the stack comparison just above having found TQUpdatePassword on
  // top.
  auto change = std::static_pointer_cast<TQUpdatePassword>(navigator->vTop());
  ASSERT_TRUE(change->isReset());
  // The login's toast fades first.
  driver().wait(1);

  // Submitting the empty form first shows that the complaint is about the new password and not the
  // old one, which the login has already supplied.
  ASSERT_TRUE(driver().tap(driver().findOne<ui::Button>("完成")));
  driver().wait(ui::AlertView::kFadeDuration);
  auto alerts = ui::AlertView::shownAlerts();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]->message(), "请输入新密码");
  driver().tap(driver().findOne<ui::Button>("确定"));
  qvtest::advance(ui::AlertView::kFadeDuration);

  auto fields =
      driver().findAll([](const ui::View& view) { return view.isKindOfClass("TextField"); });
  ASSERT_EQ(fields.size(), 2u) << "no old-password row in reset mode";
  EXPECT_EQ(driver().find<ui::Button>("返回"), nullptr) << "no way back in reset mode";
  ASSERT_TRUE(driver().tap(fields[0]));
  ASSERT_TRUE(driver().typeText("New#Pass9"));
  ASSERT_TRUE(driver().tap(fields[1]));
  ASSERT_TRUE(driver().typeText("New#Pass9"));
  qvtest::advance(0.3);
  ASSERT_TRUE(driver().tap(driver().findOne<ui::Button>("完成")));
  // The log was emptied when it was last taken, so the first line to appear belongs to the
  // password change.
  ASSERT_TRUE(qvtest::runUntil([this] { return !log().lines().empty(); }));

  const auto request = server.lastRequest();
  EXPECT_EQ(request.path, kUpdatePasswordPath);
  EXPECT_EQ(request.method, "POST");
  // No old password was typed on this form, so the cipher of "secret1" proves that the one from
  // the login was carried over.
  EXPECT_EQ(request.formValue("olderpwd"), kSecret1Cipher);
  EXPECT_EQ(request.formValue("newpwd"), kNewPassCipher);
  EXPECT_EQ(request.formValue("userkey"), "UK-1");
  expectSigned(request);
  EXPECT_EQ(toast(), "修改成功");
  EXPECT_EQ(log().take(), (Lines{"notification: NotificationLogout"}));
  qvtest::advance(TQViewController::durationOfOption(0));
  EXPECT_EQ(stack(), (std::vector<std::string>{"TQView"}));
}

// The return key in the account field moves to the password, and in the password field it submits
// without a tap on the button and gives up the focus.
TEST_F(LoginScreenTest, ReturnKeysMoveOnAndSubmit) {
  openLogin();
  typeCredentials("dealer01", "secret1");
  ASSERT_TRUE(qvtest::pressReturn(driver()));
  waitForBlock();
  EXPECT_EQ(server.requestsFor(kLoginPath).size(), 1u);
  EXPECT_FALSE(field(TQLoginViewController::kPasswordTag)->isFirstResponder());
}

// An account may be pasted; a password may not be copied out or pasted in.
TEST_F(LoginScreenTest, OnlyTheAccountFieldOffersTheEditMenu) {
  openLogin();
  ui::Pasteboard::general().setString("dealer01");
  // The password field comes first so that the loop ends with the account's menu still open, ready
  // for the paste that follows. The pasteboard is filled beforehand so that there is something to
  // offer.
  for (int tag : {TQLoginViewController::kPasswordTag, TQLoginViewController::kAccountTag}) {
    SCOPED_TRACE(tag);
    ASSERT_TRUE(driver().tap(field(tag)));
    ASSERT_TRUE(driver().longPress(field(tag), 0.6));
    EXPECT_EQ(ui::MenuController::shared().isMenuVisible(),
              tag == TQLoginViewController::kAccountTag);
  }
  ASSERT_TRUE(driver().tap(driver().findByText("粘贴")));
  EXPECT_EQ(field(TQLoginViewController::kAccountTag)->text(), "dealer01");
}

TEST_F(LoginScreenTest, RecoveryAndRegistrationOpenFromTheRightAndComeBack) {
  // The reported item is its own text rather than the button's title: "忘记密码?" is reported as
  // "找回密码".
  struct Case {
    const char* button;
    const char* screen;
    const char* item;
  };
  const Case cases[] = {{"忘记密码?", "TQFindPasswordCodeView", "找回密码"},
                        {"立即注册", "TQRegisterDealerView", "去注册"}};
  openLogin();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    // Clearing per case makes the first "loginClick" event the one from this case's tap.
    device::StandIns::analytics().clear();
    qvtest::advance(0.3);
    ASSERT_TRUE(driver().tap(driver().findOne<ui::Button>(c.button)));
    qvtest::advance(TQViewController::kShortDuration);
    EXPECT_EQ(stack(), (std::vector<std::string>{"TQView", "TQLoginViewController", c.screen}));
    EXPECT_EQ(analyticsEvents("loginClick").at(0).attributes, (Json{{"item", c.item}}));
    ASSERT_TRUE(driver().tap(driver().findOne<ui::Button>("返回")));
    qvtest::advance(TQViewController::kShortDuration);
    EXPECT_EQ(stack(), (std::vector<std::string>{"TQView", "TQLoginViewController"}));
  }
}

TEST_F(LoginScreenTest, TheStatusBarIsLightOnlyWhileTheScreenIsOnTop) {
  auto style = [] { return ui::StatusBar::shared().style(); };
  // Starts from a known style, so the light one seen next must have been set by opening the login.
  ui::StatusBar::shared().setStyle(ui::StatusBarStyle::Default);
  openLogin();
  EXPECT_EQ(style(), ui::StatusBarStyle::LightContent);

  qvtest::advance(0.3);
  ASSERT_TRUE(driver().tap(driver().findOne<ui::Button>("立即注册")));
  qvtest::advance(TQViewController::kShortDuration);
  EXPECT_EQ(style(), ui::StatusBarStyle::Default) << "under the registration form";
  ASSERT_TRUE(driver().tap(driver().findOne<ui::Button>("返回")));
  qvtest::advance(TQViewController::kShortDuration);
  EXPECT_EQ(style(), ui::StatusBarStyle::LightContent) << "on top again";

  login->dismissSelf();
  qvtest::advance(TQViewController::kLongDuration);
  EXPECT_EQ(stack(), (std::vector<std::string>{"TQView"}));
  EXPECT_EQ(style(), ui::StatusBarStyle::Default) << "closed";
}

// Asking for the shared screen again returns the same object and swaps its block, so of two
// callers only the later one hears the outcome. The fixture's own login member and its block play
// no part here.
TEST_F(LoginScreenTest, SharedScreenIsOpenedOnceAndTheLatestBlockHearsTheOutcome) {
  openPhone(qvtest::Phone::Standard);
  std::vector<std::string> heard;
  auto first = TQLoginViewController::sharedLogin(
      [&](bool, std::shared_ptr<UserInfoModel>) { heard.push_back("first"); });
  openOnNavigator(first, 4);
  auto second =
      TQLoginViewController::sharedLogin([&](bool success, std::shared_ptr<UserInfoModel>) {
        heard.push_back(success ? "second YES" : "second NO");
      });
  EXPECT_EQ(first, second);
  EXPECT_TRUE(second->isShowing());
  // The outcome is reported to the screen directly, without a server round trip. Being a failure
  // it does not close the screen, so the test does that itself.
  second->loginDidFinish(false, 1, "密码错误", nullptr);
  EXPECT_EQ(heard, (std::vector<std::string>{"second NO"}));
  navigator->closeView(second, 4);
  qvtest::advance(TQViewController::kLongDuration);
  EXPECT_FALSE(second->isShowing());
  // The same screen comes back, with its typed texts, the next time a login is needed.
  EXPECT_EQ(TQLoginViewController::sharedLogin(nullptr), first);
}

// The layout table on two phones, read from the view-tree dump in order.
TEST_F(LoginScreenTest, FramesFollowTheLayoutOnTwoPhones) {
  // The frames are computed from each phone's size, so two sizes tell real proportions from
  // numbers that happen to fit one screen.
  for (auto phone : {qvtest::Phone::Standard, qvtest::Phone::Large}) {
    openLogin(phone);
    const ui::Rect screen = ui::Screen::main().bounds();
    const double w = screen.size.width;
    const double h = screen.size.height;
    // One device pixel in points: 0.5 at a scale of 2.
    const double line = 1 / ui::Screen::main().scale();
    // The form is a centred column 185 wide, so on a width of 320 it starts at 67.5. Each input
    // row fills it exactly: an icon of 15, a gap of 10 and a field of 160.
    const double left = (w - 185) / 2;
    const double logoTop = 0.22 * h;
    // Every top is built on the one above it: 80 for the logo and 68 below it, then 20 for a row
    // and 15 before its line. A changed height therefore shifts all that follows.
    const double userTop = logoTop + 80 + 68;
    const double firstLineTop = userTop + 20 + 15;
    const double passwordTop = firstLineTop + line + 15;
    const double secondLineTop = passwordTop + 20 + 15;
    const double submitTop = secondLineTop + line + 30;
    const double linksTop = submitTop + 35 + 30;
    const std::pair<const char*, ui::Rect> expected[] = {
        {"TQLoginViewController", screen},
        {"ImageView", screen},
        {"KeyboardAvoidingScrollView", screen},
        {"View", screen},
        {"ImageView", {(w - 80) / 2, logoTop, 80, 80}},
        {"ImageView", {left, userTop, 15, 20}},
        {"TextField", {left + 25, userTop, 160, 20}},
        {"View", {left, firstLineTop, 185, line}},
        {"ImageView", {left, passwordTop, 15, 20}},
        {"TextField", {left + 25, passwordTop, 160, 20}},
        {"View", {left, secondLineTop, 185, line}},
        {"Button", {left, submitTop, 185, 35}},
        {"Button", {left, linksTop, 85, 20}},
        {"Button", {left + 85 + 16, linksTop, 85, 20}},
    };
    expectFramesInOrder(*login, {std::begin(expected), std::end(expected)});
    EXPECT_EQ(driver().findOne<ui::Button>("提交")->layer()->cornerRadius(), 5);
    // The screen is released before its phone is closed, and the next round creates a new one with
    // the other phone's bounds.
    login.reset();
    closePhone();
  }
}

}  // namespace
}  // namespace accounttest
