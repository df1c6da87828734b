/*
 * Does calendar arithmetic by giving each operation its own ICU calendar. Constructing a Calendar
 * builds one prototype for its zone and locale; copies share it and no operation alters it.
 * working() clones the prototype and sets the first weekday on the clone, which the operation then
 * sets, moves or reads and drops. startOfDay and startOfMonth go through components() and date()
 * instead, so they follow the rules of both.
 */
#include "platform/base/calendar.h"

#include <optional>

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include "platform/base/icu_text.h"
#include "platform/base/locale.h"

namespace base {

struct Calendar::Prototype {
  std::unique_ptr<icu::Calendar> calendar;
};

struct Calendar::Working {
  std::unique_ptr<icu::Calendar> calendar;
  icu::Calendar* operator->() const { return calendar.get(); }

  // ICU counts in milliseconds and Date in seconds, so 1.5 goes in as 1500.0 and date() divides it
  // back.
  void setDate(Date date) {
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(date.secondsSince1970 * 1000.0, status);
  }
  Date date() const {
    UErrorCode status = U_ZERO_ERROR;
    return Date{calendar->getTime(status) / 1000.0};
  }
  int get(UCalendarDateFields field) const {
    UErrorCode status = U_ZERO_ERROR;
    return calendar->get(field, status);
  }
  void add(UCalendarDateFields field, int amount) {
    UErrorCode status = U_ZERO_ERROR;
    calendar->add(field, amount, status);
  }
};

namespace {

std::unique_ptr<icu::Calendar> makeGregorian(const TimeZone& zone, const std::string& locale) {
  UErrorCode status = U_ZERO_ERROR;
  auto* icuZone = icu::TimeZone::createTimeZone(unicodeOf(zone.name()));
  // The calendar adopts icuZone and deletes it, so it must not be freed here.
  auto calendar =
      std::make_unique<icu::GregorianCalendar>(icuZone, icu::Locale(locale.c_str()), status);
  // Proleptic, as the phone's: no switch to the Julian calendar before 1582.
  calendar->setGregorianChange(-1e300, status);
  return calendar;
}

}  // namespace

Calendar Calendar::gregorian() {
  // Making an ICU calendar reads its locale's and zone's data, and a list asks for one in each of
  // its cells: each thread keeps the last one made while the zone and the locale stay.
  struct Last {
    std::string zone;
    std::string locale;
    std::optional<Calendar> calendar;
  };
  thread_local Last last;
  TimeZone zone = TimeZone::system();
  std::string locale = currentLocale();
  if (!last.calendar || last.zone != zone.name() || last.locale != locale) {
    // The name is copied before the zone is moved into the new calendar; it and the locale are the
    // key the next call on this thread compares.
    last.zone = zone.name();
    last.locale = locale;
    last.calendar.emplace(std::move(zone), locale);
  }
  // Returned by value, so a caller's setFirstWeekday does not reach the kept calendar.
  return *last.calendar;
}

Calendar::Calendar(TimeZone zone, const std::string& locale) : zone_(std::move(zone)) {
  auto prototype = std::make_shared<Prototype>();
  // Reads zone_, because the parameter has already been moved from.
  prototype->calendar = makeGregorian(zone_, locale);
  firstWeekday_ = prototype->calendar->getFirstDayOfWeek();
  prototype_ = std::move(prototype);
}

Calendar::Calendar(const Calendar& other) = default;
Calendar& Calendar::operator=(const Calendar& other) = default;
Calendar::~Calendar() = default;

// A weekday outside 1 to 7 is ignored. Only this object's field changes, since other copies may
// share the prototype; working() applies it to each clone.
void Calendar::setFirstWeekday(int weekday) {
  if (weekday >= kSunday && weekday <= kSaturday) firstWeekday_ = weekday;
}

Calendar::Working Calendar::working() const {
  Working working{std::unique_ptr<icu::Calendar>(prototype_->calendar->clone())};
  working->setFirstDayOfWeek(static_cast<UCalendarDaysOfWeek>(firstWeekday_));
  return working;
}

DateComponents Calendar::components(Date date) const {
  Working calendar = working();
  calendar.setDate(date);
  DateComponents components;
  // The extended year has no era: 1 BC is 0 and 2 BC is -1. date() sets the same field, so such
  // years survive a round trip.
  components.year = calendar.get(UCAL_EXTENDED_YEAR);
  components.month = calendar.get(UCAL_MONTH) + 1;
  components.day = calendar.get(UCAL_DATE);
  components.hour = calendar.get(UCAL_HOUR_OF_DAY);
  components.minute = calendar.get(UCAL_MINUTE);
  components.second = calendar.get(UCAL_SECOND);
  components.weekday = calendar.get(UCAL_DAY_OF_WEEK);
  return components;
}

Date Calendar::date(const DateComponents& components) const {
  Working calendar = working();
  // The clone carries the prototype's own time; without clearing, its milliseconds would stay in
  // the result.
  calendar->clear();
  // ICU's month field counts from 0; the lenient calendar carries overflow into the year.
  calendar->set(UCAL_EXTENDED_YEAR, components.year);
  calendar->set(UCAL_MONTH, components.month - 1);
  calendar->set(UCAL_DATE, components.day);
  calendar->set(UCAL_HOUR_OF_DAY, components.hour);
  calendar->set(UCAL_MINUTE, components.minute);
  calendar->set(UCAL_SECOND, components.second);
  return calendar.date();
}

Date Calendar::startOfDay(Date date) const {
  DateComponents day = components(date);
  day.hour = day.minute = day.second = 0;
  return this->date(day);
}

Date Calendar::startOfMonth(Date date) const {
  DateComponents month = components(date);
  month.day = 1;
  month.hour = month.minute = month.second = 0;
  return this->date(month);
}

int Calendar::daysInMonth(Date date) const {
  Working calendar = working();
  calendar.setDate(date);
  UErrorCode status = U_ZERO_ERROR;
  return calendar->getActualMaximum(UCAL_DATE, status);
}

Date Calendar::addingMonths(Date date, int months) const {
  Working calendar = working();
  calendar.setDate(date);
  // ICU moves the month and then pins the day. Going through date() would carry instead: 31
  // January 2024 with the month set to 2 gives 2 March.
  calendar.add(UCAL_MONTH, months);
  return calendar.date();
}

Date Calendar::addingDays(Date date, int days) const {
  Working calendar = working();
  calendar.setDate(date);
  // Adding to the day field keeps the local time of day across a clock change, which adding 86400
  // seconds would not.
  calendar.add(UCAL_DATE, days);
  return calendar.date();
}

// Only completed days count: 1 March 12:00 to 3 March 11:00 gives 1.
long Calendar::wholeDaysBetween(Date from, Date to) const {
  Working calendar = working();
  calendar.setDate(from);
  UErrorCode status = U_ZERO_ERROR;
  // fieldDifference moves the calendar toward `to` by whole days and never past it.
  return calendar->fieldDifference(to.secondsSince1970 * 1000.0, UCAL_DATE, status);
}

}  // namespace base
