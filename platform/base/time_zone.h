#pragma once
// Time zones (ICU's database).
// A TimeZone is an immutable value, cheap to copy and safe to share between threads.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/value_types.h"

namespace base {

class TimeZone {
 public:
  // A zone by its database name ("Asia/Shanghai", "America/New_York") or a fixed offset ("GMT",
  // "UTC", "GMT+8", "GMT+08:00"); absent when the name is unknown.
  static std::optional<TimeZone> named(std::string_view name);
  static TimeZone gmt();
  // A fixed offset east of Greenwich.
  static TimeZone withSecondsFromGMT(int seconds);

  // The device's zone: the one set with setSystem, else the process's own (TZ, /etc/localtime).
  static TimeZone system();
  // Tests pin the zone (Asia/Shanghai) here; nullopt returns to the process's zone.
  static void setSystem(std::optional<TimeZone> zone);

  // The database name, or "GMT+08:00" style for a fixed offset; TimeZone::named(name()) gives
  // this zone back.
  const std::string& name() const { return name_; }
  // The offset from GMT at `date`, daylight saving included.
  int secondsFromGMT(Date date) const;
  bool isDaylightSavingTime(Date date) const;
  // The short name used by the "zzz" date pattern ("GMT+8" for Asia/Shanghai in zh_CN).
  std::string abbreviation(Date date, const std::string& locale) const;

  bool operator==(const TimeZone& other) const { return name_ == other.name_; }

 private:
  struct Zone;
  TimeZone(std::string name, std::shared_ptr<const Zone> zone);

  std::string name_;
  std::shared_ptr<const Zone> zone_;
};

}  // namespace base
