#pragma once
// A market subscription: a saved search whose new cars the dealer is told of. Values stay as the
// server gave them (a number may come as a text and the other way round), so every reader takes
// a field's integer value, its length or its text; the display texts come from the filter value
// lists.
//
//   TQCarAttenModel subscription = TQCarAttenModel::initWithJson(item);
//   subscription.setTextValue(ConfigValues::filterValues());

#include <optional>
#include <string>

#include "platform/base/model.h"

struct TQCarAttenModel : base::Model {
  QV_MODEL(TQCarAttenModel, base::Model)
  QV_FIELD(std::optional<std::string>, Name);
  QV_FIELD(std::optional<std::string>, areaname);
  QV_FIELD(std::optional<std::string>, city);
  QV_FIELD(std::optional<std::string>, province);
  QV_FIELD(base::Json, count);  // new cars the server counts for the subscription
  QV_FIELD(base::Json, attenID, .json = "id");
  QV_FIELD(base::Json, brandid, .json = "brandId");
  QV_FIELD(base::Json, seriesid, .json = "seriesId");
  QV_FIELD(base::Json, specid, .json = "specId");
  QV_FIELD(base::Json, areaid);
  QV_FIELD(base::Json, pid);
  QV_FIELD(base::Json, cid);
  QV_FIELD(base::Json, priceregion);       // "low-high" in 10,000 yuan
  QV_FIELD(base::Json, mileageregion);     // "low-high" in 10,000 km
  QV_FIELD(base::Json, registeageregion);  // "low-high" in years
  QV_FIELD(base::Json, levelid);
  QV_FIELD(base::Json, gearboxid);  // 1 manual, 2 automatic
  QV_FIELD(base::Json, color);      // 1-based position in the list "FilterColors"
  QV_FIELD(base::Json, displacement);
  QV_FIELD(base::Json, countryid);
  QV_FIELD(base::Json, countrytype);
  QV_FIELD(base::Json, powertrain);
  QV_FIELD(base::Json, structure);
  QV_FIELD(base::Json, sourceid);
  QV_FIELD(base::Json, haswarranty);
  QV_FIELD(base::Json, extrepair);
  QV_FIELD(base::Json, isnewcar);
  QV_FIELD(base::Json, dealertype);  // 9: cars on sale only
  QV_FIELD(base::Json, ispic);       // 1: cars with photos only
  QV_FIELD(std::optional<std::string>, lastdate);
  // Display texts of the conditions, which the market filter takes over with them. The catalogue
  // names are kept for archives only: nothing here fills them.
  QV_FIELD(std::optional<std::string>, brandidText);
  QV_FIELD(std::optional<std::string>, seriesidText);
  QV_FIELD(std::optional<std::string>, specidText);
  QV_FIELD(std::optional<std::string>, priceregionText);
  QV_FIELD(std::optional<std::string>, mileageregionText);
  QV_FIELD(std::optional<std::string>, registeageregionText);
  QV_FIELD(std::optional<std::string>, levelidText);
  QV_FIELD(std::optional<std::string>, gearboxidText);
  QV_FIELD(std::optional<std::string>, colorText);
  QV_FIELD(std::optional<std::string>, displacementText);
  QV_FIELD(std::optional<std::string>, countryidText);
  QV_FIELD(std::optional<std::string>, countrytypeText);
  QV_FIELD(std::optional<std::string>, powertrainText);
  QV_FIELD(std::optional<std::string>, structureText);
  QV_FIELD(std::optional<std::string>, sourceidText);
  QV_FIELD(std::optional<std::string>, haswarrantyText);
  QV_FIELD(std::optional<std::string>, extrepairText);
  QV_FIELD(std::optional<std::string>, isnewcarText);
  QV_FIELD(std::optional<std::string>, dealertypeText);
  QV_FIELD(std::optional<std::string>, ispicText);
  // The record's filter keys as request texts: zeros and empty texts left out, except "ispic"
  // and "dealertype", which are kept as they are.
  QV_FIELD(base::Json, filterParams);

  // One item of the list answer; the four province-level cities get their city when the record
  // names none. A record that is not an object gives an empty subscription.
  static TQCarAttenModel initWithJson(const base::Json& record);
  // Fills the display texts from `filterValues` (the value lists by name); a rule that finds no
  // text leaves its text as it was.
  void setTextValue(const base::Json& filterValues);
  // The area fields from a picked area's dictionary form ("pid", "pName", "cid", "cName",
  // "areaid", "areaName", texts).
  void setAreaValue(const base::Json& area);
  // How many conditions the subscription sets (brand, series and spec count once, as do the two
  // warranties).
  int conditionsCount() const;
  // One "name : value" line per field, the area and catalogue ids first; filterParams left out.
  std::string description() const;
};
