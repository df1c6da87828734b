#include <gtest/gtest.h>

#include "app/shell/AppDelegate.h"
#include "app/shell/LaunchApplication.h"
#include "app/shell/tests/ShellTest.h"
#include "app/uikit/ShellSlots.h"
#include "platform/base/bundle.h"
#include "platform/base/notification_center.h"
#include "platform/base/value.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/application_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/device/standin/telephony_stand_in.h"
#include "platform/net/reachability.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/progress_hud.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/view_driver.h"

namespace {

using shelltest::ShellTest;

// Gathers the user info of the call notifications; play returns those of a single call.
class CallMonitorTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    launchApplication();
    passLaunchHost();
    delegate = AppDelegate::sharedAppDelegate();
    base::NotificationCenter::defaultCenter().addObserver(
        delegate, ShellSlots::kCallConnectedNotification, nullptr,
        [this](const base::Notification& notification) {
          reports.push_back(notification.userInfo());
        });
  }
  void TearDown() override {
    // The observer's block captures this fixture, so it has to go before the fixture does.
    base::NotificationCenter::defaultCenter().removeObserver(delegate.get());
    ShellTest::TearDown();
  }
  // Plays a call, dialled or ringing in, to its end and answers what was reported.
  std::vector<base::Json> play(std::optional<double> connectAfter, double hangUpAfter,
                               bool incoming = false) {
    // Reports of earlier calls are dropped, so that the answer speaks of this call alone.
    reports.clear();
    auto& phone = device::StandIns::telephony();
    if (incoming)
      phone.ringIncoming("13900000000");
    else
      phone.dialURL("tel:13800000000");
    phone.flush();
    phone.playCall(connectAfter, hangUpAfter);
    // Each event is handed over while the clock stands at its moment.
    if (connectAfter) {
      qvtest::advance(*connectAfter);
      phone.flush();
    }
    // Both times count from the start of the call, so only the rest is left to pass: connected
    // after 5 and ended at 130 means 5 seconds, then 125.
    qvtest::advance(hangUpAfter - connectAfter.value_or(0));
    phone.flush();
    qvtest::drainMainLoop();
    return reports;
  }
  std::shared_ptr<AppDelegate> delegate;
  std::vector<base::Json> reports;
};

