#pragma once
// A signed-in dealer's phone with a navigator on the manual clock, against one loopback server
// that plays the application API server and, under their own host names, the outside sites. The
// recipes of sites 1, 3, 6 and 7 point at small fake sites scripted here; a test replaces what it
// needs (a failing token page, a rejecting report) before it opens the driver.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/tests/ShippedConfig.h"
#include "platform/base/value.h"
#include "tests/support/net/net_test.h"
#include "tests/support/net/test_server.h"
#include "tests/support/ui/screen_harness.h"

class TQSyncViewController;
class TQView;
class TQViewController;
struct TQSyncModel;

namespace synctest {

inline constexpr const char* kRecipePath = "/n/qvn/v2/PublishTool/GetPublishCarInfo.ashx";
inline constexpr const char* kReportPath = "/n/qvn/v2/PublishTool/CheckPubCarResult.ashx";

class SyncDriverTest : public qvtest::NetTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Site `webId`'s recipe on the fake sites.
  base::Json recipe(int webId) const;
  // Answers recipe requests with each site's recipe (of `recipe` unless replaced in `recipes`).
  void answerRecipes();
  // The report's verdict: the members written without braces, as the server does.
  void answerReports(const std::string& members);
  // Opens the driver over the home screen for the accounts of these sites.
  std::shared_ptr<TQSyncViewController> open(const std::vector<int>& sites, bool taoche = true,
                                             std::optional<std::string> code = std::nullopt);
  // Runs until no row of the driver is sending and the server has nothing running.
  bool settleRows(TQSyncViewController& driver);
  std::shared_ptr<TQSyncModel> model(TQSyncViewController& driver, int webId);
  // The requests of one path with the Host header naming `host` ("" any).
  std::vector<qvtest::ReceivedRequest> requestsOf(const std::string& path,
                                                  const std::string& host = "") const;
  void settle(double seconds = 1);
  // Closes `screen`, whose last hold the caller hands over, and checks that it is freed.
  void closeAndCheckFreed(std::shared_ptr<TQView> screen);
  qvtest::ViewDriver& driver() { return harness->driver(); }
  std::string url(const std::string& host, const std::string& path) const {
    return server.urlWithHost(host, path);
  }

  qvtest::TestServer server;
  std::unique_ptr<qvtest::ScreenHarness> harness;
  std::shared_ptr<TQViewController> navigator;
  std::shared_ptr<TQView> home;
  std::unique_ptr<ShippedConfig> config;
  base::Json recipes = base::Json::object();  // site id as text → recipe replacing the default
};

}  // namespace synctest
