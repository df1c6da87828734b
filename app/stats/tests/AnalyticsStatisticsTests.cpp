#include <gtest/gtest.h>

#include "app/stats/AnalyticsStatistics.h"
#include "platform/base/object.h"
#include "platform/base/value.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/stand_ins.h"

namespace {

class FakeScreen : public base::Object {
  QV_CLASS(FakeScreen, base::Object)
};

TEST(AnalyticsStatistics, EveryCallReachesThePackageAsGiven) {
  auto& analytics = device::StandIns::analytics();
  FakeScreen screen;
  AnalyticsStatistics::event("c_wallet");
  AnalyticsStatistics::eventLabel("c_share", "微信");
  AnalyticsStatistics::eventAttributes("c_app_qvn_nav_buycar", base::Json{{"是否接通", "是"}});
  AnalyticsStatistics::beginEvent("o_upload");
  AnalyticsStatistics::endEvent("o_upload");
  AnalyticsStatistics::beginPageName("Home");
  AnalyticsStatistics::endPageName("Home");
  // A page view is given an object instead of a name; its class name, FakeScreen, is expected as
  // the id, under the same kinds as the named pages.
  AnalyticsStatistics::beginPageView(screen);
  AnalyticsStatistics::endPageView(screen);

  struct Expected {
    std::string kind, id, label;
    base::Json attributes;
  };
  const std::vector<Expected> expected = {
      {"event", "c_wallet", "", nullptr},
      {"event", "c_share", "微信", nullptr},
      {"event", "c_app_qvn_nav_buycar", "", base::Json{{"是否接通", "是"}}},
      {"beginEvent", "o_upload", "", nullptr},
      {"endEvent", "o_upload", "", nullptr},
      {"beginPage", "Home", "", nullptr},
      {"endPage", "Home", "", nullptr},
      {"beginPage", "FakeScreen", "", nullptr},
      {"endPage", "FakeScreen", "", nullptr},
  };
  const auto& records = analytics.records();
  // A wrong count must end the test here, because the loop indexes records by the expected table's
  // positions.
  ASSERT_EQ(records.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(records[i].kind, expected[i].kind) << i;
    EXPECT_EQ(records[i].id, expected[i].id) << i;
    EXPECT_EQ(records[i].label, expected[i].label) << i;
    EXPECT_EQ(records[i].attributes, expected[i].attributes) << i;
  }
}

}  // namespace
