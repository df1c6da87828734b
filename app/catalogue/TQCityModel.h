#pragma once
// A city row of the region database "ChinaCountry": initial, name, id and centre. A row with id 0
// stands for its province as a whole. The class also keeps the city the device was last located in.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/model.h"

struct TQCityModel : base::Model {
  QV_MODEL(TQCityModel, base::Model)
  QV_FIELD(std::optional<std::string>, FL);
  QV_FIELD(std::optional<std::string>, CN);
  QV_FIELD(std::int64_t, CI) = 0;
  QV_FIELD(double, lat) = 0;
  QV_FIELD(double, lng) = 0;

  // The province's cities by id; `withNoLimit` includes the whole-province row.
  static std::vector<std::shared_ptr<TQCityModel>> loadModelByProvinceId(std::int64_t provinceId,
                                                                         bool withNoLimit = true);
  // The province's first real city by id; null when it has none.
  static std::shared_ptr<TQCityModel> loadProvincialCapitalModelByProvinceId(
      std::int64_t provinceId);
  static std::shared_ptr<TQCityModel> loadModelByCityId(std::int64_t cityId);
  // The city owning the county.
  static std::shared_ptr<TQCityModel> loadModelByCountyId(std::int64_t countyId);
  // The first city, in pinyin order, whose name equals `name` up to ASCII letter case; "%" and
  // "_" in the name match only themselves. Null when none does.
  static std::shared_ptr<TQCityModel> loadModelByCityName(const std::string& name);
  // The real city whose name occurs in a geocoded text ("马鞍山市花山区"): the longest such name,
  // so that 马鞍山 beats 鞍山; the lower id between names of one length. Null when none occurs.
  static std::shared_ptr<TQCityModel> cityModelWithLocationCity(const std::string& text);

  // The located city, kept in memory and under "KCacheLocationCity" in "Data"; null when none.
  static std::shared_ptr<TQCityModel> currentLocationCity();
  // Stores the city (false when the write failed); null removes it and answers true.
  static bool setCurrentLocationCity(std::shared_ptr<TQCityModel> city);
};
