#pragma once
// The month calendar's dates: a day (year, month, day, weekday and the calendar it belongs to), a
// month (a day with day 1 and no weekday), and a range of days with its two dates taken when it
// is made.

#include <memory>

#include "platform/base/calendar.h"
#include "platform/base/value_types.h"

struct OstreldaDay {
  base::Calendar calendar = base::Calendar::gregorian();
  int year = 1;
  int month = 1;
  int day = 1;
  int weekday = 0;

  // The day of `date` in `calendar`, with its weekday.
  static OstreldaDay dayWithCalendar(base::Date date, const base::Calendar& calendar);
  // The month of `date` in `calendar`: day 1, no weekday.
  static OstreldaDay monthWithCalendar(base::Date date, const base::Calendar& calendar);
  // Midnight of the day in its calendar (fields out of range carry over).
  base::Date date() const;
  // The same day moved by whole months or days, read back as a day.
  OstreldaDay addingMonths(int months) const;
  // Equal when every field is, the calendar included.
  bool operator==(const OstreldaDay& other) const;
};

class OstreldaRange {
 public:
  OstreldaRange(const OstreldaDay& startDay, const OstreldaDay& endDay);
  static std::shared_ptr<OstreldaRange> create(const OstreldaDay& startDay,
                                               const OstreldaDay& endDay) {
    return std::make_shared<OstreldaRange>(startDay, endDay);
  }

  const OstreldaDay& startDay() const { return startDay_; }
  const OstreldaDay& endDay() const { return endDay_; }
  // The dates stay those taken at creation.
  void setStartDay(const OstreldaDay& day) { startDay_ = day; }
  void setEndDay(const OstreldaDay& day) { endDay_ = day; }
  // Start date ≤ date ≤ end date.
  bool containsDate(base::Date date) const;
  bool containsDay(const OstreldaDay& day) const { return containsDate(day.date()); }

 private:
  OstreldaDay startDay_;
  OstreldaDay endDay_;
  base::Date startDate_;
  base::Date endDate_;
};
