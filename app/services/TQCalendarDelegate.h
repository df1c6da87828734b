#pragma once
// How the date-range screen hands its range to the screen that opened it.

#include <optional>

#include "platform/base/calendar.h"

class TQCalendarView;

class TQCalendarDelegate {
 public:
  virtual ~TQCalendarDelegate() = default;
  // On "确定": the days last chosen (year, month, day; start not after end), both absent when no
  // day was tapped.
  virtual void calendarViewDidSelectedStartDate(TQCalendarView& calendar,
                                                const std::optional<base::DateComponents>& start,
                                                const std::optional<base::DateComponents>& end) = 0;
};
