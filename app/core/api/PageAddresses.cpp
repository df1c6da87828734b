/*
 * Builds web page addresses as plain strings by joining a server address from APIServers with a
 * path. Two helpers pick the server, and the public functions supply the path, with ids inserted
 * where a page needs them. The server is looked up on each call, so no address is cached here.
 */
#include "app/core/api/PageAddresses.h"

#include "app/core/network/APIServers.h"

namespace api {
namespace {

// The path must begin with "/", since nothing is put between it and the server address.
std::string mobilePage(const std::string& path) {
  return APIServers::address(APIServers::kMobilePages) + path;
}

// Adds the slash itself, so the path must not begin with one: "m/pages" becomes the server address
// followed by "/m/pages".
std::string publicSitePage(const std::string& path) {
  return APIServers::address(APIServers::kPublicSite) + "/" + path;
}

}  // namespace

std::string getShareDealerStore() { return mobilePage("/dealershare/list/?dealerid="); }
std::string getSaleHelp() { return mobilePage("/help/dealer/index.html"); }
std::string getCarDetailContentWebURL(const std::string& carid) {
  return mobilePage("/carinfo/" + carid + ".html");
}
// The ids are inserted as given, without URL encoding: userid "7" and carid "12" end in
// "/dealer/7/12.html".
std::string getShareDealerCar(const std::string& userid, const std::string& carid) {
  return mobilePage("/dealer/" + userid + "/" + carid + ".html");
}
std::string getSharePersonalCar(const std::string& carid) {
  return mobilePage("/personal/" + carid + ".html");
}
std::string getShareEmissionResult() { return mobilePage("/guobiao/searchresult/?cid="); }
std::string getShareEmissionArea() { return mobilePage("/guobiao/arealist/?type="); }
std::string getToolExchangeWebURL() { return publicSitePage("m/deposit/gift/?_appid=app.iphone"); }
std::string getToolExchangeHelpWebURL() { return publicSitePage("m/pages/deposit/gifthelp.html"); }
std::string getToolClaimWebURL() { return publicSitePage("m/deposit/claim/?_appid=app.iphone"); }
std::string getToolClaimHelpWebURL() { return publicSitePage("m/pages/deposit/claimhelp.html"); }
std::string getAddPhotoRuleWebURL() { return mobilePage("/pages/wdx/addphotorule.html"); }
std::string getAddCarRuleWebURL() { return mobilePage("/pages/wdx/addcarrule.html"); }
std::string getClueTrailUserWebURL() { return mobilePage("/clue/trailuser.html"); }
std::string getLeadsRuleWebURL() { return mobilePage("/pages/wdx/leads.html"); }

}  // namespace api
