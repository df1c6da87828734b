// The diagnostics report: its stages in order, the facts it reads (token, masked session key,
// uptime, addresses), the probes' answers, the speed test's size and rate, the copy to the
// pasteboard, a gathering that goes on after the screen closed, and the unit texts.

#include <gtest/gtest.h>

#include "app/core/network/APIServers.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/services/DiagnosticsReport.h"
#include "app/services/TQTestView.h"
#include "app/services/tests/ServicesScreenTest.h"
#include "platform/device/pasteboard.h"
#include "platform/device/services.h"
#include "platform/device/standin/device_facts_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/net/reachability.h"
#include "platform/ui/text_view.h"
#include "tests/support/base/test_environment.h"

namespace {

using servicestest::ServicesScreenTest;

// Shared by the canned reply, the waits and the expected report line, so all three have to change
// together.
constexpr const char* kSpeedPath = "/download/appspeed/1.jpg";

// Splits on '\n' and keeps empty lines. The piece after the last break is added even when empty,
// so "a\n" gives "a" and "", and an empty text gives one empty line: front() and back() can be
// read on any result.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  lines.push_back(text.substr(start));
  return lines;
}

// Compares whole lines, so every space and mark of an expected line counts.
bool contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class TestViewTest : public ServicesScreenTest {
 protected:
  void SetUp() override {
    ServicesScreenTest::SetUp();
    APIServers::setAddress(APIServers::kDownload, server.baseUrl());
    // One host that resolves on the machine itself and one under the reserved ".invalid" domain,
    // which never resolves: both probe answers appear without an outside network.
    APIServers::setProbeHosts({"localhost", "no-such-host.invalid"});
    server.on("GET", kSpeedPath, [](const qvtest::ReceivedRequest&) {
      qvtest::Reply reply = qvtest::Reply::bytes(std::string(1536000, 'x'), "image/jpeg");
      // The reply is held back until the gate opens, which freezes the report before its last
      // stage and lets a test look at it there.
      reply.gate = "download";
      return reply;
    });
  }
  void TearDown() override {
    // A test that stopped early may have left the download held; it is let go before the base
    // class takes its part down.
    server.openGate("download");
    ServicesScreenTest::TearDown();
  }
  std::string shown() { return report->vText()->text(); }
  // Lets the download end after `seconds` on the clock and waits for the finished report.
  void finishDownload(double seconds) {
    // The request has to be out before the clock moves, or the seconds would not count as download
    // time.
    ASSERT_TRUE(waitForRequests(kSpeedPath, 1));
    qvtest::advance(seconds);
    server.openGate("download");
    // The copy to the pasteboard marks the end, since it also happens when no screen is left to
    // look at. Draining the main loop afterwards runs what was queued along with it.
    ASSERT_TRUE(
        qvtest::runUntil([] { return device::Services::pasteboard()->string().has_value(); }, 30));
    qvtest::drainMainLoop();
  }

  // Held by the fixture for shown(); a test moves it out when closing, so that this pointer does
  // not keep the screen alive.
  std::shared_ptr<TQTestView> report;
};

