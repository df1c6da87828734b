#pragma once
// The Gregorian calendar in a time zone: a date's components (with the weekday), dates from
// components with out-of-range fields carried over, month and day arithmetic and whole-day
// differences, as the phone's calendar does them. A Calendar is a value; its operations are const
// and safe to call from several threads.

#include <memory>
#include <string>

#include "platform/base/time_zone.h"
#include "platform/base/value_types.h"

namespace base {

// Weekdays are numbered as on the phone: 1 Sunday, 2 Monday … 7 Saturday.
inline constexpr int kSunday = 1;
inline constexpr int kMonday = 2;
inline constexpr int kSaturday = 7;

struct DateComponents {
  int year = 1;
  int month = 1;  // 1 … 12
  int day = 1;    // 1 … 31
  int hour = 0;
  int minute = 0;
  int second = 0;
  // Read from a date; ignored when making one.
  int weekday = 0;

  bool operator==(const DateComponents&) const = default;
};

class Calendar {
 public:
  // In the device's zone, with the current locale's first weekday.
  static Calendar gregorian();
  Calendar(TimeZone zone, const std::string& locale);
  Calendar(const Calendar& other);
  Calendar& operator=(const Calendar& other);
  ~Calendar();

  const TimeZone& timeZone() const { return zone_; }
  // 1 Sunday … 7 Saturday; from the locale (Monday for zh_CN) unless set.
  int firstWeekday() const { return firstWeekday_; }
  void setFirstWeekday(int weekday);

  // Fractions of a second are dropped.
  DateComponents components(Date date) const;
  // Fields beyond their range carry over (month 13 is January of the next year, day 0 the last
  // day of the month before).
  Date date(const DateComponents& components) const;

  Date startOfDay(Date date) const;
  // Midnight of the first day of the date's month.
  Date startOfMonth(Date date) const;
  int daysInMonth(Date date) const;
  // The same day and time `months` later (or earlier), the day clamped to the target month's
  // last day: 31 January plus one month is 29 February in 2024.
  Date addingMonths(Date date, int months) const;
  Date addingDays(Date date, int days) const;
  // Whole days from `from` to `to`, truncated toward zero, negative when `to` is earlier. Counted
  // on the calendar, so a day shortened by a clock change is still one day.
  long wholeDaysBetween(Date from, Date to) const;

 private:
  struct Prototype;
  // A fresh ICU calendar for one operation: ICU calendars hold state while they compute.
  struct Working;
  Working working() const;

  TimeZone zone_;
  int firstWeekday_ = kSunday;
  std::shared_ptr<const Prototype> prototype_;
};

}  // namespace base
