/*
 * Builds and sends the requests for a dealer's own cars: listing, deletion, status operations,
 * photo uploads and price look-ups. Each request starts from a fresh parameter object and goes to
 * a constant Endpoint, through send or, for photos, through upload. carOperate sits on top and
 * only routes an operation code to the matching request. Deletion takes its method code from
 * carChangeMethod, so it follows the same account rule as saving an edited car.
 */
#include "app/core/api/CarSourceEndpoints.h"

#include "app/core/api/CarPublishEndpoints.h"
#include "app/core/network/RequestSigning.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/records/TQEvaluationModel.h"
#include "app/records/TQPriceModel.h"

namespace api {
namespace {

constexpr Endpoint kCarInfoList{kApi, "/wdx/v1", "/car/getcarinfolist_new.ashx", 2};
constexpr Endpoint kDeleteCar{kApi, "/wdx/v1", "/car/deletecar.ashx", 5};
constexpr Endpoint kUploadImage{kApi, "/wdx/v1", "/uploadimage.ashx", kMultipartUpload};
constexpr Endpoint kUploadImageNew{kApi, "/wdx/v1", "/uploadImage.ashx", kMultipartUpload};
constexpr Endpoint kUploadSellerImage{kApi, "/wdx/v1", "/DealerSeller/UploadSellerImg.ashx",
                                      kMultipartUpload};
constexpr Endpoint kEvaluate{kPublicSite, "/phone/v40", "/cars/evaluate.ashx", 0};
constexpr Endpoint kReferencePrice{kPublicSite, "/phone/v40", "/cars/referenceprice.ashx", 0};
constexpr Endpoint kDetailReferencePrice{kPublicSite, "/phone/v40",
                                         "/cars/detailpagereferenceprice.ashx", 0};
// The file part stays empty because it contains the model version's id; getNewCarConfigure fills
// it in on a copy.
constexpr Endpoint kNewCarConfigure{kNewCarConfig, "/v3.1.0/cars", "", 0};

constexpr const char* kLocalRecommendStatus = "20";

// Shared by both reference price requests, so a key added here goes out with both. The detail
// request adds the price itself afterwards.
base::Json priceParameters(const TQPriceModel& price) {
  base::Json params = base::Json::object();
  put(params, "specid", price.specid);
  put(params, "pid", price.pid);
  put(params, "cid", price.cid);
  put(params, "mileage", price.mileage);
  put(params, "firstregtime", parameter(price.firstregtime));
  return params;
}

}  // namespace

void getCarinfoListWithListState(APIHelper& helper, long listState, long pageIndex, long pageSize,
                                 const base::Json& params) {
  base::Json list = base::Json::object();
  list["liststate"] = std::to_string(listState);
  list["pageindex"] = std::to_string(pageIndex);
  list["pagesize"] = std::to_string(pageSize);
  // Copied last so that the caller's entries win: with pageSize 20 and a pagesize of 50 in
  // `params`, 50 goes out. Moving this above the three assignments would reverse that.
  copyEntries(list, params);
  kCarInfoList.send(helper, list);
}

void deleteCarWithcarID(APIHelper& helper, const base::Json& carid) {
  base::Json params = base::Json::object();
  put(params, "carid", carid);
  Endpoint endpoint = kDeleteCar;
  endpoint.method = carChangeMethod();
  endpoint.send(helper, params);
}

void carOperate(APIHelper& helper, long operation, const TQCarInfoEditModel& car) {
  switch (operation) {
    case kCarOperationDelete:
      return deleteCarWithcarID(helper, car.carid);
    // Both refresh codes lead to the same request, so the server cannot tell from it which one was
    // used.
    case kCarOperationRefresh:
    case kCarOperationRefreshAgain:
      return updateCarWithcarID(helper, car.carid);
    case kCarOperationLocalRecommend:
      // updateCarStatusWithCarId puts its second value under "type", so this sends type "20" with
      // the car's id.
      return updateCarStatusWithCarId(helper, car.carid, kLocalRecommendStatus);
    default:
      // Nothing would answer an operation without a request; say so at once.
      return helper.refuseUnsupportedRequest();
  }
}

void uploadImage(APIHelper& helper, const base::Json& userkey, const base::Bytes& image) {
  base::Json params = base::Json::object();
  put(params, "userkey", userkey);
  params["serialnum"] = "1";
  params["udid"] = RequestSigning::udid();
  kUploadImage.upload(helper, params, image);
}

void uploadImage(APIHelper& helper, const base::Json& userkey, const base::Bytes& image,
                 const base::Json& classId, long /*serialNum: the server takes "1"*/) {
  base::Json params = base::Json::object();
  put(params, "userkey", userkey);
  params["udid"] = RequestSigning::udid();
  params["serialnum"] = "1";
  // Converted to text first, so a class id held as the number 3 goes out as "3". Without a class
  // id the request carries the same keys as the shorter overload.
  if (!base::isAbsentOrNull(classId)) params["classid"] = base::stringValue(classId);
  kUploadImage.upload(helper, params, image);
}

// Unlike uploadImage, this adds no userkey or udid of its own, and the serial number passed in
// does count: 3 goes out as "3".
void uploadImageNew(APIHelper& helper, const base::Bytes& image, long serialNum) {
  base::Json params = base::Json::object();
  params["serialnum"] = std::to_string(serialNum);
  kUploadImageNew.upload(helper, params, image);
}

void uploadSellerImg(APIHelper& helper, const base::Json& userkey, const base::Bytes& image,
                     const base::Json& title) {
  base::Json params = base::Json::object();
  put(params, "title", title);
  put(params, "userkey", userkey);
  kUploadSellerImage.upload(helper, params, image);
}

// Sends the same five keys as priceParameters but reads them from the evaluation model, so a key
// needed by the valuation and the reference prices has to be added in both places.
void getEvaluetionPrice(APIHelper& helper, const TQEvaluationModel& evaluation) {
  base::Json params = base::Json::object();
  put(params, "pid", evaluation.pid);
  put(params, "cid", evaluation.cid);
  put(params, "mileage", evaluation.mileage);
  put(params, "firstregtime", parameter(evaluation.firstregtime));
  put(params, "specid", evaluation.specid);
  kEvaluate.send(helper, params);
}

void getCarSalePriceWithPriceModel(APIHelper& helper, const TQPriceModel& price) {
  base::Json params = priceParameters(price);
  kReferencePrice.send(helper, params);
}

void getCarDetailPriceWithPriceModel(APIHelper& helper, const TQPriceModel& price) {
  base::Json params = priceParameters(price);
  put(params, "price", price.price);
  kDetailReferencePrice.send(helper, params);
}

void getNewCarConfigure(APIHelper& helper, const std::string& specId) {
  // The id goes into the name as given: 1234 yields "/speccompare-a3-pm1-v3.1.0-t1-s1234.html".
  const std::string file = "/speccompare-a3-pm1-v3.1.0-t1-s" + specId + ".html";
  Endpoint endpoint = kNewCarConfigure;
  // Endpoint::file is a string_view and owns nothing, so `file` must remain a named local that
  // lives until send returns. Assigning the concatenation directly would leave the view pointing
  // at a destroyed temporary.
  endpoint.file = file;
  base::Json params = base::Json::object();
  endpoint.send(helper, params);
}

}  // namespace api