TEST_F(TestViewTest, TheReportGrowsByStageAndIsCopiedWhole) {
  net::Reachability::forceStatus(net::NetworkStatus::ReachableViaWWAN);
  auto user = UserInfoModel::loadModel();
  user->userkey = "sandbox-demo-userkey-880001";
  UserInfoModel::saveModel(user);
  auto& facts = device::StandIns::deviceFacts();
  // 86400 + 3600 + 60 + 1 seconds: one day, one hour and one minute, with the odd second dropped
  // from the text.
  facts.setUptime(90061);
  facts.setAddresses({{"pdp_ip0", device::InterfaceKind::Cellular, "10.1.2.3", "255.0.0.0", ""}});
  // In bytes: 512 MB used of 1024 MB gives the "50%" expected below.
  facts.setMemory({.total = 1024ull << 20, .used = 512ull << 20, .free = 256ull << 20});
  facts.setResidentBytes(80ull << 20);

  report = TQTestView::create(navigator->vMain()->bounds());
  EXPECT_EQ(shown(), TQTestView::kWaitingText);
  open(report, 4);
  // With the download held, the report stays at 90% and already shows the facts of the earlier
  // stages.
  ASSERT_TRUE(waitForRequests(kSpeedPath, 1));
  ASSERT_TRUE(
      qvtest::runUntil([&] { return shown().starts_with("正在检测中......请稍等......90%"); }));
  EXPECT_TRUE(contains(linesOf(shown()), "Memory (RAM): (±)1024.00 MB")) << shown();
  finishDownload(2);

  const auto lines = linesOf(shown());
  EXPECT_EQ(lines.front(), TQTestView::kDoneLine);
  EXPECT_EQ(lines[1], diagnostics::kSeparator);
  // Index 2 is the first line after the separator; with a push token stored, the token line takes
  // this place.
  EXPECT_TRUE(lines[2].starts_with("Version: ")) << "no push token: no token line";
  EXPECT_EQ(lines.back(), "=END=");
  for (const char* line :
       {"uk: sand****0001", "ut: 1", "push0: OFF", "push10: OFF",
        "System Uptime: 1 Days 1 Hours 1 Minutes", "Cell IP Address: 10.1.2.3",
        "Connected to WiFi: No", "Connected to Cell Network: Yes", "Used Memory: 512.00 MB 50%",
        "Current Mem Use: 80.00 MB Free: 256.00 MB", "Current Signal Type: 4G",
        "localhost :  OK (WAN)", "no-such-host.invalid :  NO!"})
    EXPECT_TRUE(contains(lines, line)) << line;
  // 1536000 / 1048576 is 1.46 MB, and 1536000 / 1024 / 2 s is 750.00 kb/s.
  const std::string speed = "url：" + server.baseUrl() + kSpeedPath + ",1.46 MB,750.00kb/s, 2.00s";
  EXPECT_TRUE(contains(lines, speed)) << shown();
  EXPECT_EQ(device::Services::pasteboard()->string(), shown());
  EXPECT_EQ(toast(), TQTestView::kCopiedText);
  closeAndCheckFreed(std::move(report));
}

TEST_F(TestViewTest, ATokenIsReportedAndAClosedScreenStillCopies) {
  net::Reachability::forceStatus(net::NetworkStatus::ReachableViaWiFi);
  TQCacheManager::sharedCacheManagerForApp()->setToken("T0KEN");
  TQCacheManager::setPushStatus("1", true);
  report = TQTestView::create(navigator->vMain()->bounds());
  open(report, 4);
  ASSERT_TRUE(waitForRequests(kSpeedPath, 1));
  // Closed while the download is still held, so the remaining stages run without a screen and the
  // gathering must not own it.
  closeAndCheckFreed(std::move(report));

  finishDownload(0.5);
  const auto lines = linesOf(*device::Services::pasteboard()->string());
  EXPECT_EQ(lines[2], "ToKen: T0KEN");
  EXPECT_TRUE(contains(lines, "push0: OFF")) << "the dictionary is no number";
  EXPECT_TRUE(contains(lines, "Current Signal Type: WiFi"));
  EXPECT_TRUE(contains(lines, "localhost :  OK (WiFi)"));
}

TEST(DiagnosticsTexts, SizesSignalsAndProbesReadAsTheReportWritesThem) {
  // A size moves to the next unit only above 1024, so 1024 stays in bytes and 1025 becomes 1.00
  // KB. TB is the last unit, hence 2048.00 TB.
  const std::pair<double, const char*> sizes[] = {
      {0, "0.00 bytes"},    {1024, "1024.00 bytes"},         {1025, "1.00 KB"},
      {1536000, "1.46 MB"}, {3.0 * (1ull << 30), "3.00 GB"}, {2048.0 * (1ull << 40), "2048.00 TB"},
  };
  for (const auto& [bytes, text] : sizes) EXPECT_EQ(diagnostics::transformedValue(bytes), text);
  const std::pair<int, const char*> signals[] = {{0, ""},   {1, "WiFi"}, {2, ""},
                                                 {3, "2G"}, {4, "3G"},   {5, "4G"}};
  for (const auto& [status, text] : signals) EXPECT_EQ(diagnostics::signalType(status), text);
  // The known answers begin with a space, which makes the double space in "localhost :  OK (WAN)";
  // an unknown status gives a bare "NO".
  const std::pair<int, const char*> probes[] = {
      {2, " OK (WAN)"}, {1, " OK (WiFi)"}, {0, " NO!"}, {7, "NO"}};
  for (const auto& [status, text] : probes) EXPECT_EQ(diagnostics::probeAnswer(status), text);
  EXPECT_EQ(diagnostics::speedTestLine("u", 0, 60), "url：u,0.00 bytes,0.00kb/s, 60.00s");
  EXPECT_EQ(diagnostics::maskedKey(""), "");
  // A key of four characters would be shown in full by its first and last four, so only the stars
  // remain.
  EXPECT_EQ(diagnostics::maskedKey("UK-1"), "****");
}

}  // namespace
