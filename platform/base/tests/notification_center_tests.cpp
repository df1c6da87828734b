/*
 * Checks who receives a notification and for how long. An observer matches on a name and, unless
 * it gave a null sender, on the sender's address; it lasts until its token or its owner goes away
 * or it is removed by owner. Posts are delivered before post returns, except those made with
 * postAfterCurrentTask, which wait for the run loop. The last test uses the shared default center
 * and the main loop, the others a center of their own.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/base/json_fwd.h"
#include "platform/base/notification_center.h"
#include "platform/base/run_loop.h"
#include "tests/support/base/test_environment.h"

namespace {

using base::Notification;
using base::NotificationCenter;

TEST(NotificationCenter, DeliversByNameAndSenderWithUserInfo) {
  NotificationCenter center;
  int sender = 0, otherSender = 0;
  std::vector<std::string> log;
  // The token has to be kept in a variable, since dropping it ends the observation. The callback
  // also relies on userInfo() being a JSON object when the post gave none, because value() throws
  // on a null.
  auto any = center.observe(&log, "Logout", nullptr, [&](const Notification& n) {
    log.push_back("any:" + n.userInfo().value("reason", std::string("-")));
  });
  auto fromSender = center.observe(&log, "Logout", &sender,
                                   [&](const Notification&) { log.push_back("sender"); });
  // The first post comes from another sender and reaches only the observer without one. The second
  // reaches both, in the order they were added, and the third has a name nobody observes.
  center.post("Logout", &otherSender, base::Json{{"reason", "expired"}});
  center.post("Logout", &sender);
  center.post("Other");
  EXPECT_EQ(log, (std::vector<std::string>{"any:expired", "any:-", "sender"}));
}

TEST(NotificationCenter, ObserverEndsWithItsOwner) {
  NotificationCenter center;
  int calls = 0;
  {
    auto owner = std::make_shared<int>(1);
    // The center must not share ownership of the owner, or the observer would outlive this block.
    center.addObserver(owner, "Ping", nullptr, [&](const Notification&) { ++calls; });
    center.post("Ping");
    EXPECT_EQ(calls, 1);
  }
  center.post("Ping");  // the owner is gone: no call, no crash
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(center.observerCount(), 0u);

  {
    // Here the token alone limits the observer's life, with a null owner: calls rises to 2 inside
    // the block and stays there.
    auto token = center.observe(nullptr, "Ping", nullptr, [&](const Notification&) { ++calls; });
    center.post("Ping");
  }
  center.post("Ping");
  EXPECT_EQ(calls, 2);
}

TEST(NotificationCenter, RemovingAllOfAnOwnerDuringAPostStopsItsLaterObservers) {
  NotificationCenter center;
  int owner = 0;
  std::vector<std::string> log;
  auto first = center.observe(&owner, "A", nullptr, [&](const Notification&) {
    log.push_back("first");
    // Removes the observer that is running along with the one still waiting for this same post, so
    // the center has to cope with its list changing during delivery.
    center.removeObserver(&owner);
  });
  auto second =
      center.observe(&owner, "A", nullptr, [&](const Notification&) { log.push_back("second"); });
  center.post("A");
  center.post("A");
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
}

TEST(NotificationCenter, PostAfterCurrentTaskWaitsForTheCallerToReturn) {
  std::vector<std::string> log;
  auto token = NotificationCenter::defaultCenter().observe(
      &log, "NotificationLogout", nullptr, [&](const Notification&) { log.push_back("notice"); });
  // The post is made inside a running task and before "completion" is logged. Immediate delivery
  // would therefore give the opposite order.
  base::RunLoop::main().post([&] {
    NotificationCenter::defaultCenter().postAfterCurrentTask("NotificationLogout");
    log.push_back("completion");
  });
  ASSERT_TRUE(qvtest::runUntil([&] { return log.size() == 2; }));
  EXPECT_EQ(log, (std::vector<std::string>{"completion", "notice"}));
}

}  // namespace
