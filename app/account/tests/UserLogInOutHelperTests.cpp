// The login, automatic login and logout sequences against the loopback server, on the manual
// clock: what reaches the server in which order, what is stored afterwards, what the toast shows,
// and the order of the completion and the notifications. The password cipher text was made with
// md5sum and the openssl command line, not with this code.

#include <gtest/gtest.h>

#include <cerrno>
#include <nlohmann/json.hpp>

#include "app/account/UserLogInOutHelper.h"
#include "app/account/tests/AccountScreenTest.h"
#include "app/core/network/APIHelper.h"
#include "app/core/network/APIServers.h"
#include "app/core/network/KZNetworkManager.h"
#include "app/core/session/TQLoginModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "platform/base/files.h"
#include "platform/base/notification_center.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/net/cookie_store.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/window.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/net/net_test.h"
#include "tests/support/net/test_server.h"
#include "tests/support/ui/view_driver.h"

namespace {

using Json = base::Json;
using qvtest::Reply;

// "secret1" as MD5, then triple DES.
constexpr const char* kSecret1 = "xoPhktWgbhe2usB3fF6JwyqAomo5B/02uofkbZmPJQ6M7OjcqmQijr==";
constexpr const char* kLoginPath = "/wdx/v1/dealer/userlogin.ashx";
constexpr const char* kDealerInfoPath = "/wdx/v14/dealer/getdealerinfo.ashx";
constexpr const char* kMemberInfoPath = "/n/qvn/v1/saleman/GetMemberInfo.ashx";
constexpr const char* kLogoutPath = "/wdx/v1/car/userexit.ashx";

// The userid here, 1001, differs from 2002 in the dealer information, so a later request shows
// which answer it took its member from.
const char* kHelperLoginAnswer =
    R"({"returncode":0,"message":"登录成功","result":{"userkey":"UK-1","userid":1001,"type":1,"roleids":"1"}})";
// qq appears in this answer and not in the member answer, which lets the login test see it
// overwritten with nothing. publishtoolcookie carries cookie text; a full login leaves one cookie
// in the store.
const char* kHelperDealerInfoAnswer =
    R"({"returncode":0,"message":"ok","result":{"userid":2002,"dealerid":55,"type":1,"username":"诚信车行",
        "roleids":"1,5","publishtoolcookie":"2ruDealerInfo=abc","qq":"dealer-qq"}})";
// username is here to be ignored: after a full login the saved name must still be the one from the
// dealer information.
const char* kHelperMemberInfoAnswer =
    R"({"returncode":0,"message":"member ok","result":{"MemberName":"张三","contactmobile":"13900000000",
        "contacttel":"010-1","contact400tel":"400-1","ContactStyle":2,"weixin":"wx","dPicUrl":"p.jpg",
        "username":"not copied"}})";

// Runs the helper against a loopback server that answers login, dealer information and member
// information well unless a test replaces an answer. Counter calls, completions and notifications
// write into one log, so comparing it with a list of strings checks their order as well as their
// content. The usual course is to set the answer, start the helper, wait for the completion and
// then compare the log, the toast, the stored user and the stored credentials.
class UserLogInOutHelperTest : public qvtest::NetTest {
 protected:
  void SetUp() override {
    qvtest::NetTest::SetUp();
    APIServers::reset();
    APIServers::setAddress(APIServers::kApi, server.baseUrl());
    window = qvtest::showInWindow(ui::View::create({0, 0, 375, 667}));
    device::StandIns::analytics().clear();
    for (const char* name : {UserLogInOutHelper::kLoginSuccessNotification, "NotificationLogout"}) {
      tokens.push_back(base::NotificationCenter::defaultCenter().observe(
          this, name, nullptr, [this, name](const base::Notification&) { log.push_back(name); }));
    }
    // Stands in for the main view: login and logout refresh its counters through these calls, and
    // the log shows which ran and when.
    UserLogInOutHelper::setMainViewCounters({
        [this](long long count) { log.push_back("setSubscribeCount " + std::to_string(count)); },
        [this] { log.push_back("getAttentionCount"); },
        [this] { log.push_back("getSaleTotalNumber"); },
    });
    server.on("POST", kLoginPath, Reply::json(kHelperLoginAnswer));
    server.on("GET", kDealerInfoPath, Reply::json(kHelperDealerInfoAnswer));
    server.on("GET", kMemberInfoPath, Reply::json(kHelperMemberInfoAnswer));
    // The remembered account, saved01, differs from dealer01 typed in the manual logins. A test
    // can thus tell which was used, and a login that forgets the credentials has something to
    // remove.
    ASSERT_TRUE(TQLoginModel::saveLoginInfoWithAccount("saved01", "secret1"));
  }
  void TearDown() override {
    // Requests still running could call the counters, which hold this test object, so they are
    // waited for, up to 5 s, before the counters are taken away.
    EXPECT_TRUE(qvtest::runUntil(
        [] { return KZNetworkManager::sharedManager().operationCount() == 0; }, 5));
    UserLogInOutHelper::setMainViewCounters({});
    ui::ProgressHUD::dismiss();
    qvtest::advance(1);
    APIServers::reset();
    qvtest::NetTest::TearDown();
  }

