#include <gtest/gtest.h>

#include "app/core/network/KZNetworkManager.h"
#include "app/core/session/TQAreaModel.h"
#include "app/shell/AppDelegate.h"
#include "app/stats/log/KZCollectAgent.h"
#include "app/stats/log/KZLogManager.h"
#include "platform/base/user_defaults.h"
#include "platform/base/value.h"
#include "platform/device/services.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/application_stand_in.h"
#include "platform/net/reachability.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/net/net_test.h"

namespace {

class AppDelegateTest : public qvtest::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    net::Reachability::forceStatus(net::NetworkStatus::NotReachable);
    application =
        std::dynamic_pointer_cast<device::ApplicationStandIn>(device::Services::application());
    analytics = std::dynamic_pointer_cast<device::AnalyticsStandIn>(device::Services::analytics());
    // Either cast gives null when another implementation is installed. The fatal assertion then
    // keeps the test body from running, though TearDown still runs.
    ASSERT_TRUE(application && analytics);
    application->setDelegate(delegate);
  }
  // The launches' requests must end before the network is reset: an exchange whose connection is
  // cancelled underneath it never finishes and would hold a slot of the shared queue for the next
  // test.
  void TearDown() override {
    // An expectation, not an assertion, so that NetTest::TearDown runs even if requests are still
    // open after the wait.
    EXPECT_TRUE(qvtest::runUntil(
        [] { return KZNetworkManager::sharedManager().operationCount() == 0; }, 5));
    NetTest::TearDown();
  }

  std::shared_ptr<AppDelegate> delegate = std::make_shared<AppDelegate>();
  std::shared_ptr<device::ApplicationStandIn> application;
  std::shared_ptr<device::AnalyticsStandIn> analytics;
};

TEST_F(AppDelegateTest, StartsTheLogAgentMarkingLaunchesFromNotifications) {
  struct Case {
    const char* name;
    device::LaunchOptions options;
    std::uint64_t startType;
    std::vector<std::string> analyticsEvents;
  };
  device::LaunchOptions fromPush;
  fromPush.remoteNotification = base::Json{{"aps", {{"alert", "新线索"}}}};
  device::LaunchOptions fromLocal;
  // An empty notification is enough: its presence marks the launch, not its content.
  fromLocal.localNotification = device::LocalNotification{};
  device::LaunchOptions fromUrl;
  fromUrl.url = "tesmarin://launch";
  // The main tab screen's home-tab event follows at every start.
  const Case cases[] = {
      {"plain", {}, 0, {"c_app_qvn_nav_homepage"}},
      {"push", fromPush, 1, {"openPush", "c_app_qvn_nav_homepage"}},
      {"local notification", fromLocal, 1, {"openPush", "c_app_qvn_nav_homepage"}},
      {"link", fromUrl, 0, {"c_app_qvn_nav_homepage"}},
  };
  // A known area: no location, whose answer would add its own event to a later start.
  TQAreaModel::setCurrentArea(TQAreaModel::areaModelWithCityid("440100"));
  // The same delegate is launched for every row, so the order counts: the link row follows two
  // notification launches and shows that the start type goes back from 1 to 0.
  for (const auto& c : cases) {
    // Without this the second row would also see the home-tab event of the first.
    analytics->clear();
    delegate->didFinishLaunching(c.options);
    auto agent = KZCollectAgent::shareCollect();
    EXPECT_EQ(agent->appKey(), "bxdhii.niy") << c.name;
    EXPECT_EQ(agent->channelid(), "qvn") << c.name;
    EXPECT_EQ(agent->startType(), c.startType) << c.name;
    EXPECT_EQ(analytics->eventIds(), c.analyticsEvents) << c.name;
  }
}

TEST_F(AppDelegateTest, RegistersTheWebUserAgentAtLaunch) {
  auto& defaults = base::UserDefaults::standardUserDefaults();
  // The key must be absent beforehand, or the value found after the launch could be an older one.
  ASSERT_FALSE(defaults.stringForKey("UserAgent").has_value());
  application->launch();
  const auto userAgent = defaults.stringForKey("UserAgent");
  ASSERT_TRUE(userAgent.has_value());
  EXPECT_TRUE(userAgent->starts_with("Mozilla/5.0 (iPhone")) << *userAgent;
  // The leading space makes this match the start of a separate token, not the tail of another
  // word.
  EXPECT_NE(userAgent->find(" Quorvane/"), std::string::npos) << *userAgent;
}

TEST_F(AppDelegateTest, OnlineParameterStoresTheOppositeAsTheStopSwitch) {
  application->launch();
  auto& defaults = base::UserDefaults::standardUserDefaults();
  EXPECT_FALSE(KZLogManager::isStopped());
  struct Case {
    base::Json parameters;
    bool stopped;
  };
  // A true text stores false and a false text stores true. In " +007" the space, sign and zeros
  // are passed over and the 7 counts as true; "abc" counts as false. The rows left alone depend on
  // the row before: the empty text follows a stored false and would turn it to true if read as
  // false, and the number 1 follows a stored true and would turn it to false if read as true.
  const Case cases[] = {
      {base::Json{{"onStopCollectAgent", "0"}}, true},
      {base::Json{{"onStopCollectAgent", "YES"}}, false},
      {base::Json{{"onStopCollectAgent", "no"}}, true},
      {base::Json{{"onStopCollectAgent", " +007"}}, false},
      {base::Json{{"onStopCollectAgent", "false"}}, true},
      {base::Json{{"onStopCollectAgent", "true"}}, false},
      {base::Json{{"onStopCollectAgent", ""}}, false},  // empty: left alone
      {base::Json{{"turnOnRurUdu", "1"}}, false},       // missing: left alone
      {base::Json{{"onStopCollectAgent", "abc"}}, true},
      {base::Json{{"onStopCollectAgent", 1}}, true},  // not a text: left alone
  };
  for (const auto& c : cases) {
    analytics->setOnlineParameters(c.parameters);
    analytics->updateOnlineConfig();
    qvtest::drainMainLoop();
    EXPECT_EQ(defaults.boolForKey("onStopCollectAgent"), c.stopped) << c.parameters.dump();
    // The log manager must agree with the stored value after each update, without another launch.
    EXPECT_EQ(KZLogManager::isStopped(), c.stopped) << c.parameters.dump();
  }
}

}  // namespace
