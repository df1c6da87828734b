#pragma once
// A phone with a navigator against the loopback server, on the manual clock, for the dealer
// services' screens: a signed-in user of a chosen type (dealer 88, member 99), a plain screen at
// the bottom of the stack, and what the screens report: the toast and the analytics events.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/uikit/TQView.h"
#include "app/uikit/TQViewController.h"
#include "tests/support/net/net_test.h"
#include "tests/support/net/test_server.h"
#include "tests/support/ui/analytics_record.h"
#include "tests/support/ui/screen_harness.h"

class TQFeedbackView;

namespace servicestest {

inline constexpr long long kDealer = 88;
inline constexpr long long kMember = 99;

// A small UTF-8 page with this title and body.
inline std::string html(const std::string& title, const std::string& body) {
  return "<html><head><meta charset='utf-8'><title>" + title + "</title></head><body>" + body +
         "</body></html>";
}

class ServicesScreenTest : public qvtest::NetTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Saves a signed-in user of `type` (0 signs nobody in).
  static void signIn(int type);
  // Opens `screen` on the navigator with the animation option and lets the animation end.
  void open(const std::shared_ptr<TQView>& screen, int animateOption = 1);
  // The feedback conversation opened, once its records are shown.
  std::shared_ptr<TQFeedbackView> openFeedback();
  // Closes `screen`, whose last hold the caller hands over, and checks that it is freed.
  void closeAndCheckFreed(std::shared_ptr<TQView> screen);
  // The class names of the navigator's stack, bottom first.
  std::vector<std::string> stack() const;
  qvtest::ViewDriver& driver() { return harness->driver(); }
  // The toast's text now; none when no toast shows.
  std::optional<std::string> toast() const;
  // Lets the toast and the tap debounce pass.
  void settleToast();
  // The analytics events since the last call: ids, with their attributes as JSON when they had
  // some ("minePushSwitch {\"type\":\"打开\"}").
  static std::vector<std::string> takeAnalytics() {
    return qvtest::takeAnalytics(qvtest::EventDetail::Attributes);
  }
  // Scripts `body` as the answer to every `method` request of `path`, held at `gate` if named.
  void answer(const std::string& method, const std::string& path, const std::string& body,
              const std::string& gate = {});
  bool waitForRequests(const std::string& path, size_t count);
  // Until every exchange started has ended and its answer has been handled; false when one is
  // still under way after 30 s.
  bool waitForExchanges();

  qvtest::TestServer server;
  std::unique_ptr<qvtest::ScreenHarness> harness;
  std::shared_ptr<TQViewController> navigator;
  std::shared_ptr<TQView> home;
};

}  // namespace servicestest
