#pragma once
// Dates and URL texts for car lists and cards: days left until a date, re-formatting of server
// dates ("yyyy-MM-dd HH:mm:ss" in the device's zone and locale), relative times and the strict
// percent-encoding. Each call makes its own formatter, so any thread may call.

#include <optional>
#include <string>

#include "platform/base/value_types.h"

class StringExpand {
 public:
  // The format of the server's dates.
  static constexpr const char* kServerDateFormat = "yyyy-MM-dd HH:mm:ss";

  // Whole days from now to the server date, truncated toward zero (negative in the past), as
  // decimal text; the empty text when the text is not a server date.
  static std::string dateWithDifference(const std::string& serverDate);
  // The server date written again in `format`; the empty text when it is not a server date.
  static std::string getCustomFormatterDate(const std::string& serverDate,
                                            const std::string& format);
  // "刚刚" within a minute (and for the future), "N分前", "N小时前", "N天前" below five days,
  // then the date as "MM-dd".
  static std::string compareCurrentTime(base::Date date);
  // The date in `format`, "MM-dd" when none is given.
  static std::string stringFromDate(base::Date date,
                                    const std::optional<std::string>& format = std::nullopt);
  // Every byte as "%XX" but ASCII letters, digits and "-_."; the empty text for text that is not
  // UTF-8.
  static std::string encodeURLString(const std::string& text);
};