// The length of a connected call runs from the connection: 1 and 10 give 9 seconds. A bound
// belongs to the longer band, so 10 seconds fall into "10-30秒" and 30 into "30-60秒". A call that
// never connected is measured from dialling and has no "time"; ended after 2 seconds it counts as
// cancelled, after 3 as not answered.
TEST_F(CallMonitorTest, OneReportPerCallWhenItEnds) {
  delegate->monitorCall("13800000000");
  struct Case {
    std::optional<double> connectAfter;
    double hangUpAfter;
    base::Json report;
  } cases[] = {
      {1, 10, {{"duration", "10秒内"}, {"status", "接通"}, {"time", 9}}},
      {1, 11, {{"duration", "10-30秒"}, {"status", "接通"}, {"time", 10}}},
      {0, 29, {{"duration", "10-30秒"}, {"status", "接通"}, {"time", 29}}},
      {0, 30, {{"duration", "30-60秒"}, {"status", "接通"}, {"time", 30}}},
      {0, 59, {{"duration", "30-60秒"}, {"status", "接通"}, {"time", 59}}},
      {0, 60, {{"duration", "1-3分钟"}, {"status", "接通"}, {"time", 60}}},
      {5, 130, {{"duration", "1-3分钟"}, {"status", "接通"}, {"time", 125}}},
      {0, 179, {{"duration", "1-3分钟"}, {"status", "接通"}, {"time", 179}}},
      {0, 180, {{"duration", "3-5分钟"}, {"status", "接通"}, {"time", 180}}},
      {0, 299, {{"duration", "3-5分钟"}, {"status", "接通"}, {"time", 299}}},
      {0, 300, {{"duration", "5-10分钟"}, {"status", "接通"}, {"time", 300}}},
      {0, 599, {{"duration", "5-10分钟"}, {"status", "接通"}, {"time", 599}}},
      {0, 600, {{"duration", "10分钟以上"}, {"status", "接通"}, {"time", 600}}},
      {std::nullopt, 2, {{"duration", "10秒内"}, {"status", "取消拨打"}}},
      {std::nullopt, 3, {{"duration", "10秒内"}, {"status", "未接通"}}},
      {std::nullopt, 45, {{"duration", "30-60秒"}, {"status", "未接通"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hangUpAfter);
    auto reports = play(c.connectAfter, c.hangUpAfter);
    // The arming's token, which only the first call carries, has a test of its own.
    for (auto& report : reports) report.erase(ShellSlots::kCallTokenKey);
    // Compared with a list of one, so a second report for the same call fails as well.
    EXPECT_EQ(reports, std::vector<base::Json>{c.report});
  }
}

TEST_F(CallMonitorTest, IncomingCallsAndAnEmptyNumberReportNothing) {
  delegate->monitorCall("13800000000");
  delegate->monitorCall("");
  // The empty number did not replace the one armed before it.
  EXPECT_EQ(delegate->toPhone(), "13800000000");
  // Rings in, connects after 5 seconds and ends at 35, long enough to be reported had it been
  // dialled.
  EXPECT_TRUE(play(5, 35, true).empty());
  // The monitor stays: the next dialled call reports.
  EXPECT_EQ(play(std::nullopt, 5).size(), 1u);
}

// A screen arms the monitor through the shell's slot and acts only on its own latest token.
TEST_F(CallMonitorTest, AnOutcomeCarriesTheArmingItEnds) {
  // Answers an absent value when there is no outcome, so that a missing report fails the test
  // without reading past an empty list.
  auto tokenOf = [](const std::vector<base::Json>& outcomes) {
    EXPECT_EQ(outcomes.size(), 1u);
    return outcomes.empty() ? base::absent() : base::member(outcomes[0], ShellSlots::kCallTokenKey);
  };
  const long first = ShellSlots::monitorCall("13800000000");
  // Zero is the answer for a phone that arms nothing, as with the empty one below.
  EXPECT_NE(first, 0);
  EXPECT_EQ(tokenOf(play(0, 5)), first);
  // A call after the outcome was not armed.
  EXPECT_TRUE(base::isAbsent(tokenOf(play(std::nullopt, 3))));

  // Two armings before a call: the call ends the second; an empty phone arms nothing and leaves
  // it in place.
  const long second = ShellSlots::monitorCall("13800000001");
  const long third = ShellSlots::monitorCall("13800000002");
  EXPECT_EQ(ShellSlots::monitorCall(""), 0);
  EXPECT_NE(second, first);
  EXPECT_NE(third, second);
  EXPECT_EQ(delegate->toPhone(), "13800000002");
  // The token is used up by the call that carries it: the next call is still reported, but without
  // one.
  EXPECT_EQ(tokenOf(play(1, 4)), third);
  EXPECT_TRUE(base::isAbsent(tokenOf(play(1, 4))));

  // An incoming call reports nothing and ends no arming: the next dialled call carries it.
  const long fourth = ShellSlots::monitorCall("13800000003");
  EXPECT_TRUE(play(0, 8, true).empty());
  EXPECT_EQ(tokenOf(play(std::nullopt, 1)), fourth);
}

// Each test starts with no toast on screen, so that one seen later comes from its own check.
class VersionCheckTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    launchApplication();
    passLaunchHost();
    delegate = AppDelegate::sharedAppDelegate();
    ui::ProgressHUD::dismiss();
  }
  // The alert shown last, or null when none is up.
  std::shared_ptr<ui::AlertView> offer() {
    auto alerts = ui::AlertView::shownAlerts();
    return alerts.empty() ? nullptr : alerts.back();
  }
  std::shared_ptr<AppDelegate> delegate;
};

