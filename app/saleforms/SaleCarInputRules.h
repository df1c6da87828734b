#pragma once
// What the sale-car forms' typed rows accept, as data: the decimals a number takes, the length and
// value limits of each row, and the VIN's letters and digits. A keystroke is judged on the text the
// field would show after it (the range replaced by the typed text), so a digit typed at the caret
// inside the text is measured where it lands.
//
//   auto verdict = sale_car_input::judgeKeystroke(sale_car_input::Row::Price, "12", {2, 0}, "3");
//   if (verdict.accepted) car.set(&TQCarInfoEditModel::bookprice, verdict.newText);

#include <cstddef>
#include <optional>
#include <string>

#include "platform/base/json_fwd.h"

namespace sale_car_input {

enum class Row {
  Other,            // no rule of its own
  Vin,              // 17 ASCII letters or digits
  ContactName,      // another account's contact: at most 20 characters
  Free,             // a dealer's salesperson and QQ rows: anything
  Mobile,           // another account's mobile: 11 characters
  Price,            // asking or wholesale price in 10,000 yuan: below 10000, 7 characters
  Mileage,          // in 10,000 km: below 100, 5 characters
  Transfers,        // a whole count below 10000, 7 characters, no leading "0"
  WarrantyMonths,   // 1 … 24
  WarrantyMileage,  // in 10,000 km: up to 9.9, one decimal
};

inline constexpr std::size_t kVinLength = 17;
inline constexpr std::size_t kContactNameLength = 20;

struct Verdict {
  bool accepted = false;
  // The text the field shows once the keystroke is taken.
  std::string newText;
  // A contact name pasted beyond its limit: the field takes this cut text instead.
  std::optional<std::string> cutText;
};

// `location` and `length` in UTF-16 units of `text`; `typed` is empty for a deletion.
Verdict judgeKeystroke(Row row, const std::string& text, std::size_t location, std::size_t length,
                       const std::string& typed);

// ASCII letters and digits only, with at least one of each.
bool isContainAlphanumeric(const std::string& text);

// The model's value of a typed number: its decimal value, null for an empty text.
base::Json numberOrNull(const std::string& text);
// The text with its ASCII letters in upper case, as a VIN is stored.
std::string upperAscii(std::string text);

}  // namespace sale_car_input
