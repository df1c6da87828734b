#pragma once
// Tests of the running application: every server role points at one loopback server that answers
// every request with return code 0 (the device registration with a device id), the network is
// reachable, and the application starts through launchApplication.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/json_fwd.h"
#include "tests/support/net/net_test.h"
#include "tests/support/net/test_server.h"
#include "tests/support/ui/analytics_record.h"

namespace device {
class AnalyticsStandIn;
}

namespace shelltest {

class ShellTest : public qvtest::NetTest {
 protected:
  static constexpr long long kRegisteredDeviceId = 4711;

  void SetUp() override;
  void TearDown() override;

  // Opens another sandbox inside the test's own: another device, nothing saved.
  static void freshSandbox(const std::string& name);
  // Saves a signed-in user of `type` (1 dealer, 2 personal, 3 mobile) with a user key.
  static void signIn(long long type, const std::string& islogin = "1");
  // The analytics package's event ids since the last call; the record is cleared.
  static std::vector<std::string> takeAnalyticsEvents() {
    return qvtest::takeAnalytics(qvtest::EventDetail::Id);
  }
  // The page views ("begin X", "end X") since the last call; the record is cleared.
  static std::vector<std::string> takePageViews();
  // Lets the launch finish: the start-up advert closes and the launch host fades.
  static void passLaunchHost();
  // The class names of the navigator's stack, bottom first.
  static std::vector<std::string> navigatorStack();
  // Pumps the main loop until `path` was requested `count` times.
  bool waitForRequests(const std::string& path, size_t count = 1);
  // Pumps the main loop until every request the application started has ended and its answer
  // was handled, however long the machine takes.
  static bool waitForAnswers();
  // Pumps the main loop until the home tab's page has loaded and the application has handled all
  // the web engine reported of it: those reports come from the engine's own process whenever it
  // gets to them, and lay the window out again.
  static bool waitForHomePage();

  device::AnalyticsStandIn& analytics();
  qvtest::TestServer server;
};

}  // namespace shelltest
