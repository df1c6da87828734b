#pragma once
// A car of the market lists: enough to open its detail screen (the car id) and to keep it as a
// local favourite.

#include <optional>
#include <string>

#include "platform/base/model.h"

struct TQCarInfoModel : base::Model {
  QV_MODEL(TQCarInfoModel, base::Model)
  QV_FIELD(base::Json, carid);
  QV_FIELD(std::optional<std::string>, image);
  QV_FIELD(std::optional<std::string>, carname);
  QV_FIELD(base::Json, price);
  QV_FIELD(base::Json, mileage);
  QV_FIELD(std::optional<std::string>, registrationdate);
  QV_FIELD(std::optional<std::string>, publishdate);
  QV_FIELD(base::Json, sourceid);
  QV_FIELD(base::Json, isnewcar);
  QV_FIELD(base::Json, invoice);
};
