#include "app/core/api/LeadEndpoints.h"

#include "app/account/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "platform/base/value.h"

namespace api {
namespace {

constexpr Endpoint kNewSalesLeadsList{kApi, "/wdx/v12", "/CarOfferByDealerId.ashx", 2};
constexpr Endpoint kSalesLeadsState{kApi, "/wdx/v1", "/salesleads/changeofferstatus.ashx", 5};
constexpr Endpoint kDealerOffer{kApi, "/wdx/v1", "/salesleads/addcarofferbydealer.ashx", 5};
constexpr Endpoint kOtherOffer{kApi, "/wdx/v1", "/salesleads/addcaroffer.ashx", 7};
constexpr Endpoint kCallRecords{kApi, "/wdx/v1", "/salesleads/collectoffermessage.ashx", 7};
constexpr Endpoint kAddIMLinker{kApi, "/wdx/v1", "/im/AddLinker.ashx", 5};
constexpr Endpoint kBlockIMContact{kApi, "/wdx/v1", "/im/updatelinkerstate.ashx", 2};
constexpr Endpoint kAddDealerShare{kApi, "/wdx/v1", "/dealer/addshare.ashx", 8};
constexpr Endpoint kDealerStoreCars{kApi, "/wdx/v1", "/car/getcarinfolist_new.ashx", 3};
constexpr Endpoint kDealerClaimList{kApi, "/wdx/v1", "/dealer/dealerclaim.ashx", 0};
constexpr Endpoint kArticleDetail{kPublicSite, "/phone/v34", "/article/getarticle.ashx", 0};

constexpr long kAllOfferTypes = 99;
constexpr long kLinkerTypeCar = 10;
constexpr long long kDealerUserType = 1;

void putWhenNotZero(base::Json& params, std::string_view key, long value) {
  if (value != 0) params[std::string(key)] = value;
}

std::string joined(const base::Json& list, std::string_view separator) {
  std::string text;
  bool first = true;
  for (const auto& item : list) {
    if (!first) text += separator;
    text += base::stringValue(item);
    first = false;
  }
  return text;
}

std::string mobilePage(std::string_view path) {
  return APIServers::address(kMobilePages) + std::string(path);
}

std::string publicSitePage(std::string_view path) {
  return APIServers::address(kPublicSite) + "/" + std::string(path);
}

}  // namespace

void getNewSalesLeadsListWithListstate(APIHelper& helper, long state, long pageIndex,
                                       long pageSize) {
  base::Json params = base::Json::object();
  putWhenNotZero(params, "state", state);
  putWhenNotZero(params, "pageindex", pageIndex);
  putWhenNotZero(params, "pagesize", pageSize);
  params["offertype"] = kAllOfferTypes;
  kNewSalesLeadsList.send(helper, params);
}

void setSalesLeadsState(APIHelper& helper, long state, const base::Json& mobile,
                        const base::Json& offerids) {
  base::Json params = base::Json::object();
  put(params, "mobile", mobile);
  params["state"] = state;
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
  const bool dealer = UserInfoModel::currentUserType() == kDealerUserType;
  (dealer ? kDealerOffer : kOtherOffer).send(helper, params);
}

void uploadCallRecords(APIHelper& helper) {
  base::Json params = base::Json::object();
  if (auto records = TQCacheManager::currentCallRecord())
    params["dispose"] = base::dumpJson(*records);
  kCallRecords.send(helper, params);
}

void addIMLinkerNamefrom(APIHelper& helper, const base::Json& namefrom, const base::Json& nickname,
                         const base::Json& dealernamefrom, const base::Json& nameto,
                         const base::Json& nicknameto, const base::Json& dealerid,
                         const base::Json& memberid, const base::Json& salesid,
                         const base::Json& carname, const base::Json& carimgurl,
                         const base::Json& dealername, const base::Json& objectid,
                         const base::Json& /*typeId*/) {
  base::Json params = base::Json::object();
  put(params, "namefrom", namefrom);
  put(params, "nickname", nickname);
  put(params, "nameto", nameto);
  put(params, "nicknameto", nicknameto);
  put(params, "objectid", objectid);
  putNonEmpty(params, "carname", carname);
  putNonEmpty(params, "carimgurl", carimgurl);
  put(params, "dealernamefrom", dealernamefrom);
  put(params, "dealerid", dealerid);
  put(params, "memberid", memberid);
  put(params, "salesid", salesid);
  put(params, "dealername", dealername);
  params["typeid"] = kLinkerTypeCar;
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
  if (type == kShareCars && carids.is_array()) params["carids"] = joined(carids, ",");
  kAddDealerShare.send(helper, params);
}

void getDealerStoreCarsPageIndex(APIHelper& helper, long pageIndex, long pageSize) {
  base::Json params = base::Json::object();
  params["pageindex"] = pageIndex;
  params["pagesize"] = pageSize;
  params["liststate"] = 1;
  params["isshare"] = 1;
  kDealerStoreCars.send(helper, params);
}

void getDealerClaimListWithUserKey(APIHelper& helper, const base::Json& userkey, long claimState,
                                   long pageIndex, long pageSize) {
  base::Json params = base::Json::object();
  put(params, "userkey", userkey);
  params["claimstate"] = std::to_string(claimState);
  params["pageindex"] = std::to_string(pageIndex);
  params["pagesize"] = std::to_string(pageSize);
  kDealerClaimList.send(helper, params);
}

void getArticleDetail(APIHelper& helper, const base::Json& articleId) {
  base::Json params = base::Json::object();
  params["articleid"] = base::integerValue(articleId);
  kArticleDetail.send(helper, params);
}

std::string getShareDealerStore() { return mobilePage("/dealershare/list/?dealerid="); }
std::string getSaleHelp() { return mobilePage("/help/dealer/index.html"); }
std::string getCarDetailContentWebURL(const base::Json& carId) {
  return mobilePage("/carinfo/" + base::stringValue(carId) + ".html");
}
std::string getShareEmissionResult() { return mobilePage("/guobiao/searchresult/?cid="); }
std::string getShareEmissionArea() { return mobilePage("/guobiao/arealist/?type="); }
std::string getToolExchangeWebURL() { return publicSitePage("m/deposit/gift/?_appid=app.iphone"); }
std::string getToolExchangeHelpWebURL() {
  return publicSitePage("m/pages/deposit/gifthelp.html");
}
std::string getToolClaimWebURL() { return publicSitePage("m/deposit/claim/?_appid=app.iphone"); }
std::string getToolClaimHelpWebURL() { return publicSitePage("m/pages/deposit/claimhelp.html"); }

}  // namespace api
