#pragma once
// A market subscription: a saved search whose new cars the dealer is told of. Numbers stay as the
// server or the filter gave them (null for none); texts are optional.

#include <optional>
#include <string>

#include "platform/base/model.h"

struct TQCarAttenModel : base::Model {
  QV_MODEL(TQCarAttenModel, base::Model)
  QV_FIELD(base::Json, pid);
  QV_FIELD(base::Json, cid);
  QV_FIELD(base::Json, areaid);
  QV_FIELD(std::optional<std::string>, brandid);
  QV_FIELD(std::optional<std::string>, seriesid);
  QV_FIELD(std::optional<std::string>, specid);
  QV_FIELD(std::optional<std::string>, priceregion);
  QV_FIELD(std::optional<std::string>, mileageregion);
  QV_FIELD(std::optional<std::string>, registeageregion);
  QV_FIELD(base::Json, levelid);
  QV_FIELD(base::Json, gearboxid);
  QV_FIELD(base::Json, color);
  QV_FIELD(std::optional<std::string>, displacement);
  QV_FIELD(std::optional<std::string>, countryid);
  QV_FIELD(base::Json, countrytype);
  QV_FIELD(base::Json, powertrain);
  QV_FIELD(base::Json, structure);
  QV_FIELD(base::Json, sourceid);
  QV_FIELD(base::Json, haswarranty);
  QV_FIELD(base::Json, extrepair);
  QV_FIELD(std::optional<std::string>, isnewcar);
  QV_FIELD(base::Json, dealertype);
  QV_FIELD(std::optional<std::string>, ispic);
  // Display texts of the conditions, which the market filter takes over with them.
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
};
