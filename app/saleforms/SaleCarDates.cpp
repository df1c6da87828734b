/*
 * Works out the choices of the date wheels and the due dates that follow from a first
 * registration. Both depend on today(), so the same input gives other results as the clock moves
 * on. buildDateSource returns the columns and reports the rows to preselect through row0 and row1,
 * either of which may be null. dateCheckForTag counts in whole years and months, without days.
 */
#include "app/saleforms/SaleCarDates.h"

#include "app/saleforms/SaleCarEditRows.h"
#include "platform/base/calendar.h"
#include "platform/base/value.h"
#include "platform/base/value_types.h"

namespace sale_car_dates {

namespace {

constexpr int kYearsShown = 20;

// The last row whose number equals `text`'s, 0 when none does.
int rowOfNumber(const std::vector<std::string>& column, const std::string& text) {
  const long long wanted = base::integerValueOfText(text);
  int found = 0;
  for (std::size_t row = 0; row < column.size(); ++row) {
    if (base::integerValueOfText(column[row]) == wanted) found = int(row);
  }
  return found;
}

}  // namespace

YearMonth today() {
  const base::DateComponents now = base::Calendar::gregorian().components(base::Date::now());
  return {now.year, now.month};
}

std::vector<std::vector<std::string>> buildDateSource(int offset,
                                                      const std::optional<std::string>& date,
                                                      int* row0, int* row1) {
  const int year = today().year;
  const std::string text = date.value_or("");
  if (offset < 0) {
    // With offset -1 in 2024 the column is "已过期", "2024", "2025". This path leaves row1 untouched.
    std::vector<std::string> column{kExpired, std::to_string(year + offset + 1),
                                    std::to_string(year + offset + 2)};
    int found = 0;
    for (std::size_t row = 0; row < column.size(); ++row) {
      if (column[row] == text) found = int(row);
    }
    if (row0) *row0 = found;
    return {column};
  }
  std::vector<std::string> years;
  // With offset 2 in 2024 the years run from 2026 down to 2007.
  for (int n = 0; n < kYearsShown; ++n) years.push_back(std::to_string(year + offset - n));
  std::vector<std::string> months;
  for (int month = 1; month <= 12; ++month) months.push_back(std::to_string(month));
  const auto parts = sale_edit_rows::components(text, '-');
  // Only a text of exactly two parts is looked up; "2015" or "2015-3-1" selects row 0 in both
  // columns.
  const bool yearAndMonth = parts.size() == 2;
  if (row0) *row0 = yearAndMonth ? rowOfNumber(years, parts[0]) : 0;
  if (row1) *row1 = yearAndMonth ? rowOfNumber(months, parts[1]) : 0;
  return {years, months};
}

std::optional<std::string> dateCheckForTag(int kind, int year, int month) {
  const YearMonth now = today();
  // Past this line age is never negative, and at age 0 the month is not later than the current
  // one.
  if (year > now.year || (year == now.year && month > now.month)) return std::nullopt;
  const int age = now.year - year;
  const bool passed = now.month > month;
  int due = 0;
  if (kind == kInspection) {
    // Age 0 needs its own case: in the registration month passed is false, and the even-age branch
    // would answer the current year.
    if (age == 0) {
      due = now.year + 2;
    } else if (age > 6 || (age == 6 && passed)) {
      // Registered 2018-5 and asked in 2024-6, age is 6 and the month has passed, which gives
      // 2025-5. In 2024-5 the same car still falls to the even-age branch and gets 2024-5.
      due = passed ? now.year + 1 : now.year;
    } else if (age % 2 == 1) {
      due = now.year + 1;
    } else {
      // Registered 2020-5, the answer is 2024-5 up to and including May 2024 and 2026-5 from June.
      due = passed ? now.year + 2 : now.year;
    }
  } else if (kind == kTax || kind == kInsurance) {
    due = age == 0 || passed ? now.year + 1 : now.year;
  } else {
    return std::nullopt;
  }
  if (kind == kTax) return std::to_string(due);
  return std::to_string(due) + "-" + std::to_string(month);
}

std::optional<std::string> carLicenseDateFormat(const std::optional<std::string>& date) {
  if (!date || date->empty()) return std::nullopt;
  return *date;
}

}  // namespace sale_car_dates
