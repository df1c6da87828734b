#include "app/core/util/StringExpand.h"

#include <map>

#include "platform/base/calendar.h"
#include "platform/base/date_format.h"
#include "platform/base/locale.h"
#include "platform/base/text.h"
#include "platform/base/time_zone.h"

namespace {

// A formatter of `format` for the device's locale and zone as they stand. Making one (ICU's
// pattern compiled for the locale) costs far more than reading or writing a date with it, and a
// list asks for a date of each row, so each thread keeps the formatters it used until the locale
// or the zone changes.
const base::DateFormatter& formatterFor(const std::string& format) {
  thread_local std::map<std::string, base::DateFormatter, std::less<>> kept;
  const std::string locale = base::currentLocale();
  const base::TimeZone zone = base::TimeZone::system();
  if (!kept.empty() &&
      (kept.begin()->second.locale() != locale || !(kept.begin()->second.timeZone() == zone)))
    kept.clear();
  auto found = kept.find(format);
  if (found == kept.end()) found = kept.emplace(format, base::DateFormatter(format)).first;
  return found->second;
}

std::optional<base::Date> serverDate(const std::string& text) {
  return formatterFor(StringExpand::kServerDateFormat).dateFromString(text);
}

}  // namespace

std::string StringExpand::dateWithDifference(const std::string& text) {
  base::Date now = base::Date::now();
  auto date = serverDate(text);
  if (!date) return {};
  return std::to_string(base::Calendar::gregorian().wholeDaysBetween(now, *date));
}

std::string StringExpand::getCustomFormatterDate(const std::string& text,
                                                 const std::string& format) {
  auto date = serverDate(text);
  if (!date) return {};
  return formatterFor(format).stringFromDate(*date);
}

std::string StringExpand::compareCurrentTime(base::Date date) {
  double seconds = date.timeIntervalSince(base::Date::now());
  if (seconds > -60) return "刚刚";
  auto minutes = static_cast<long>(seconds / -60);
  if (minutes <= 59) return std::to_string(minutes) + "分前";
  if (minutes <= 1439) return std::to_string(minutes / 60) + "小时前";
  if (minutes <= 7199) return std::to_string(minutes / 1440) + "天前";
  return stringFromDate(date);
}

std::string StringExpand::stringFromDate(base::Date date,
                                         const std::optional<std::string>& format) {
  base::DateFormatter formatter;
  // The style goes first, so the pattern set after it decides.
  formatter.setDateStyle(base::DateStyle::fullStyle);
  formatter.setDateFormat(format.value_or("MM-dd"));
  return formatter.stringFromDate(date);
}

std::string StringExpand::encodeURLString(const std::string& text) {
  if (!base::isValidUtf8(text)) return {};
  return base::percentEncode(text, "-_.");
}
