/*
 * Offers the application's general helpers: taps and identifiers, dates and their pickers, and
 * device and process matters. Many calls pass straight to the shared helper parts, with this
 * class's own state for the current sandbox. The date functions mostly share one formatter, so
 * each sets its format before use. The inspection and picker functions work from today's date, and
 * their results change with the year and month.
 */
#include "app/core/util/KZCore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string_view>

#include "app/core/util/CoreHelpers.h"
#include "platform/base/calendar.h"
#include "platform/base/file_descriptor.h"
#include "platform/base/text_encoding.h"
#include "platform/base/user_defaults.h"
#include "platform/device/location.h"
#include "platform/device/services.h"
#include "platform/ui/alert_view.h"

namespace {

// Fetched anew on each call, as the state is reset in place when the sandbox changes: identifier,
// last tap and formatter all start again together.
core_helpers::TwinState& state() {
  static core_helpers::PerSandbox<core_helpers::TwinState> state;
  return state.get();
}

struct DeviceModel {
  std::string_view machine;
  std::string_view name;
};

constexpr DeviceModel kDeviceModels[] = {
    {"iPhone1,1", "iPhone 1G"},
    {"iPhone1,2", "iPhone 3G"},
    {"iPhone2,1", "iPhone 3GS"},
    {"iPhone3,1", "iPhone 4"},
    {"iPhone3,2", "Verizon iPhone 4"},
    {"iPod1,1", "iPod Touch 1G"},
    {"iPod2,1", "iPod Touch 2G"},
    {"iPod3,1", "iPod Touch 3G"},
    {"iPod4,1", "iPod Touch 4G"},
    {"iPad1,1", "iPad"},
    {"iPad2,1", "iPad 2 (WiFi)"},
    {"iPad2,2", "iPad 2 (GSM)"},
    {"iPad2,3", "iPad 2 (CDMA)"},
    {"iPad3,1", "iPad 3 (WiFi)"},
    {"iPad3,2", "iPad 3 (GSM)"},
    {"iPad3,3", "iPad 3 (CDMA)"},
    {"i386", "Simulator"},
    {"x86_64", "Simulator"},
};

// The index of the last entry equal to `text`; 0 when there is none.
long lastIndexOf(const std::vector<std::string>& column, const std::string& text) {
  // Counting down with the test before the decrement reaches index 0 without the unsigned counter
  // wrapping around, and skips an empty column. A text that is not found selects the first row,
  // the same answer as a match there.
  for (std::size_t i = column.size(); i-- > 0;) {
    if (column[i] == text) return static_cast<long>(i);
  }
  return 0;
}

}  // namespace

// ---------------------------------------------------------------- As OMG's

std::string KZCore::halvid() { return state().identifier.identifier(); }

bool KZCore::isIDFAEnabled() { return core_helpers::isAdvertisingTrackingEnabled(); }

std::string KZCore::getIDFA() { return core_helpers::advertisingIdentifier(); }

bool KZCore::isValidClick() { return isValidClick(core_helpers::TapDebounce::kDefaultInterval); }

bool KZCore::isValidClick(double interval) { return state().debounce.accept(interval); }

double KZCore::degreesToRadians(double degrees) { return degrees * M_PI / 180; }

double KZCore::radiansToDegrees(double radians) { return radians * 180 / M_PI; }

std::shared_ptr<ui::Image> KZCore::imageWithColor(const ui::Color& color, const ui::Size& size) {
  return core_helpers::imageWithColor(color, size);
}

std::optional<base::Date> KZCore::dateFromStringWithFormat(const std::string& format,
                                                           const std::string& text) {
  return core_helpers::parseWithNewFormatter(format, text);
}

std::string KZCore::stringFromDateWithFormat(const std::string& format,
                                             std::optional<base::Date> date) {
  if (!date) return {};
  // Uses a formatter of its own in the system zone, so the result does not depend on a zone left
  // in the shared one, nor does it alter that one.
  base::DateFormatter formatter(format);
  formatter.setTimeZone(base::TimeZone::system());
  return formatter.stringFromDate(*date);
}

// Format and zone stay set between calls. A zone passed to `FormattedStringOfNSDate` therefore
// also applies to later `dateFromString` and `stringFromDate` calls, which set only the format.
base::DateFormatter& KZCore::defaultDateFormatter() { return state().formatter; }

std::string KZCore::FormattedStringOfNSDate(base::Date date,
                                            const std::optional<base::TimeZone>& zone,
                                            const std::string& format) {
  return core_helpers::formattedString(defaultDateFormatter(), date, zone, format);
}

