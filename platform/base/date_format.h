#pragma once
// Writing and reading dates with patterns ("yyyy-MM-dd HH:mm:ss", "yyyy年MM月dd日", "EEEE",
// "zzz" …, Unicode date-field symbols as the phone's formatter takes them) or with the locale's
// styles, in a locale and a time zone (by default the current locale and the device's zone when
// the formatter is made). A formatter is used by one thread at a time; make one per use or per
// thread.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/time_zone.h"
#include "platform/base/value_types.h"

namespace base {

enum class DateStyle { none, shortStyle, mediumStyle, longStyle, fullStyle };

class DateFormatter {
 public:
  DateFormatter();
  explicit DateFormatter(std::string format);
  DateFormatter(const DateFormatter& other);
  DateFormatter& operator=(const DateFormatter& other);
  ~DateFormatter();

  // The pattern. Setting a style replaces it with that style's pattern for the locale; setting a
  // pattern afterwards replaces the style's (whichever was set last decides).
  const std::string& dateFormat() const { return format_; }
  void setDateFormat(std::string format);
  void setDateStyle(DateStyle style);
  void setTimeStyle(DateStyle style);

  const std::string& locale() const { return locale_; }
  void setLocale(std::string identifier);
  const TimeZone& timeZone() const { return zone_; }
  void setTimeZone(TimeZone zone);

  std::string stringFromDate(Date date) const;
  // Absent unless all of `text` reads as a valid date in the pattern (no lenient guessing: 30
  // February does not parse). Fields the pattern lacks are taken from 1 January 2000, 00:00.
  std::optional<Date> dateFromString(std::string_view text) const;

 private:
  struct Engine;
  const Engine& engine() const;
  void applyStyles();

  std::string format_;
  std::string locale_;
  TimeZone zone_;
  DateStyle dateStyle_ = DateStyle::none;
  DateStyle timeStyle_ = DateStyle::none;
  // Whether format_ came from the styles (and so follows the locale).
  bool styled_ = false;
  // ICU's formatter for the current settings, made on first use after a change.
  mutable std::unique_ptr<Engine> engine_;
};

// One-off helpers: a new formatter in the current locale and the device's zone (or `zone`).
std::string formatDate(Date date, std::string_view format,
                       std::optional<TimeZone> zone = std::nullopt);
std::optional<Date> parseDate(std::string_view text, std::string_view format,
                              std::optional<TimeZone> zone = std::nullopt);

// The process's first parse of a date makes ICU build the character sets its number parsing
// matches (about 9 ms; later parses take tens of microseconds). Called off the main thread before
// a screen reads dates, it spares that screen's frame the wait. Safe on any thread.
void prepareDateParsing();

}  // namespace base
