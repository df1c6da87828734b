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
  lead->takeCar(*json, base::absent());
  return lead;
}

std::vector<std::shared_ptr<TQSalesLeadsModel>> TQSalesLeadsModel::recordsOfGroups(
    const base::Json& groups) {
  std::vector<std::shared_ptr<TQSalesLeadsModel>> records;
  if (!groups.is_array()) return records;
  for (const auto& group : groups) {
    const base::Json& cars = base::member(group, "carlist");
    if (!group.is_object() || !cars.is_array()) continue;
    // The customer's facts are mapped once and copied to each car: merging the group into every
    // car's dictionary copied the whole car list once per car.
    TQSalesLeadsModel customer;
    customer.mapJson(group);
    for (const auto& car : cars) {
      if (!car.is_object()) continue;
      auto lead = base::copyModel(customer);
      lead->mapJson(car);
      lead->takeCar(car, group);
      records.push_back(std::move(lead));
    }
  }
  return records;
}

void TQSalesLeadsModel::takeCar(const base::Json& car, const base::Json& group) {
  base::Json item = base::Json::object();
  for (const auto& [key, field] : kCarKeys) {
    const base::Json& own = base::member(car, key);
    const base::Json& value = base::isAbsent(own) ? base::member(group, key) : own;
    if (!base::isAbsentOrNull(value)) item[field] = value;
  }
  carInfo = std::make_shared<TQCarInfoModel>();
  carInfo->mapJson(item);
  // The server writes appointments in UTC with one "Z"; only that one goes.
  if (appointmenttime && appointmenttime->ends_with('Z')) appointmenttime->pop_back();
}

std::string TQSalesLeadsModel::description() const {
  std::string text;
  for (const char* key : {"name", "mobile", "carcount", "remark"})
    text += std::string(key) + " : " + base::stringValue(valueForKey(key)) + "\n";
  return text;
}
