#pragma once
// A county row of the region database.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/model.h"

struct TQCountyModel : base::Model {
  QV_MODEL(TQCountyModel, base::Model)
  QV_FIELD(std::optional<std::string>, FL);
  QV_FIELD(std::optional<std::string>, countyName);
  QV_FIELD(std::int64_t, countyid) = 0;

  // The city's counties by id.
  static std::vector<std::shared_ptr<TQCountyModel>> loadModelByCityId(std::int64_t cityId);
  static std::shared_ptr<TQCountyModel> loadModelByCountyId(std::int64_t countyId);
};
