/*
 * Registers the form's record and dumps its four fields in declaration order.
 */
#include "app/records/TQRegisterClientModel.h"

#include "app/records/RecordDescription.h"

QV_DEFINE_MODEL(TQRegisterClientModel)

std::string TQRegisterClientModel::description() const {
  return records::describeFields(*this, {"nickname", "userpwd", "mobile", "validecode"});
}
