#pragma once
// The values of the valuation form: where the car is, how far it was driven, its model version and
// its first registration, with the texts the result page shows for them.

#include <optional>
#include <string>

#include "platform/base/model.h"

struct TQEvaluationModel : base::Model {
  QV_MODEL(TQEvaluationModel, base::Model)
  QV_FIELD(base::Json, pid);
  QV_FIELD(base::Json, cid);
  QV_FIELD(base::Json, mileage);
  // "2015,3": the year, a comma and the month, without leading zeros.
  QV_FIELD(std::optional<std::string>, firstregtime);
  QV_FIELD(base::Json, specid);
  // Kept for the texts; the query does not send it.
  QV_FIELD(base::Json, seriesid);
  QV_FIELD(std::optional<std::string>, pidText);
  QV_FIELD(std::optional<std::string>, cidText);
  QV_FIELD(std::optional<std::string>, mileageText);
  QV_FIELD(std::optional<std::string>, brandText);
  QV_FIELD(std::optional<std::string>, seriesidText);
  QV_FIELD(std::optional<std::string>, specidText);
  QV_FIELD(std::optional<std::string>, firstregtimeText);

  // Nothing given at all: no model version, no mileage, no complete city and no date.
  bool isNull() const;
  std::string description() const;
};
