/*
 * Makes a share record from JSON, giving an empty model rather than null for unusable input, and
 * hands its archived fields to the shared formatter for the description.
 */
#include "app/distribution/TQShareHistoryModel.h"

#include "app/records/RecordDescription.h"

QV_DEFINE_MODEL(TQShareHistoryModel)

std::shared_ptr<TQShareHistoryModel> TQShareHistoryModel::initWithJson(const base::Json& share) {
  auto model = std::make_shared<TQShareHistoryModel>();
  if (share.is_object()) model->mapJson(share);
  return model;
}

std::string TQShareHistoryModel::description() const {
  return records::describeArchivedFields(*this);
}
