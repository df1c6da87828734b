#pragma once
// A dealer's phone with a navigator against the loopback server, on the manual clock, for the car
// detail and the purchase list: the detail, views, assistant and call statistics answered there,
// the information page served from it, what the screen reports (toasts, analytics, notices).

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/tests/ShippedConfig.h"
#include "app/records/TQFavoritesModel.h"
#include "platform/base/notification_center.h"
#include "platform/base/value.h"
#include "tests/support/net/net_test.h"
#include "tests/support/net/test_server.h"
#include "tests/support/ui/analytics_record.h"
#include "tests/support/ui/screen_harness.h"

class TQCarDetailView;
class TQView;
class TQViewController;
struct TQCarInfoModel;

namespace buyingtest {

inline constexpr const char* kDetailPath = "/phone/v44/Cars/getcarinfodetail.ashx";
inline constexpr const char* kViewsPath = "/phone/v38/Cars/GetCarPv.ashx";
inline constexpr const char* kCallStatisticsPath = "/wdx/v1/statistics/callstatistics.ashx";
inline constexpr const char* kPagePath = "/carinfo/5200046.html";
inline constexpr const char* kAssistantPath = "/n/qvn/v1/Dealer/GetLocalAnalysisData.ashx";

// A private seller's car 5200046 in Guangzhou, with two photos and a salesperson; `dealer` is
// the seller record.
base::Json detailResult(const base::Json& dealer = base::Json::object());

// An entry of the purchase list for car `id`, listed at 5.45 with 3.5 on the clock since 2012,
// sold by 王五（个人）, 13900000000 in 广州.
TQFavoritesModel purchaseEntry(const std::string& id, const std::string& name,
                               const std::string& day, const std::string& series,
                               const std::string& state, const std::string& tips,
                               const std::string& quote);

class CarDetailScreenTest : public qvtest::NetTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Signs in a user of `type` (1 dealer) in Guangzhou.
  void signIn(long long type);
  // Moves the signed-in user to the province and city given by ids and names (empty: none).
  static void placeUser(const char* pid, const char* cid, const char* pname, const char* cname);
  // Answers the detail with `result` in an envelope of code 0.
  void answerDetail(const base::Json& result);
  // A list item of the market for car `carid` by seller kind `sourceid`.
  static std::shared_ptr<TQCarInfoModel> listItem(const base::Json& carid, long long sourceid = 1);
  // Opens the detail of `car` on the navigator and waits for its detail request to end.
  std::shared_ptr<TQCarDetailView> openDetail(std::shared_ptr<TQCarInfoModel> car);
  // Closes `screen`, whose last hold the caller hands over, and checks that it is freed.
  void closeAndCheckFreed(std::shared_ptr<TQView> screen);
  qvtest::ViewDriver& driver() { return harness->driver(); }
  // The toast's text now; none when no toast shows.
  std::optional<std::string> toast() const;
  // Lets the toast and the tap debounce pass.
  void settleToast();
  // The analytics package's events since the last call, each "id {attributes}".
  static std::vector<std::string> takeAnalytics() {
    return qvtest::takeAnalytics(qvtest::EventDetail::Attributes);
  }
  bool waitForRequests(const std::string& path, size_t count);
  // Lets animations end and lays the stack out.
  void settle(double seconds = 1);

  qvtest::TestServer server;
  std::unique_ptr<qvtest::ScreenHarness> harness;
  std::shared_ptr<TQViewController> navigator;
  std::shared_ptr<TQView> home;
  std::unique_ptr<ShippedConfig> config;
  // Names of the notices "reloadList" and "refreshCollectionNum" as they were posted.
  std::vector<std::string> notices;

 private:
  std::vector<base::ObserverToken> noticeTokens_;
};

}  // namespace buyingtest
