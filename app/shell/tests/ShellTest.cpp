/*
 * Gives the shell's tests a common ground: every server role points at one local server with
 * harmless default answers, and the network counts as WiFi. The helpers prepare saved state before
 * a launch, carry the launch host through to its end, and read back page views, the screen stack
 * and requests. Two kinds of time are at work: animations and delays move when the test clock is
 * advanced, while network answers come in real time and are polled for. TearDown waits until both
 * request counters are at zero, so that one test's requests do not reach into the next.
 */
#include "app/shell/tests/ShellTest.h"

#include "app/core/network/APIHelper.h"
#include "app/core/network/APIServers.h"
#include "app/core/network/KZNetworkManager.h"
#include "app/core/session/UserInfoModel.h"
#include "app/shell/LaunchViewController.h"
#include "app/shell/MainViewController.h"
#include "app/shell/RootViewController.h"
#include "app/shell/TQHomeView.h"
#include "app/shell/TQMainView.h"
#include "app/shell/TQPreLaunchViewController.h"
#include "app/web/TQWebView.h"
#include "app/web/TQWebViewController.h"
#include "platform/base/sandbox.h"
#include "platform/device/services.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/net/reachability.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/view.h"
#include "platform/web/web_view.h"
#include "tests/support/base/test_environment.h"

namespace shelltest {

void ShellTest::SetUp() {
  // Comes first, because the lines below already need the server and its address.
  NetTest::SetUp();
  APIServers::reset();
  for (auto role : {APIServers::kApi, APIServers::kApiTest, APIServers::kPublicSite,
                    APIServers::kMobilePages, APIServers::kPushToken, APIServers::kDealerTool,
                    APIServers::kNewCarConfig, APIServers::kMainSite, APIServers::kForumSite}) {
    APIServers::setAddress(role, server.baseUrl());
  }
  net::Reachability::forceStatus(net::NetworkStatus::ReachableViaWiFi);
  using qvtest::Reply;
  // The wildcard answers any path with success and an empty result, so screens that load on their
  // own get a valid reply. A test registers its own path to get something else.
  server.on("GET", "/*", Reply::json(R"({"returncode":0,"message":"","result":{}})"));
  server.on("POST", "/*", Reply::json(R"({"returncode":0,"message":"","result":{}})"));
  server.on("POST", "/wdx/v1/Push/regUser.ashx",
            Reply::json(R"({"returncode":0,"result":{"deviceid":)" +
                        std::to_string(kRegisteredDeviceId) + "}}"));
}

void ShellTest::TearDown() {
  ui::ProgressHUD::dismiss();
  // Gives animations and short delays still under way the time to end before the requests are
  // counted.
  qvtest::advance(1);
  // A request left on the shared queue would hold a slot of it for the next test.
  EXPECT_TRUE(
      qvtest::runUntil([] { return KZNetworkManager::sharedManager().operationCount() == 0; }, 5))
      << "a test left requests on the shared queue";
  // Requests the screens started on their own (the configuration's refreshes among them) end
  // against this test's server, not the next test's.
  EXPECT_TRUE(qvtest::runUntil([] { return APIHelper::runningCount() == 0; }, 10))
      << "a test left requests running";
  NetTest::TearDown();
}

// Opens a folder of its own below the test's sandbox root, for tests that launch more than once.
// Call it before saving anything that the launch should find.
void ShellTest::freshSandbox(const std::string& name) {
  base::Sandbox::open(qvtest::sandboxRoot() + "/" + name);
}

void ShellTest::signIn(long long type, const std::string& islogin) {
  auto user = std::make_shared<UserInfoModel>();
  // The record carries the type too: saving it again (the inventory tab's counts) keeps it.
  user->mapJson({{"userid", 1001}, {"userkey", "session-1"}, {"islogin", islogin}, {"type", type}});
  UserInfoModel::saveModel(user);
  // The current type is set apart from the record, so both must be given the same value.
  UserInfoModel::setCurrentUserType(type);
}

device::AnalyticsStandIn& ShellTest::analytics() { return device::StandIns::analytics(); }

std::vector<std::string> ShellTest::takePageViews() {
  auto& recorder = device::StandIns::analytics();
  std::vector<std::string> views;
  for (const auto& record : recorder.records()) {
    if (record.kind == "beginPage") views.push_back("begin " + record.id);
    if (record.kind == "endPage") views.push_back("end " + record.id);
  }
  // This drops every kind of record, not only page views, so read other events before calling
  // this.
  recorder.clear();
  return views;
}

void ShellTest::passLaunchHost() {
  // The steps follow the host's own course and cannot be swapped: the request exists only once the
  // advert screen is open, and the closing delay runs only after its answer.
  qvtest::advance(TQViewController::kLongDuration);  // the advert screen opens
  // and asks for the advert; this server has none (an empty result), which the answer says in
  // real time, and the screen closes shortly after.
  EXPECT_TRUE(
      qvtest::runUntil([] { return KZNetworkManager::sharedManager().operationCount() == 0; }, 5));
  qvtest::advance(TQPreLaunchViewController::kNoAdvertDelay);
  qvtest::advance(RootViewController::kLaunchFadeDuration);  // and the host fades
}

std::vector<std::string> ShellTest::navigatorStack() {
  std::vector<std::string> names;
  auto navigator = MainViewController::sharedVCMain();
  // Before a launch there is no navigator, and the stack reads as empty.
  if (!navigator) return names;
  for (const auto& screen : navigator->vMain()->subviews()) names.push_back(screen->className());
  return names;
}

// Counts all requests for the path the server has on record, so a caller waiting for a further one
// passes the earlier number plus one. False means that the time ran out.
bool ShellTest::waitForRequests(const std::string& path, size_t count) {
  return qvtest::runUntil([&] { return server.requestsFor(path).size() >= count; }, 5);
}

bool ShellTest::waitForAnswers() {
  // Both counters must be zero at the same moment, since requests run through the shared queue and
  // through the API helper.
  const bool ended = qvtest::runUntil([] {
    return KZNetworkManager::sharedManager().operationCount() == 0 &&
           APIHelper::runningCount() == 0;
  });
  // Lets work already handed to the main loop run, so that callers see what the answers changed.
  qvtest::drainMainLoop();
  return ended;
}

// Needs a launched application, since it reaches the page through the navigator and the home tab.
bool ShellTest::waitForHomePage() {
  const auto page = MainViewController::sharedVCMain()->ucMain()->vHome()->vWeb()->wvMain();
  const auto engine = page->wvBaseMain();
  // Full progress alone is not enough: the engine must also have stopped loading and delivered its
  // reports. Remaining work is finished only if that happens in time; otherwise the result is
  // false at once.
  return qvtest::runUntil(
             [&] {
               return page->progress() == 1 && !engine->isLoading() &&
                      !engine->hasPendingReports();
             },
             30) &&
         qvtest::finishWork();
}

}  // namespace shelltest