  // Writes, for instance, block YES 0 member ok record: outcome, code, message, and the word
  // record when a user came along. A missing message becomes (nil), while an empty one leaves just
  // the trailing space after the code, so the two can be told apart.
  UserLogInOutHelper::ReturnBlock recordingBlock() {
    return [this](bool success, long long code, const std::optional<std::string>& message,
                  const std::shared_ptr<UserInfoModel>& model) {
      log.push_back(std::string("block ") + (success ? "YES " : "NO ") + std::to_string(code) +
                    " " + message.value_or("(nil)") + (model ? " record" : ""));
      ++blocks;
    };
  }
  // The login notifications follow the completion, so the main loop is drained once more to get
  // them into the log. A test that starts several logins must set blocks back to 0 first, or the
  // wait ends at once.
  void waitForBlock() {
    ASSERT_TRUE(qvtest::runUntil([this] { return blocks > 0; }));
    qvtest::drainMainLoop();
  }
  std::vector<std::string> paths() const {
    std::vector<std::string> sent;
    for (const auto& request : server.requests()) sent.push_back(request.path);
    return sent;
  }

  qvtest::TestServer server;
  std::shared_ptr<ui::Window> window;
  std::vector<base::ObserverToken> tokens;
  std::vector<std::string> log;
  int blocks = 0;
};

// Follows a full login through its three answers into the saved user: the key from the login,
// dealerid and username from the dealer information, name and contact fields from the member
// answer.
TEST_F(UserLogInOutHelperTest, ManualLoginSavesEachStepThenCompletesAndAnnounces) {
  auto helper = UserLogInOutHelper::userHelper();
  helper->dealerLoginWithUserName("dealer01", "secret1", recordingBlock(), true);
  EXPECT_EQ(ui::ProgressHUD::status(), "正在登录...");
  waitForBlock();

  // The later steps carry the login's session and ask for the dealer-info answer's member.
  accounttest::expectLoginChain(server, "dealer01");

  auto saved = UserInfoModel::loadModel();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->userkey, "UK-1");
  EXPECT_EQ(saved->dealerid, 55);
  EXPECT_EQ(saved->username, "诚信车行");
  EXPECT_EQ(saved->MemberName, "张三");
  EXPECT_EQ(saved->ContactStyle, 2);
  EXPECT_EQ(saved->dPicUrl, "p.jpg");
  // The member answer's fields are copied as they are, absent ones included.
  EXPECT_FALSE(saved->qq);
  EXPECT_EQ(UserInfoModel::currentUserType(), 1);
  EXPECT_EQ(net::CookieStore::shared().cookies().size(), 1u);
  qvtest::advance(1);
  EXPECT_FALSE(ui::ProgressHUD::isVisible());
  // The counters are refreshed before the completion, and the announcement comes last.
  EXPECT_EQ(log, (std::vector<std::string>{"setSubscribeCount 0", "getAttentionCount",
                                           "getSaleTotalNumber", "block YES 0 member ok record",
                                           "NotificationLoginSuccess"}));
}

