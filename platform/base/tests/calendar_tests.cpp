/*
 * Checks the calendar's arithmetic on fixed moments: splitting a date into components, building
 * one from them, month lengths, and adding or counting days and months. The expected values hold
 * for the Shanghai zone and the zh_CN locale, in which the fixture's tests start; other zones and
 * locales are named where a test needs them. kThursdayNoon is 2024-03-07 12:30:45 in Shanghai.
 */
#include <gtest/gtest.h>

#include "platform/base/calendar.h"
#include "platform/base/locale.h"
#include "tests/support/base/date_support.h"

namespace {

using CalendarTest = qvtest::PinnedDateTest;
using base::DateComponents;

// Moments from `TZ=Asia/Shanghai date -d '<local time>' +%s`.
constexpr base::Date kMarch1 = {1709222400};       // 2024-03-01 00:00
constexpr base::Date kJanuary31 = {1706663700};    // 2024-01-31 09:15
constexpr base::Date kFebruary29 = {1709169300};   // 2024-02-29 09:15
constexpr base::Date kNewYear2025 = {1735660800};  // 2025-01-01 00:00
constexpr base::Date kApril1 = {1711900800};       // 2024-04-01 00:00, a Monday

// Weekdays count from Sunday as 1, so Thursday is 5. The same moment is 23:30 on 6 March in New
// York, thirteen hours behind, which is why the day there is 6.
TEST_F(CalendarTest, ComponentsIncludeTheWeekday) {
  base::Calendar calendar = base::Calendar::gregorian();
  EXPECT_EQ(calendar.components(kThursdayNoon), (DateComponents{.year = 2024,
                                                                .month = 3,
                                                                .day = 7,
                                                                .hour = 12,
                                                                .minute = 30,
                                                                .second = 45,
                                                                .weekday = 5}));
  EXPECT_EQ(calendar.components(kApril1).weekday, base::kMonday);
  EXPECT_EQ(base::Calendar(zone("America/New_York"), "zh_CN").components(kThursdayNoon).day, 6);
}

TEST_F(CalendarTest, FirstWeekdayComesFromTheLocale) {
  EXPECT_EQ(base::Calendar::gregorian().firstWeekday(), base::kMonday);
  base::Calendar american(zone("America/New_York"), "en_US");
  EXPECT_EQ(american.firstWeekday(), base::kSunday);
  american.setFirstWeekday(base::kMonday);
  EXPECT_EQ(american.firstWeekday(), base::kMonday);
  // Weekdays run from 1 to 7, so 9 leaves the Monday set just before in place.
  american.setFirstWeekday(9);
  EXPECT_EQ(american.firstWeekday(), base::kMonday) << "out-of-range weekdays are ignored";
}

// The device's calendar is kept between calls, and made again when the zone or the locale changes.
TEST_F(CalendarTest, TheDevicesCalendarFollowsTheZoneAndTheLocale) {
  EXPECT_EQ(base::Calendar::gregorian().components(kThursdayNoon).hour, 12);
  // Changes the zone for the whole process. The calendar used on the line above must not be served
  // again with its old zone: the hour goes from 12 to 23.
  base::TimeZone::setSystem(zone("America/New_York"));
  EXPECT_EQ(base::Calendar::gregorian().timeZone().name(), "America/New_York");
  EXPECT_EQ(base::Calendar::gregorian().components(kThursdayNoon).hour, 23);
  base::setCurrentLocale("en_US");
  EXPECT_EQ(base::Calendar::gregorian().firstWeekday(), base::kSunday);
  // A copy's own first weekday stays its own.
  base::Calendar changed = base::Calendar::gregorian();
  // Changes the copy only. If it shared state with the kept calendar, the next gregorian() would
  // answer Monday under en_US.
  changed.setFirstWeekday(base::kMonday);
  EXPECT_EQ(base::Calendar::gregorian().firstWeekday(), base::kSunday);
  base::setCurrentLocale("zh_CN");
  EXPECT_EQ(base::Calendar::gregorian().firstWeekday(), base::kMonday);
}

TEST_F(CalendarTest, MonthsStartLengthAndArithmetic) {
  base::Calendar calendar = base::Calendar::gregorian();
  EXPECT_EQ(calendar.startOfMonth(kThursdayNoon), kMarch1);
  EXPECT_EQ(calendar.startOfDay(kThursdayNoon), base::Date{1709740800});
  struct Length {
    DateComponents month;
    int days;
  };
  // The years 1900 and 2000 test the century rule: a year divisible by 100 is a leap year only
  // when 400 divides it too.
  for (Length l :
       {Length{{.year = 2024, .month = 2}, 29}, Length{{.year = 2023, .month = 2}, 28},
        Length{{.year = 1900, .month = 2}, 28}, Length{{.year = 2000, .month = 2}, 29},
        Length{{.year = 2024, .month = 4}, 30}, Length{{.year = 2024, .month = 12}, 31}}) {
    EXPECT_EQ(calendar.daysInMonth(calendar.date(l.month)), l.days)
        << l.month.year << "-" << l.month.month;
  }
  // 31 January plus a month has no 31 February to land on, so the day is cut to the 29th and the
  // time, 09:15, is kept.
  EXPECT_EQ(calendar.addingMonths(kJanuary31, 1), kFebruary29);
  // Going back a month gives 29 January, 31 days earlier, not the 31st: a day that was cut is not
  // restored, so adding and then subtracting a month need not return to the start.
  EXPECT_EQ(calendar.addingMonths(kFebruary29, -1), kFebruary29.addingTimeInterval(-31 * 86400.0));
  // Ten months from March cross into the next year.
  EXPECT_EQ(calendar.addingMonths(kMarch1, 10), kNewYear2025);
  EXPECT_EQ(calendar.addingDays(kFebruary29, 1), kFebruary29.addingTimeInterval(86400));
}

// Month 13 becomes January of the next year, day 0 the last day of the month before, and hour 24
// the next midnight. The last check passes a weekday that does not fit 1 March 2024, a Friday, and
// still gets that date.
TEST_F(CalendarTest, OutOfRangeComponentsCarryOver) {
  base::Calendar calendar = base::Calendar::gregorian();
  EXPECT_EQ(calendar.date({.year = 2024, .month = 13, .day = 1}), kNewYear2025);
  EXPECT_EQ(calendar.date({.year = 2024, .month = 3, .day = 0}),
            calendar.date({.year = 2024, .month = 2, .day = 29}));
  EXPECT_EQ(calendar.date({.year = 2024, .month = 2, .day = 29, .hour = 24}), kMarch1);
  // The weekday is an answer, not an input.
  EXPECT_EQ(calendar.date({.year = 2024, .month = 3, .day = 1, .weekday = 3}), kMarch1);
}

TEST_F(CalendarTest, WholeDayDifferencesTruncateTowardZero) {
  base::Calendar calendar = base::Calendar::gregorian();
  struct Case {
    double hours;
    long days;
  };
  // Partial days are dropped on both sides of zero: -36 hours is -1 day, where rounding down would
  // give -2. 24 * 30 + 1 hours is 30 days and an hour, so 30.
  for (Case c : {Case{36, 1}, Case{-36, -1}, Case{23.99, 0}, Case{-23.99, 0}, Case{24, 1},
                 Case{24 * 30 + 1, 30}}) {
    EXPECT_EQ(
        calendar.wholeDaysBetween(kThursdayNoon, kThursdayNoon.addingTimeInterval(c.hours * 3600)),
        c.days)
        << c.hours;
  }
  // Noon to noon across the spring-forward night is 23 hours but one calendar day.
  base::Calendar newYork(zone("America/New_York"), "en_US");
  // The two moments are 82800 seconds apart, which divided by 86400 would give 0 days. The count
  // has to follow the calendar of the zone instead.
  EXPECT_EQ(newYork.wholeDaysBetween(base::Date{1710003600}, base::Date{1710086400}), 1);
}

TEST_F(CalendarTest, MonthsThatStartOnTheFirstWeekday) {
  base::Calendar calendar = base::Calendar::gregorian();
  // Compares the weekday of the month's first day with the calendar's own first weekday, Monday
  // under zh_CN, so the answer depends on the locale as well as on the month.
  auto startsOnFirstWeekday = [&](int month) {
    base::Date first = calendar.date({.year = 2024, .month = month, .day = 1});
    return calendar.components(first).weekday == calendar.firstWeekday();
  };
  EXPECT_TRUE(startsOnFirstWeekday(4));   // 1 April 2024 is a Monday
  EXPECT_FALSE(startsOnFirstWeekday(3));  // 1 March 2024 is a Friday
}

}  // namespace
