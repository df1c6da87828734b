// Shop, staff and statistics endpoints as they reach the server.

#include <gtest/gtest.h>

#include "app/core/api/ShopEndpoints.h"
#include "app/core/session/TQAreaModel.h"
#include "app/core/tests/APIHelperSupport.h"
#include "app/records/SalesPersonModel.h"

namespace apitest {
namespace {

// Adds nothing to the base fixture but a suite name of its own. The first test runs a table of
// calls against the expected server, path and parameters; the second looks at what a call does to
// the dictionary its caller passed in.
class ShopEndpointsTest : public APIHelperTest {};

TEST_F(ShopEndpointsTest, EveryEndpointReachesItsServerAsListed) {
  // The same two ids reach the server by two routes: getRecommendedBusinesses takes them from this
  // object, getCarMarket gets them as plain texts.
  auto area = std::make_shared<TQAreaModel>();
  area->pid = "440000";
  area->cid = "440300";
  // Two fields are left empty on purpose, salesphone and txtsalestype; the parameters expected
  // from addSalesPerson name neither. The numbers are expected as text, so a salesid of 31 becomes
  // "31".
  auto salesPerson = std::make_shared<SalesPersonModel>();
  salesPerson->saleslinktime = 2;
  salesPerson->salesid = 31;
  salesPerson->salesname = "赵六";
  salesPerson->salesphone = "";
  salesPerson->salestype = 1;
  salesPerson->salesimgurl = "s.jpg";
  salesPerson->salesdescription = "金牌销售";
  salesPerson->txtsalesname = "姓名";
  salesPerson->txtsalestype = "";
  // Shared by updateMember and addMember, which send the same three entries to different paths.
  const base::Json member = {{"memberid", "8"}, {"name", "钱七"}, {"roleid", "2"}};

  // Each row pairs a call with the server, path and parameters it should produce, and the
  // parameters listed are the endpoint's own, without _appid or "_sign". Names that look alike
  // need care: getDealerInfoWithDealerID and getBusinessInfo both send userid 77 to a
  // getmerchantinfo.ashx, but on different servers and under different paths.
  const EndpointCase cases[] = {
      {"updateDealerBusiness",
       [](APIHelper& h) { api::updateDealerBusiness(h, "1,4,7"); },
       APIServers::kApi,
       "/wdx/v1/user/UpdateDealerBusinessClass.ashx",
       5,
       {{"configids", "1,4,7"}}},
      {"updateCompanyPic",
       [](APIHelper& h) { api::updateCompanyPic(h, "a.jpg|b.jpg"); },
       APIServers::kApi,
       "/wdx/v1/user/UpdateCompanyPic.ashx",
       5,
       {{"companyimg", "a.jpg|b.jpg"}}},
      {"uploadDealerIdentify",
       [](APIHelper& h) {
         // Needs a named variable, because this endpoint writes the common parameters into the
         // dictionary it is given. The number 2 is expected as the text "2".
         base::Json params = {{"licenseimg", "l.jpg"}, {"type", 2}};
         api::uploadDealerIdentify(h, params);
       },
       APIServers::kApi,
       "/wdx/v1/dealer/DealerIdentify.ashx",
       5,
       {{"licenseimg", "l.jpg"}, {"type", "2"}}},
      {"updateDealerInfo",
       [](APIHelper& h) {
         // A temporary will do here: updateDealerInfo works on a copy and leaves its argument as
         // it was.
         api::updateDealerInfo(h, base::Json{{"address", "深南大道1号"}});
       },
       APIServers::kApi,
       "/wdx/v1/user/UpdateDealerInfo.ashx",
       5,
       {{"address", "深南大道1号"}}},
      {"updateDealerPapers",
       [](APIHelper& h) {
         api::updateDealerPapers(h, base::Json{{"papers", "p.jpg"}});
       },
       APIServers::kApi,
       "/wdx/v1/user/UpdateDealerPapers.ashx",
       5,
       {{"papers", "p.jpg"}}},
      {"getDealerInfoWithDealerID",
       [](APIHelper& h) { api::getDealerInfoWithDealerID(h, 77); },
       APIServers::kApi,
       "/wdx/v1/dealer/getmerchantinfo.ashx",
       0,
       {{"userid", "77"}}},
      {"getBusinessInfo",
       [](APIHelper& h) { api::getBusinessInfo(h, 77); },
       APIServers::kPublicSite,
       "/phone/v40/dealer/getmerchantinfo.ashx",
       0,
       {{"userid", "77"}}},
      {"getRecommendedBusinesses",
       [area](APIHelper& h) { api::getRecommendedBusinesses(h, area); },
       APIServers::kPublicSite,
       "/phone/v34/dealer/recommendmerchant.ashx",
       0,
       {{"pid", "440000"}, {"cid", "440300"}}},
      {"getCarMarket",
       [](APIHelper& h) { api::getCarMarket(h, "440000", "440300"); },
       APIServers::kPublicSite,
       "/wdx/v1/cars/GetCarMarket.ashx",
       0,
       {{"pid", "440000"}, {"cid", "440300"}}},
      {"getApplymamager",
       [](APIHelper& h) { api::getApplymamager(h); },
       APIServers::kApi,
       "/n/qvn/v1/dealerbail/applymanager.ashx",
       2,
       {}},
      {"getfreetrialapply",
       [](APIHelper& h) { api::getfreetrialapply(h); },
       APIServers::kApi,
       "/n/qvn/v1/dealer/freetrialapply.ashx",
       2,
       {}},
      {"updateMember",
       [member](APIHelper& h) {
         // The captured dictionary is const inside the lambda, while updateMember wants one it can
         // write to, so a local copy is handed over.
         base::Json params = member;
         api::updateMember(h, params);
       },
       APIServers::kApi,
       "/n/qvn/v1/saleman/UpdateMember.ashx",
       5,
       {{"memberid", "8"}, {"name", "钱七"}, {"roleid", "2"}}},
      {"getActiveUserPwd",
       [](APIHelper& h) { api::getActiveUserPwd(h, 1, 8); },
       APIServers::kApi,
       "/n/qvn/v1/saleman/ActiveUserPwd.ashx",
       5,
       {{"isac", "1"}, {"memberid", "8"}}},
      {"getMemberList",
       [](APIHelper& h) { api::getMemberList(h); },
       APIServers::kApi,
       "/n/qvn/v1/saleman/GetMemberList.ashx",
       2,
       {}},
      {"getMemberInfo",
       [](APIHelper& h) { api::getMemberInfo(h, 8); },
       APIServers::kApi,
       "/n/qvn/v1/saleman/GetMemberInfo.ashx",
       2,
       {{"memberid", "8"}}},
      {"addMember",
       [member](APIHelper& h) {
         base::Json params = member;
         api::addMember(h, params);
       },
       APIServers::kApi,
       "/n/qvn/v1/saleman/AddMember.ashx",
       5,
       {{"memberid", "8"}, {"name", "钱七"}, {"roleid", "2"}}},
      {"deleteMemberInfo",
       [](APIHelper& h) { api::deleteMemberInfo(h, 8); },
       APIServers::kApi,
       "/n/qvn/v1/saleman/DeleteMemberInfo.ashx",
       5,
       {{"memberid", "8"}}},
      {"addSalesPerson",
       [salesPerson](APIHelper& h) { api::addSalesPerson(h, *salesPerson); },
       APIServers::kApi,
       "/wdx/v1/dealerseller/selleradd.ashx",
       5,
       {{"saleslinktime", "2"},
        {"salesid", "31"},
        {"salesname", "赵六"},
        {"salestype", "1"},
        {"salesimgurl", "s.jpg"},
        {"salesdescription", "金牌销售"},
        {"txtsalesname", "姓名"},
        {"title", "1"}}},
      {"editSalesPerson",
       [](APIHelper& h) {
         // The title given here is 2, yet "1" is expected: the endpoint overrides the caller's
         // value. addSalesPerson sends the same title, though the model above sets no such field.
         api::editSalesPerson(h, base::Json{{"salesid", 31}, {"salesname", "赵六"}, {"title", 2}});
       },
       APIServers::kApi,
       "/wdx/v1/dealerseller/sellermod.ashx",
       5,
       {{"salesid", "31"}, {"salesname", "赵六"}, {"title", "1"}}},
      {"getShopOrCarSourceData",
       [](APIHelper& h) { api::getShopOrCarSourceData(h, 1, "2024-01-01", "2024-01-31"); },
       APIServers::kApi,
       "/wdx/v1/Statistics/GetShopOrCarFlow.ashx",
       2,
       {{"type", "1"}, {"timefrom", "2024-01-01"}, {"timeto", "2024-01-31"}}},
      {"getDealerNumberStartDate",
       [](APIHelper& h) { api::getDealerNumberStartDate(h, "2024-01-01", "2024-01-31"); },
       APIServers::kApi,
       "/wdx/v1/Statistics/GetDealerRecommendNumLog.ashx",
       2,
       {{"timefrom", "2024-01-01"}, {"timeto", "2024-01-31"}}},
      {"getSystemNotificationPageIdx",
       [](APIHelper& h) { api::getSystemNotificationPageIdx(h, 1, 20); },
       APIServers::kApi,
       "/wdx/v14/Notice/GetSystemNotice.ashx",
       2,
       {{"pageindex", "1"}, {"pagesize", "20"}}},
  };
  for (const auto& endpoint : cases) expectEndpoint(endpoint);
}

TEST_F(ShopEndpointsTest, CallerDictionaryReceivesTheCommonParameters) {
  // Without a signed-in user there would be no userkey to find in the dictionary below.
  signIn();
  Outcome outcome;
  auto client = recordingClient(outcome);
  base::Json params = {{"licenseimg", "l.jpg"}};
  api::uploadDealerIdentify(*client, params);
  // value() with a default turns a missing key into a failed comparison instead of an exception.
  // These checks come before the request is finished, so the parameters have to be in place as
  // soon as the call returns.
  EXPECT_EQ(params.value("_appid", ""), "bxdhii.niy");
  EXPECT_EQ(params.value("userkey", ""), kUserKey);
  EXPECT_TRUE(params.contains("_sign"));
  ASSERT_TRUE(finished(outcome));

  // A copied dictionary stays as the caller made it.
  const base::Json copied = {{"address", "x"}};
  // Not const, so the endpoint is free to change it; the const original beside it is what the
  // result is compared with.
  base::Json kept = copied;
  Outcome second;
  // The second request gets its own client and outcome, so its result cannot be confused with the
  // first one's.
  auto other = recordingClient(second);
  api::updateDealerInfo(*other, kept);
  EXPECT_EQ(kept, copied);
  ASSERT_TRUE(finished(second));
}

}  // namespace
}  // namespace apitest
