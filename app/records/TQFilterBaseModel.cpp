#include "app/records/TQFilterBaseModel.h"

#include <utility>

#include "app/records/TQFilterItemModel.h"
#include "platform/base/value.h"

QV_DEFINE_MODEL(TQFilterRangeModel)
QV_DEFINE_MODEL(TQFilterConfigModel)
QV_DEFINE_MODEL(TQFilterBaseModel)

namespace {

template <class Record>
std::shared_ptr<Record> recordFrom(const base::Json& value) {
  auto record = std::make_shared<Record>();
  if (value.is_object()) record->mapJson(value);
  return record;
}

}  // namespace

std::shared_ptr<TQFilterConfigModel> TQFilterConfigModel::modelObjectWithDictionary(
    const base::Json& value) {
  using Range = std::shared_ptr<TQFilterRangeModel> TQFilterConfigModel::*;
  static const std::pair<Range, const char*> kRanges[] = {
      {&TQFilterConfigModel::CustomPrices, "CustomPrices"},
      {&TQFilterConfigModel::CustomRegisteageregions, "CustomRegisteageregions"},
      {&TQFilterConfigModel::CustomMileages, "CustomMileages"}};
  auto config = std::make_shared<TQFilterConfigModel>();
  for (const auto& [field, key] : kRanges)
    (*config).*field = recordFrom<TQFilterRangeModel>(base::member(value, key));
  const auto& color = base::member(value, "color");
  if (color.is_object()) config->color = color;
  return config;
}

std::shared_ptr<TQFilterBaseModel> TQFilterBaseModel::modelObjectWithDictionary(
    const base::Json& value) {
  auto model = std::make_shared<TQFilterBaseModel>();
  if (!value.is_object()) return model;
  model->config = TQFilterConfigModel::modelObjectWithDictionary(base::member(value, "config"));
  const auto& groups = base::member(value, "filter");
  if (groups.is_array()) {
    for (const auto& group : groups) {
      if (group.is_object()) model->filter.push_back(recordFrom<TQFilterItemModel>(group));
    }
  } else if (groups.is_object()) {
    model->filter.push_back(recordFrom<TQFilterItemModel>(groups));
  }
  model->order = recordFrom<TQFilterItemModel>(base::member(value, "order"));
  model->version = versionOfDefinition(value);
  return model;
}

std::optional<std::string> TQFilterBaseModel::versionOfDefinition(const base::Json& value) {
  const auto& version = base::member(value, "version");
  if (base::isAbsentOrNull(version)) return std::nullopt;
  return base::stringValue(version);
}
