/*
 * Builds and sends the requests around sales leads: lead lists and states, offers for a car, call
 * records, chat contacts, shares, a store's cars and articles. Each function fills a new parameter
 * object, by rules that decide which keys are left out, and hands it to a constant endpoint. An
 * offer chooses its endpoint by the signed-in user's type, and call records come from the cache;
 * the other functions work from their arguments and fixed values.
 */
#include "app/core/api/LeadEndpoints.h"

#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"

namespace api {
namespace {

constexpr Endpoint kNewSalesLeadsList{kApi, "/wdx/v12", "/CarOfferByDealerId.ashx", 2};
constexpr Endpoint kSalesLeadsState{kApi, "/wdx/v1", "/salesleads/changeofferstatus.ashx", 5};
constexpr Endpoint kDealerCarOffer{kApi, "/wdx/v1", "/salesleads/addcarofferbydealer.ashx", 5};
constexpr Endpoint kCarOffer{kApi, "/wdx/v1", "/salesleads/addcaroffer.ashx", 7};
constexpr Endpoint kCallRecords{kApi, "/wdx/v1", "/salesleads/collectoffermessage.ashx", 7};
constexpr Endpoint kAddIMLinker{kApi, "/wdx/v1", "/im/AddLinker.ashx", 5};
constexpr Endpoint kBlockIMContact{kApi, "/wdx/v1", "/im/updatelinkerstate.ashx", 2};
constexpr Endpoint kAddShare{kApi, "/wdx/v1", "/dealer/addshare.ashx", 8};
// The same file as the own-car list in CarSourceEndpoints, but with method code 3 where that one
// uses 2, so the two constants are not interchangeable.
constexpr Endpoint kDealerStoreCars{kApi, "/wdx/v1", "/car/getcarinfolist_new.ashx", 3};
constexpr Endpoint kArticleDetail{kPublicSite, "/phone/v34", "/article/getarticle.ashx", 0};

constexpr long long kDealerAccount = 1;
constexpr int kAllLeadOffers = 99;
constexpr int kLinkerType = 10;

// Zero means "not given" here, unlike in put, where a 0 is a value and is sent.
void putNonZero(base::Json& params, std::string_view key, long value) {
  if (value != 0) params[std::string(key)] = value;
}

}  // namespace

void getNewSalesLeadsListWithListstate(APIHelper& helper, long state, long pageIndex,
                                       long pageSize) {
  base::Json params = base::Json::object();
  // State 0 with page 1 and size 20 sends pageindex 1 and pagesize 20 but no state key.
  putNonZero(params, "state", state);
  putNonZero(params, "pageindex", pageIndex);
  putNonZero(params, "pagesize", pageSize);
  params["offertype"] = kAllLeadOffers;
  kNewSalesLeadsList.send(helper, params);
}

void setSalesLeadsState(APIHelper& helper, long state, const base::Json& mobile,
                        const base::Json& offerids) {
  base::Json params = base::Json::object();
  put(params, "mobile", mobile);
  // Set directly, so a state of 0 does go out here, while the list request above drops it.
  params["state"] = state;
  // An empty list is treated as none given. A filled one goes in as a JSON array, not joined to a
  // text as addDealerShare does with its car ids.
  if (offerids.is_array() && !offerids.empty()) params["offerids"] = offerids;
  kSalesLeadsState.send(helper, params);
}

void postTheSourceState(APIHelper& helper, const base::Json& carid, const base::Json& price,
                        const base::Json& userName, const base::Json& userMobile,
                        const base::Json& mcode) {
  base::Json params = base::Json::object();
  put(params, "carid", carid);
  put(params, "price", price);
  put(params, "username", userName);
  put(params, "usermobile", userMobile);
  put(params, "mcode", mcode);
  // Type 1 uses the dealer address with method code 5; any other type uses the general one with
  // code 7. The parameters are the same either way, so mcode also goes to the dealer address when
  // it is given.
  const bool dealer = UserInfoModel::currentUserType() == kDealerAccount;
  (dealer ? kDealerCarOffer : kCarOffer).send(helper, params);
}

void uploadCallRecords(APIHelper& helper) {
  base::Json params = base::Json::object();
  // The records travel as one compact JSON text under "dispose", not as nested parameters. With
  // nothing cached the request is still sent, without that key.
  if (auto records = TQCacheManager::currentCallRecord())
    params["dispose"] = base::dumpJson(*records, base::JsonStyle::Compact);
  kCallRecords.send(helper, params);
}

void addIMLinkerNamefrom(APIHelper& helper, const base::Json& namefrom, const base::Json& nickname,
                         const base::Json& dealernamefrom, const base::Json& nameto,
                         const base::Json& nicknameto, const base::Json& dealerid,
                         const base::Json& memberid, const base::Json& salesid,
                         const base::Json& carname, const base::Json& carimgurl,
                         const base::Json& dealername, const base::Json& objectid,
                         const base::Json& /*typeId: the server knows one type*/) {
  base::Json params = base::Json::object();
  put(params, "namefrom", namefrom);
  put(params, "nickname", nickname);
  put(params, "nameto", nameto);
  put(params, "nicknameto", nicknameto);
  put(params, "objectid", objectid);
  // The car's name and picture are left out when empty as well as when absent. The keys set with
  // put go out even with an empty text, so swapping the helpers changes what the server receives.
  putNonEmpty(params, "carname", carname);
  putNonEmpty(params, "carimgurl", carimgurl);
  put(params, "dealernamefrom", dealernamefrom);
  put(params, "dealerid", dealerid);
  put(params, "memberid", memberid);
  put(params, "salesid", salesid);
  put(params, "dealername", dealername);
  params["typeid"] = kLinkerType;
  kAddIMLinker.send(helper, params);
}

void blockIMContactWithBlockType(APIHelper& helper, bool block, const base::Json& namefrom,
                                 const base::Json& nameto) {
  base::Json params = base::Json::object();
  put(params, "namefrom", namefrom);
  put(params, "nameto", nameto);
  params["type"] = block ? "1" : "0";
  kBlockIMContact.send(helper, params);
}

void addDealerShare(APIHelper& helper, long type, const base::Json& title,
                    const base::Json& content, const base::Json& carids) {
  base::Json params = base::Json::object();
  params["type"] = type;
  put(params, "title", title);
  put(params, "content", content);
  // Car ids given with another share type are ignored. For a share of cars, the ids 11 and 12 go
  // out as "11,12", an empty list as an empty text, and a value that is not a list leaves the key
  // out.
  if (type == kShareOfCars) {
    if (auto joined = joinedList(carids)) params["carids"] = *joined;
  }
  kAddShare.send(helper, params);
}

void getDealerStoreCarsPageIndex(APIHelper& helper, const base::Json& pageIndex,
                                 const base::Json& pageSize) {
  base::Json params = base::Json::object();
  put(params, "pageindex", pageIndex);
  put(params, "pagesize", pageSize);
  // Both values are fixed, so the caller controls nothing but the page and its size.
  params["liststate"] = 1;
  params["isshare"] = 1;
  kDealerStoreCars.send(helper, params);
}

void getArticleDetail(APIHelper& helper, const base::Json& articleid) {
  base::Json params = base::Json::object();
  // Set without put, so the key is present even for an absent id, with whatever integer the
  // conversion gives.
  params["articleid"] = base::integerValue(articleid);
  kArticleDetail.send(helper, params);
}

}  // namespace api
