/*
 * Builds the business record by mapping a JSON object onto the model's declared fields, and dumps
 * the archived fields as text.
 */
#include "app/records/TQBusinessInfoModel.h"

#include "app/records/RecordDescription.h"

QV_DEFINE_MODEL(TQBusinessInfoModel)

std::shared_ptr<TQBusinessInfoModel> TQBusinessInfoModel::initWithJson(const base::Json& json) {
  auto business = std::make_shared<TQBusinessInfoModel>();
  if (json.is_object()) business->mapJson(json);
  return business;
}

std::string TQBusinessInfoModel::description() const {
  return records::describeArchivedFields(*this);
}
