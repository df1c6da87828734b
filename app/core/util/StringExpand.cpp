#include "app/core/util/StringExpand.h"

#include "platform/base/calendar.h"
#include "platform/base/date_format.h"
#include "platform/base/text.h"

namespace {

std::optional<base::Date> serverDate(const std::string& text) {
  return base::DateFormatter(StringExpand::kServerDateFormat).dateFromString(text);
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
  return base::DateFormatter(format).stringFromDate(*date);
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
