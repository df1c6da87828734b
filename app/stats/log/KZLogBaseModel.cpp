#include "app/stats/log/KZLogBaseModel.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/base/date_format.h"
#include "platform/base/locale.h"
#include "platform/base/text.h"
#include "platform/base/time_zone.h"
#include "platform/base/value.h"

namespace {

// What the phone's JSON writer accepts: objects, arrays, texts, finite numbers, booleans, null.
bool isWritableLogJson(const base::Json& value, int depth = 0) {
  if (depth > base::kMaxJsonDepth) return false;
  switch (value.type()) {
    case base::Json::value_t::object:
      for (const auto& item : value.items()) {
        if (!isWritableLogJson(item.value(), depth + 1)) return false;
      }
      return true;
    case base::Json::value_t::array:
      for (const auto& element : value) {
        if (!isWritableLogJson(element, depth + 1)) return false;
      }
      return true;
    case base::Json::value_t::number_float:
      return std::isfinite(value.get<double>());
    case base::Json::value_t::string:
      return base::isValidUtf8(value.get_ref<const std::string&>());
    case base::Json::value_t::binary:
    case base::Json::value_t::discarded:
      return false;
    default:
      return true;
  }
}

// Clean text goes into a record as it is; anything a JSON string cannot hold raw needs escaping.
bool isCleanText(const std::string& value) {
  for (unsigned char c : value) {
    if (c < 0x20 || c == '"' || c == '\\') return false;
  }
  return base::isValidUtf8(value);
}

}  // namespace

std::string KZLogBaseModel::getDataTOjsonString(const base::Json& params) {
  if (!params.is_object() || !isWritableLogJson(params)) return "{}";
  return base::dumpJson(params, base::JsonStyle::Pretty);
}

std::string KZLogBaseModel::currentTime() {
  // Making a formatter costs far more than using one (and every tap makes a record): each thread
  // keeps one for as long as the device's locale and time zone stay what they were.
  thread_local std::unique_ptr<base::DateFormatter> formatter;
  // Formatting costs more than the rest of a record, and a burst of records falls within a few
  // seconds: each second is formatted once and its milliseconds written in, where the locale
  // writes the text as "2024-01-31 09:30:05:" in ASCII digits.
  thread_local double formattedSecond = -1;
  thread_local std::string second;
  constexpr std::size_t kMilliseconds = 20;
  std::string locale = base::currentLocale();
  base::TimeZone zone = base::TimeZone::system();
  if (!formatter || formatter->locale() != locale || !(formatter->timeZone() == zone)) {
    formatter = std::make_unique<base::DateFormatter>("yyyy-MM-dd HH:mm:ss:SSS zzz");
    formatter->setLocale(std::move(locale));
    formatter->setTimeZone(std::move(zone));
    formattedSecond = -1;
  }
  const base::Date now = base::Date::now();
  // The milliseconds as the formatter counts them: of the whole milliseconds since 1970.
  const double milliseconds = std::floor(now.secondsSince1970 * 1000.0);
  const double inSecond = milliseconds - 1000.0 * std::floor(milliseconds / 1000.0);
  const double wholeSecond = milliseconds - inSecond;
  if (!(milliseconds >= 0)) return formatter->stringFromDate(now);
  if (wholeSecond != formattedSecond) {
    // Half a millisecond in, so that no rounding of the seconds can reach the second before.
    second = formatter->stringFromDate(base::Date{(wholeSecond + 0.5) / 1000.0});
    formattedSecond = wholeSecond;
  }
  const bool asciiDigits = second.size() > kMilliseconds + 3 &&
                           second.compare(kMilliseconds - 1, 5, ":000 ") == 0 &&
                           std::all_of(second.begin(), second.begin() + kMilliseconds,
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (!asciiDigits) return formatter->stringFromDate(now);
  std::string text = second;
  const int ms = static_cast<int>(inSecond);
  text[kMilliseconds] = static_cast<char>('0' + ms / 100);
  text[kMilliseconds + 1] = static_cast<char>('0' + ms / 10 % 10);
  text[kMilliseconds + 2] = static_cast<char>('0' + ms % 10);
  return text;
}

void KZLogBaseModel::appendField(std::string& text, const char* key, const std::string& value,
                                 bool quoted) {
  text += '"';
  text += key;
  text += "\":";
  if (!quoted) {
    text += value;
  } else if (isCleanText(value)) {
    text += '"';
    text += value;
    text += '"';
  } else {
    // A quotation mark, backslash or control character would end the record's JSON (and with it
    // the whole uploaded file, refused and sent again forever); broken UTF-8 likewise.
    text += base::dumpJson(base::Json(value));
  }
}
