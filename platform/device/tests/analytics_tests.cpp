#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/base/notification_center.h"
#include "platform/device/analytics.h"
#include "platform/device/message_composer.h"
#include "platform/device/pasteboard.h"
#include "platform/device/services.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/device/standin/system_screens_stand_in.h"
#include "tests/support/base/test_environment.h"

namespace {

TEST(Analytics, RecordsEveryKindOfCallInOrder) {
  auto analytics = device::Services::analytics();
  analytics->startWithAppkey("a38e38d16bee3ed78c07db07", 0, "qvn");
  analytics->setAppVersion("3.4.1");
  analytics->event("openPush");
  analytics->eventLabel("shopMapClick", "返回");
  analytics->eventAttributes("cityCheck", {{"province", "广东省"}, {"cityName", "广州市"}});
  analytics->eventAttributesCounter("addCarPhotoCount", {{"type", "相册"}}, 12);
  analytics->beginEvent("upload");
  analytics->endEvent("upload");
  analytics->beginLogPageView("TQShopMapView");
  analytics->endLogPageView("TQShopMapView");

  auto& hook = device::StandIns::analytics();
  EXPECT_TRUE(hook.started());
  EXPECT_EQ(hook.channelId(), "qvn");
  // The ids cover the four event calls; "upload" is missing because beginEvent and endEvent are
  // records of other kinds.
  EXPECT_EQ(hook.eventIds(), (std::vector<std::string>{"openPush", "shopMapClick", "cityCheck",
                                                       "addCarPhotoCount"}));
  auto events = hook.events();
  // A plain event leaves its attributes null rather than an empty object.
  EXPECT_TRUE(events[0].attributes.is_null());
  EXPECT_EQ(events[1].label, "返回");
  EXPECT_EQ(events[2].attributes["cityName"], "广州市");
  EXPECT_EQ(events[3].counter, 12);
  std::vector<std::string> kinds;
  for (const auto& record : hook.records()) kinds.push_back(record.kind);
  // Ten calls give ten records. The plain, labelled, attributed and counted events share the kind
  // "event", hence four in a row.
  EXPECT_EQ(kinds,
            (std::vector<std::string>{"start", "appVersion", "event", "event", "event", "event",
                                      "beginEvent", "endEvent", "beginPage", "endPage"}));
}

TEST(Analytics, OnlineParametersArriveWithTheirNotification) {
  auto& hook = device::StandIns::analytics();
  hook.setOnlineParameters(
      {{"onStopCollectAgent", "0"}, {"turnOnRurUdu", "{\"minver\":\"3.10\",\"on\":1}"}});
  auto analytics = device::Services::analytics();
  std::optional<base::Json> delivered;
  auto token = base::NotificationCenter::defaultCenter().observe(
      this, device::kOnlineConfigDidFinishedNotification, nullptr,
      [&](const base::Notification& n) { delivered = n.userInfo(); });
  analytics->updateOnlineConfig();
  // updateOnlineConfig() has returned but the main loop has not run, so the parameters set by the
  // hook must not be readable yet.
  EXPECT_FALSE(analytics->getConfigParams("onStopCollectAgent")) << "nothing before the fetch";
  qvtest::drainMainLoop();
  // Stops the test here if no notification came, since the next line dereferences the optional.
  ASSERT_TRUE(delivered);
  EXPECT_EQ((*delivered)["onStopCollectAgent"], "0");
  EXPECT_EQ(analytics->getConfigParams("onStopCollectAgent"), "0");
  EXPECT_FALSE(analytics->getConfigParams("unknown"));
}

TEST(Analytics, UpdateCheckAnswersTheHookedReplyLater) {
  device::StandIns::analytics().setUpdateReply({{"version", "3.11 beta"},
                                                {"update_log", "~FORCEUPDATE~修复"},
                                                {"path", "https://x/app.plist"}});
  std::optional<base::Json> reply;
  device::Services::analytics()->checkUpdate([&](const base::Json& answer) { reply = answer; });
  // The reply must not arrive inside checkUpdate; callers can count on their own code finishing
  // first.
  EXPECT_FALSE(reply);
  qvtest::drainMainLoop();
  ASSERT_TRUE(reply);
  EXPECT_EQ((*reply)["version"], "3.11 beta");
}

TEST(Analytics, WritesALogLinePerCall) {
  std::string path = qvtest::sandboxRoot() + "/analytics.log";
  device::StandIns::analytics().setLogFile(path);
  auto analytics = device::Services::analytics();
  analytics->event("a");
  analytics->eventAttributes("b", {{"k", "v"}});
  std::ifstream in(path);
  std::vector<nlohmann::json> lines;
  // Each line has to be a complete JSON document of its own; a partial one makes parse throw and
  // fails the test.
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["id"], "a");
  // The key is left out altogether for an event without attributes, not written as null.
  EXPECT_FALSE(lines[0].contains("attributes"));
  EXPECT_EQ(lines[1]["attributes"]["k"], "v");
}

TEST(Pasteboard, KeepsTheLastTextAndCountsChanges) {
  auto pasteboard = device::Services::pasteboard();
  EXPECT_FALSE(pasteboard->string());
  pasteboard->setString("report 1");
  pasteboard->setString("report 2");
  EXPECT_EQ(pasteboard->string(), "report 2");
  // Two writes from a fresh pasteboard give 2; reading the string does not count as a change.
  EXPECT_EQ(pasteboard->changeCount(), 2);
}

TEST(MessageComposer, RecordsTheMessageAndAnswersTheUsersChoice) {
  auto composer = device::Services::messageComposer();
  // Nothing is set through the hook, so the answer comes from the default profile, which can make
  // calls.
  ASSERT_TRUE(composer->canSendText());
  std::vector<device::MessageComposeResult> results;
  composer->present({"13800138000"}, "您好",
                    [&](device::MessageComposeResult r) { results.push_back(r); });
  auto& hook = device::StandIns::messageComposer();
  EXPECT_TRUE(hook.isShowing());
  EXPECT_TRUE(hook.finish(device::MessageComposeResult::Sent));
  // The first finish took the completion, so this one finds nothing pending and results keeps its
  // single entry.
  EXPECT_FALSE(hook.finish(device::MessageComposeResult::Failed)) << "only one answer per composer";
  EXPECT_EQ(results, std::vector<device::MessageComposeResult>{device::MessageComposeResult::Sent});
  ASSERT_EQ(hook.messages().size(), 1u);
  EXPECT_EQ(hook.messages()[0].recipients, std::vector<std::string>{"13800138000"});

  device::DeviceProfile pad;
  pad.idiom = device::UserInterfaceIdiom::Pad;
  // The composer asks the profile on each call, so the object obtained earlier gives the new
  // answer at once.
  device::Services::setProfile(pad);
  EXPECT_FALSE(composer->canSendText());
}

}  // namespace
