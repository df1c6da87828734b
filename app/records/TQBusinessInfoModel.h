#pragma once
// A dealer's business as a map destination: the shop's name, its address and its position
// (BD-09, 0 when the shop has set none). The shop pages fill it; the shop's map page shows it.

#include <optional>
#include <string>

#include "platform/base/model.h"

struct TQBusinessInfoModel : base::Model {
  QV_MODEL(TQBusinessInfoModel, base::Model)
  QV_FIELD(std::optional<std::string>, address);
  // Single precision: a stored coordinate keeps about seven significant digits.
  QV_FIELD(float, latitude) = 0;
  QV_FIELD(float, longtitude) = 0;
  QV_FIELD(std::optional<std::string>, username);
};
