/*
 * Builds car records from JSON through mapJson and the keys declared on their fields. Brand and
 * series records get a second step for rows that carry the name under "Name"; spec and viewed-car
 * records need none, as that is already their key.
 */
#include "app/catalogue/TQCarFilterModels.h"

#include <nlohmann/json.hpp>

QV_DEFINE_MODEL(TQCarBrandModel)
QV_DEFINE_MODEL(TQCarSeriesModel)
QV_DEFINE_MODEL(TQCarSpecModel)
QV_DEFINE_MODEL(TQViewCarModel)

namespace {

template <class Record>
std::shared_ptr<Record> fromJson(const base::Json& json) {
  auto record = std::make_shared<Record>();
  // Input that is not an object gives a record with nothing mapped, never null.
  if (json.is_object()) record->mapJson(json);
  return record;
}

// A catalogue row names the record "Name"; fills the name when the specific key left it empty.
template <class Record>
std::shared_ptr<Record> withNameFallback(std::shared_ptr<Record> record, const base::Json& json,
                                         const char* nameKey) {
  // Only an unset name is filled; one that is set but empty stays. For a series, {"Name": "A"} is
  // mapped again as {"SeriesName": "A"}.
  if (!record->name && json.is_object() && json.contains("Name")) {
    record->mapJson(base::Json{{nameKey, json["Name"]}});
  }
  return record;
}

}  // namespace

std::shared_ptr<TQCarBrandModel> TQCarBrandModel::initWithJson(const base::Json& json) {
  return withNameFallback(fromJson<TQCarBrandModel>(json), json, "BrandName");
}

std::shared_ptr<TQCarSeriesModel> TQCarSeriesModel::initWithJson(const base::Json& json) {
  return withNameFallback(fromJson<TQCarSeriesModel>(json), json, "SeriesName");
}

std::shared_ptr<TQCarSpecModel> TQCarSpecModel::initWithJson(const base::Json& json) {
  return fromJson<TQCarSpecModel>(json);
}

std::shared_ptr<TQViewCarModel> TQViewCarModel::initWithJson(const base::Json& json) {
  return fromJson<TQViewCarModel>(json);
}
