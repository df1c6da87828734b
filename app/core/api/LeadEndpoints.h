#pragma once
// Sales leads and their counts, the upload of the stored call records, in-app messaging, shares of
// cars and of the shop, the deposit programme and its claims, car reports, the multi-site
// publishing tool and buying articles.

#include "app/core/api/Endpoint.h"

namespace api {

// ---- Sales leads and call records
inline constexpr auto getSaleTotalNumber =
    withKeys(kApi, "/wdx/v1", "/salesleads/GetOfferCount.ashx", 2, "lastdate");
inline constexpr auto getSalesLeadsCount =
    withKeys(kApi, "/n/qvn/v1", "/salesleads/GetLeadCount.ashx", 2);
// state, pageindex and pagesize each when not 0; offertype 99.
void getNewSalesLeadsListWithListstate(APIHelper& helper, long state, long pageIndex,
                                       long pageSize);
inline constexpr auto getUserAttentionCarListWithMobile =
    withKeys(kApi, "/wdx/v1", "/salesleads/userattentioncar.ashx", 2, "mobile", "state");
inline constexpr auto setSalesLeadsMarkWithTel =
    withKeys(kApi, "/wdx/v1", "/salesleads/addremark.ashx", 5, "mobile", "memo");
// offerids (a list) only when it has entries, written as its JSON text.
void setSalesLeadsState(APIHelper& helper, long state, const base::Json& mobile,
                        const base::Json& offerids);
// The dealer file with code 5 for a dealer account (user type 1), else the other with code 7.
void postTheSourceState(APIHelper& helper, const base::Json& carid, const base::Json& price,
                        const base::Json& userName, const base::Json& userMobile,
                        const base::Json& mcode);
// The stored call records as compact JSON under "dispose".
void uploadCallRecords(APIHelper& helper);

// ---- Messaging
inline constexpr auto getIMServerInfo = withKeys(kApi, "/wdx/v1", "/im/GetService.ashx", 2);
// Arguments: name, mobile, code, salesid; the mobile goes out as "name", the name as "nickname".
inline constexpr auto verifyIMWithName =
    withKeys(kApi, "/wdx/v1", "/im/registerim.ashx", 5, "nickname", "name", "validcode", "salesid");
inline constexpr auto registerIMwithMobileName =
    withKeys(kApi, "/wdx/v1", "/im/registerim.ashx", 5, "name", "nickname", "memberid", "dealerid",
             "salesid", "validcode");
// carname and carimgurl when not empty, the ids and names when present, typeid always 10.
void addIMLinkerNamefrom(APIHelper& helper, const base::Json& namefrom, const base::Json& nickname,
                         const base::Json& dealernamefrom, const base::Json& nameto,
                         const base::Json& nicknameto, const base::Json& dealerid,
                         const base::Json& memberid, const base::Json& salesid,
                         const base::Json& carname, const base::Json& carimgurl,
                         const base::Json& dealername, const base::Json& objectid,
                         const base::Json& typeId);
inline constexpr auto getIMLinkByNameFrom =
    withKeys(kApi, "/wdx/v1", "/im/getlinkerinfo.ashx", 2, "namefrom", "nameto", "memberid",
             "dealerid", "salesid");
// Arguments: name, page, index; the index goes out as "pagesize".
inline constexpr auto getimlinkerlistWithMyName =
    withKeys(kApi, "/wdx/v1", "/im/getimlinkerlist.ashx", 2, "name", "pageindex", "pagesize");
// type "1" to block, "0" to unblock.
void blockIMContactWithBlockType(APIHelper& helper, bool block, const base::Json& namefrom,
                                 const base::Json& nameto);

// ---- Shares
inline constexpr long kShareOfShop = 10;
inline constexpr long kShareOfCars = 20;
// carids (joined with ",") only for a share of cars.
void addDealerShare(APIHelper& helper, long type, const base::Json& title,
                    const base::Json& content, const base::Json& carids);
inline constexpr auto updateDealerShareWithShareid =
    withKeys(kApi, "/wdx/v1", "/dealer/UpdateShare.ashx", 8, "shareid", "channeltype");
inline constexpr auto getShareHistoriesWithPageIndex =
    withKeys(kApi, "/wdx/v1", "/dealer/getsharehistory.ashx", 2, "pageindex", "pagesize");
// The dealer's cars on sale that can be shared.
void getDealerStoreCarsPageIndex(APIHelper& helper, const base::Json& pageIndex,
                                 const base::Json& pageSize);
inline constexpr auto getShareCarListWithShareID =
    withKeys(kPublicSite, "/phone/v41", "/dealer/getsharecarlist.ashx", 0, "shareid", "pageindex",
             "pagesize");

// ---- Deposit programme and claims
inline constexpr auto getDealerDepositInfoWithUserKey =
    withKeys(kApi, "/wdx/v1", "/dealer/GetBailDealerInfo.ashx", 0, "userkey");
inline constexpr auto getDealerClaimCountWithUserKey =
    withKeys(kApi, "/wdx/v1", "/dealer/getbailcount.ashx", 0, "userkey");
inline constexpr auto getDealerDepositDetailWithUserKey =
    withKeys(kApi, "/wdx/v1", "/dealer/BailMoneyManage.ashx", 0, "userkey");
inline constexpr auto getDealerClaimListWithUserKey =
    withKeys(kApi, "/wdx/v1", "/dealer/dealerclaim.ashx", 0, "userkey", "claimstate", "pageindex",
             "pagesize");
inline constexpr auto updateDealerClaimReadStateWithUserKey =
    withKeys(kApi, "/wdx/v1", "/dealer/setbailread.ashx", 4, "userkey", "carid");

// ---- Reports, publishing tool and articles
// The context argument goes out as "content".
inline constexpr auto getReportInfo =
    withKeys(kApi, "/wdx/v1", "/report/cartipoff.ashx", 5, "carid", "uname", "type", "brandid",
             "seriesid", "specid", "content", "mobile");
inline constexpr auto openReputation =
    withKeys(kApi, "/wdx/v1", "/report/cartipoff.ashx", 2, "specid");
inline constexpr auto getPublishCarInfo =
    withCallerDictionary(kApi, "/n/qvn/v2", "/PublishTool/GetPublishCarInfo.ashx", 2);
inline constexpr auto checkPubCarResult =
    withCallerDictionary(kApi, "/n/qvn/v2", "/PublishTool/CheckPubCarResult.ashx", 5);
inline constexpr auto updQuoteExtHandler =
    withCallerDictionary(kDealerTool, "/Handler/CarManager", "/UpdQuoteExtHandler.ashx", 5);
inline constexpr auto buyCarMustLook =
    withKeys(kPublicSite, "/phone/v34", "/article/getarticlelist.ashx", 0, "charactersnum",
             "pagesize", "pageindex");
// articleid: the argument's integer value.
void getArticleDetail(APIHelper& helper, const base::Json& articleid);

}  // namespace api
