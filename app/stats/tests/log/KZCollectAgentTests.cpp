/*
 * Runs the log agent against a local test server with a controlled clock, network and application,
 * and follows records to the files or to the server. The strategy and the network together set the
 * manager's delay: 0 posts at once, a positive number sends files at that interval in seconds, and
 * -1 keeps records in the files. A start requests the strategy and writes or posts a start record;
 * on Wi-Fi it also sends files left by an earlier run. Queues do the writing and sending, so most
 * tests wait for them before they read the outcome.
 */
#include <gtest/gtest.h>

#include "app/stats/log/KZCollectAgent.h"
#include "app/stats/log/KZLogBatchModel.h"
#include "app/stats/log/KZLogFile.h"
#include "app/stats/log/KZLogManager.h"
#include "app/stats/tests/log/LogSupport.h"
#include "platform/base/files.h"
#include "platform/base/keyed_archive.h"
#include "platform/base/notification_center.h"
#include "platform/base/sandbox.h"
#include "platform/base/value.h"
#include "platform/device/services.h"
#include "platform/device/standin/application_stand_in.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/net/test_server.h"

namespace {

namespace files = base::files;
using logtest::field;
using qvtest::Reply;

constexpr const char* kStrategyPath = "/App/strategy.ashx";
constexpr const char* kStartPath = "/App/start_log.ashx";
constexpr const char* kEventPath = "/App/event_log.ashx";

// Answers the four log uploads with "1" but sets no strategy reply, because that differs per test
// and is given to startWithStrategy().
class LogAgentTest : public logtest::LogTest {
 protected:
  void SetUp() override {
    LogTest::SetUp();
    // Must be set before an agent starts, since starting posts the strategy request.
    KZCollectAgent::setServerAddress(server.baseUrl());
    for (const char* path : {kStartPath, "/App/flow_log.ashx", kEventPath, "/App/error_log.ashx"}) {
      server.on("POST", path, Reply::text("1"));
    }
    // The cache manager's data folder, where the strategy is kept.
    ASSERT_TRUE(files::createDirectories(base::Sandbox::caches() + "/Data"));
  }

  static std::string strategyPath() {
    return KZCollectAgent::getCacheFilePath(KZCollectAgent::kDataFolder,
                                            KZCollectAgent::kBatchFileName);
  }

  // Starts the agent and waits until the strategy reply (a JSON object, which is stored) is in.
  void startWithStrategy(const std::string& strategy, std::uint64_t startType = 0) {
    server.on("POST", kStrategyPath, Reply::json(strategy));
    KZCollectAgent::startWithAppkey("bxdhii.niy", "qvn", startType);
    // The stored file is the sign that the reply was handled, so it must not exist beforehand; a
    // reply that is not an object would not create it.
    ASSERT_TRUE(qvtest::runUntil([] { return files::exists(strategyPath()); }));
  }

  void writeLeftFile(const std::string& kind, const std::vector<std::string>& records) {
    ASSERT_TRUE(files::createDirectories(kindFolder(kind)));
    KZLogFile file;
    std::vector<security::Bytes> logs;
    for (const auto& record : records) logs.emplace_back(record.begin(), record.end());
    file.setLogs(std::move(logs));
    // Uses the file format and folder of the agent itself, so a start finds the records as files
    // left from an earlier run.
    ASSERT_TRUE(file.writeToFile(kindFolder(kind) + "/1690000000.000000_write.mlog"));
  }

  std::vector<std::string> recordsSentTo(const std::string& path) {
    std::vector<std::string> records;
    for (const auto& request : server.requestsFor(path)) {
      for (auto& record : logtest::recordsOfBody(request.body))
        records.push_back(std::move(record));
    }
    return records;
  }

  static std::int64_t delay() { return KZLogManager::shareManage()->afterDelay(); }

  // The agent started on a cellular network, and the application launched.
  std::shared_ptr<device::ApplicationStandIn> launchedOnCellular() {
    setNetwork(net::NetworkStatus::ReachableViaWWAN);
    startWithStrategy("{}");
    auto application =
        std::dynamic_pointer_cast<device::ApplicationStandIn>(device::Services::application());
    if (application) application->launch();
    return application;
  }