// A failure at any of the three steps undoes the whole login: credentials, saved user, user type
// and cookies go, even when the login answer itself had been accepted.
TEST_F(UserLogInOutHelperTest, EveryFailureEndsWithNobodySignedInAndNoCredentials) {
  struct Case {
    std::string name;
    std::string path;
    Reply reply;
    std::optional<std::string> toast;  // absent: the toast is gone
    std::vector<std::string> log;
  };
  // The counters tell how far a row got. They are absent when the login itself fails and present
  // when the dealer or member information does, because they run once the login has succeeded.
  // Code 2049005 adds a logout notification after the completion and leaves no toast, though it
  // has a message. Answer 0 without a result is a failure too.
  const Case cases[] = {
      {"refused with a message",
       kLoginPath,
       Reply::json(R"({"returncode":1,"message":"密码错误"})"),
       "密码错误",
       {"block NO 1 密码错误"}},
      {"signed out by the server",
       kLoginPath,
       Reply::json(R"({"returncode":2049005,"message":"登录失效"})"),
       std::nullopt,
       {"block NO 2049005 登录失效", "NotificationLogout"}},
      {"refused without a message",
       kLoginPath,
       Reply::json(R"({"returncode":3,"message":""})"),
       std::nullopt,
       {"block NO 3 "}},
      {"answer 0 without a record",
       kLoginPath,
       Reply::json(R"({"returncode":0,"message":"无结果"})"),
       "无结果",
       {"block NO 0 无结果"}},
      {"dealer information refused",
       kDealerInfoPath,
       Reply::json(R"({"returncode":5,"message":"系统繁忙"})"),
       "系统繁忙",
       {"setSubscribeCount 0", "getAttentionCount", "getSaleTotalNumber", "block NO 5 系统繁忙"}},
      {"member information refused",
       kMemberInfoPath,
       Reply::json(R"({"returncode":6,"message":"无此成员"})"),
       "无此成员",
       {"setSubscribeCount 0", "getAttentionCount", "getSaleTotalNumber", "block NO 6 无此成员"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The row before removed the credentials and left its log and count behind, so each row starts
    // by putting these right.
    log.clear();
    blocks = 0;
    ASSERT_TRUE(TQLoginModel::saveLoginInfoWithAccount("saved01", "secret1"));
    server.on(c.path == kLoginPath ? "POST" : "GET", c.path, c.reply);
    auto helper = UserLogInOutHelper::userHelper();
    helper->dealerLoginWithUserName("dealer01", "secret1", recordingBlock(), true);
    waitForBlock();
    EXPECT_EQ(log, c.log);
    if (c.toast) {
      EXPECT_EQ(ui::ProgressHUD::status(), *c.toast);
    } else {
      qvtest::advance(1);
      EXPECT_FALSE(ui::ProgressHUD::isVisible());
    }
    EXPECT_FALSE(TQLoginModel::loadLoginInfo());
    EXPECT_FALSE(UserInfoModel::loadModel());
    EXPECT_EQ(UserInfoModel::currentUserType(), 0);
    EXPECT_TRUE(net::CookieStore::shared().cookies().empty());
    // Back to the good answers for the next row.
    server.on("POST", kLoginPath, Reply::json(kHelperLoginAnswer));
    server.on("GET", kDealerInfoPath, Reply::json(kHelperDealerInfoAnswer));
    server.on("GET", kMemberInfoPath, Reply::json(kHelperMemberInfoAnswer));
    ui::ProgressHUD::dismiss();
    qvtest::advance(1);
  }
}

// A disk that takes no more writes is no refusal: the remembered credentials and the user saved
// before stay, and the user is told the login was not stored.
TEST_F(UserLogInOutHelperTest, AFullOrReadOnlyDiskKeepsTheCredentialsAndTheSavedUser) {
  struct Case {
    const char* disk;
    int error;
  };
  const Case cases[] = {{"full", ENOSPC}, {"read-only", EROFS}};
  for (const auto& c : cases) {
    // Both kinds of login are run because they treat a refusal differently: a refused manual login
    // removes the saved user, while an automatic one refused at the member information leaves it.
    for (bool manual : {true, false}) {
      SCOPED_TRACE(std::string(c.disk) + (manual ? " manual" : " automatic"));
      log.clear();
      blocks = 0;
      ASSERT_TRUE(TQLoginModel::saveLoginInfoWithAccount("saved01", "secret1"));
      auto before = std::make_shared<UserInfoModel>();
      before->userkey = "UK-OLD";
      before->type = 1;
      ASSERT_TRUE(UserInfoModel::saveModel(before));
      // The hook answers each write with the error, so it goes in after the old user and the
      // credentials were stored and comes out before the next round stores them again. It holds c
      // by reference and must not outlive the row.
      base::files::setWriteFaultHookForTesting([&c](const std::string&) { return c.error; });
      auto helper = UserLogInOutHelper::userHelper();
      if (manual) {
        helper->dealerLoginWithUserName("dealer01", "secret1", recordingBlock(), true);
      } else {
        helper->autoLogin(recordingBlock());
      }
      waitForBlock();
      base::files::setWriteFaultHookForTesting({});
      // The server agreed, so the code is 0, yet the completion says NO. No counter is refreshed
      // and nothing is announced.
      EXPECT_EQ(log, (std::vector<std::string>{"block NO 0 存储空间不足，登录信息未保存"}));
      EXPECT_EQ(ui::ProgressHUD::status(), "存储空间不足，登录信息未保存");
      EXPECT_TRUE(TQLoginModel::shouldAutoLogin());
      const auto saved = UserInfoModel::loadModel();
      ASSERT_TRUE(saved);
      EXPECT_EQ(saved->userkey, "UK-OLD");
      ui::ProgressHUD::dismiss();
      qvtest::advance(1);
    }
  }
}

TEST_F(UserLogInOutHelperTest, ALoginWithoutAnswerFailsWithTheRequestError) {
  Reply dropped;
  dropped.drop = Reply::Drop::WithoutAnswer;
  server.on("POST", kLoginPath, dropped);
  auto helper = UserLogInOutHelper::userHelper();
  helper->dealerLoginWithUserName("dealer01", "secret1", recordingBlock(), true);
  waitForBlock();
  ASSERT_EQ(log.size(), 1u);
  // rfind from position 0 is a test for the prefix. The code must be negative, while its number
  // and the message are left open and printed on failure.
  EXPECT_EQ(log[0].rfind("block NO -", 0), 0u) << log[0];
  EXPECT_TRUE(ui::ProgressHUD::isVisible());
  EXPECT_FALSE(TQLoginModel::shouldAutoLogin());
}

// The member information fails here, after the login and the dealer information were stored.
// Unlike the manual login, the automatic one keeps what was stored, with dealerid 55, but it too
// forgets the credentials.
TEST_F(UserLogInOutHelperTest, AutomaticLoginReportsTheAccountAndKeepsEarlierStepsOnFailure) {
  server.on("GET", kMemberInfoPath, Reply::json(R"({"returncode":6,"message":"无此成员"})"));
  auto helper = UserLogInOutHelper::userHelper();
  helper->autoLogin(recordingBlock());
  EXPECT_FALSE(ui::ProgressHUD::isVisible());
  waitForBlock();
  EXPECT_EQ(server.requests()[0].formValue("user"), "saved01");
  EXPECT_EQ(server.requests()[0].formValue("pass"), kSecret1);
  // No counter refresh; the dealer information stays saved, as the user was signed in before.
  EXPECT_EQ(log, (std::vector<std::string>{"block NO 6 无此成员"}));
  ASSERT_TRUE(UserInfoModel::loadModel());
  EXPECT_EQ(UserInfoModel::loadModel()->dealerid, 55);
  EXPECT_FALSE(TQLoginModel::shouldAutoLogin());
  const auto events = device::StandIns::analytics().events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].id, "autoLoginDes");
  EXPECT_EQ(events[0].attributes["type"], "管理员账号");
}

