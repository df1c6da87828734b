/*
 * Puts a signed-in dealer and a navigator with a home screen in front of a loopback server, and
 * gives tests the means to script answers, open and close screens and read back what happened.
 * SetUp points the app's server addresses at the loopback server and saves the user before the
 * navigator exists, so screens start with both in place. Time moves when a test advances it, which
 * is why opening and closing end in settle(). Much of the state is shared by the whole process, so
 * TearDown lets requests finish before it takes the screens apart.
 */
#include "app/shop/tests/ShopScreenTest.h"

#include "app/core/network/APIServers.h"
#include "app/core/network/KZNetworkManager.h"
#include "app/core/session/UserInfoModel.h"
#include "app/stats/log/KZLogManager.h"
#include "app/uikit/TQView.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/dispatch_queue.h"
#include "platform/base/locale.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/application_stand_in.h"
#include "platform/device/standin/contacts_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/net/reachability.h"
#include "platform/ui/progress_hud.h"
#include "tests/support/base/test_environment.h"

namespace shoptest {

// Fields replace or extend the defaults key by key: {"roleids", "5"} takes the place of "1", while
// {"qq", …} is added. A nested value is replaced whole, not merged.
base::Json dealerRecord(const base::Json& fields) {
  base::Json record = {{"userkey", "UK-shop"},
                       {"userid", kMemberId},
                       {"dealerid", kDealerId},
                       {"type", 1},
                       {"username", "海淀诚信二手车"},
                       {"MemberName", "王建国"},
                       {"roleids", "1"},
                       {"ispaydealer", 0},
                       {"apa", 11}};
  for (const auto& [key, value] : fields.items()) record[key] = value;
  return record;
}

void ShopScreenTest::SetUp() {
  qvtest::NetTest::SetUp();
  base::setCurrentLocale("zh_CN");
  net::Reachability::forceStatus(net::NetworkStatus::ReachableViaWiFi);
  APIServers::reset();
  for (auto role : {APIServers::kApi, APIServers::kMobilePages, APIServers::kMainSite,
                    APIServers::kPublicSite})
    APIServers::setAddress(role, server.baseUrl());
  device::StandIns::analytics().clear();
  KZLogManager::shareManage()->afterDelay(-1);  // records stay in the files
  signIn(dealerRecord());
  harness = std::make_unique<qvtest::ScreenHarness>(qvtest::Phone::Standard);
  navigator = TQViewController::create();
  // Set before the first screen is opened, so that code reaching for the shared navigator finds
  // this one.
  TQViewController::setSharedNavigator(navigator);
  harness->show(navigator->view());
  home = TQView::create(navigator->vMain()->bounds());
  navigator->openView(home, 0, 0);
  settle();
}

bool ShopScreenTest::networkIdle() {
  // Gives up after 5 and returns false without failing the test, so the caller has to check the
  // result.
  return qvtest::runUntil([] { return KZNetworkManager::sharedManager().operationCount() == 0; }, 5);
}

void ShopScreenTest::TearDown() {
  // An EXPECT, so that the rest of the teardown still runs. Requests are waited for first because
  // their answers may still reach for a screen or the navigator.
  EXPECT_TRUE(networkIdle());
  ui::ProgressHUD::dismiss();
  qvtest::advance(3);
  TQViewController::setSharedNavigator(nullptr);
  navigator.reset();
  home.reset();
  harness->close();
  harness.reset();
  APIServers::reset();
  base::setCurrentLocale("");
  qvtest::NetTest::TearDown();
}

void ShopScreenTest::signIn(const base::Json& record) {
  if (record.is_null()) {
    UserInfoModel::deleteModel();
    return;
  }
  // A new model is filled each time, so nothing from the record signed in before carries over.
  auto user = std::make_shared<UserInfoModel>();
  user->mapJson(record);
  ASSERT_TRUE(UserInfoModel::saveModel(user));
  UserInfoModel::setCurrentUserType(1);
}

void ShopScreenTest::answer(const std::string& path, int code, const base::Json& result,
                            const std::string& gate) {
  auto reply = qvtest::Reply::json(
      base::dumpJson({{"returncode", code}, {"message", code == 0 ? "" : "失败"}, {"result", result}}));
  // The gate is handed on with the reply, and is empty unless the test names one.
  reply.gate = gate;
  server.on("GET", path, reply);
}

void ShopScreenTest::answerPost(const std::string& path, const std::string& body,
                                const std::string& gate) {
  auto reply = qvtest::Reply::json(body);
  reply.gate = gate;
  server.on("POST", path, reply);
}

std::optional<std::string> ShopScreenTest::overlay() {
  // Tells an overlay that is down, which gives none, from one that is up with an empty text.
  if (!ui::ProgressHUD::isVisible()) return std::nullopt;
  return ui::ProgressHUD::status();
}

std::vector<std::string> ShopScreenTest::events() {
  std::vector<std::string> lines;
  for (const auto& event : device::StandIns::analytics().events()) {
    std::string line = event.id;
    // The order is fixed here and not by the event: id "a" with type "2" and code "1" gives "a 1
    // 2". The values must be strings.
    for (const char* key : {"code", "type", "cate"}) {
      if (event.attributes.is_object() && event.attributes.contains(key))
        line += " " + event.attributes[key].get<std::string>();
    }
    lines.push_back(line);
  }
  return lines;
}

void ShopScreenTest::open(const std::shared_ptr<TQView>& screen) {
  navigator->openView(screen, 1, 0);
  settle();
}

void ShopScreenTest::closeAndCheckFreed(std::shared_ptr<TQView> screen) {
  // The weak pointer is taken before the last strong one here is dropped. Callers must move their
  // pointer in, and the settle gives the closing time to let go of the screen.
  std::weak_ptr<TQView> weak = screen;
  navigator->closeView(screen, 1);
  screen.reset();
  settle();
  EXPECT_TRUE(weak.expired()) << "the closed screen is freed";
}

void ShopScreenTest::checkGoneAndFreed(std::shared_ptr<TQView> screen) {
  // For a screen that closes by itself: nothing is closed here, so the closing must already be
  // under way. "TQView" is the class name of the home screen.
  settle();
  EXPECT_EQ(stack(), (std::vector<std::string>{"TQView"}));
  std::weak_ptr<TQView> weak = screen;
  screen.reset();
  settle();
  EXPECT_TRUE(weak.expired()) << "the closed screen is freed";
}

std::vector<std::string> ShopScreenTest::stack() const {
  std::vector<std::string> names;
  for (const auto& screen : navigator->vMain()->subviews()) names.emplace_back(screen->className());
  return names;
}

std::vector<std::string> ShopScreenTest::dialled() {
  std::vector<std::string> urls;
  for (const auto& opened : device::StandIns::application().openedURLs()) urls.push_back(opened.url);
  return urls;
}

bool ShopScreenTest::waitForRequests(const std::string& path, size_t count) {
  // Counts from the server's last clearing, and more requests than asked for also pass.
  return qvtest::runUntil([&] { return server.requestsFor(path).size() >= count; });
}

void ShopScreenTest::settle(double seconds) {
  qvtest::advance(seconds);
  harness->settle();
}

void ShopScreenTest::awaitAddressBook() {
  // The order follows the data: the answers go out first, then the queued work they start is
  // finished, then the screens settle.
  device::StandIns::contacts().flush();
  EXPECT_TRUE(qvtest::finishWork());
  settle();
}

}  // namespace shoptest