// Versions compare part by part: 3.10 is newer than 3.9, though as a decimal it would be smaller.
// An installed "3.10 beta" counts as level with 3.10. A reply without a version offers nothing,
// and being up to date is only said when the user asked. The marker in the log is cut from the
// message and takes the "later" button away; without a log a standard message stands in.
TEST_F(VersionCheckTest, OffersANewerVersionAndForcesItWithTheMarker) {
  struct Case {
    const char* installed;
    base::Json reply;
    bool asked;
    const char* shown;  // title | message | buttons, or the toast, or ""
  } cases[] = {
      {"3.9", {{"version", "3.10"}}, false, "有新版了: v3.10|发现新版本|以后再说,立即更新"},
      {"3.10 beta", {{"version", "3.10"}}, true, "当前为最新版本"},
      {"3.10", {{"version", "3.10"}}, false, ""},
      {"3.10",
       {{"version", "3.11 Beta"}, {"update_log", "修复"}},
       false,
       "有新版了: v3.11 Beta|修复|以后再说,立即更新"},
      {"3.10",
       {{"version", "3.11"}, {"update_log", "~FORCEUPDATE~修复问题"}},
       false,
       "有新版了: v3.11|修复问题|立即更新"},
      {"3.10", {{"update_log", "x"}}, true, "当前为最新版本"},
      {"3.10", {{"update_log", "x"}}, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.installed) + " " + c.reply.dump());
    base::Bundle::setInfoValuesForCurrentSandbox({{base::Bundle::kShortVersionKey, c.installed}});
    analytics().setUpdateReply(c.reply);
    delegate->checkUpdateWithToast(c.asked);
    qvtest::drainMainLoop();
    std::string shown;
    if (auto alert = offer()) {
      // Joined into one text in the form of the table's last column, so that title, message and
      // buttons are compared at once.
      shown = alert->title().value_or("") + "|" + alert->message().value_or("") + "|";
      for (int i = 0; i < alert->numberOfButtons(); ++i) {
        shown += (i ? "," : "") + alert->buttonTitleAtIndex(i);
      }
      EXPECT_EQ(alert->messageAlignment(), ui::TextAlignment::Left);
      // The alert has to be gone before the next case, or offer would find it again.
      alert->dismissWithClickedButtonIndex(0, false);
      qvtest::advance(0.5);
    } else if (ui::ProgressHUD::isVisible()) {
      shown = ui::ProgressHUD::status().value_or("");
      ui::ProgressHUD::dismiss();
      qvtest::advance(0.5);
    }
    EXPECT_EQ(shown, c.shown);
  }
}

TEST_F(VersionCheckTest, NoNetworkIsReportedOnlyWhenAsked) {
  // Set for the whole process and not for this test alone, hence put back at the end.
  net::Reachability::forceStatus(net::NetworkStatus::NotReachable);
  delegate->checkUpdateWithToast(false);
  EXPECT_FALSE(ui::ProgressHUD::isVisible());
  delegate->checkUpdateWithToast(true);
  EXPECT_EQ(ui::ProgressHUD::status(), AppDelegate::kNoNetworkText);
  net::Reachability::forceStatus(net::NetworkStatus::ReachableViaWiFi);
}

// An ordinary address opens as it stands; one whose path ends in ".plist" is wrapped into an
// install address, and the application suspends. Inside the wrapping "&", "#" and "+" are escaped,
// since they would otherwise end or change the url value, while "?" and "=" stay. A space becomes
// %20 and "新" its UTF-8 bytes %E6%96%B0. An empty path or a scheme nobody handles opens nothing.
TEST_F(VersionCheckTest, UpdateNowOpensTheAddressOrInstallsTheManifestAndSuspends) {
  base::Bundle::setInfoValuesForCurrentSandbox({{base::Bundle::kShortVersionKey, "1.0"}});
  struct Case {
    const char* path;
    const char* opened;  // "" when nothing opens
    int suspends;
  } cases[] = {
      {"https://dl.example.com/app", "https://dl.example.com/app", 0},
      {"https://dl.example.com/v3/app.plist",
       "itms-services://?action=download-manifest&url=https://dl.example.com/v3/app.plist", 1},
      {"https://dl.example.com/a b/app.plist?x=1&y=2#z+1",
       "itms-services://?action=download-manifest&url="
       "https://dl.example.com/a%20b/app.plist?x=1%26y=2%23z%2B1",
       1},
      {"https://dl.example.com/新版/app.plist",
       "itms-services://?action=download-manifest&url="
       "https://dl.example.com/%E6%96%B0%E7%89%88/app.plist",
       1},
      {"", "", 0},
      {"unknownscheme://app", "", 0},
  };
  auto& application = device::StandIns::application();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const size_t openedBefore = application.openedURLs().size();
    const int suspendsBefore = application.suspendCount();
    analytics().setUpdateReply({{"version", "9.0"}, {"path", c.path}});
    delegate->checkUpdateWithToast(false);
    qvtest::drainMainLoop();
    auto alert = offer();
    ASSERT_TRUE(alert);
    qvtest::advance(0.5);
    qvtest::ViewDriver driver;
    ASSERT_TRUE(driver.tap(driver.findByText(AppDelegate::kUpdateNowText)));
    qvtest::advance(0.5);
    const auto opened = application.openedURLs();
    std::string last;
    // An address counts only if it is new and was really opened; the unknown scheme must leave
    // this text empty.
    if (opened.size() > openedBefore && opened.back().opened) last = opened.back().url;
    EXPECT_EQ(last, c.opened);
    EXPECT_EQ(application.suspendCount() - suspendsBefore, c.suspends);
  }
}

}  // namespace
