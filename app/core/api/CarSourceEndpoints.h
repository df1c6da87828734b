#pragma once
// The dealer's own cars beside publish and edit: lists by state and their filters, status
// changes, photo uploads, and the price, valuation and configuration look-ups.

#include <string>

#include "app/core/api/Endpoint.h"

struct TQCarInfoEditModel;
struct TQEvaluationModel;
struct TQPriceModel;

namespace api {

// ---- Lists and their filters
// State, page and size, then every entry of `params` (which replace them).
void getCarinfoListWithListState(APIHelper& helper, long listState, long pageIndex, long pageSize,
                                 const base::Json& params);
inline constexpr auto getCarModelByState =
    withKeys(kApi, "/wdx/v1", "/car/GetCarModelByState.ashx", 2, "liststate");
inline constexpr auto getSalerByState =
    withKeys(kApi, "/wdx/v1", "/DealerSeller/GetSalerByState.ashx", 2, "liststate");
inline constexpr auto getDealerSalesPersonListWithListate =
    withKeys(kApi, "/wdx/v1", "/dealerseller/getList.ashx", 2, "liststate", "title");

// ---- Status changes
inline constexpr auto updateCarWithcarID =
    withKeys(kApi, "/wdx/v1", "/car/updatecar.ashx", 8, "carid");
// Code 8 for a mobile-number account, else 5.
void deleteCarWithcarID(APIHelper& helper, const base::Json& carid);
inline constexpr auto updateCarValiddateWithCarId =
    withKeys(kApi, "/wdx/v1", "/car/UpdateCarValiddate.ashx", 2, "carid", "price");
inline constexpr auto markCarSaledWithcarID = withKeys(
    kApi, "/wdx/v1", "/car/setcarsaled.ashx", 5, "carid", "sellprice", "sellname", "sellmobile");
inline constexpr auto updateCarStatusWithCarId =
    withKeys(kApi, "/wdx/v1", "/car/UpdateCarStatus.ashx", 5, "carid", "type");

// The class-based path (TQBaseModel): address and verb (0 GET, 1 POST); the caller signs the
// parameters with option 5.
inline constexpr Endpoint markCarSaledV14{kApi, "/wdx/v14", "/car/setcarsaled.ashx", 1};
inline constexpr Endpoint getRecommendPackageLeftTimes{kApi, "/wdx/v1",
                                                       "/car/GetRecommendPackageLeftTimes.ashx", 0};
inline constexpr Endpoint recommendCarLocally{kApi, "/wdx/v1", "/car/UpdateCarStatus.ashx", 1};
// The counts of the own cars by state.
inline constexpr Endpoint getCarCount{kApi, "/wdx/v14", "/car/GetCarCount.ashx", 0};
// Whether a car may go back on sale through the republish screen ("ispassed"), with "carid".
inline constexpr Endpoint getInventoryInfo{kApi, "/wdx/v14", "/car/GetInventoryInfo.ashx", 0};

// Operation codes of carOperate.
inline constexpr long kCarOperationDelete = 1991;
inline constexpr long kCarOperationRefresh = 1992;
inline constexpr long kCarOperationRefreshAgain = 1993;
inline constexpr long kCarOperationLocalRecommend = 1996;
// One status operation on the car's id: 1991 delete, 1992 and 1993 update, 1996 status "20".
// A take-down is updateCarStatusWithCarId with "10", sent by the list itself.
// Any other code completes at once with APIHelper::kUnsupportedRequest.
void carOperate(APIHelper& helper, long operation, const TQCarInfoEditModel& car);

// ---- Photo uploads (multipart; the send block reports progress; callers read "img")
// userkey, serialnum "1" and the operation's own udid (the transport's replaces it).
void uploadImage(APIHelper& helper, const base::Json& userkey, const base::Bytes& image);
// The same with classid (the photo kind); serialnum is "1" whatever `serialNum` says.
void uploadImage(APIHelper& helper, const base::Json& userkey, const base::Bytes& image,
                 const base::Json& classId, long serialNum);
// serialnum as given.
void uploadImageNew(APIHelper& helper, const base::Bytes& image, long serialNum);
void uploadSellerImg(APIHelper& helper, const base::Json& userkey, const base::Bytes& image,
                     const base::Json& title);

// ---- Prices, valuation and configuration
void getEvaluetionPrice(APIHelper& helper, const TQEvaluationModel& evaluation);
void getCarSalePriceWithPriceModel(APIHelper& helper, const TQPriceModel& price);
void getCarDetailPriceWithPriceModel(APIHelper& helper, const TQPriceModel& price);
inline constexpr auto getpricearea =
    withCallerDictionary(kPublicSite, "/phone/v34", "/salesleads/getpricearea.ashx", 2);
inline constexpr auto getCarConfigInfoBySpecId =
    withKeys(kPublicSite, "/wdx/v1", "/cars/GetCarConfigInfoBySpecId.ashx", 2, "specid");
// The configuration page of a model version on the new-car configuration server.
void getNewCarConfigure(APIHelper& helper, const std::string& specId);
inline constexpr auto getEmissionStandardForPid =
    withKeys(kPublicSite, "/phone/v40", "/norm/getnorm.ashx", 0, "pid", "cid");

}  // namespace api
