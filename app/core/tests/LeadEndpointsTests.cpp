// Lead, call-record, messaging, share, deposit, report, publishing-tool and article endpoints as
// they reach the server, and the page addresses.

#include <gtest/gtest.h>

#include "app/core/api/LeadEndpoints.h"
#include "app/core/api/PageAddresses.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/tests/APIHelperSupport.h"

namespace apitest {
namespace {

using base::absent;
using qvtest::ReceivedRequest;

// Adds nothing to the shared fixture; the separate name groups these tests under their own suite.
class LeadEndpointsTest : public APIHelperTest {};

// Pins the host, path, code and parameters of the lead and messaging calls. The number after the
// path is the code that decides which identity goes along with the request, such as the user key
// or the device identity.
TEST_F(LeadEndpointsTest, LeadCallRecordAndMessagingEndpointsReachTheServerAsListed) {
  signIn();
  // The call must be stored after signing in, because call records belong to the current user.
  // Stored earlier, it would not be among the records that the upload case below expects.
  TQCacheManager::addCurrentCallRecordWithPhoneNum("13800000000", 55, 1);
  const auto records = TQCacheManager::currentCallRecord();
  ASSERT_TRUE(records.has_value());
  // The expected upload text is built from the stored records instead of being written out by
  // hand, so the test holds whatever else a record contains. Compact style matters, because the
  // comparison is on text and added spaces would break it.
  const std::string dispose = base::dumpJson(*records, base::JsonStyle::Compact);
  // Without this check, a store that dropped the call could still match its own upload, and the
  // upload case would pass while proving nothing about the phone number.
  ASSERT_NE(dispose.find("13800000000"), std::string::npos);

  // The calls are kept as lambdas, so building the table sends nothing. Arguments are given as
  // numbers or strings, but the expected values are always text, as they arrive in the request.
  // Some expected entries come from the endpoint and not from the caller, such as offertype 99 in
  // the lead list.
  const EndpointCase cases[] = {
      {"getSaleTotalNumber",
       [](APIHelper& h) { api::getSaleTotalNumber(h, "2024-03-01 10:00"); },
       APIServers::kApi,
       "/wdx/v1/salesleads/GetOfferCount.ashx",
       2,
       {{"lastdate", "2024-03-01 10:00"}}},
      {"getSalesLeadsCount",
       [](APIHelper& h) { api::getSalesLeadsCount(h); },
       APIServers::kApi,
       "/n/qvn/v1/salesleads/GetLeadCount.ashx",
       2,
       {}},
      {"getNewSalesLeadsListWithListstate",
       [](APIHelper& h) { api::getNewSalesLeadsListWithListstate(h, 2, 1, 20); },
       APIServers::kApi,
       "/wdx/v12/CarOfferByDealerId.ashx",
       2,
       {{"state", "2"}, {"pageindex", "1"}, {"pagesize", "20"}, {"offertype", "99"}}},
      {"getUserAttentionCarListWithMobile",
       [](APIHelper& h) { api::getUserAttentionCarListWithMobile(h, "13800000000", 1); },
       APIServers::kApi,
       "/wdx/v1/salesleads/userattentioncar.ashx",
       2,
       {{"mobile", "13800000000"}, {"state", "1"}}},
      {"setSalesLeadsMarkWithTel",
       [](APIHelper& h) { api::setSalesLeadsMarkWithTel(h, "13800000000", "明天再联系"); },
       APIServers::kApi,
       "/wdx/v1/salesleads/addremark.ashx",
       5,
       {{"mobile", "13800000000"}, {"memo", "明天再联系"}}},
      {"setSalesLeadsState",
       [](APIHelper& h) {
         // The offer ids travel as JSON text with brackets, so the list of 11 and 12 becomes
         // [11,12]. The car ids of addDealerShare are joined without brackets instead, and the two
         // forms must not be swapped.
         api::setSalesLeadsState(h, 3, "13800000000", base::Json{11, 12});
       },
       APIServers::kApi,
       "/wdx/v1/salesleads/changeofferstatus.ashx",
       5,
       {{"mobile", "13800000000"}, {"state", "3"}, {"offerids", "[11,12]"}}},
      // The signed-in dealer (type 1) reaches the dealer file; other users are tested below.
      {"postTheSourceState",
       [](APIHelper& h) { api::postTheSourceState(h, 9001, "8.5", "周八", "13600000000", "7788"); },
       APIServers::kApi,
       "/wdx/v1/salesleads/addcarofferbydealer.ashx",
       5,
       {{"carid", "9001"},
        {"price", "8.5"},
        {"username", "周八"},
        {"usermobile", "13600000000"},
        {"mcode", "7788"}},
       std::nullopt,
       false},
      // The signed-out pass has no user whose calls were stored: its records stay as they are.
      {"uploadCallRecords",
       [](APIHelper& h) { api::uploadCallRecords(h); },
       APIServers::kApi,
       "/wdx/v1/salesleads/collectoffermessage.ashx",
       7,
       {{"dispose", dispose}}},
      {"getIMServerInfo",
       [](APIHelper& h) { api::getIMServerInfo(h); },
       APIServers::kApi,
       "/wdx/v1/im/GetService.ashx",
       2,
       {}},
      {"verifyIMWithName",
       [](APIHelper& h) { api::verifyIMWithName(h, "小张", "13500000000", "3344", 31); },
       APIServers::kApi,
       "/wdx/v1/im/registerim.ashx",
       5,
       {{"name", "13500000000"}, {"nickname", "小张"}, {"validcode", "3344"}, {"salesid", "31"}}},
      {"registerIMwithMobileName",
       [](APIHelper& h) {
         // Here the mobile number comes before the nickname, while verifyIMWithName takes the
         // nickname first. Both send the mobile number as name and the other text as nickname to
         // the same path, so a mixed-up argument order would still give a valid request with the
         // values exchanged.
         api::registerIMwithMobileName(h, "13500000000", "小张", 1001, 77, 31, "3344");
       },
       APIServers::kApi,
       "/wdx/v1/im/registerim.ashx",
       5,
       {{"name", "13500000000"},
        {"nickname", "小张"},
        {"memberid", "1001"},
        {"dealerid", "77"},
        {"salesid", "31"},
        {"validcode", "3344"}}},
      {"addIMLinkerNamefrom",
       [](APIHelper& h) {
         // The arguments do not follow the order of the expected entries, and the distinct values
         // show which one lands where: the third argument, for example, arrives as dealernamefrom.
         // The absent arguments, the empty string and the closing 3 have no entry in the list, and
         // typeid is expected as 10 although no argument has that value.
         api::addIMLinkerNamefrom(h, "a1", "甲", "甲车行", "b2", "乙", 77, 1001, absent(), "",
                                  "c.jpg", absent(), 9001, 3);
       },
       APIServers::kApi,
       "/wdx/v1/im/AddLinker.ashx",
       5,
       {{"namefrom", "a1"},
        {"nickname", "甲"},
        {"nameto", "b2"},
        {"nicknameto", "乙"},
        {"objectid", "9001"},
        {"carimgurl", "c.jpg"},
        {"dealernamefrom", "甲车行"},
        {"dealerid", "77"},
        {"memberid", "1001"},
        {"typeid", "10"}}},
      {"getIMLinkByNameFrom",
       [](APIHelper& h) { api::getIMLinkByNameFrom(h, "a1", "b2", 1001, 77, 31); },
       APIServers::kApi,
       "/wdx/v1/im/getlinkerinfo.ashx",
       2,
       {{"namefrom", "a1"},
        {"nameto", "b2"},
        {"memberid", "1001"},
        {"dealerid", "77"},
        {"salesid", "31"}}},
      {"getimlinkerlistWithMyName",
       [](APIHelper& h) { api::getimlinkerlistWithMyName(h, "a1", 2, 30); },
       APIServers::kApi,
       "/wdx/v1/im/getimlinkerlist.ashx",
       2,
       {{"name", "a1"}, {"pageindex", "2"}, {"pagesize", "30"}}},
      {"blockIMContactWithBlockType",
       [](APIHelper& h) { api::blockIMContactWithBlockType(h, true, "a1", "b2"); },
       APIServers::kApi,
       "/wdx/v1/im/updatelinkerstate.ashx",
       2,
       {{"namefrom", "a1"}, {"nameto", "b2"}, {"type", "1"}}},
  };
  // The lambdas run inside expectEndpoint, which hands them the client to use.
  for (const auto& endpoint : cases) expectEndpoint(endpoint);
}

// Does the same for sharing, deposits, reports, the publishing tool and articles. These calls are
// spread over three hosts, so the host is part of what a case pins, along with the path.
TEST_F(LeadEndpointsTest, ShareDepositReportAndArticleEndpointsReachTheServerAsListed) {
  // In the store car list, liststate and isshare are both expected as 1 without being passed in,
  // so that call can only ask for this fixed selection. A caller chooses nothing but the page and
  // its size.
  const EndpointCase cases[] = {
      {"addDealerShare",
       [](APIHelper& h) {
         // The list mixes a string and a number on purpose. Both are turned into text and joined
         // with a comma, giving 9001,9002. Type 20 is what lets the car ids through; the rules
         // test below shows type 10 dropping them.
         api::addDealerShare(h, 20, "好车", "快来看", base::Json{"9001", 9002});
       },
       APIServers::kApi,
       "/wdx/v1/dealer/addshare.ashx",
       8,
       {{"type", "20"}, {"title", "好车"}, {"content", "快来看"}, {"carids", "9001,9002"}}},
      {"updateDealerShareWithShareid",
       [](APIHelper& h) { api::updateDealerShareWithShareid(h, "s-5", 2); },
       APIServers::kApi,
       "/wdx/v1/dealer/UpdateShare.ashx",
       8,
       {{"shareid", "s-5"}, {"channeltype", "2"}}},
      {"getShareHistoriesWithPageIndex",
       [](APIHelper& h) { api::getShareHistoriesWithPageIndex(h, 1, 10); },
       APIServers::kApi,
       "/wdx/v1/dealer/getsharehistory.ashx",
       2,
       {{"pageindex", "1"}, {"pagesize", "10"}}},
      {"getDealerStoreCarsPageIndex",
       [](APIHelper& h) { api::getDealerStoreCarsPageIndex(h, 1, 10); },
       APIServers::kApi,
       "/wdx/v1/car/getcarinfolist_new.ashx",
       3,
       {{"pageindex", "1"}, {"pagesize", "10"}, {"liststate", "1"}, {"isshare", "1"}}},
      {"getShareCarListWithShareID",
       [](APIHelper& h) { api::getShareCarListWithShareID(h, "s-5", 1, 10); },
       APIServers::kPublicSite,
       "/phone/v41/dealer/getsharecarlist.ashx",
       0,
       {{"shareid", "s-5"}, {"pageindex", "1"}, {"pagesize", "10"}}},
      {"getDealerDepositInfoWithUserKey",
       [](APIHelper& h) { api::getDealerDepositInfoWithUserKey(h, "uk-2"); },
       APIServers::kApi,
       "/wdx/v1/dealer/GetBailDealerInfo.ashx",
       0,
       {{"userkey", "uk-2"}}},
      {"getDealerClaimCountWithUserKey",
       [](APIHelper& h) { api::getDealerClaimCountWithUserKey(h, "uk-2"); },
       APIServers::kApi,
       "/wdx/v1/dealer/getbailcount.ashx",
       0,
       {{"userkey", "uk-2"}}},
      {"getDealerDepositDetailWithUserKey",
       [](APIHelper& h) { api::getDealerDepositDetailWithUserKey(h, "uk-2"); },
       APIServers::kApi,
       "/wdx/v1/dealer/BailMoneyManage.ashx",
       0,
       {{"userkey", "uk-2"}}},
      {"getDealerClaimListWithUserKey",
       [](APIHelper& h) { api::getDealerClaimListWithUserKey(h, "uk-2", 1, 2, 20); },
       APIServers::kApi,
       "/wdx/v1/dealer/dealerclaim.ashx",
       0,
       {{"userkey", "uk-2"}, {"claimstate", "1"}, {"pageindex", "2"}, {"pagesize", "20"}}},
      {"updateDealerClaimReadStateWithUserKey",
       [](APIHelper& h) { api::updateDealerClaimReadStateWithUserKey(h, "uk-2", 9001); },
       APIServers::kApi,
       "/wdx/v1/dealer/setbailread.ashx",
       4,
       {{"userkey", "uk-2"}, {"carid", "9001"}}},
      {"getReportInfo",
       [](APIHelper& h) {
         // Brand, series and spec are neighbouring numbers in the argument list, so they get
         // different values here: 33, 44 and 1234. Exchanging two of them would then show up under
         // the wrong key.
         api::getReportInfo(h, 9001, "吴九", 2, 33, 44, 1234, "价格不实", "13400000000");
       },
       APIServers::kApi,
       "/wdx/v1/report/cartipoff.ashx",
       5,
       {{"carid", "9001"},
        {"uname", "吴九"},
        {"type", "2"},
        {"brandid", "33"},
        {"seriesid", "44"},
        {"specid", "1234"},
        {"content", "价格不实"},
        {"mobile", "13400000000"}}},
      {"openReputation",
       [](APIHelper& h) { api::openReputation(h, 1234); },
       APIServers::kApi,
       "/wdx/v1/report/cartipoff.ashx",
       2,
       {{"specid", "1234"}}},
      {"getPublishCarInfo",
       [](APIHelper& h) {
         // This call takes a ready-made object instead of separate arguments. Its key goes out
         // under the same name, so the caller is the one who must spell the parameter names
         // correctly.
         base::Json params = {{"carid", "9001"}};
         api::getPublishCarInfo(h, params);
       },
       APIServers::kApi,
       "/n/qvn/v2/PublishTool/GetPublishCarInfo.ashx",
       2,
       {{"carid", "9001"}}},
      {"checkPubCarResult",
       [](APIHelper& h) {
         // The same object style as above, but with code 5 where the previous call has code 2.
         base::Json params = {{"taskid", "t-1"}};
         api::checkPubCarResult(h, params);
       },
       APIServers::kApi,
       "/n/qvn/v2/PublishTool/CheckPubCarResult.ashx",
       5,
       {{"taskid", "t-1"}}},
      {"updQuoteExtHandler",
       [](APIHelper& h) {
         // The only case in this table on the dealer tool host; its object is passed on in the
         // same way.
         base::Json params = {{"quoteid", "q-1"}};
         api::updQuoteExtHandler(h, params);
       },
       APIServers::kDealerTool,
       "/Handler/CarManager/UpdQuoteExtHandler.ashx",
       5,
       {{"quoteid", "q-1"}}},
      {"buyCarMustLook",
       [](APIHelper& h) { api::buyCarMustLook(h, 60, 10, 1); },
       APIServers::kPublicSite,
       "/phone/v34/article/getarticlelist.ashx",
       0,
       {{"charactersnum", "60"}, {"pagesize", "10"}, {"pageindex", "1"}}},
      {"getArticleDetail",
       [](APIHelper& h) { api::getArticleDetail(h, "321"); },
       APIServers::kPublicSite,
       "/phone/v34/article/getarticle.ashx",
       0,
       {{"articleid", "321"}}},
  };
  // A failure in one case does not end the loop unless the helper throws, so several broken
  // endpoints can show up in one run.
  for (const auto& endpoint : cases) expectEndpoint(endpoint);
}

// Covers the choices that depend on argument values: when a key is left out, when an empty or zero
// value is still sent, and how an id is converted. Host and path are not looked at here.
TEST_F(LeadEndpointsTest, ParameterRulesOfLeadsSharesAndOffers) {
  struct Case {
    const char* name;
    std::function<void(APIHelper&)> call;
    // Only the listed keys are compared, so other parameters in the request, such as identity
    // entries, do not disturb a case.
    Params present;
    // These keys must be missing altogether; a key sent with an empty value would fail the case.
    std::vector<std::string> absentKeys;
  };
  // Zero is treated differently from call to call. The lead list drops state 0 and page index 0,
  // while setSalesLeadsState sends state 0 as a real value and drops only the empty offer list. An
  // article id is read up to its first non-digit, so 42abc goes out as 42.
  const Case cases[] = {
      {"shop share ignores car ids",
       [](APIHelper& h) {
         // Two car ids are given, yet type 10 must leave carids out. The empty content is still
         // sent as an empty value, which is not the same as leaving the key out.
         api::addDealerShare(h, 10, "店铺", "", base::Json{1, 2});
       },
       {{"type", "10"}, {"content", ""}},
       {"carids"}},
      {"lead list without a state",
       [](APIHelper& h) { api::getNewSalesLeadsListWithListstate(h, 0, 0, 20); },
       {{"offertype", "99"}, {"pagesize", "20"}},
       {"state", "pageindex"}},
      {"lead state without offers",
       [](APIHelper& h) { api::setSalesLeadsState(h, 0, "138", base::Json::array()); },
       {{"state", "0"}},
       {"offerids"}},
      {"unblocking",
       [](APIHelper& h) { api::blockIMContactWithBlockType(h, false, "a", "b"); },
       {{"type", "0"}},
       {}},
      {"article id read as an integer",
       [](APIHelper& h) { api::getArticleDetail(h, "42abc"); },
       {{"articleid", "42"}},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Sent once per case with a signed-in user; both loops below read the same received
    // parameters.
    const Params sent = receivedParams(sendSignedIn(c.call));
    for (const auto& [key, value] : c.present) EXPECT_EQ(valueOf(sent, key), value) << key;
    // Comparing with nullopt tells a missing key from one whose value is empty.
    for (const auto& key : c.absentKeys) EXPECT_EQ(valueOf(sent, key), std::nullopt) << key;
  }
}

// The user type passed to signIn picks the path and, through the code, the identity that goes
// along. Type 1 uses the dealer path with the user key, and type 3 uses the other path with the
// device identity.
TEST_F(LeadEndpointsTest, OfferFileAndCodeFollowTheUserType) {
  // Without a user key code 5 sends the device identity; code 7 always does; the file tells too.
  struct Case {
    long long type;
    const char* path;
  };
  for (const Case& c : {Case{1, "/wdx/v1/salesleads/addcarofferbydealer.ashx"},
                        Case{3, "/wdx/v1/salesleads/addcaroffer.ashx"}}) {
    signIn(c.type);
    // Storing a known device id gives the type 3 request a udid to send. For type 1 it makes the
    // later check stronger, since the udid must stay out even though one is available.
    storeDeviceId(kStoredDeviceId);
    // Declared before the client that records into it, so it is destroyed after the client.
    Outcome outcome;
    auto client = recordingClient(outcome);
    api::postTheSourceState(*client, 1, 2, "n", "m", "c");
    // Must come before the request is read: if the call never finished, the last request could be
    // missing or belong to the previous round.
    ASSERT_TRUE(finished(outcome));
    const ReceivedRequest request = server.lastRequest();
    EXPECT_EQ(request.path, c.path);
    const Params sent = receivedParams(request);
    // Code 5 with a key sends the key; code 7 the device identity.
    EXPECT_EQ(valueOf(sent, "userkey").has_value(), c.type == 1);
    // Together with the line above, this demands exactly one of the two identities in a request.
    EXPECT_EQ(valueOf(sent, "udid").has_value(), c.type != 1);
  }
}

// These functions only put text together. Ids become part of the path where one is given, so
// dealer 77 and car 9001 lead to /dealer/77/9001.html, while three of the addresses end right
// after an equals sign with no value filled in.
TEST_F(LeadEndpointsTest, PageAddressesAreBuiltOnTheirHosts) {
  // The hosts are looked up instead of written out, so the expected addresses follow whatever the
  // test setup uses for them.
  const std::string pages = addressOf(APIServers::kMobilePages);
  const std::string site = addressOf(APIServers::kPublicSite);
  const std::pair<std::string, std::string> cases[] = {
      {api::getShareDealerStore(), pages + "/dealershare/list/?dealerid="},
      {api::getSaleHelp(), pages + "/help/dealer/index.html"},
      {api::getCarDetailContentWebURL("9001"), pages + "/carinfo/9001.html"},
      {api::getShareDealerCar("77", "9001"), pages + "/dealer/77/9001.html"},
      {api::getShareEmissionResult(), pages + "/guobiao/searchresult/?cid="},
      {api::getShareEmissionArea(), pages + "/guobiao/arealist/?type="},
      {api::getToolExchangeWebURL(), site + "/m/deposit/gift/?_appid=app.iphone"},
      {api::getToolExchangeHelpWebURL(), site + "/m/pages/deposit/gifthelp.html"},
      {api::getToolClaimWebURL(), site + "/m/deposit/claim/?_appid=app.iphone"},
      {api::getToolClaimHelpWebURL(), site + "/m/pages/deposit/claimhelp.html"},
      {api::getClueTrailUserWebURL(), pages + "/clue/trailuser.html"},
      {api::getLeadsRuleWebURL(), pages + "/pages/wdx/leads.html"},
  };
  for (const auto& [built, expected] : cases) EXPECT_EQ(built, expected);
  // Building an address must not contact the server.
  EXPECT_EQ(server.requestCount(), 0u);
}

}  // namespace
}  // namespace apitest
