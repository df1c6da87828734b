#pragma once
// The sync driver's phone (a signed-in dealer 88, "粤A车行", with a navigator on the manual
// clock against the loopback server) for the share screens, with the messenger installed and
// what the screens report: the toast and the analytics events.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/distribution/tests/SyncDriverTest.h"
#include "platform/device/share.h"
#include "tests/support/ui/analytics_record.h"

class TQSNSHelper;

namespace sharetest {

inline constexpr const char* kAddSharePath = "/wdx/v1/dealer/addshare.ashx";
inline constexpr const char* kUpdateSharePath = "/wdx/v1/dealer/UpdateShare.ashx";

class ShareScreenTest : public synctest::SyncDriverTest {
 protected:
  void SetUp() override;

  // Lets the running exchanges and those their answers start end, then `seconds` pass, and then
  // the exchanges started in that time end.
  void idle(double seconds = 1);
  void waitForNetwork();
  // Opens `screen` from the right over the home screen and lets it settle.
  void open(const std::shared_ptr<TQView>& screen);
  // Opens the shop tab and taps its "店铺分享" tile: the tab, then the screen the tile opened.
  std::pair<std::shared_ptr<TQView>, std::shared_ptr<TQView>> openShopShare();
  // The toast's text now; none when no toast shows.
  static std::optional<std::string> toast();
  // Ends the toast and lets the tap debounce pass.
  void settleToast();
  // The analytics events since the last call, with their attributes as JSON when they had some.
  static std::vector<std::string> takeAnalytics() {
    return qvtest::takeAnalytics(qvtest::EventDetail::Attributes);
  }
  // Scripts `body` (an envelope) as the answer to every `method` request of `path`.
  void answer(const std::string& method, const std::string& path, const base::Json& body);
  // Taps the open panel's button of `platform` and lets the package answer; the data it was
  // handed.
  device::ShareData shareTo(TQSNSHelper& helper, const std::string& platform);
};

}  // namespace sharetest
