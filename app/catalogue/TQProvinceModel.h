#pragma once
// A province row of the region database: initial, name, id, centre and number-plate sample.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/model.h"

struct TQProvinceModel : base::Model {
  QV_MODEL(TQProvinceModel, base::Model)
  QV_FIELD(std::optional<std::string>, FL);
  QV_FIELD(std::optional<std::string>, PN);
  QV_FIELD(std::int64_t, PI) = 0;
  QV_FIELD(double, lat) = 0;
  QV_FIELD(double, lng) = 0;
  QV_FIELD(std::optional<std::string>, NumberPlate);

  // Every province but 710000, 810000 and 820000, by initial; read once and kept while not empty.
  static std::vector<std::shared_ptr<TQProvinceModel>> loadModel();
  static std::shared_ptr<TQProvinceModel> loadModelByProvinceId(std::int64_t provinceId);
  // The province owning the city or county; null when there is none.
  static std::shared_ptr<TQProvinceModel> loadModelByCityId(std::int64_t cityId);
  static std::shared_ptr<TQProvinceModel> loadModelByCountyId(std::int64_t countyId);
};
