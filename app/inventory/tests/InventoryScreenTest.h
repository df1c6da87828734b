#pragma once
// A phone with a navigator against the loopback server, on the manual clock, for the operation
// screens of the own cars: a signed-in dealer (dealer 88, member 99), a plain screen at the bottom
// of the stack where the own car list lies, and what the screens report: the toast, the analytics
// events, the posted "refreshCarStatus" notices.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/notification_center.h"
#include "platform/base/value.h"
#include "tests/support/net/net_test.h"
#include "tests/support/net/test_server.h"
#include "tests/support/ui/analytics_record.h"
#include "tests/support/ui/screen_harness.h"

class TQView;
class TQViewController;

namespace inventorytest {

inline constexpr long long kDealer = 88;
inline constexpr long long kMember = 99;

// The in-house events written to the log files so far: "id page {parameters}" each. The log
// manager must send its records to the files (KZLogManager::shareManage()->afterDelay(-1)).
std::vector<std::string> inHouseEvents();

// Local time in Shanghai (the device zone of these tests) as seconds since 1970.
double shanghai(int year, int month, int day, int hour, int minute);

class InventoryScreenTest : public qvtest::NetTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens `screen` on the navigator with the animation option and lets the animation end.
  void open(const std::shared_ptr<TQView>& screen, int animateOption);
  // Closes `screen`, whose last hold the caller hands over, and checks that it is freed.
  void closeAndCheckFreed(std::shared_ptr<TQView> screen);
  // The class names of the navigator's stack, bottom first.
  std::vector<std::string> stack() const;
  qvtest::ViewDriver& driver() { return harness->driver(); }
  // The toast's text now; none when no toast shows.
  std::optional<std::string> toast() const;
  // Lets the toast and the tap debounce pass.
  void settleToast();
  // The analytics package's events since the last call: ids, with " <counter>" for counters.
  static std::vector<std::string> takeAnalytics() {
    return qvtest::takeAnalytics(qvtest::EventDetail::Counter);
  }
  // Scripts `body` as the answer to every `method` request of `path`, held at `gate` if named.
  void answer(const std::string& method, const std::string& path, const std::string& body,
              const std::string& gate = {});
  // What an own car list asks besides its list: a reachable network, the device's registration,
  // and the car models and salespeople of its state, answered empty.
  void answerListSupport();
  // Waits for the request count of `path` to reach `count`.
  bool waitForRequests(const std::string& path, size_t count);

  qvtest::TestServer server;
  std::unique_ptr<qvtest::ScreenHarness> harness;
  std::shared_ptr<TQViewController> navigator;
  std::shared_ptr<TQView> home;
  // The user info of every "refreshCarStatus" posted.
  std::vector<base::Json> refreshes;

 private:
  base::ObserverToken refreshToken_;
};

}  // namespace inventorytest
