#pragma once
// A phone with a navigator against the loopback server, on the manual clock: the account screens
// are opened on the navigator as the application opens them and driven through the view driver.
// The event log collects the caller's block and the sign-in notifications in their order.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/notification_center.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/ui/geometry.h"
#include "tests/support/net/net_test.h"
#include "tests/support/net/test_server.h"
#include "tests/support/ui/screen_harness.h"

class TQView;
class TQViewController;

namespace accounttest {

// Known answers, made with md5sum and the openssl command line (3DES-CBC, the fixed key and
// vector, Base64): the MD5 hex of the password, encrypted.
inline constexpr const char* kSecret1Cipher =
    "xoDfzrTfldo1jdE0rZ7GtoyWipk1B/50ntofqIyINJ9E9ZckdcUmpg==";  // "secret1"
inline constexpr const char* kNewPassCipher =
    "+DFa1/gl3vmbQ2QL016laUScqlkzF5lLB5PGLSGaxVJLnOUMAKV5vw==";  // "New#Pass9"
inline constexpr const char* kSpacesCipher =
    "TOpTCcULeSPm/BSaDdo3sod9M/zV+shbolZeI/9ypjmXXmfUKZl2eA==";  // three spaces

inline constexpr const char* kLoginPath = "/wdx/v1/dealer/userlogin.ashx";
inline constexpr const char* kDealerInfoPath = "/wdx/v14/dealer/getdealerinfo.ashx";
inline constexpr const char* kMemberInfoPath = "/n/qvn/v1/saleman/GetMemberInfo.ashx";
inline constexpr const char* kUpdatePasswordPath = "/wdx/v1/user/UpdateDealerPassword.ashx";

// The request carries the common parameters and a "_sign" over all its other parameters.
void expectSigned(const qvtest::ReceivedRequest& request);

// The analytics events of `id` recorded so far, in order.
std::vector<device::AnalyticsStandIn::Record> analyticsEvents(const std::string& id);

// Views of these classes and frames appear in `root`'s tree dump in this order (others between).
void expectFramesInOrder(const ui::View& root,
                         const std::vector<std::pair<const char*, ui::Rect>>& expected);

// The server saw one login of `user` with "secret1", then the dealer's information with the
// login's key "UK-1", then the member information of the dealer-info answer's member 2002, each
// signed.
void expectLoginChain(const qvtest::TestServer& server, const std::string& user);

class AccountScreenTest : public qvtest::NetTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A harness for `phone` with a fresh navigator shown in it, a plain screen at the bottom of the
  // stack where the main tab screen lies in the application.
  void openPhone(qvtest::Phone phone);
  // Lets the navigator and the harness go; the harness checks that every screen was freed.
  void closePhone();
  // Opens `screen` on the navigator as the application does and lets the animation end.
  void openOnNavigator(const std::shared_ptr<TQView>& screen, int animateOption);
  // The class names of the navigator's stack, bottom first.
  std::vector<std::string> stack() const;
  qvtest::ViewDriver& driver() { return harness->driver(); }
  qvtest::EventLog& log() { return harness->log(); }
  // The toast's text now; none when no toast shows.
  std::optional<std::string> toast() const;
  // Lets the toast and the debounce pass.
  void settleToast();

  qvtest::TestServer server;
  std::unique_ptr<qvtest::ScreenHarness> harness;
  std::shared_ptr<TQViewController> navigator;
  std::shared_ptr<TQView> home;
  std::vector<base::ObserverToken> tokens;
};

}  // namespace accounttest
