#pragma once
// The registration and due dates of a sale car: the wheel columns of a date row, the due dates a
// first registration gives (inspection every second year up to the sixth, then yearly; tax and
// insurance yearly, the anniversary month itself not yet passed) and the text a date row shows.
// The current year and month come from the clock in the Gregorian calendar, read at each call.
//
//   int year = 0, month = 0;
//   auto columns = sale_car_dates::buildDateSource(2, car.verifytime, &year, &month);
//   auto due = sale_car_dates::dateCheckForTag(sale_car_dates::kInspection, 2024, 5);

#include <optional>
#include <string>
#include <vector>

namespace sale_car_dates {

// The kinds of due date a first registration fills.
inline constexpr int kInspection = 1;
inline constexpr int kTax = 2;
inline constexpr int kInsurance = 3;
// What the tax column offers before the current year.
inline constexpr const char* kExpired = "已过期";

struct YearMonth {
  int year = 0;
  int month = 0;
};
// The clock's year and month.
YearMonth today();

// The columns of a date row whose years start `offset` from now. offset ≥ 0: twenty years from
// now + offset downward and the months "1" … "12", with `row0`/`row1` the rows of `date`'s year and
// month (by integer value, so "2027-05" finds May), 0 where it is not listed. offset < 0: one
// column "已过期", now + offset + 1, now + offset + 2, with `row0` the row of the whole text.
std::vector<std::vector<std::string>> buildDateSource(int offset,
                                                      const std::optional<std::string>& date,
                                                      int* row0, int* row1);

// The due date of `kind` for a first registration in `year`-`month`: "Y" for tax, "Y-M" for
// inspection and insurance, none for a registration still to come or an unknown kind.
std::optional<std::string> dateCheckForTag(int kind, int year, int month);

// What a date row shows for a stored text: nothing for none or empty, the text otherwise.
std::optional<std::string> carLicenseDateFormat(const std::optional<std::string>& date);

}  // namespace sale_car_dates