// Works on the user's fields alone, without a request. Whole role ids are compared: 5, 1 holds
// role 1 despite the space and gives 管理员账号, while 10 and 11,15 give 员工账号. The whole object is
// compared, so a key without a value must be missing: cate for kindid 6, health for an empty
// shopexponent. An apa of 0.5 still counts as 免费版; 1 is 付费版.
TEST_F(UserLogInOutHelperTest, AutomaticLoginAttributes) {
  struct Case {
    Json user;
    Json expected;
  };
  const Case cases[] = {
      {{{"roleids", "5, 1"},
        {"username", "车行"},
        {"pname", "河北"},
        {"cname", "石家庄"},
        {"kindid", 2},
        {"isbailcar", 1},
        {"apa", 1},
        {"shopexponent", "90"}},
       {{"type", "管理员账号"},
        {"shop", "车行"},
        {"province", "河北"},
        {"city", "石家庄"},
        {"cate", "4S店"},
        {"protect", "保证金商家"},
        {"vip", "付费版"},
        {"health", "90"},
        {"time", "09"}}},
      {{{"roleids", "10"}, {"kindid", "6"}, {"isbailcar", "0"}, {"shopexponent", ""}},
       {{"type", "员工账号"}, {"protect", "非保证金商家"}, {"vip", "免费版"}, {"time", "09"}}},
      {{{"roleids", "11,15"}, {"kindid", 5}, {"apa", 0.5}},
       {{"type", "员工账号"},
        {"cate", "中介公司"},
        {"protect", "非保证金商家"},
        {"vip", "免费版"},
        {"time", "09"}}},
  };
  for (const auto& c : cases) {
    UserInfoModel user;
    user.mapJson(c.user);
    EXPECT_EQ(UserLogInOutHelper::autoLoginAttributes(user, "09"), c.expected) << c.user.dump();
  }
}

