/*
 * Wraps ICU time zones as small values holding a name and a shared, constant ICU object. Zones are
 * created by name, and the fixed-offset and host zones go the same way, so the stored name is
 * ICU's own form of the ID. Offsets and abbreviations are asked of ICU for a given moment. The
 * system zone is either an override kept behind a mutex or the host's zone, detected once.
 */
#include "platform/base/time_zone.h"

#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <cstdio>
#include <mutex>

#include "platform/base/icu_text.h"

namespace base {

// Defined here so that the header needs no ICU types; copies of a TimeZone share one Zone.
struct TimeZone::Zone {
  std::unique_ptr<icu::TimeZone> icu;
};

namespace {

std::mutex g_zoneMutex;
std::optional<TimeZone> g_system;

// Standard offset and daylight-saving addition at a moment, in milliseconds.
struct Offsets {
  int32_t raw = 0;
  int32_t daylight = 0;
};

Offsets offsetsAt(const icu::TimeZone& zone, Date date) {
  Offsets offsets;
  UErrorCode status = U_ZERO_ERROR;
  // ICU counts in milliseconds. `false` says that the date is a moment in GMT, not local
  // wall-clock time.
  zone.getOffset(date.secondsSince1970 * 1000.0, false, offsets.raw, offsets.daylight, status);
  return U_SUCCESS(status) ? offsets : Offsets{};
}

}  // namespace

TimeZone::TimeZone(std::string name, std::shared_ptr<const Zone> zone)
    : name_(std::move(name)), zone_(std::move(zone)) {}

std::optional<TimeZone> TimeZone::named(std::string_view name) {
  auto zone = std::make_shared<Zone>();
  zone->icu.reset(icu::TimeZone::createTimeZone(unicodeOf(name)));
  icu::UnicodeString id;
  zone->icu->getID(id);
  // ICU answers an unknown name with its "unknown" zone rather than an error.
  if (id == icu::UnicodeString(UCAL_UNKNOWN_ZONE_ID)) return std::nullopt;
  // Keeps the ID ICU reports rather than the name given: "GMT+8" is stored as "GMT+08:00", so the
  // two compare equal.
  return TimeZone(utf8Of(id), std::move(zone));
}

TimeZone TimeZone::gmt() { return *named("GMT"); }

TimeZone TimeZone::withSecondsFromGMT(int seconds) {
  // Works in whole minutes, dropping odd seconds. The sign is written separately: -12600 gives 210
  // minutes and "GMT-03:30".
  int minutes = (seconds < 0 ? -seconds : seconds) / 60;
  char name[16];
  std::snprintf(name, sizeof name, "GMT%c%02d:%02d", seconds < 0 ? '-' : '+', minutes / 60,
                minutes % 60);
  return *named(name);
}

TimeZone TimeZone::system() {
  {
    std::lock_guard lock(g_zoneMutex);
    if (g_system) return *g_system;
  }
  // The process's zone, read once: the host's setting does not change under a running app.
  static const TimeZone host = [] {
    std::unique_ptr<icu::TimeZone> detected(icu::TimeZone::detectHostTimeZone());
    icu::UnicodeString id;
    if (detected) detected->getID(id);
    // A host zone that named() does not know becomes GMT.
    return named(utf8Of(id)).value_or(gmt());
  }();
  return host;
}

void TimeZone::setSystem(std::optional<TimeZone> zone) {
  std::lock_guard lock(g_zoneMutex);
  // Affects later calls of system(); zones already handed out keep their value.
  g_system = std::move(zone);
}

int TimeZone::secondsFromGMT(Date date) const {
  Offsets offsets = offsetsAt(*zone_->icu, date);
  // New York in summer: -18000000 + 3600000 milliseconds gives -14400 seconds.
  return (offsets.raw + offsets.daylight) / 1000;
}

bool TimeZone::isDaylightSavingTime(Date date) const {
  return offsetsAt(*zone_->icu, date).daylight != 0;
}

std::string TimeZone::abbreviation(Date date, const std::string& locale) const {
  UErrorCode status = U_ZERO_ERROR;
  icu::SimpleDateFormat format(icu::UnicodeString("zzz"), icu::Locale(locale.c_str()), status);
  if (U_FAILURE(status)) return name_;
  // Without this the formatter would use ICU's default zone instead of this one.
  format.setTimeZone(*zone_->icu);
  icu::UnicodeString text;
  format.format(date.secondsSince1970 * 1000.0, text);
  return utf8Of(text);
}

}  // namespace base
