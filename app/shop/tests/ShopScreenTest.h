#pragma once
// A dealer's phone with a navigator against the loopback server, on the manual clock, for the
// shop's screens: the dealer, member and counter answers scripted there, what was dialled and
// what was opened on the stack.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/value.h"
#include "tests/support/net/net_test.h"
#include "tests/support/net/test_server.h"
#include "tests/support/ui/screen_harness.h"

class TQView;
class TQViewController;

namespace shoptest {

inline constexpr const char* kDealerInfoPath = "/wdx/v14/dealer/getdealerinfo.ashx";
inline constexpr const char* kMemberInfoPath = "/n/qvn/v1/saleman/GetMemberInfo.ashx";
inline constexpr const char* kNumberInfoPath = "/wdx/v14/Dealer/GetNumberInfo.ashx";
inline constexpr const char* kMemberListPath = "/n/qvn/v1/saleman/GetMemberList.ashx";
inline constexpr const char* kAddMemberPath = "/n/qvn/v1/saleman/AddMember.ashx";
inline constexpr const char* kUpdateMemberPath = "/n/qvn/v1/saleman/UpdateMember.ashx";
inline constexpr const char* kActiveUserPwdPath = "/n/qvn/v1/saleman/ActiveUserPwd.ashx";
inline constexpr const char* kDealerIdentifyPath = "/wdx/v1/dealer/DealerIdentify.ashx";
inline constexpr long long kDealerId = 66001;
inline constexpr long long kMemberId = 880001;

// The signed-in record of a dealer's owner (roles "1"), with `fields` over it.
base::Json dealerRecord(const base::Json& fields = base::Json::object());

class ShopScreenTest : public qvtest::NetTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Saves `record` as the signed-in user; a null record signs out.
  static void signIn(const base::Json& record);
  // Answers `path` with an envelope of `code` around `result`.
  void answer(const std::string& path, int code, const base::Json& result,
              const std::string& gate = {});
  // Answers POSTs to `path` with `body` as it stands (a broken or empty body too).
  void answerPost(const std::string& path, const std::string& body, const std::string& gate = {});
  // The text of the toast or loading overlay on screen; none while it is down.
  static std::optional<std::string> overlay();
  // The ids of the analytics events sent since the last clear, and the "code" or "type" of each
  // (empty without attributes), "id code" one to a line.
  static std::vector<std::string> events();
  // Opens `screen` on the stack from the right and lets it settle.
  void open(const std::shared_ptr<TQView>& screen);
  void closeAndCheckFreed(std::shared_ptr<TQView> screen);
  // `screen` is off the stack, only the home screen left there, and is freed.
  void checkGoneAndFreed(std::shared_ptr<TQView> screen);
  // The classes on the stack, bottom first.
  std::vector<std::string> stack() const;
  // The addresses dialled so far ("tel://…").
  static std::vector<std::string> dialled();
  bool waitForRequests(const std::string& path, size_t count);
  // Waits until no request of the class road is queued or running.
  static bool networkIdle();
  qvtest::ViewDriver& driver() { return harness->driver(); }
  void settle(double seconds = 1);
  // Lets the address book's answers given so far, and the work they set off on the queues, reach
  // the screens that asked.
  void awaitAddressBook();

  qvtest::TestServer server;
  std::unique_ptr<qvtest::ScreenHarness> harness;
  std::shared_ptr<TQViewController> navigator;
  std::shared_ptr<TQView> home;
};

}  // namespace shoptest
