#pragma once
// The two kinds of value that JSON has no word for but archives, user defaults and property lists
// keep: a point in time and a run of bytes (image bytes, digests, archived objects).

#include <compare>
#include <cstdint>
#include <vector>

#include "platform/base/clock.h"

namespace base {

using Bytes = std::vector<std::uint8_t>;

// A point in time: seconds since 1970-01-01 00:00:00 UTC, as the clock gives them. Stored and
// archived as the exact double, so microseconds survive a round trip.
struct Date {
  double secondsSince1970 = 0;

  static Date now() { return Date{base::now()}; }
  static Date fromSecondsSince1970(double seconds) { return Date{seconds}; }

  // Seconds from `other` to this date (negative when this date is earlier).
  double timeIntervalSince(Date other) const { return secondsSince1970 - other.secondsSince1970; }
  Date addingTimeInterval(double seconds) const { return Date{secondsSince1970 + seconds}; }

  auto operator<=>(const Date&) const = default;
};

}  // namespace base
