#pragma once
// The values of the valuation form: where the car is, how far it was driven, its spec and its
// first registration.

#include <optional>
#include <string>

#include "platform/base/model.h"

struct TQEvaluationModel : base::Model {
  QV_MODEL(TQEvaluationModel, base::Model)
  QV_FIELD(base::Json, pid);
  QV_FIELD(base::Json, cid);
  QV_FIELD(base::Json, mileage);
  QV_FIELD(base::Json, specid);
  QV_FIELD(std::optional<std::string>, firstregtime);
};
