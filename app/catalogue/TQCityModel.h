#pragma once
// A city row of the region database "ChinaCountry": initial, name, id and centre.

#include <memory>
#include <optional>
#include <string>

#include "platform/base/model.h"

struct TQCityModel : base::Model {
  QV_MODEL(TQCityModel, base::Model)
  QV_FIELD(std::optional<std::string>, FL);
  QV_FIELD(std::optional<std::string>, CN);
  QV_FIELD(std::int64_t, CI) = 0;
  QV_FIELD(double, lat) = 0;
  QV_FIELD(double, lng) = 0;

  // The first city, in pinyin order, whose name equals `name` up to ASCII letter case; "%" and
  // "_" in the name match only themselves. Null when none does.
  static std::shared_ptr<TQCityModel> loadModelByCityName(const std::string& name);
};