std::string KZCore::YMDStringOfNSDate(base::Date date, const std::optional<base::TimeZone>& zone) {
  return FormattedStringOfNSDate(date, zone, "yyyy年MM月dd日");
}

void KZCore::setKVOWithModel(const std::shared_ptr<base::Model>& model, bool isOpen,
                             const std::shared_ptr<KeyValueObserver>& observer) {
  core_helpers::setFieldObservation(model, isOpen, observer);
}

// ---------------------------------------------------------------- Dates

std::optional<base::Date> KZCore::dateFromString(const std::string& text,
                                                 const std::string& format) {
  // No shift here: stringFromDate writes the date back without one, so a date read and written
  // again (the customer records do that) keeps its time.
  return dateFromString(text, format, false);
}

std::optional<base::Date> KZCore::dateFromString(const std::string& text, const std::string& format,
                                                 bool changeLocale) {
  base::DateFormatter& formatter = defaultDateFormatter();
  formatter.setDateFormat(format);
  auto date = formatter.dateFromString(text);
  if (!date || !changeLocale) return date;
  // Moves the date by the system zone's offset at that date: in a zone eight hours ahead of GMT it
  // becomes 28800 seconds later.
  return date->addingTimeInterval(base::TimeZone::system().secondsFromGMT(*date));
}

std::optional<std::string> KZCore::stringFromDate(std::optional<base::Date> date,
                                                  const std::string& format) {
  if (!date) return std::nullopt;
  base::DateFormatter& formatter = defaultDateFormatter();
  formatter.setDateFormat(format);
  return formatter.stringFromDate(*date);
}

std::optional<std::string> KZCore::yearMonthStringFromDate(const std::string& text,
                                                           const std::string& ymdFormat,
                                                           const std::string& ymFormat) {
  // A text that does not fit the first format gives no date and so no result. "2015-06-01" read
  // with "yyyy-MM-dd" and written with "yyyy-MM" gives "2015-06".
  return stringFromDate(dateFromString(text, ymdFormat), ymFormat);
}

double KZCore::timestampFromNSDate(base::Date date) { return date.secondsSince1970; }

std::optional<std::string> KZCore::dateCheckForTag(long tag, long year, long month) {
  base::DateComponents today = base::Calendar::gregorian().components(base::Date::now());
  const long currentYear = today.year;
  const long currentMonth = today.month;
  // A month still to come has no answer. After this check `yearsAgo` cannot be negative, which the
  // remainder and the comparisons below rely on.
  if (year > currentYear || (year == currentYear && month > currentMonth)) return std::nullopt;
  if (tag < 1 || tag > 3) return std::nullopt;

  const long yearsAgo = currentYear - year;
  const bool monthPassed = currentMonth > month;
  // The date falls in this year while its month has not passed, the current month included, and in
  // the next year otherwise. A car of this year always gets the next year.
  auto yearly = [&] { return yearsAgo == 0 || monthPassed ? 1L : 0L; };
  long addedYears;
  // Taking June 2015 as today with tag 1: 2012-3 is three years back and gives 2016-3; 2013-3 is
  // two years back with its month passed and gives 2017-3; 2013-8 gives 2015-8. 2009-8 still
  // belongs here and gives 2015-8, whereas 2009-3 is over six years old and takes the yearly rule,
  // giving 2016-3.
  if (tag == 1 && !(yearsAgo > 6 || (yearsAgo == 6 && monthPassed))) {
    // Every two years while the car is young.
    if (yearsAgo == 0)
      addedYears = 2;
    else if (yearsAgo % 2 == 1)
      addedYears = 1;
    else
      addedYears = monthPassed ? 2 : 0;
  } else {
    addedYears = yearly();
  }

  const long dueYear = currentYear + addedYears;
  // Tag 2 is answered with the year alone; the other two get year and month, the month without a
  // leading zero.
  if (tag == 2) return std::to_string(dueYear);
  return std::to_string(dueYear) + "-" + std::to_string(month);
}