// Storing the login answer does not depend on the helper, but the further steps do: without it
// there is no dealer information request, no counter, no completion and no notification.
TEST_F(UserLogInOutHelperTest, AReleasedHelperSavesTheAnswerButGoesNoFurther) {
  Reply held = Reply::json(kHelperLoginAnswer);
  held.gate = "login";
  server.on("POST", kLoginPath, held);
  auto helper = UserLogInOutHelper::userHelper();
  helper->dealerLoginWithUserName("dealer01", "secret1", recordingBlock(), true);
  // The request has to have reached the server before the helper is let go, or the test would not
  // cover an answer under way.
  ASSERT_TRUE(qvtest::runUntil([this] { return server.waitingAt("login") == 1; }));
  helper.reset();
  server.openGate("login");
  // With no completion to wait for, the saved user is the sign that the answer was handled.
  ASSERT_TRUE(qvtest::runUntil([] { return UserInfoModel::loadModel() != nullptr; }));
  qvtest::drainMainLoop();
  EXPECT_EQ(UserInfoModel::loadModel()->userkey, "UK-1");
  EXPECT_EQ(paths(), (std::vector<std::string>{kLoginPath}));
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(TQLoginModel::shouldAutoLogin());
}

// An agreed logout removes the user and clears both sync flags; a refused one leaves them. The
// completion gets the server's message in both rows, but the refusal toast has a fixed text: 服务器忙
// goes to the completion and 退出失败，请稍后重试… to the screen.
TEST_F(UserLogInOutHelperTest, LogoutOutcomes) {
  struct Case {
    std::string name;
    Reply reply;
    bool signedOut;
    std::optional<std::string> toast;
    std::vector<std::string> log;
    std::optional<std::string> mineSignout;
  };
  Reply dropped;
  dropped.drop = Reply::Drop::WithoutAnswer;
  const Case cases[] = {
      {"agreed",
       Reply::json(R"({"returncode":0,"message":"已退出"})"),
       true,
       std::nullopt,
       {"setSubscribeCount 0", "getAttentionCount", "logout YES 已退出"},
       "成功"},
      {"refused",
       Reply::json(R"({"returncode":1,"message":"服务器忙"})"),
       false,
       "退出失败，请稍后重试…",
       {"logout NO 服务器忙"},
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    device::StandIns::analytics().clear();
    auto user = std::make_shared<UserInfoModel>();
    user->userkey = "UK-1";
    user->type = 1;
    ASSERT_TRUE(UserInfoModel::saveModel(user));
    TQCacheManager::setSYNCclientCarNeeded(true);
    TQCacheManager::setSYNCclientFavoritesSuccess(true);
    server.on("POST", kLogoutPath, c.reply);
    bool done = false;
    auto helper = UserLogInOutHelper::userHelper();
    helper->userLogoutShowToast(true, [&](bool success, const std::optional<std::string>& message) {
      log.push_back(std::string("logout ") + (success ? "YES " : "NO ") +
                    message.value_or("(nil)"));
      done = true;
    });
    EXPECT_EQ(ui::ProgressHUD::status(), "正在操作...");
    ASSERT_TRUE(qvtest::runUntil([&] { return done; }));
    EXPECT_EQ(server.lastRequest().formValue("userkey"), "UK-1");
    EXPECT_EQ(log, c.log);
    EXPECT_EQ(UserInfoModel::loadModel() == nullptr, c.signedOut);
    EXPECT_EQ(TQCacheManager::SYNCclientCarNeeded(), !c.signedOut);
    EXPECT_EQ(TQCacheManager::SYNCclientFavoritesSuccess(), !c.signedOut);
    if (c.toast) {
      EXPECT_EQ(ui::ProgressHUD::status(), *c.toast);
    }
    const auto events = device::StandIns::analytics().events();
    if (c.mineSignout) {
      ASSERT_EQ(events.size(), 1u);
      EXPECT_EQ(events[0].attributes, (Json{{"code", *c.mineSignout}}));
    } else {
      EXPECT_TRUE(events.empty());
    }
    ui::ProgressHUD::dismiss();
    qvtest::advance(1);
  }
}

// A logout without an answer fails with no message, keeps the user and, unlike a refused one,
// sends an analytics event.
TEST_F(UserLogInOutHelperTest, LogoutWithoutAnswerReportsTheError) {
  auto user = std::make_shared<UserInfoModel>();
  user->userkey = "UK-1";
  ASSERT_TRUE(UserInfoModel::saveModel(user));
  Reply dropped;
  dropped.drop = Reply::Drop::WithoutAnswer;
  server.on("POST", kLogoutPath, dropped);
  // Empty until the completion runs, so a false outcome differs from one that never came.
  // hadMessage starts as true so that the completion itself has to turn it false.
  std::optional<bool> outcome;
  bool hadMessage = true;
  auto helper = UserLogInOutHelper::userHelper();
  helper->userLogoutShowToast(false, [&](bool success, const std::optional<std::string>& message) {
    outcome = success;
    hadMessage = message.has_value();
  });
  ASSERT_TRUE(qvtest::runUntil([&] { return outcome.has_value(); }));
  EXPECT_FALSE(*outcome);
  EXPECT_FALSE(hadMessage);
  EXPECT_TRUE(UserInfoModel::loadModel());
  const auto events = device::StandIns::analytics().events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].id, "mineSignout");
  EXPECT_FALSE(events[0].attributes["code"].get<std::string>().empty());
}

