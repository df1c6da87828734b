#pragma once
// What the edit form's benchmarks share: a car with every value the form shows and no photos, a
// signed-in dealer or personal account of Beijing, and the value lists loaded once.

#include <memory>

#include "app/core/session/UserInfoModel.h"
#include "app/core/util/ConfigValues.h"
#include "app/records/SalesPersonModel.h"
#include "app/records/TQCarInfoEditModel.h"
#include "platform/base/value.h"

namespace salebench {

inline std::shared_ptr<TQCarInfoEditModel> editedCar() {
  return TQCarInfoEditModel::initWithJson(*base::parseJson(R"({
    "carid": 3100527, "vincode": "LFV4X40TA69NAL47U", "brandid": 1, "seriesid": 145,
    "productid": 12001, "seriesname": "捷达", "productname": "2017款 1.5L 自动时尚型",
    "drivemileage": 10.73, "colorid": 2, "purposeid": 1, "firstregtime": "2018-2",
    "verifytime": "2027-2", "insurancedate": "2027-6", "veticaltaxtime": "2026",
    "drivingpermit": 1, "registration": 3, "invoice": 2, "bookprice": 3.15,
    "saledealerprice": 3.02, "issaledealer": 1, "isincludetransferfee": 1,
    "extendedrepair": 1, "qualityassdate": 12, "qualityassmile": 2, "certificatetype": 10,
    "usercomment": "本店承诺：非事故、非火烧、非泡水，假一赔十。",
    "salesperson": {"salesid": 5004, "salesname": "蔡强", "salesphone": "18965465728",
                    "salesqq": "473519914"}})"));
}

inline void signIn(bool dealer) {
  auto user = std::make_shared<UserInfoModel>();
  user->userkey = "UK-1";
  user->type = dealer ? 1 : 2;
  user->bdpmstatue = 1;
  user->pid = "110000";
  user->cid = "110100";
  user->pname = "北京";
  user->cname = "北京";
  UserInfoModel::saveModel(user);
}

// The configuration provider loads the value lists once and keeps them.
class KeptFormLists {
 public:
  KeptFormLists() : saved_(ConfigValues::slots()) {
    ConfigValues::slots().filterValues = [values = ConfigValues::shippedFilterValues()] {
      return values;
    };
  }
  ~KeptFormLists() { ConfigValues::slots() = saved_; }

 private:
  ConfigValues::Slots saved_;
};

}  // namespace salebench
