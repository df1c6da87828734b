/*
 * Fills an account record from a JSON dictionary by key and writes it out as text.
 */
#include "app/account/UserBasicInfoModel.h"

#include "app/records/RecordDescription.h"

QV_DEFINE_MODEL(UserBasicInfoModel)

UserBasicInfoModel UserBasicInfoModel::initWithJson(const base::Json& dictionary) {
  UserBasicInfoModel model;
  // An array, text or number is ignored like null, leaving the fields unset.
  if (dictionary.is_object()) model.setValuesForKeys(dictionary);
  return model;
}

std::string UserBasicInfoModel::description() const {
  return records::describeFields(
      *this, {"cname", "phone", "managetype", "memberId", "address", "dealerstate", "username",
              "isbailcar", "bdpmstatue", "dealerid", "pname"});
}
