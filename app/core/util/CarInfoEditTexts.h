#pragma once
// The display texts of the sale-car model, for every subsystem that shows a car of the dealer's
// stock: the colour and use names of the shipped value lists (through ConfigValues) and the
// province and city names of the region database, which the records below core cannot reach.

#include <string>

#include "platform/base/json_fwd.h"

struct TQCarInfoEditModel;

struct CarInfoEditTexts {
  // Fills the display twins from the values and sets `isrecommend` to "0" when it has none; every
  // other value stays as it is, and a second run changes nothing. Values of unexpected kinds give
  // empty texts (or "0.00" for a price or mileage that reads as no number). Main thread only.
  static void setTextValue(TQCarInfoEditModel& car);
  // The same with the value lists of ConfigValues::filterValues() read once for a whole page of
  // cars: each read copies all of them.
  static void setTextValue(TQCarInfoEditModel& car, const base::Json& filterValues);

  // The name of a province or city of the region database, blanks trimmed at both ends; empty
  // for an id it does not know.
  static std::string provinceName(long long provinceId);
  static std::string cityName(long long cityId);
  // A car paper's state: 1 "有", 2 "补办中", 3 "丢失"; empty for anything else.
  static std::string paperState(const base::Json& code);
};
