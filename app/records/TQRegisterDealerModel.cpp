/*
 * Dumps seven of the form's nine fields; cname and pname are declared but not listed here.
 */
#include "app/records/TQRegisterDealerModel.h"

#include "app/records/RecordDescription.h"

QV_DEFINE_MODEL(TQRegisterDealerModel)

std::string TQRegisterDealerModel::description() const {
  return records::describeFields(
      *this, {"shopname", "companytype", "pid", "cid", "contactname", "phonenumber", "validcode"});
}
