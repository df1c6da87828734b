/*
 * Checks that taking the recorded analytics gives the event texts in order at the chosen level of
 * detail, leaves page views out and empties the record.
 */
#include <gtest/gtest.h>

#include "platform/base/value.h"
#include "platform/device/standin/stand_ins.h"
#include "tests/support/ui/analytics_record.h"

namespace qvtest {
namespace {

using Texts = std::vector<std::string>;

// One of each call the screens make, with a page view between that no event text may show.
void recordMix() {
  auto& analytics = device::StandIns::analytics();
  // Drops what earlier code recorded, which would otherwise join the expected texts.
  analytics.clear();
  analytics.event("plain");
  analytics.beginLogPageView("TQPage");
  analytics.eventAttributes("withAttributes", {{"from", "列表"}});
  analytics.eventAttributesCounter("counted", base::Json::object(), 3);
}

TEST(AnalyticsRecord, EachDetailShowsOnlyWhatItNamesAndTheTakeEmptiesTheRecord) {
  const struct {
    EventDetail detail;
    Texts expected;
  } cases[] = {
      {EventDetail::Id, {"plain", "withAttributes", "counted"}},
      {EventDetail::Attributes, {"plain", R"(withAttributes {"from":"列表"})", "counted {}"}},
      {EventDetail::Counter, {"plain", "withAttributes", "counted 3"}},
  };
  for (const auto& c : cases) {
    // Recorded anew for each detail, since the take in the case before emptied the record.
    recordMix();
    EXPECT_EQ(takeAnalytics(c.detail), c.expected) << int(c.detail);
    EXPECT_EQ(takeAnalytics(c.detail), Texts{}) << int(c.detail);
    // Looks at the record itself too: the page view must be gone, though the texts leave it out.
    EXPECT_TRUE(device::StandIns::analytics().records().empty()) << int(c.detail);
  }
}

}  // namespace
}  // namespace qvtest
