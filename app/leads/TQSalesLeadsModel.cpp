#include "app/leads/TQSalesLeadsModel.h"

#include <utility>

#include "platform/base/value.h"

QV_DEFINE_MODEL(TQSalesLeadsModel)

namespace {

// The car item's fields by the lead dictionary's keys; only the registration date is named
// otherwise.
constexpr std::pair<const char*, const char*> kCarKeys[] = {
    {"carid", "carid"},         {"carname", "carname"},
    {"mileage", "mileage"},     {"registdate", "registrationdate"},
    {"price", "price"},         {"publishdate", "publishdate"},
    {"image", "image"},         {"isnewcar", "isnewcar"},
    {"sourceid", "sourceid"},   {"state", "state"},
};

}  // namespace

std::shared_ptr<TQSalesLeadsModel> TQSalesLeadsModel::initWithJson(const base::Json* json) {
  auto lead = std::make_shared<TQSalesLeadsModel>();
  if (!json) return lead;
  lead->mapJson(*json);
  base::Json car = base::Json::object();
  for (const auto& [key, field] : kCarKeys) {
    const base::Json& value = base::member(*json, key);
    if (!base::isAbsentOrNull(value)) car[field] = value;
  }
  lead->carInfo = std::make_shared<TQCarInfoModel>();
  lead->carInfo->mapJson(car);
  // The server writes appointments in UTC with one "Z"; only that one goes.
  if (lead->appointmenttime && lead->appointmenttime->ends_with('Z'))
    lead->appointmenttime->pop_back();
  return lead;
}

std::vector<std::shared_ptr<TQSalesLeadsModel>> TQSalesLeadsModel::recordsOfGroups(
    const base::Json& groups) {
  std::vector<std::shared_ptr<TQSalesLeadsModel>> records;
  if (!groups.is_array()) return records;
  for (const auto& group : groups) {
    const base::Json& cars = base::member(group, "carlist");
    if (!group.is_object() || !cars.is_array()) continue;
    for (const auto& car : cars) {
      if (!car.is_object()) continue;
      base::Json lead = group;
      lead.erase("carlist");
      for (const auto& [key, value] : car.items()) lead[key] = value;
      records.push_back(initWithJson(&lead));
    }
  }
  return records;
}

std::string TQSalesLeadsModel::description() const {
  std::string text;
  for (const char* key : {"name", "mobile", "carcount", "remark"})
    text += std::string(key) + " : " + base::stringValue(valueForKey(key)) + "\n";
  return text;
}
