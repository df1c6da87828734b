/*
 * Answers small questions for screens: identifiers, tap debouncing, date and number texts,
 * validation, filter titles and permissions. The identifier, the tap stamp and the shared
 * formatter live in one state object behind omgState(), so callers affect each other through it.
 * getCurrentDate, FormattedStringOfNSDate and YMDStringOfNSDate work on that shared formatter,
 * while stringFromDateWithFormat and intervalSinceNow build a new one for each text. Permission
 * checks ask the device services again on each call.
 */
#include "app/core/util/OMG.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "app/core/util/CoreHelpers.h"
#include "app/core/util/StringUtil.h"
#include "platform/base/regex.h"
#include "platform/device/location.h"
#include "platform/device/photos.h"
#include "platform/device/services.h"

namespace {

// Built on the first call and reached through PerSandbox on each later one; callers get a
// reference, so what they change stays changed.
core_helpers::TwinState& omgState() {
  static core_helpers::PerSandbox<core_helpers::TwinState> state;
  return state.get();
}

struct FilterTitles {
  long type;
  const char* title;
  const char* topTitle;
};

// In the order getFilterType tries them.
constexpr FilterTitles kFilterTitles[] = {
    {0, "全部车源", "选择车源"}, {-1, "地区", "选择地区"}, {1, "品牌", "选择品牌"},
    {2, "价格", "选择价格"},     {3, "车龄", "选择车龄"},  {4, "排序", "选择排序"},
    {5, "里程", "选择里程"},
};

// Null for a type outside the table, which both title getters turn into the empty text.
const FilterTitles* filterTitles(long type) {
  for (const auto& titles : kFilterTitles) {
    if (titles.type == type) return &titles;
  }
  return nullptr;
}

// An absent text fails without the pattern being tried, so the validators need no check of their
// own.
bool optionalMatches(const std::optional<std::string>& text, std::string_view pattern) {
  return text && base::textMatches(*text, pattern);
}

// Names the refusals, so a status that is neither of the two passes.
bool allows(device::MediaAuthorization status) {
  return status != device::MediaAuthorization::Restricted &&
         status != device::MediaAuthorization::Denied;
}

// The dereference holds because a date is always passed, and no date is the one case that yields
// none. The new formatter leaves the shared one's format alone.
std::string format(const char* pattern, base::Date date) {
  return *OMG::stringFromDateWithFormat(pattern, date);
}

}  // namespace

std::string OMG::halvid() { return omgState().identifier.identifier(); }

bool OMG::isIDFAEnabled() { return core_helpers::isAdvertisingTrackingEnabled(); }

std::string OMG::getIDFA() { return core_helpers::advertisingIdentifier(); }

bool OMG::isValidClick() { return isValidClick(core_helpers::TapDebounce::kDefaultInterval); }

// Asking can also move the stamp, so call this once per tap: a second call straight after an
// accepted one is refused for a positive interval.
bool OMG::isValidClick(double interval) { return omgState().debounce.accept(interval); }

std::optional<base::Date> OMG::dateFromStringWithFormat(const std::string& format,
                                                        const std::string& text) {
  return core_helpers::parseWithNewFormatter(format, text);
}

std::optional<std::string> OMG::stringFromDateWithFormat(const std::string& format,
                                                         std::optional<base::Date> date) {
  if (!date) return std::nullopt;
  base::DateFormatter formatter(format);
  formatter.setTimeZone(base::TimeZone::system());
  return formatter.stringFromDate(*date);
}

base::DateFormatter& OMG::defaultDateFormatter() { return omgState().formatter; }

std::string OMG::getCurrentDate() {
  // The calendar year: the week-based year ("YYYY") is off by one around New Year.
  base::DateFormatter& formatter = defaultDateFormatter();
  formatter.setDateFormat("yyyy-MM-dd HH:mm:ss");
  return formatter.stringFromDate(base::Date::now());
}

std::string OMG::FormattedStringOfNSDate(base::Date date, const std::optional<base::TimeZone>& zone,
                                         const std::string& format) {
  return core_helpers::formattedString(defaultDateFormatter(), date, zone, format);
}