KZCore::DateSource KZCore::buildDateSource(long yearOffset,
                                           const std::optional<std::string>& selectedText) {
  const std::string selected = selectedText.value_or("");
  const long currentYear = base::Calendar::gregorian().components(base::Date::now()).year;
  DateSource source;
  // A negative offset asks for the short, single-column picker. In 2015 with an offset of -1 it
  // offers the expired mark, 2015 and 2016.
  if (yearOffset < 0) {
    std::vector<std::string> column{"已过期", std::to_string(currentYear + yearOffset + 1),
                                    std::to_string(currentYear + yearOffset + 2)};
    source.row0 = lastIndexOf(column, selected);
    source.columns.push_back(std::move(column));
    return source;
  }

  std::string yearText;
  std::string monthText;
  // Only a text with exactly one dash is split. Anything else, such as a full date or an empty
  // text, leaves both parts empty, and both columns then start at their first row.
  if (auto dash = selected.find('-');
      dash != std::string::npos && selected.find('-', dash + 1) == std::string::npos) {
    yearText = selected.substr(0, dash);
    monthText = selected.substr(dash + 1);
  }
  std::vector<std::string> years;
  // Twenty years, newest first: in 2015 with offset 0 they run from 2015 down to 1996, and "2012"
  // is row 3.
  for (long i = 0; i < 20; ++i) years.push_back(std::to_string(currentYear + yearOffset - i));
  std::vector<std::string> months;
  // Months carry no leading zero, the form `dateCheckForTag` writes, so "6" finds row 5.
  for (int month = 1; month <= 12; ++month) months.push_back(std::to_string(month));
  // The rows must be looked up before the columns are moved into the result below.
  source.row0 = lastIndexOf(years, yearText);
  source.row1 = lastIndexOf(months, monthText);
  source.columns = {std::move(years), std::move(months)};
  return source;
}

// ---------------------------------------------------------------- Device and process

bool KZCore::isOPenLocationService() {
  auto location = device::Services::location();
  // False only when location services are on and this application was denied; with the services
  // switched off the answer is true.
  return !(location->locationServicesEnabled() &&
           location->authorizationStatus() == device::AuthorizationStatus::Denied);
}

void KZCore::setRegistSucceed() {
  auto& defaults = base::UserDefaults::standardUserDefaults();
  defaults.setString("YES", kRegistSucceedKey);
  defaults.synchronize();
}

void KZCore::setRegistFailure() {
  auto& defaults = base::UserDefaults::standardUserDefaults();
  defaults.setString("NO", kRegistSucceedKey);
  defaults.synchronize();
}

std::optional<std::string> KZCore::getRegistDevice() {
  // Returns the stored text "YES" or "NO" rather than a truth value, and none while nothing is
  // stored, so callers can tell a failure from no attempt.
  return base::UserDefaults::standardUserDefaults().stringForKey(kRegistSucceedKey);
}

void KZCore::showTestAlert(const std::optional<std::string>& title) {
  ui::AlertView::create(title.value_or("测试提示框"), std::nullopt, nullptr, "取消")->show();
}

std::optional<std::string> KZCore::gb2312StringFromString(const std::string& text) {
  // The way there and back serves as a test: the result is ordinary text again, not GB2312 bytes,
  // and there is none when the text cannot be encoded.
  auto encoded = base::encodeText(text, base::TextEncoding::gb2312);
  if (!encoded) return std::nullopt;
  return base::decodeText(*encoded, base::TextEncoding::gb2312);
}

void KZCore::redirectNSLogToDocumentFolder() {
  // Named after the local wall-clock time written the way a date describes itself.
  base::Date now = base::Date::now();
  // The offset is added to the date and the formatter below is set to GMT, so the digits show
  // local time. At 04:00 GMT in a zone eight hours ahead the name says 12:00:00, followed by the
  // fixed "+0000".
  base::Date local = now.addingTimeInterval(base::TimeZone::system().secondsFromGMT(now));
  base::DateFormatter formatter("yyyy-MM-dd HH:mm:ss");
  formatter.setTimeZone(base::TimeZone::gmt());
  std::string path =
      base::Sandbox::documents() + "/" + formatter.stringFromDate(local) + " +0000.log";
  // Opened first, so a failure leaves the error stream where it was.
  base::files::FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600));
  if (!file) return;
  // Output still buffered goes to the old target before the stream is switched. Afterwards the
  // error stream has its own descriptor for the log and does not depend on `file` staying open.
  std::fflush(stderr);
  ::dup2(file.get(), STDERR_FILENO);
}

std::string KZCore::deviceString() {
  const std::string machine = device::Services::profile().machine;
  // Machine names must match in full; a model the table lacks is noted on stderr and returned
  // under its raw machine name.
  for (const auto& model : kDeviceModels) {
    if (model.machine == machine) return std::string(model.name);
  }
  std::fprintf(stderr, "NOTE: Unknown device type: %s\n", machine.c_str());
  return machine;
}