// An agreed sync stores true, a refusal or a missing answer false, and an answer that is no
// object, such as [1,2], leaves the flag as it was.
TEST_F(UserLogInOutHelperTest, UserCentreSyncsStoreWhetherTheyWent) {
  TQCacheManager::sharedCacheManagerForApp()->setDeviceid(42);
  Reply dropped;
  dropped.drop = Reply::Drop::WithoutAnswer;
  struct Case {
    std::string name;
    Reply reply;
    std::optional<bool> stored;  // absent: left as it was
  };
  const Case cases[] = {
      {"done", Reply::json(R"({"returncode":0})"), true},
      {"refused", Reply::json(R"({"returncode":1,"message":"x"})"), false},
      {"no envelope", Reply::json(R"([1,2])"), std::nullopt},
      {"no answer", dropped, false},
  };
  struct Sync {
    const char* path;
    void (*start)();
    bool (*read)();
    void (*write)(bool);
  };
  // The two syncs are tested alike and differ here in path and flag, so function pointers let one
  // loop run both.
  const Sync syncs[] = {
      {"/wdx/v1/ucenter/syncartomemberid.ashx", &UserLogInOutHelper::clientSyncCar,
       &TQCacheManager::SYNCclientCarSuccess, &TQCacheManager::setSYNCclientCarSuccess},
      {"/wdx/v1/ucenter/PersonConcernSync.ashx", &UserLogInOutHelper::clientSyncSubscription,
       &TQCacheManager::SYNCclientSubscriptionSuccess,
       &TQCacheManager::setSYNCclientSubscriptionSuccess},
  };
  for (const auto& sync : syncs) {
    for (const auto& c : cases) {
      // Starting from both values tells a flag that was left alone from one that was written.
      for (bool before : {false, true}) {
        SCOPED_TRACE(std::string(sync.path) + " " + c.name);
        sync.write(before);
        server.on("POST", sync.path, c.reply);
        // Requests pile up over the rounds, so arrival is measured against the count from before
        // the start.
        const size_t sent = server.requestsFor(sync.path).size();
        sync.start();
        ASSERT_TRUE(qvtest::runUntil([&] {
          // Both conditions are needed: the first shows that this round's request arrived, the
          // second that no request is still running.
          return server.requestsFor(sync.path).size() > sent && APIHelper::runningCount() == 0;
        }));
        qvtest::drainMainLoop();
        EXPECT_EQ(sync.read(), c.stored.value_or(before));
      }
    }
  }
}

}  // namespace
