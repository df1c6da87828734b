/*
 * Converts between dates and calendar days and tests whether a date lies in a range. A day becomes
 * a date through its own calendar, so month arithmetic just changes a field and lets that
 * conversion carry the excess.
 */
#include "app/uikit/OstreldaRange.h"

OstreldaDay OstreldaDay::dayWithCalendar(base::Date date, const base::Calendar& calendar) {
  const base::DateComponents parts = calendar.components(date);
  return {calendar, parts.year, parts.month, parts.day, parts.weekday};
}

OstreldaDay OstreldaDay::monthWithCalendar(base::Date date, const base::Calendar& calendar) {
  const base::DateComponents parts = calendar.components(date);
  return {calendar, parts.year, parts.month, 1, 0};
}

base::Date OstreldaDay::date() const {
  base::DateComponents parts;
  parts.year = year;
  parts.month = month;
  parts.day = day;
  return calendar.date(parts);
}

OstreldaDay OstreldaDay::addingMonths(int months) const {
  OstreldaDay moved = *this;
  // December plus 1 is month 13, which date() carries into January of the next year; reading it
  // back renews the year and weekday.
  moved.month += months;
  return dayWithCalendar(moved.date(), calendar);
}

bool OstreldaDay::operator==(const OstreldaDay& other) const {
  return year == other.year && month == other.month && day == other.day &&
         weekday == other.weekday && calendar.firstWeekday() == other.calendar.firstWeekday() &&
         calendar.timeZone().name() == other.calendar.timeZone().name();
}

OstreldaRange::OstreldaRange(const OstreldaDay& startDay, const OstreldaDay& endDay)
    : startDay_(startDay), endDay_(endDay), startDate_(startDay.date()), endDate_(endDay.date()) {}

bool OstreldaRange::containsDate(base::Date date) const {
  // Both ends count; a range whose start is after its end contains nothing.
  return !(startDate_ > date) && !(endDate_ < date);
}