std::string OMG::YMDStringOfNSDate(base::Date date, const std::optional<base::TimeZone>& zone) {
  return FormattedStringOfNSDate(date, zone, "yyyy年MM月dd日");
}

std::string OMG::intervalSinceNow(base::Date date) {
  base::TimeZone zone = base::TimeZone::system();
  base::Date now = base::Date::now();
  // Both moments as wall-clock readings, so a change of daylight saving time between them counts.
  double local = date.secondsSince1970 + zone.secondsFromGMT(date);
  double localNow = now.secondsSince1970 + zone.secondsFromGMT(now);
  // If clocks went forward an hour in between, 47.5 real hours read as 48.5 here, which moves the
  // date past the "昨天" limit.
  double distance = std::fabs(localNow - local);

  // The cast drops the fraction: 3599 seconds give 0 hours, 3600 give 1.
  auto hours = static_cast<long>(distance / 3600);
  if (hours == 0) return format("HH:mm", date);
  if (hours <= 47) return "昨天" + format("HH:mm", date);
  // Whole days again: 48 hours give 2 and miss the weekday range, so they fall through to the
  // plain date, as do 7 days and more.
  auto days = static_cast<long>(distance / 86400);
  if (days >= 3 && days <= 6) return format("EEEEHH:mm", date);
  return format("yyyy/MM/dd", date);
}

std::string OMG::stringWithNumber(double number) {
  char text[64];
  // In the default rounding mode 2.5 becomes 2 and 3.5 becomes 4; -0.4 rounds to negative zero,
  // which adding 0.0 makes positive.
  std::snprintf(text, sizeof text, "%.0f", std::nearbyint(number) + 0.0);  // no "-0"
  return text;
}

double OMG::degreesToRadians(double degrees) { return degrees * M_PI / 180; }

double OMG::radiansToDegrees(double radians) { return radians * 180 / M_PI; }

bool OMG::isValidateNumbers(const std::optional<std::string>& text) {
  return optionalMatches(text, "^[0-9]+$");
}

bool OMG::isValidateMobile(const std::optional<std::string>& text) {
  return optionalMatches(text, "^1\\d{10}$");
}

bool OMG::isValidateUserName(const std::optional<std::string>& text) {
  return optionalMatches(text, "[a-zA-Z0-9_一-龥]{4,20}$");
}

std::string OMG::getFilterTitle(long type) {
  const FilterTitles* titles = filterTitles(type);
  return titles ? titles->title : "";
}

std::string OMG::getTopFilterTitle(long type) {
  const FilterTitles* titles = filterTitles(type);
  return titles ? titles->topTitle : "";
}

long OMG::getFilterType(const std::string& text) {
  for (const auto& titles : kFilterTitles) {
    // The first hit wins, so table order decides for a text with several titles: one holding both
    // "品牌" and "价格" gives 1.
    if (StringUtil::isContainsString(text, titles.title)) return titles.type;
  }
  // 0 and -1 are real types, so neither could mean "none"; this value is not in the table, and the
  // title getters answer it with the empty text.
  return std::numeric_limits<long>::max();
}

bool OMG::isOPenLocationService() {
  auto location = device::Services::location();
  // Both must hold, since the application's permission can stand while location services are
  // switched off for the device.
  return location->locationServicesEnabled() &&
         location->authorizationStatus() != device::AuthorizationStatus::Denied;
}

bool OMG::canAccessPH() {
  // The phone asked the newer photo framework from 8.0 on and the assets library before; both
  // read the one library's permission here.
  return allows(device::Services::photoLibrary()->authorizationStatus());
}

bool OMG::canAccessVideo() {
  // Systems before 7 asked nobody for the camera.
  if (device::Services::profile().systemVersionNumber() < 7.0) return true;
  return allows(device::Services::camera()->authorizationStatus());
}

std::shared_ptr<ui::Image> OMG::imageWithColor(const ui::Color& color, const ui::Size& size) {
  return core_helpers::imageWithColor(color, size);
}

void OMG::setKVOWithModel(const std::shared_ptr<base::Model>& model, bool isOpen,
                          const std::shared_ptr<KeyValueObserver>& observer) {
  core_helpers::setFieldObservation(model, isOpen, observer);
}
