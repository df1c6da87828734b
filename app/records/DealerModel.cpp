/*
 * Maps the seller's server object onto a record, which is returned even when there is nothing to
 * map, and lists it as text.
 */
#include "app/records/DealerModel.h"

#include "app/records/RecordDescription.h"

QV_DEFINE_MODEL(DealerModel)

std::shared_ptr<DealerModel> DealerModel::initWithJson(const base::Json& json) {
  auto dealer = std::make_shared<DealerModel>();
  if (json.is_object()) dealer->mapJson(json);
  return dealer;
}

// Keys are field names, so descriptioninfo is not listed under its JSON key.
std::string DealerModel::description() const {
  return records::describeFields(*this, {"cname", "descriptioninfo", "phone", "kindid", "latitude",
                                         "longtitude", "logo", "address", "username", "isbailcar",
                                         "pname"});
}
