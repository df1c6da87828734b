#pragma once
// The dealer's shop and organisation: shop data, services, pictures, credentials, merchant facts,
// markets, programmes to apply for, staff members, the older salesperson records, business
// statistics and system notices.

#include <memory>

#include "app/core/api/Endpoint.h"

struct SalesPersonModel;
struct TQAreaModel;

namespace api {

// ---- Shop and dealer
inline constexpr auto updateDealerBusiness =
    withKeys(kApi, "/wdx/v1", "/user/UpdateDealerBusinessClass.ashx", 5, "configids");
inline constexpr auto updateCompanyPic =
    withKeys(kApi, "/wdx/v1", "/user/UpdateCompanyPic.ashx", 5, "companyimg");
inline constexpr auto uploadDealerIdentify =
    withCallerDictionary(kApi, "/wdx/v1", "/dealer/DealerIdentify.ashx", 5);
inline constexpr auto updateDealerInfo =
    withCopiedDictionary(kApi, "/wdx/v1", "/user/UpdateDealerInfo.ashx", 5);
inline constexpr auto updateDealerPapers =
    withCopiedDictionary(kApi, "/wdx/v1", "/user/UpdateDealerPapers.ashx", 5);
inline constexpr auto getDealerInfoWithDealerID =
    withKeys(kApi, "/wdx/v1", "/dealer/getmerchantinfo.ashx", 0, "userid");
inline constexpr auto getBusinessInfo =
    withKeys(kPublicSite, "/phone/v40", "/dealer/getmerchantinfo.ashx", 0, "userid");
// The area's province and city.
void getRecommendedBusinesses(APIHelper& helper, const std::shared_ptr<TQAreaModel>& area);
inline constexpr auto getCarMarket =
    withKeys(kPublicSite, "/wdx/v1", "/cars/GetCarMarket.ashx", 0, "pid", "cid");
inline constexpr auto getApplymamager =
    withKeys(kApi, "/n/qvn/v1", "/dealerbail/applymanager.ashx", 2);
inline constexpr auto getfreetrialapply =
    withKeys(kApi, "/n/qvn/v1", "/dealer/freetrialapply.ashx", 2);

// ---- Staff members
inline constexpr auto updateMember =
    withCallerDictionary(kApi, "/n/qvn/v1", "/saleman/UpdateMember.ashx", 5);
inline constexpr auto getActiveUserPwd =
    withKeys(kApi, "/n/qvn/v1", "/saleman/ActiveUserPwd.ashx", 5, "isac", "memberid");
inline constexpr auto getMemberList = withKeys(kApi, "/n/qvn/v1", "/saleman/GetMemberList.ashx", 2);
inline constexpr auto getMemberInfo =
    withKeys(kApi, "/n/qvn/v1", "/saleman/GetMemberInfo.ashx", 2, "memberid");
inline constexpr auto addMember =
    withCallerDictionary(kApi, "/n/qvn/v1", "/saleman/AddMember.ashx", 5);
inline constexpr auto deleteMemberInfo =
    withKeys(kApi, "/n/qvn/v1", "/saleman/DeleteMemberInfo.ashx", 5, "memberid");
// The salesperson's fields (texts only when not empty) and title 1.
void addSalesPerson(APIHelper& helper, const SalesPersonModel& salesPerson);
// Every entry of `entries`, then title 1 over any title they held.
void editSalesPerson(APIHelper& helper, const base::Json& entries);

// ---- Statistics and notices
inline constexpr auto getShopOrCarSourceData =
    withKeys(kApi, "/wdx/v1", "/Statistics/GetShopOrCarFlow.ashx", 2, "type", "timefrom", "timeto");
inline constexpr auto getDealerNumberStartDate =
    withKeys(kApi, "/wdx/v1", "/Statistics/GetDealerRecommendNumLog.ashx", 2, "timefrom", "timeto");
inline constexpr auto getSystemNotificationPageIdx =
    withKeys(kApi, "/wdx/v14", "/Notice/GetSystemNotice.ashx", 2, "pageindex", "pagesize");

}  // namespace api