  qvtest::TestServer server;
};

TEST_F(LogAgentTest, OnWifiTheLeftFilesGoAtOnceAndTheStartRecordIsPostedOnItsOwn) {
  writeLeftFile("log_event", {"{\"0\":\"left 1\"},", "{\"0\":\"left 2\"},"});
  startWithStrategy("{}");
  // Two separate requests are awaited: the left records share one event upload, and the start
  // record has its own.
  ASSERT_TRUE(qvtest::runUntil([&] {
    return server.requestsFor(kEventPath).size() == 1 && server.requestsFor(kStartPath).size() == 1;
  }));
  waitForQueues();

  EXPECT_EQ(recordsSentTo(kEventPath),
            (std::vector<std::string>{"{\"0\":\"left 1\"},", "{\"0\":\"left 2\"},"}));
  auto start = recordsSentTo(kStartPath);
  ASSERT_EQ(start.size(), 1u);
  EXPECT_EQ(field(start[0], "0"), "bxdhii.niy");
  EXPECT_EQ(field(start[0], "2"), "qvn");
  EXPECT_EQ(field(start[0], "a"), "Wifi");
  EXPECT_EQ(field(start[0], "g"), logtest::kStartTime);
  EXPECT_EQ(field(start[0], "i"), "0");
  // Wi-Fi means a delay of 0, so no timer runs, and the left file is gone after its upload.
  EXPECT_EQ(delay(), 0);
  EXPECT_FALSE(KZLogManager::shareManage()->hasTimer());
  EXPECT_TRUE(fileNames("log_event").empty());

  auto strategy = server.requestsFor(kStrategyPath);
  ASSERT_EQ(strategy.size(), 1u);
  EXPECT_EQ(strategy[0].method, "POST");
  EXPECT_TRUE(strategy[0].body.empty());
}

TEST_F(LogAgentTest, OnCellularTheStartRecordIsWrittenAndFilesGoEveryInterval) {
  setNetwork(net::NetworkStatus::ReachableViaWWAN, net::CellularGeneration::G2);
  startWithStrategy("{}", KZCollectAgent::kStartFromNotification);
  waitForQueues();
  auto written = recordsIn("log_start");
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(field(written[0], "a"), "2G");
  EXPECT_EQ(field(written[0], "i"), "1");
  // The strategy {} names no interval, so the default of 15 applies and the record waits in its
  // file.
  EXPECT_EQ(delay(), 15);

  // Moves the test clock by one full interval, which makes the timer send the file.
  qvtest::advance(15);
  ASSERT_TRUE(qvtest::runUntil([&] { return server.requestsFor(kStartPath).size() == 1; }));
  waitForQueues();
  EXPECT_EQ(recordsSentTo(kStartPath), written);
  EXPECT_TRUE(fileNames("log_start").empty());
}

TEST_F(LogAgentTest, TheDelayFollowsTheNetwork) {
  // No network at launch: the strategy request fails, the stored strategy's interval applies.
  ASSERT_TRUE(base::archiveToFile(base::Json{{"Interval", 30}}, strategyPath()));
  setNetwork(net::NetworkStatus::NotReachable);
  KZCollectAgent::startWithAppkey("bxdhii.niy", "qvn", 0);
  qvtest::drainMainLoop();
  // An unreachable network at the start keeps the stored interval; a later change to NotReachable
  // gives -1, as in the second step below.
  EXPECT_EQ(delay(), 30);
  struct Step {
    net::NetworkStatus network;
    std::int64_t delay;
  };
  const Step steps[] = {
      {net::NetworkStatus::ReachableViaWWAN, 30},
      {net::NetworkStatus::NotReachable, -1},
      {net::NetworkStatus::ReachableViaWiFi, 0},
      {net::NetworkStatus::ReachableViaWWAN, 30},
  };
  for (const auto& step : steps) {
    setNetwork(step.network);
    qvtest::drainMainLoop();
    EXPECT_EQ(delay(), step.delay) << static_cast<int>(step.network);
  }
}

TEST_F(LogAgentTest, TheServersIntervalIsUsedAndKeptForTheNextLaunch) {
  setNetwork(net::NetworkStatus::ReachableViaWWAN);
  startWithStrategy(
      "{\"Interval\":60,\"CheckInterval\":\"x\",\"CheckDomain\":\"a.example|b.example\"}");
  EXPECT_EQ(delay(), 60);
  auto strategy = KZCollectAgent::shareCollect()->getBatchObject();
  // The text "x" is no number, so the check interval falls back to 15; the domains are split at
  // the bar.
  EXPECT_EQ(strategy->checkInterval(), 15);
  EXPECT_EQ(strategy->arrPingDomain(), (std::vector<std::string>{"a.example", "b.example"}));

  // The next launch starts from the stored strategy before any reply.
  KZCollectAgent nextLaunch;
  EXPECT_EQ(nextLaunch.getBatchObject()->interval(), 60);
}

TEST_F(LogAgentTest, RepliesThatAreNoStrategyObject) {
  setNetwork(net::NetworkStatus::ReachableViaWWAN);
  startWithStrategy("{\"Interval\":60}");
  auto agent = KZCollectAgent::shareCollect();
  const auto stored = files::readFile(strategyPath());

  struct Case {
    const char* reply;
    std::int64_t delay;
  };
  // The rows build on each other: the first two keep the 60 from the start, while "abc" resets to
  // the default 15. An interval given as text is not converted and gives 15, and 20.7 is cut to
  // 20.
  const Case cases[] = {
      {"[1,2]", 60},  // JSON, but no strategy: ignored
      {"", 60},       // nothing came
      {"abc", 15},    // not JSON: the defaults
      {"{\"Interval\":\"20\"}", 15},
      {"{\"Interval\":20.7}", 20},
  };
  for (const auto& c : cases) {
    agent->updateStrategyWithReply(c.reply);
    EXPECT_EQ(delay(), c.delay) << c.reply;
    // Replies without a brace must leave the stored file as it was, even "abc", which does change
    // the delay in memory.
    if (std::string_view(c.reply).find('{') == std::string_view::npos) {
      EXPECT_EQ(files::readFile(strategyPath()), stored) << c.reply;
    }
  }
  // A new agent reads the file, which holds the last object reply, 20.7, and so starts with 20.
  EXPECT_EQ(KZCollectAgent().getBatchObject()->interval(), 20);
}

TEST_F(LogAgentTest, BackgroundEndsTheSessionAndForegroundBeginsAnother) {
  auto application = launchedOnCellular();
  ASSERT_TRUE(application);
  const std::string firstSession = KZCollectAgent::shareCollect()->sessionid();

  // Steps of one second give the records distinct times: the background record ends at second 21
  // and the foreground record begins at 22.
  qvtest::advance(1);
  application->enterBackground();
  qvtest::advance(1);
  application->enterForeground();
  qvtest::advance(1);
  application->terminate();
  waitForQueues();

  auto records = recordsIn("log_start");
  // Launch, background, foreground and termination leave one record each, with i as 0, 2, 2 and 3.
  // Field g holds a begin time, h an end time and j the session, which changes on the return to
  // the foreground.
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(field(records[0], "i"), "0");
  EXPECT_EQ(field(records[0], "j"), firstSession);
  EXPECT_EQ(field(records[1], "i"), "2");
  EXPECT_EQ(field(records[1], "g"), "");
  EXPECT_EQ(field(records[1], "h"), "2023-11-15 06:13:21:000 GMT+8");
  EXPECT_EQ(field(records[1], "j"), firstSession);
  EXPECT_EQ(field(records[2], "i"), "2");
  EXPECT_EQ(field(records[2], "g"), "2023-11-15 06:13:22:000 GMT+8");
  EXPECT_NE(field(records[2], "j"), firstSession);
  EXPECT_EQ(field(records[3], "i"), "3");
  EXPECT_EQ(field(records[3], "j"), field(records[2], "j"));
  EXPECT_NE(field(records[3], "h"), "");
}

// The process ends when termination returns: what was recorded must be in the files by then.
TEST_F(LogAgentTest, TerminationReturnsWithEveryRecordInItsFile) {
  auto application = launchedOnCellular();
  ASSERT_TRUE(application);
  waitForQueues();
  for (int i = 0; i < 300; ++i) KZCollectAgent::event("c_app_qvn_burst", 1, "TQHomeView");
  application->terminate();

  // Read without waitForQueues(), because waiting here would hide records still queued when
  // terminate() returned.
  EXPECT_EQ(recordsIn("log_event").size(), 300u);
  auto starts = recordsIn("log_start");
  ASSERT_FALSE(starts.empty());
  EXPECT_EQ(field(starts.back(), "i"), "3");
}

TEST_F(LogAgentTest, WithIntervalZeroEveryRecordIsPostedAtOnceOnAnyNetwork) {
  setNetwork(net::NetworkStatus::ReachableViaWWAN);
  startWithStrategy("{\"Interval\":0}");
  // An interval of 0 from the server gives on cellular the same direct posting as Wi-Fi.
  EXPECT_EQ(delay(), 0);
  KZCollectAgent::event("c_app_qvn_tab_shop", 1, "TQMainView");
  ASSERT_TRUE(qvtest::runUntil([&] { return server.requestsFor(kEventPath).size() == 1; }));
  auto sent = recordsSentTo(kEventPath);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(field(sent[0], "3"), "c_app_qvn_tab_shop");
  EXPECT_EQ(field(sent[0], "5"), "TQMainView");
}

TEST_F(LogAgentTest, EveryEntryReachesItsKind) {
  setNetwork(net::NetworkStatus::ReachableViaWWAN);
  startWithStrategy("{}");
  KZCollectAgent::beginFlowPageView("TQHomeView");
  KZCollectAgent::endFlowPageView("");
  KZCollectAgent::beginEvent("o_app_qvn_upload", 21, "P", base::Json{{"n", 1}});
  KZCollectAgent::endEvent("o_app_qvn_upload", 21, "P", base::Json());
  KZCollectAgent::reportError(7, "disk full", base::Json());
  waitForQueues();

  // The begin and end calls write two separate records rather than completing one, so a flow's
  // begin time is in field 5 of the first and its end time in field 6 of the second.
  auto flows = recordsIn("log_flow");
  ASSERT_EQ(flows.size(), 2u);
  EXPECT_EQ(field(flows[0], "3"), "TQHomeView");
  EXPECT_EQ(field(flows[0], "5"), logtest::kStartTime);
  EXPECT_EQ(field(flows[1], "3"), "");
  EXPECT_EQ(field(flows[1], "6"), logtest::kStartTime);
  auto events = recordsIn("log_event");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(field(events[0], "9"), "{\"n\":1}");
  EXPECT_EQ(field(events[1], "7"), logtest::kStartTime);
  auto errors = recordsIn("log_error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(field(errors[0], "5"), "7");
  EXPECT_EQ(field(errors[0], "6"), "disk full");
}

}  // namespace
