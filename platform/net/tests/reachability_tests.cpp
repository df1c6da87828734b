/*
 * Checks how reachability monitors and the one-off host probe respond when a test forces the
 * network state. The forced status and the cellular generation are set through static calls, so
 * they act on monitors that already exist and persist from one table row to the next. Reading
 * flags or status needs no started monitor, but change callbacks do, and they arrive only once the
 * main loop is drained. The tests therefore force a state, drain, then compare a log of what
 * arrived.
 */
#include <gtest/gtest.h>

#include <future>
#include <optional>
#include <string>

#include "platform/base/notification_center.h"
#include "platform/net/reachability.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/net/net_test.h"

namespace {

using net::CellularGeneration;
using net::NetworkStatus;
using net::Reachability;

class ReachabilityTest : public qvtest::NetTest {};

TEST_F(ReachabilityTest, ForcedStatesGiveThePhonesFlags) {
  struct Case {
    NetworkStatus status;
    CellularGeneration generation;
    net::ReachabilityFlags flags;
  };
  using namespace net;
  // On WWAN the generation decides the extra flags: G3 and G4 add the transient flag, G2 adds
  // connection-required on top, and Unknown leaves just reachable and WWAN.
  const std::vector<Case> cases = {
      {NetworkStatus::NotReachable, CellularGeneration::G4, 0},
      {NetworkStatus::ReachableViaWiFi, CellularGeneration::G4, kReachabilityReachable},
      {NetworkStatus::ReachableViaWWAN, CellularGeneration::G4,
       kReachabilityReachable | kReachabilityIsWWAN | kReachabilityTransientConnection},
      {NetworkStatus::ReachableViaWWAN, CellularGeneration::G3,
       kReachabilityReachable | kReachabilityIsWWAN | kReachabilityTransientConnection},
      {NetworkStatus::ReachableViaWWAN, CellularGeneration::G2,
       kReachabilityReachable | kReachabilityIsWWAN | kReachabilityTransientConnection |
           kReachabilityConnectionRequired},
      {NetworkStatus::ReachableViaWWAN, CellularGeneration::Unknown,
       kReachabilityReachable | kReachabilityIsWWAN},
  };
  // Both monitors are created once, before the loop, and never started, so the same objects must
  // follow each newly forced state when they are read.
  auto internet = Reachability::forInternetConnection();
  auto host = Reachability::forHost("www.site.test");
  for (const auto& c : cases) {
    // Labels a failure with the status times ten plus the generation; WWAN has the value 2, so its
    // rows read 20 plus the generation.
    SCOPED_TRACE(static_cast<int>(c.status) * 10 + static_cast<int>(c.generation));
    Reachability::setCellularGeneration(c.generation);
    Reachability::forceStatus(c.status);
    EXPECT_EQ(internet->flags(), c.flags);
    EXPECT_EQ(internet->currentStatus(), c.status);
    EXPECT_EQ(host->flags(), c.flags);
    // The generation reads back as set even in the rows where the link is not cellular.
    EXPECT_EQ(Reachability::cellularGeneration(), c.generation);
  }
  EXPECT_EQ(kReachabilityIsWWAN, 262144u);  // the value the application's rules test for
}

TEST_F(ReachabilityTest, StartedMonitorsAreToldOfEachChangeOnTheMainLoop) {
  Reachability::forceStatus(NetworkStatus::ReachableViaWiFi);
  // Lets anything queued by forcing WiFi run before the monitors exist, so that the log holds just
  // the changes made below.
  qvtest::drainMainLoop();
  auto internet = Reachability::forInternetConnection();
  auto host = Reachability::forHost("www.site.test");
  std::vector<std::string> log;
  internet->onChange = [&](Reachability& monitor) {
    log.push_back("internet " + std::to_string(static_cast<int>(monitor.currentStatus())));
  };
  host->onChange = [&](Reachability& monitor) {
    log.push_back("host " + std::to_string(static_cast<int>(monitor.currentStatus())));
  };
  // This one observer hears both monitors, so it compares the notice's object to tell which of
  // them changed.
  auto token = base::NotificationCenter::defaultCenter().observe(
      this, Reachability::kChangedNotification, nullptr, [&](const base::Notification& notice) {
        log.push_back(notice.object == internet.get() ? "notice internet" : "notice host");
      });
  EXPECT_TRUE(internet->startNotifier());
  // Starting a monitor that is already running answers false, and the log below shows that it does
  // not double the deliveries.
  EXPECT_FALSE(internet->startNotifier());
  EXPECT_TRUE(host->startNotifier());

  Reachability::forceStatus(NetworkStatus::NotReachable);
  EXPECT_TRUE(log.empty());  // delivered on the main loop, not from inside the call
  qvtest::drainMainLoop();
  // The order is part of the check: each monitor runs its own callback before its notification is
  // posted, and internet, started first, comes before host. The 0 is the numeric value of
  // NotReachable.
  EXPECT_EQ(log,
            (std::vector<std::string>{"internet 0", "notice internet", "host 0", "notice host"}));

  log.clear();
  Reachability::forceStatus(NetworkStatus::NotReachable);  // no change, no notice
  // Stopped before the next change, so host must be missing from the log. A single drain covers
  // both forced calls, and an entry caused by the repeated NotReachable would show up as an extra
  // pair.
  host->stopNotifier();
  Reachability::forceStatus(NetworkStatus::ReachableViaWWAN);
  qvtest::drainMainLoop();
  EXPECT_EQ(log, (std::vector<std::string>{"internet 2", "notice internet"}));

  log.clear();
  Reachability::setCellularGeneration(CellularGeneration::G2);  // other flags, same status
  qvtest::drainMainLoop();
  // The status is still 2, yet the change is reported: a difference in flags alone is enough to
  // notify.
  EXPECT_EQ(log, (std::vector<std::string>{"internet 2", "notice internet"}));
}

TEST_F(ReachabilityTest, HostMonitorAsksTheSystemForItsRoute) {
  // A name that never resolves has no route, whatever the machine's network.
  auto nowhere = Reachability::forHost("no-such-host.invalid");
  nowhere->startNotifier();
  // Polls instead of reading once, because the answer need not be there right after the start.
  // ASSERT ends the test here if the flags never become 0, as the checks below build on that.
  ASSERT_TRUE(qvtest::runUntil([&] { return nowhere->flags() == 0; }, 30));
  EXPECT_EQ(nowhere->currentStatus(), NetworkStatus::NotReachable);

  Reachability::forceStatus(NetworkStatus::ReachableViaWiFi);
  EXPECT_EQ(nowhere->currentStatus(), NetworkStatus::ReachableViaWiFi);  // the hook wins
}

// The synchronous probe runs off the main thread: a name that never resolves is not reachable
// whatever is forced; one that resolves takes the forced kind of link.
TEST_F(ReachabilityTest, ProbeOfAHostAnswersOnTheCallersThread) {
  struct Case {
    const char* host;
    // Absent means the row runs with no forced status at all.
    std::optional<NetworkStatus> forced;
    NetworkStatus expected;
  };
  const Case cases[] = {
      {"no-such-host.invalid", NetworkStatus::ReachableViaWiFi, NetworkStatus::NotReachable},
      {"no-such-host.invalid", std::nullopt, NetworkStatus::NotReachable},
      {"", NetworkStatus::ReachableViaWiFi, NetworkStatus::NotReachable},
      {"localhost", NetworkStatus::ReachableViaWiFi, NetworkStatus::ReachableViaWiFi},
      {"127.0.0.1", NetworkStatus::ReachableViaWWAN, NetworkStatus::ReachableViaWWAN},
      {"localhost", NetworkStatus::NotReachable, NetworkStatus::NotReachable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.host) + (c.forced ? " forced" : ""));
    if (c.forced) {
      Reachability::forceStatus(*c.forced);
    } else {
      // The forced status outlives a loop pass, so without this the second row would still run
      // under the WiFi forced by the first.
      Reachability::clearForcedStatus();
    }
    // The async launch policy guarantees another thread; the default policy could defer the probe
    // to get(), on this one. Capturing c by reference is fine because get() waits within the same
    // pass.
    auto answer = std::async(std::launch::async, [&] { return Reachability::probeHost(c.host); });
    EXPECT_EQ(answer.get(), c.expected);
  }
}

}  // namespace
