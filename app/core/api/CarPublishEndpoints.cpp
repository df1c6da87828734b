/*
 * Turns a sale-car model into the form parameters of the publish and the edit request and sends
 * them. Both entry points go through carParameters, whose Purpose argument selects the few rules
 * that differ, so a key added there reaches both requests. A value the model lacks leaves its key
 * out, apart from the paper defaults of publishing.
 */
#include "app/core/api/CarPublishEndpoints.h"

#include "app/core/session/UserInfoModel.h"
#include "app/records/TQCarInfoEditModel.h"

namespace api {
namespace {

constexpr Endpoint kReleaseCar{kApi, "/wdx/v1", "/car/releasecarinfo.ashx", 5};
constexpr Endpoint kEditCar{kApi, "/wdx/v1", "/car/editCar.ashx", 5};
constexpr long long kMobileNumberAccount = 3;

enum class Purpose { Publish, Edit };

// "true" or "false" by the number's truth; left out when the model holds none.
void putTruth(base::Json& params, std::string_view key, const base::Json& number) {
  // Keeps an unset flag apart from a zero one: 0 sends "false", while an unset number sends no
  // key.
  if (base::isAbsentOrNull(number)) return;
  params[std::string(key)] = base::boolValue(number) ? "true" : "false";
}

// The model's number; when publishing, 1 for none.
void putPaper(base::Json& params, std::string_view key, const base::Json& number, Purpose purpose) {
  // In an edit a missing number falls through to put, which drops it, so the default of 1 cannot
  // overwrite a published car's paper. A held 0 counts as a value and goes out as 0 for both
  // purposes.
  if (base::isAbsentOrNull(number) && purpose == Purpose::Publish)
    params[std::string(key)] = 1;
  else
    put(params, key, number);
}

// parameter() turns an empty optional into an absent value, which put then skips. A text that is
// present but empty is not absent and is still sent.
base::Json carParameters(const TQCarInfoEditModel& car, Purpose purpose) {
  const bool publish = purpose == Purpose::Publish;
  base::Json params = base::Json::object();
  put(params, "vincode", parameter(car.vincode));
  // Only publishing rewrites a negative id: -5 goes out as 0 there and as -5 in an edit, while 12
  // stays 12 in both.
  if (!base::isAbsentOrNull(car.carid))
    params["carid"] = publish && base::doubleValue(car.carid) < 0 ? base::Json(0) : car.carid;
  put(params, "carname", parameter(car.carname));
  put(params, "brandid", car.brandid);
  put(params, "seriesid", car.seriesid);
  put(params, "productid", car.productid);
  put(params, "displacement", parameter(car.displacement));
  put(params, "gearbox", parameter(car.gearbox));
  putTruth(params, "isincludetransferfee", car.isincludetransferfee);
  put(params, "bookprice", car.bookprice);
  // The wire key differs from the field's name here: pifaprice travels as selldealerprice.
  put(params, "selldealerprice", car.pifaprice);
  put(params, "isselldealer", car.isSellDealer);
  putTruth(params, "isfixprice", car.isfixprice);
  if (publish) put(params, "transfercount", car.transfercount);
  put(params, "provinceid", car.provinceid);
  put(params, "cityid", car.cityid);
  put(params, "drivemileage", car.drivemileage);
  put(params, "purposeid", car.purposeid);
  put(params, "colorid", car.colorid);
  put(params, "firstregtime", parameter(car.firstregtime));
  put(params, "verifytime", parameter(car.verifytime));
  put(params, "veticaltaxtime", parameter(car.veticaltaxtime));
  put(params, "insurancedate", parameter(car.insurancedate));
  put(params, "usercomment", parameter(car.usercomment));
  put(params, "imgurls", parameter(car.imgurls));
  putPaper(params, "drivingpermit", car.drivingpermit, purpose);
  putPaper(params, "registration", car.registration, purpose);
  putPaper(params, "invoice", car.invoice, purpose);
  put(params, "qualityassdate", car.qualityassdate);
  put(params, "qualityassmile", car.qualityassmile);
  put(params, "dctionimg", parameter(car.dctionimg));
  put(params, "certificatetype", car.certificatetype);
  put(params, "driverlicenseimage", parameter(car.driverlicenseimage));
  // The four sales keys depend on the sales person as a whole; without one, none of them is sent.
  if (const auto& salesPerson = car.salesPerson) {
    put(params, "salesid", salesPerson->salesid);
    put(params, "salesname", parameter(salesPerson->salesname));
    put(params, "salesphone", parameter(salesPerson->salesphone));
    put(params, "salesqq", parameter(salesPerson->salesqq));
  }
  if (publish) put(params, "configs", parameter(car.configs));
  return params;
}

}  // namespace

void releaseCarWithCarInfoEditModel(APIHelper& helper, const TQCarInfoEditModel& car) {
  base::Json params = carParameters(car, Purpose::Publish);
  kReleaseCar.send(helper, params);
}

void editCarWithCarInfoEditModel(APIHelper& helper, const TQCarInfoEditModel& car) {
  base::Json params = carParameters(car, Purpose::Edit);
  // kEditCar is a constant, so the method code that depends on the account is set on a copy.
  Endpoint endpoint = kEditCar;
  endpoint.method = carChangeMethod();
  endpoint.send(helper, params);
}

// Nothing is remembered between calls; the user type is asked for each time. deleteCarWithcarID
// uses this too, so a change here alters deletion as well as editing.
int carChangeMethod() { return UserInfoModel::currentUserType() == kMobileNumberAccount ? 8 : 5; }

}  // namespace api
