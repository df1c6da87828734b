// Leads, call records, messaging, shares, deposits, reports and articles as they reach the server,
// and the web page addresses.

#include <gtest/gtest.h>

#include "app/core/api/LeadEndpoints.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/tests/APIHelperTest.h"
#include "platform/base/value.h"

namespace apitest {
namespace {

using qvtest::ReceivedRequest;

class LeadEndpointsTest : public APIHelperTest {};

TEST_F(LeadEndpointsTest, EveryEndpointReachesItsServerAsListed) {
  signIn();
  TQCacheManager::addCurrentCallRecordWithPhoneNum("13800000001", 501, 10);
  TQCacheManager::addCurrentCallRecordWithPhoneNum("13800000002", 502, 20);
  const auto records = TQCacheManager::currentCallRecord();
  ASSERT_TRUE(records.has_value());
  const std::string dispose = base::dumpJson(*records);
  ASSERT_EQ(dispose.find('\n'), std::string::npos);

  const EndpointCase cases[] = {
      // ---- Sales leads and call records
      {"getSaleTotalNumber",
       [](APIHelper& h) { api::getSaleTotalNumber(h, "2016-05-01 10:00:00"); },
       APIServers::kApi,
       "/wdx/v1/salesleads/GetOfferCount.ashx",
       2,
       {{"lastdate", "2016-05-01 10:00:00"}}},
      {"getSalesLeadsCount",
       [](APIHelper& h) { api::getSalesLeadsCount(h); },
       APIServers::kApi,
       "/n/qvn/v1/salesleads/GetLeadCount.ashx",
       2,
       {}},
      {"getNewSalesLeadsListWithListstate",
       [](APIHelper& h) { api::getNewSalesLeadsListWithListstate(h, 3, 1, 10); },
       APIServers::kApi,
       "/wdx/v12/CarOfferByDealerId.ashx",
       2,
       {{"state", "3"}, {"pageindex", "1"}, {"pagesize", "10"}, {"offertype", "99"}}},
      {"getNewSalesLeadsListWithListstate state 0",
       [](APIHelper& h) { api::getNewSalesLeadsListWithListstate(h, 0, 2, 0); },
       APIServers::kApi,
       "/wdx/v12/CarOfferByDealerId.ashx",
       2,
       {{"pageindex", "2"}, {"offertype", "99"}}},
      {"getUserAttentionCarListWithMobile",
       [](APIHelper& h) { api::getUserAttentionCarListWithMobile(h, "13800000000", 1); },
       APIServers::kApi,
       "/wdx/v1/salesleads/userattentioncar.ashx",
       2,
       {{"mobile", "13800000000"}, {"state", "1"}}},
      {"setSalesLeadsMarkWithTel",
       [](APIHelper& h) { api::setSalesLeadsMarkWithTel(h, "13800000000", "明天回电"); },
       APIServers::kApi,
       "/wdx/v1/salesleads/addremark.ashx",
       5,
       {{"mobile", "13800000000"}, {"memo", "明天回电"}}},
      {"setSalesLeadsState with offers",
       [](APIHelper& h) {
         api::setSalesLeadsState(h, 20, "13800000000", base::Json::array({101, 102}));
       },
       APIServers::kApi,
       "/wdx/v1/salesleads/changeofferstatus.ashx",
       5,
       {{"mobile", "13800000000"}, {"state", "20"}, {"offerids", "[101,102]"}}},
      {"setSalesLeadsState without offers",
       [](APIHelper& h) { api::setSalesLeadsState(h, 30, "13800000000", base::Json::array()); },
       APIServers::kApi,
       "/wdx/v1/salesleads/changeofferstatus.ashx",
       5,
       {{"mobile", "13800000000"}, {"state", "30"}}},
      // The other user types are below.
      {"postTheSourceState by a dealer",
       [](APIHelper& h) { api::postTheSourceState(h, 123, "12.5", "李四", "13900000000", "8"); },
       APIServers::kApi,
       "/wdx/v1/salesleads/addcarofferbydealer.ashx",
       5,
       {{"carid", "123"},
        {"price", "12.5"},
        {"username", "李四"},
        {"usermobile", "13900000000"},
        {"mcode", "8"}},
       std::nullopt,
       false},
      {"uploadCallRecords",
       [](APIHelper& h) { api::uploadCallRecords(h); },
       APIServers::kApi,
       "/wdx/v1/salesleads/collectoffermessage.ashx",
       7,
       {{"dispose", dispose}}},

      // ---- Messaging
      {"getIMServerInfo",
       [](APIHelper& h) { api::getIMServerInfo(h); },
       APIServers::kApi,
       "/wdx/v1/im/GetService.ashx",
       2,
       {}},
      {"verifyIMWithName",
       [](APIHelper& h) { api::verifyIMWithName(h, "张三", "13800000000", "4321", 7); },
       APIServers::kApi,
       "/wdx/v1/im/registerim.ashx",
       5,
       {{"name", "13800000000"}, {"nickname", "张三"}, {"validcode", "4321"}, {"salesid", "7"}}},
      {"registerIMwithMobileName",
       [](APIHelper& h) { api::registerIMwithMobileName(h, "13800000000", "张三", 5, 6, 7, "4321"); },
       APIServers::kApi,
       "/wdx/v1/im/registerim.ashx",
       5,
       {{"name", "13800000000"},
        {"nickname", "张三"},
        {"memberid", "5"},
        {"dealerid", "6"},
        {"salesid", "7"},
        {"validcode", "4321"}}},
      {"addIMLinkerNamefrom with everything",
       [](APIHelper& h) {
         api::addIMLinkerNamefrom(h, "a1", "小张", "甲车行", "b2", "小王", 6, 5, 7, "大众 朗逸",
                                  "http://img/1.jpg", "乙车行", 123, 99);
       },
       APIServers::kApi,
       "/wdx/v1/im/AddLinker.ashx",
       5,
       {{"namefrom", "a1"},
        {"nickname", "小张"},
        {"dealernamefrom", "甲车行"},
        {"nameto", "b2"},
        {"nicknameto", "小王"},
        {"dealerid", "6"},
        {"memberid", "5"},
        {"salesid", "7"},
        {"carname", "大众 朗逸"},
        {"carimgurl", "http://img/1.jpg"},
        {"dealername", "乙车行"},
        {"objectid", "123"},
        {"typeid", "10"}}},
      // Empty car texts are left out, an empty dealer name (present) is sent.
      {"addIMLinkerNamefrom sparse",
       [](APIHelper& h) {
         api::addIMLinkerNamefrom(h, "a1", "小张", nullptr, "b2", "小王", base::absent(),
                                  base::absent(), nullptr, "", nullptr, "", 123, 3);
       },
       APIServers::kApi,
       "/wdx/v1/im/AddLinker.ashx",
       5,
       {{"namefrom", "a1"},
        {"nickname", "小张"},
        {"nameto", "b2"},
        {"nicknameto", "小王"},
        {"dealername", ""},
        {"objectid", "123"},
        {"typeid", "10"}}},
      {"getIMLinkByNameFrom",
       [](APIHelper& h) { api::getIMLinkByNameFrom(h, "a1", "b2", 5, 6, 7); },
       APIServers::kApi,
       "/wdx/v1/im/getlinkerinfo.ashx",
       2,
       {{"namefrom", "a1"}, {"nameto", "b2"}, {"memberid", "5"}, {"dealerid", "6"}, {"salesid", "7"}}},
      {"getimlinkerlistWithMyName",
       [](APIHelper& h) { api::getimlinkerlistWithMyName(h, "a1", 2, 20); },
       APIServers::kApi,
       "/wdx/v1/im/getimlinkerlist.ashx",
       2,
       {{"name", "a1"}, {"pageindex", "2"}, {"pagesize", "20"}}},
      {"blockIMContactWithBlockType block",
       [](APIHelper& h) { api::blockIMContactWithBlockType(h, true, "a1", "b2"); },
       APIServers::kApi,
       "/wdx/v1/im/updatelinkerstate.ashx",
       2,
       {{"namefrom", "a1"}, {"nameto", "b2"}, {"type", "1"}}},
      {"blockIMContactWithBlockType unblock",
       [](APIHelper& h) { api::blockIMContactWithBlockType(h, false, "a1", "b2"); },
       APIServers::kApi,
       "/wdx/v1/im/updatelinkerstate.ashx",
       2,
       {{"namefrom", "a1"}, {"nameto", "b2"}, {"type", "0"}}},

      // ---- Shares
      {"addDealerShare of the shop ignores car ids",
       [](APIHelper& h) {
         api::addDealerShare(h, api::kShareShop, "本店", "欢迎光临", base::Json::array({11, 12}));
       },
       APIServers::kApi,
       "/wdx/v1/dealer/addshare.ashx",
       8,
       {{"type", "10"}, {"title", "本店"}, {"content", "欢迎光临"}}},
      {"addDealerShare of cars",
       [](APIHelper& h) {
         api::addDealerShare(h, api::kShareCars, "好车", "两台", base::Json::array({11, "12"}));
       },
       APIServers::kApi,
       "/wdx/v1/dealer/addshare.ashx",
       8,
       {{"type", "20"}, {"title", "好车"}, {"content", "两台"}, {"carids", "11,12"}}},
      {"updateDealerShareWithShareid",
       [](APIHelper& h) { api::updateDealerShareWithShareid(h, "s-9", 3); },
       APIServers::kApi,
       "/wdx/v1/dealer/UpdateShare.ashx",
       8,
       {{"shareid", "s-9"}, {"channeltype", "3"}}},
      {"getShareHistoriesWithPageIndex",
       [](APIHelper& h) { api::getShareHistoriesWithPageIndex(h, 1, 20); },
       APIServers::kApi,
       "/wdx/v1/dealer/getsharehistory.ashx",
       2,
       {{"pageindex", "1"}, {"pagesize", "20"}}},
      {"getDealerStoreCarsPageIndex",
       [](APIHelper& h) { api::getDealerStoreCarsPageIndex(h, 2, 10); },
       APIServers::kApi,
       "/wdx/v1/car/getcarinfolist_new.ashx",
       3,
       {{"pageindex", "2"}, {"pagesize", "10"}, {"liststate", "1"}, {"isshare", "1"}}},
      {"getShareCarListWithShareID",
       [](APIHelper& h) { api::getShareCarListWithShareID(h, "s-9", 1, 20); },
       APIServers::kPublicSite,
       "/phone/v41/dealer/getsharecarlist.ashx",
       0,
       {{"shareid", "s-9"}, {"pageindex", "1"}, {"pagesize", "20"}}},

      // ---- Deposit programme and claims
      {"getDealerDepositInfoWithUserKey",
       [](APIHelper& h) { api::getDealerDepositInfoWithUserKey(h, "UK-arg"); },
       APIServers::kApi,
       "/wdx/v1/dealer/GetBailDealerInfo.ashx",
       0,
       {{"userkey", "UK-arg"}}},
      {"getDealerClaimCountWithUserKey",
       [](APIHelper& h) { api::getDealerClaimCountWithUserKey(h, "UK-arg"); },
       APIServers::kApi,
       "/wdx/v1/dealer/getbailcount.ashx",
       0,
       {{"userkey", "UK-arg"}}},
      {"getDealerDepositDetailWithUserKey",
       [](APIHelper& h) { api::getDealerDepositDetailWithUserKey(h, "UK-arg"); },
       APIServers::kApi,
       "/wdx/v1/dealer/BailMoneyManage.ashx",
       0,
       {{"userkey", "UK-arg"}}},
      {"getDealerClaimListWithUserKey",
       [](APIHelper& h) { api::getDealerClaimListWithUserKey(h, "UK-arg", 0, 1, 20); },
       APIServers::kApi,
       "/wdx/v1/dealer/dealerclaim.ashx",
       0,
       {{"userkey", "UK-arg"}, {"claimstate", "0"}, {"pageindex", "1"}, {"pagesize", "20"}}},
      {"updateDealerClaimReadStateWithUserKey",
       [](APIHelper& h) { api::updateDealerClaimReadStateWithUserKey(h, "UK-arg", 123); },
       APIServers::kApi,
       "/wdx/v1/dealer/setbailread.ashx",
       4,
       {{"userkey", "UK-arg"}, {"carid", "123"}}},

      // ---- Reports, publishing tool and articles
      {"getReportInfo",
       [](APIHelper& h) {
         api::getReportInfo(h, 123, "张三", 1, 2, 3, 4, "车况不符", "13800000000");
       },
       APIServers::kApi,
       "/wdx/v1/report/cartipoff.ashx",
       5,
       {{"carid", "123"},
        {"uname", "张三"},
        {"type", "1"},
        {"brandid", "2"},
        {"seriesid", "3"},
        {"specid", "4"},
        {"content", "车况不符"},
        {"mobile", "13800000000"}}},
      {"openReputation",
       [](APIHelper& h) { api::openReputation(h, 4); },
       APIServers::kApi,
       "/wdx/v1/report/cartipoff.ashx",
       2,
       {{"specid", "4"}}},
      {"getPublishCarInfo",
       [](APIHelper& h) {
         base::Json params = {{"carid", 123}, {"siteid", "2"}};
         api::getPublishCarInfo(h, params);
       },
       APIServers::kApi,
       "/n/qvn/v2/PublishTool/GetPublishCarInfo.ashx",
       2,
       {{"carid", "123"}, {"siteid", "2"}}},
      {"checkPubCarResult",
       [](APIHelper& h) {
         base::Json params = {{"carid", 123}, {"taskid", "t-1"}};
         api::checkPubCarResult(h, params);
       },
       APIServers::kApi,
       "/n/qvn/v2/PublishTool/CheckPubCarResult.ashx",
       5,
       {{"carid", "123"}, {"taskid", "t-1"}}},
      {"updQuoteExtHandler",
       [](APIHelper& h) {
         base::Json params = {{"quoteid", 77}, {"price", "9.8"}};
         api::updQuoteExtHandler(h, params);
       },
       APIServers::kDealerTool,
       "/Handler/CarManager/UpdQuoteExtHandler.ashx",
       5,
       {{"quoteid", "77"}, {"price", "9.8"}}},
      {"buyCarMustLook",
       [](APIHelper& h) { api::buyCarMustLook(h, 60, 10, 1); },
       APIServers::kPublicSite,
       "/phone/v34/article/getarticlelist.ashx",
       0,
       {{"charactersnum", "60"}, {"pagesize", "10"}, {"pageindex", "1"}}},
      {"getArticleDetail",
       [](APIHelper& h) { api::getArticleDetail(h, "0321"); },
       APIServers::kPublicSite,
       "/phone/v34/article/getarticle.ashx",
       0,
       {{"articleid", "321"}}},
  };
  for (const auto& endpoint : cases) expectEndpoint(endpoint);
}

TEST_F(LeadEndpointsTest, OfferGoesThroughTheDealerFileOnlyForDealers) {
  struct Case {
    long long userType;  // 0: nobody signed in
    const char* path;
    const char* verb;
    bool sendsUdid;  // code 7 sends the device identity, code 5 the dealer's user key
  };
  const Case cases[] = {
      {1, "/wdx/v1/salesleads/addcarofferbydealer.ashx", "POST", false},
      {2, "/wdx/v1/salesleads/addcaroffer.ashx", "POST", true},
      {0, "/wdx/v1/salesleads/addcaroffer.ashx", "POST", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.userType);
    if (c.userType == 0)
      signOut();
    else
      signIn(c.userType);
    storeDeviceId(kStoredDeviceId);
    server.clearRequests();
    Outcome outcome;
    auto client = recordingClient(outcome);
    api::postTheSourceState(*client, 123, "12.5", "李四", "13900000000", "8");
    ASSERT_TRUE(finished(outcome));
    ASSERT_EQ(server.requestCount(), 1u);
    const ReceivedRequest request = server.lastRequest();
    EXPECT_EQ(request.method, c.verb);
    EXPECT_EQ(request.path, c.path);
    const Params params = receivedParams(request);
    EXPECT_EQ(valueOf(params, "carid"), "123");
    EXPECT_EQ(valueOf(params, "udid").has_value(), c.sendsUdid);
    EXPECT_EQ(valueOf(params, "userkey").has_value(), !c.sendsUdid);
  }
}

TEST_F(LeadEndpointsTest, CallRecordsGoAsCompactJsonOfTheStoredRecords) {
  signIn();
  TQCacheManager::addCurrentCallRecordWithPhoneNum("13800000001", 501, 10);
  TQCacheManager::addCurrentCallRecordWithPhoneNum("13800000001", 501, 20);
  const ReceivedRequest request = sendSignedIn([](APIHelper& h) { api::uploadCallRecords(h); });
  const auto dispose = valueOf(receivedParams(request), "dispose");
  ASSERT_TRUE(dispose.has_value());
  const auto sent = base::parseJson(*dispose);
  ASSERT_TRUE(sent.has_value()) << *dispose;
  ASSERT_TRUE(sent->is_array());
  ASSERT_EQ(sent->size(), 1u);
  const base::Json& dealer = (*sent)[0];
  EXPECT_EQ(base::integerValue(base::member(dealer, "dealerid")), kUserId);
  const base::Json& contacts = base::member(dealer, "contacts");
  ASSERT_EQ(contacts.size(), 1u);
  EXPECT_EQ(base::member(contacts[0], "phonenumber"), "13800000001");
  EXPECT_EQ(base::member(contacts[0], "calltimes").size(), 2u);
  EXPECT_EQ(base::integerValue(base::member(contacts[0], "carofferstatus")), 20);
  EXPECT_EQ(*dispose, base::dumpJson(*sent, base::JsonStyle::Compact));
}

TEST_F(LeadEndpointsTest, PageAddressesAreBuiltOnTheirHostsWithoutARequest) {
  const std::string pages = addressOf(APIServers::kMobilePages);
  const std::string site = addressOf(APIServers::kPublicSite);
  const std::pair<std::string, std::string> cases[] = {
      {api::getShareDealerStore(), pages + "/dealershare/list/?dealerid="},
      {api::getSaleHelp(), pages + "/help/dealer/index.html"},
      {api::getCarDetailContentWebURL(31234), pages + "/carinfo/31234.html"},
      {api::getCarDetailContentWebURL("88"), pages + "/carinfo/88.html"},
      {api::getShareEmissionResult(), pages + "/guobiao/searchresult/?cid="},
      {api::getShareEmissionArea(), pages + "/guobiao/arealist/?type="},
      {api::getToolExchangeWebURL(), site + "/m/deposit/gift/?_appid=app.iphone"},
      {api::getToolExchangeHelpWebURL(), site + "/m/pages/deposit/gifthelp.html"},
      {api::getToolClaimWebURL(), site + "/m/deposit/claim/?_appid=app.iphone"},
      {api::getToolClaimHelpWebURL(), site + "/m/pages/deposit/claimhelp.html"},
  };
  for (const auto& [built, expected] : cases) EXPECT_EQ(built, expected);
  qvtest::drainMainLoop();
  EXPECT_EQ(server.requestCount(), 0u);
}

}  // namespace
}  // namespace apitest
