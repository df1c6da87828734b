/*
 * Checks offsets and daylight flags at fixed moments, zone lookup by name, fixed offsets, and
 * replacement of the process's system zone. Offsets are seconds east of GMT, so zones to the west
 * are negative.
 */
#include <gtest/gtest.h>

#include "platform/base/time_zone.h"
#include "tests/support/base/date_support.h"

namespace {

using TimeZoneTest = qvtest::PinnedDateTest;

// Moments and offsets from `TZ=<zone> date -d '<local time>' +%s`.
TEST_F(TimeZoneTest, OffsetsFromGmtFollowDaylightSaving) {
  struct Case {
    const char* zone;
    base::Date date;
    int seconds;
    bool daylight;
  };
  // The two New York moments are only 3600 seconds apart, but the local clock goes from 01:00 to
  // 03:00, so the offset moves from -18000 to -14400.
  const Case cases[] = {
      {"Asia/Shanghai", kThursdayNoon, 8 * 3600, false},
      {"GMT", kThursdayNoon, 0, false},
      {"America/New_York", base::Date{1710050400}, -5 * 3600, false},  // 2024-03-10 01:00 EST
      {"America/New_York", base::Date{1710054000}, -4 * 3600, true},   // 2024-03-10 03:00 EDT
      {"GMT+05:30", kThursdayNoon, 5 * 3600 + 1800, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    base::TimeZone tz = zone(c.zone);
    EXPECT_EQ(tz.secondsFromGMT(c.date), c.seconds);
    EXPECT_EQ(tz.isDaylightSavingTime(c.date), c.daylight);
  }
}

TEST_F(TimeZoneTest, NamesAndFixedOffsets) {
  EXPECT_FALSE(base::TimeZone::named("Mars/Olympus"));
  EXPECT_EQ(base::TimeZone::withSecondsFromGMT(8 * 3600).name(), "GMT+08:00");
  // The minus sign covers the half hour as well: -(10800 + 1800) is -12600, not -9000.
  EXPECT_EQ(base::TimeZone::withSecondsFromGMT(-(3 * 3600 + 1800)).secondsFromGMT(base::Date{}),
            -12600);
  EXPECT_EQ(base::TimeZone::named("GMT+8")->secondsFromGMT(base::Date{}), 8 * 3600);
  EXPECT_EQ(zone("Asia/Shanghai").abbreviation(kThursdayNoon, "zh_CN"), "GMT+8");
}

TEST_F(TimeZoneTest, SystemZoneIsPinnedByTests) {
  EXPECT_EQ(base::TimeZone::system().name(), "Asia/Shanghai");
  // Has to follow the check above, because it changes what system() answers.
  base::TimeZone::setSystem(zone("America/New_York"));
  EXPECT_EQ(base::TimeZone::system(), zone("America/New_York"));
}

}  // namespace
