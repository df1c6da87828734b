/*
 * Checks what the statistics operations send to two sinks, the analytics package and the log
 * agent, down to id, type, page and parameter order. Catalogue rows pair a call with the events
 * expected in both sinks, and the fixture runs a row and compares only what is new since the row
 * before. Further tests cover call time buckets, the site number of a bound account, calls with
 * nobody signed in and messages from web pages. Dealer and user parameters depend on the signed-in
 * user, so a test that expects them must sign in before its calls.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "app/stats/TQLogStatistics.h"
#include "app/stats/tests/StatisticsSupport.h"

namespace {

using statstest::AgentEvent;
using statstest::AnalyticsEvent;
using Events = std::vector<AgentEvent>;
using Analytics = std::vector<AnalyticsEvent>;

// Keeps a position in the agent's records between checks, because reading analytics events clears
// them while agentEvents() returns the whole test's records again.
class TQLogStatisticsTest : public statstest::StatisticsTest {
 protected:
  // Runs `call` and checks what each sink received since the last check.
  void expectSinks(const char* name, const std::function<void()>& call, const Analytics& analytics,
                   const Events& agent) {
    call();
    EXPECT_EQ(takeAnalyticsEvents(), analytics) << name;
    auto all = agentEvents();
    // Skips the records of earlier calls: with 3 seen and 4 now in the files, only the one at
    // index 3 is compared.
    EXPECT_EQ(Events(all.begin() + static_cast<long>(recordsSeen_), all.end()), agent) << name;
    // Moves past the new records even after a mismatch, since EXPECT does not stop the test; one
    // wrong row then does not fail the rows after it.
    recordsSeen_ = all.size();
  }

 private:
  // Starts at 0 in each test, because GoogleTest builds a new fixture object per test.
  std::size_t recordsSeen_ = 0;
};

constexpr const char* kPage = "TQShopViewController";
constexpr long long kDealer = 88;
constexpr long long kUser = 99;

// One in-house event of type 1 on kPage.
AgentEvent tap(const char* id, base::Json params = base::Json::object()) {
  return {id, "1", kPage, params};
}

// Pairs a name with one of three operations that take the same arguments: page, cdrid, type,
// source and orderid. The name is also the tail of the expected event id.
struct CallOutcomeCase {
  const char* name;
  tqstats::CallOutcomeEvent operation;
};

// One call and what it must leave in each sink. An empty list means that the sink must receive
// nothing, which is checked as strictly as an expected event.
struct CatalogueCase {
  const char* name;
  std::function<void()> call;
  // An event without attributes has null here, which differs from an empty object.
  Analytics analytics;
  Events agent;
};

// Every operation with a signed-in dealer on Wi-Fi, written from the events' definitions rather
// than from the catalogue's table.
std::vector<CatalogueCase> catalogueCases() {
  using S = TQLogStatistics;
  // What the five nav_ rows expect from the agent while a dealer is signed in. The keys stand in
  // the order the operation sets them, since the order of parameters counts in the comparison.
  const base::Json signedIn = {{"Login_status", 1}, {"dealer_id", kDealer}, {"member_id", kUser}};
  // The um_ rows reach analytics alone, while nav_homepage, nav_collectcar and nav_shop reach both
  // sinks under different ids: nav_collectcar is c_app_qvn_nav_buycar in analytics and
  // c_app_qvn_collectcar for the agent. A true flag has no single encoding: it gives status 0 for
  // recommendbtnsubmit, 1 for publicar_submit and publicar_imgupload, and 成功 for registersubmit
  // and longin. Key spelling varies too, with dealer_id in recommendclick and dealerid in
  // tracksave, so a key must match its own operation. offermessage sends type for source 1 and
  // leaves it out for source 2.
  std::vector<CatalogueCase> cases = {
      {"um_nav_salecar",
       [] { S::c_app_qvn_um_nav_salecar(kPage); },
       {{"c_app_qvn_nav_salecar", nullptr}},
       {}},
      {"um_nav_tool",
       [] { S::c_app_qvn_um_nav_tool(kPage); },
       {{"c_app_qvn_nav_tool", nullptr}},
       {}},
      {"um_wallet", [] { S::c_app_qvn_um_wallet(kPage); }, {{"c_wallet", nullptr}}, {}},
      {"um_productsconsume",
       [] { S::c_app_qvn_um_productsconsume(kPage); },
       {{"c_productsconsume", nullptr}},
       {}},
      {"um_walletschedule",
       [] { S::c_app_qvn_um_walletschedule(kPage); },
       {{"c_walletschedule", nullptr}},
       {}},
      {"um_cluecontact called",
       [] { S::c_app_qvn_um_cluecontactCalled(kPage, true); },
       {{"c_app_qvn_nav_buycar", {{"是否拨打电话", "确定"}}}},
       {}},
      {"um_cluecontact not called",
       [] { S::c_app_qvn_um_cluecontactCalled(kPage, false); },
       {{"c_app_qvn_nav_buycar", {{"是否拨打电话", "取消"}}}},
       {}},
      {"um_cluecontact connected",
       [] { S::c_app_qvn_um_cluecontactConnected(kPage, true); },
       {{"c_app_qvn_nav_buycar", {{"是否接通", "是"}}}},
       {}},
      {"um_cluecontact not connected",
       [] { S::c_app_qvn_um_cluecontactConnected(kPage, false); },
       {{"c_app_qvn_nav_buycar", {{"是否接通", "否"}}}},
       {}},
      {"um_cluecontact time",
       [] { S::c_app_qvn_um_cluecontactTimeCarname(kPage, 90, "宝马3系"); },
       {{"c_app_qvn_nav_buycar", {{"线索车型", "宝马3系"}}}},
       {}},
      {"nav_homepage",
       [] { S::c_app_qvn_nav_homepage(kPage); },
       {{"c_app_qvn_nav_homepage", nullptr}},
       {tap("c_app_qvn_index", signedIn)}},
      {"nav_collectcar",
       [] { S::c_app_qvn_nav_collectcar(kPage); },
       {{"c_app_qvn_nav_buycar", nullptr}},
       {tap("c_app_qvn_collectcar", signedIn)}},
      {"nav_inventory",
       [] { S::c_app_qvn_nav_inventory(kPage); },
       {},
       {tap("c_app_qvn_inventory", signedIn)}},
      {"nav_saleleads",
       [] { S::c_app_qvn_nav_saleleads(kPage); },
       {},
       {tap("c_app_qvn_sale", signedIn)}},
      {"nav_shop",
       [] { S::c_app_qvn_nav_shop(kPage); },
       {{"c_app_qvn_nav_shop", nullptr}},
       {tap("c_app_qvn_shop", signedIn)}},
      {"registersubmit",
       [] { S::c_app_qvn_registersubmit(kPage, true); },
       {},
       {tap("c_app_qvn_registersubmit", {{"status", "成功"}})}},
      {"submitcertificate",
       [] { S::c_app_qvn_submitcertificate(kPage, false); },
       {},
       {tap("c_app_qvn_submitcertificate", {{"status", "失败"}})}},
      {"longin",
       [] { S::c_app_qvn_longin(kPage, true); },
       {},
       {tap("c_app_qvn_longin",
            {{"status", "成功"}, {"dealer_id", kDealer}, {"member_id", kUser}})}},
      {"logout",
       [] { S::c_app_qvn_logout(kPage, "12", 34); },
       {},
       {tap("c_app_qvn_logout", {{"dealerid", "12"}, {"userid", 34}})}},
      {"recommendclick",
       [] { S::c_app_qvn_recommendclick(kPage, "c7"); },
       {},
       {tap("c_app_qvn_recommend",
            {{"dealer_id", kDealer}, {"user_id", kUser}, {"car_id", "c7"}})}},
      {"recommendbtnsubmit",
       [] { S::c_app_qvn_recommendbtnsubmit(kPage, 7, 3, true); },
       {},
       {tap("c_app_qvn_recommendsub", {{"dealer_id", kDealer},
                                       {"user_id", kUser},
                                       {"car_id", 7},
                                       {"status", 0},
                                       {"type", 3}})}},
      {"track",
       [] { S::c_app_qvn_trackwithpagename(kPage, "r1", 5); },
       {},
       {tap("c_app_qvn_track",
            {{"cdrid", "r1"}, {"orderid", 5}, {"dealer_id", kDealer}, {"user_id", kUser}})}},
      {"tracksave",
       [] { S::c_app_qvn_tracksavewithpagename(kPage, "r1", false, "o5"); },
       {},
       {tap("c_app_qvn_tracksave", {{"cdrid", "r1"},
                                    {"orderid", "o5"},
                                    {"user_id", kUser},
                                    {"dealerid", kDealer},
                                    {"status", 1}})}},
      {"trackphone",
       [] { S::c_app_qvn_trackphonewithpagename(kPage, 11); },
       {},
       {tap("c_app_qvn_trackphone", {{"cdrid", 11}, {"user_id", kUser}})}},
      {"offercustomers",
       [] { S::c_app_qvn_offercustomerswithpagename(kPage); },
       {},
       {tap("c_app_qvn_offercustomers", {{"dealer_id", kDealer}, {"user_id", kUser}})}},
      {"offercusfiter",
       [] { S::c_app_qvn_offercusfiterwithpagename(kPage, 2); },
       {},
       {tap("c_app_qvn_offercusfiter", {{"user_id", kUser}, {"type", 2}})}},
      {"offertrackdetail",
       [] { S::c_app_qvn_offertrackdetailwithpagename(kPage, "r1", 4); },
       {},
       {tap("c_app_qvn_offertrackdetail", {{"cdrid", "r1"}, {"user_id", kUser}, {"type", 4}})}},
      {"offermessage source 1",
       [] { S::c_app_qvn_offermessagewithpagename(kPage, "r1", 4, 1); },
       {},
       {tap("c_app_qvn_offermessage",
            {{"type", 4}, {"source", 1}, {"cdrid", "r1"}, {"user_id", kUser}})}},
      {"offermessage source 2",
       [] { S::c_app_qvn_offermessagewithpagename(kPage, "r1", 4, 2); },
       {},
       {tap("c_app_qvn_offermessage", {{"source", 2}, {"cdrid", "r1"}, {"user_id", kUser}})}},
      {"launchpic",
       [] { S::c_app_qvn_launchpicwithpagename(kPage, "ad9"); },
       {},
       {{"c_app_qvn_launchpic", "0", kPage, {{"ad_id", "ad9"}}}}},
      {"publicar_submit",
       [] { S::c_app_qvn_publicar_submitwithpagename(kPage, true); },
       {},
       {tap("c_app_qvn_publicar_submit", {{"status", 1}, {"channelid", "qvn"}})}},
      {"publicar_button",
       [] { S::c_app_qvn_publicar_button(kPage); },
       {},
       {tap("c_app_qvn_publicar_button", {{"channelid", "qvn"}})}},
      {"publicar_imgupload",
       [] { S::c_app_qvn_publicar_imgupload(kPage, 12, true); },
       {},
       {tap("c_app_qvn_publicar_imgupload",
            {{"network", "wifi"}, {"status", 1}, {"imgcount", 12}})}},
      {"publicar_imguploadretry",
       [] { S::c_app_qvn_publicar_imguploadretry(kPage); },
       {},
       {tap("c_app_qvn_publicar_imguploadretry", {{"network", "wifi"}})}},
      {"publicar_syncar",
       [] { S::c_app_qvn_publicar_syncar(kPage); },
       {},
       {tap("c_app_qvn_publicar_syncar", {{"channelid", "qvn"}})}},
      {"publicar_bindaccount",
       [] { S::c_app_qvn_publicar_bindaccount(kPage, "58同城"); },
       {},
       {tap("c_app_qvn_publicar_bindaccount", {{"target", 5}})}},
      {"o_app_qvn_publicar_imgorder",
       [] { S::o_app_qvn_publicar_imgorder(kPage); },
       {},
       {{"o_app_qvn_publicar_imgorder", "21", kPage, base::Json::object()}}},
      {"shaopxianqianQuery",
       [] { S::c_app_qvn_shaopxianqianQuerywithpagename(kPage); },
       {},
       {tap("c_app_qvn_shopxianqianQuery")}},
      {"shaopwallet",
       [] { S::c_app_qvn_shaopwalletwithpagename(kPage); },
       {},
       {tap("c_app_qvn_shopwallet")}},
  };
  // Adds two rows for each of the three operations, one with source 1 and one with source 0, as
  // the source decides whether type is sent.
  for (const CallOutcomeCase& c :
       {CallOutcomeCase{"offercusphone", S::c_app_qvn_offercusphonewithpagename},
        CallOutcomeCase{"cluealertphone", S::c_app_qvn_cluealertphonewithpagename},
        CallOutcomeCase{"cluealertcancel", S::c_app_qvn_cluealertcancelwithpagename}}) {
    const std::string id = std::string("c_app_qvn_") + c.name;
    // Source 1 keeps type 4, as the first key. The lambda copies the operation because c refers to
    // an element of the loop's temporary list, which is gone when the row runs.
    cases.push_back({c.name,
                     [operation = c.operation] { operation(kPage, "r1", 4, 1, "o5"); },
                     {},
                     {tap(id.c_str(), {{"type", 4},
                                       {"source", 1},
                                       {"cdrid", "r1"},
                                       {"orderid", "o5"},
                                       {"user_id", kUser},
                                       {"dealerid", kDealer}})}});
    // With source 0 the type 4 passed in is dropped, and the remaining five keys stay in the same
    // order.
    cases.push_back({c.name,
                     [operation = c.operation] { operation(kPage, "r1", 4, 0, "o5"); },
                     {},
                     {tap(id.c_str(), {{"source", 0},
                                       {"cdrid", "r1"},
                                       {"orderid", "o5"},
                                       {"user_id", kUser},
                                       {"dealerid", kDealer}})}});
  }
  // The events without parameters whose operation names are their ids (plus "withpagename").
  const std::pair<std::function<void(const std::string&)>, const char*> plain[] = {
      {S::c_app_qvn_register, "c_app_qvn_register"},
      {S::c_app_qvn_uploadcertificate, "c_app_qvn_uploadcertificate"},
      {S::c_app_qvn_longinentrance, "c_app_qvn_longinentrance"},
      {S::c_app_qvn_longincancel, "c_app_qvn_longincancel"},
      {S::c_app_qvn_longinregister, "c_app_qvn_longinregister"},
      {S::c_app_qvn_resetpassword, "c_app_qvn_resetpassword"},
      {S::c_app_qvn_recommendphonewithpagename, "c_app_qvn_recommendphone"},
      {S::c_app_qvn_recommendcancelwithpagename, "c_app_qvn_recommendcancel"},
      {S::c_app_qvn_shopreviewwithpagename, "c_app_qvn_shopreview"},
      {S::c_app_qvn_shopuserinfowithpagename, "c_app_qvn_shopuserinfo"},
      {S::c_app_qvn_shopscoreswithpagename, "c_app_qvn_shopscores"},
      {S::c_app_qvn_shoprecommendwithpagename, "c_app_qvn_shoprecommend"},
      {S::c_app_qvn_shopnonlocalrecwithpagename, "c_app_qvn_shopnonlocalrec"},
      {S::c_app_qvn_shopsharewithpagename, "c_app_qvn_shopshare"},
      {S::c_app_qvn_shopbaoyangQuerywithpagename, "c_app_qvn_shopbaoyangQuery"},
      {S::c_app_qvn_shopValuationQuerywithpagename, "c_app_qvn_shopValuationQuery"},
      {S::c_app_qvn_shoptransportwithpagename, "c_app_qvn_shoptransport"},
      {S::c_app_qvn_shopdatawithpagename, "c_app_qvn_shopdata"},
      {S::c_app_qvn_shopmsgwithpagename, "c_app_qvn_shopmsg"},
      {S::c_app_qvn_shophelpwithpagename, "c_app_qvn_shophelp"},
      {S::c_app_qvn_shopfeedbackwithpagename, "c_app_qvn_shopfeedback"},
      {S::c_app_qvn_shopmanagewithpagename, "c_app_qvn_shopmanage"},
      {S::c_app_qvn_shopstaffwithpagename, "c_app_qvn_shopstaff"},
      {S::c_app_qvn_shopsetwithpagename, "c_app_qvn_shopset"},
      {S::c_app_qvn_shopcontactphonewithpagename, "c_app_qvn_shopcontactphone"},
      {S::c_app_qvn_newclue_askpricewithpagename, "c_app_qvn_newclue_askprice"},
      {S::c_app_qvn_newclue_missedcallswithpagename, "c_app_qvn_newclue_missedcalls"},
      {S::c_app_qvn_newclue_phoneansweredwithpagename, "c_app_qvn_newclue_phoneanswered"},
      {S::c_app_qvn_publicar_imguploadsuccess, "c_app_qvn_publicar_imguploadsuccess"},
      {S::c_app_qvn_publicar_publicagain, "c_app_qvn_publicar_publicagain"},
      {S::c_app_qvn_publicar_viewcar, "c_app_qvn_publicar_viewcar"},
      {S::c_app_qvn_publicar_over, "c_app_qvn_publicar_over"},
      {S::c_app_qvn_publicar_takephoto, "c_app_qvn_publicar_takephoto"},
      {S::c_app_qvn_publicar_fromalbum, "c_app_qvn_publicar_fromalbum"},
      {S::c_app_qvn_publicar_alert_editimg, "c_app_qvn_publicar_alert_editimg"},
      {S::c_app_qvn_publicar_alert_cancel, "c_app_qvn_publicar_alert_cancel"},
      {S::c_app_qvn_publicar_photo_guidecancel, "c_app_qvn_publicar_photo_guidecancel"},
      {S::c_app_qvn_publicar_photo_guideopen, "c_app_qvn_publicar_photo_guideopen"},
      {S::c_app_qvn_publicar_photo_guideclick, "c_app_qvn_publicar_photo_guideclick"},
  };
  for (const auto& [operation, id] : plain) {
    // The capture copies the function object, so the row stays usable after the local table is
    // destroyed. The id serves as the row's name as well.
    cases.push_back({id, [operation] { operation(kPage); }, {}, {tap(id)}});
  }
  return cases;
}

// Also relies on the fixture's network being Wi-Fi: the publicar_imgupload rows expect wifi, and
// no network is set here.
TEST_F(TQLogStatisticsTest, EveryOperationReachesItsSinkWithItsIdTypeAndParameters) {
  signIn(kDealer, kUser);
  for (const auto& c : catalogueCases()) expectSinks(c.name, c.call, c.analytics, c.agent);
}

TEST_F(TQLogStatisticsTest, CallTimesGoInTwoMinuteBucketsUnlessACarIsNamed) {
  struct Case {
    float time;
    // Absent and empty both count as no name.
    std::optional<std::string> carname;
    base::Json attributes;
  };
  // Times are in seconds and a range includes its upper end: 120 falls in 0-2, 120.5 in 2-4 and
  // 600 in 8-10, while 601 goes to the open range 10-. With a car name, the 90 seconds go
  // unreported and the name is sent instead. A time of -1 fits no range and leaves an empty
  // object, not null.
  const Case cases[] = {
      {90, "宝马3系", {{"线索车型", "宝马3系"}}}, {0, "", {{"通话时长", "0-2"}}},
      {120, std::nullopt, {{"通话时长", "0-2"}}}, {120.5f, std::nullopt, {{"通话时长", "2-4"}}},
      {240, std::nullopt, {{"通话时长", "2-4"}}}, {360, std::nullopt, {{"通话时长", "4-6"}}},
      {480, std::nullopt, {{"通话时长", "6-8"}}}, {600, std::nullopt, {{"通话时长", "8-10"}}},
      {601, std::nullopt, {{"通话时长", "10-"}}}, {-1, std::nullopt, base::Json::object()},
  };
  for (const auto& c : cases) {
    TQLogStatistics::c_app_qvn_um_cluecontactTimeCarname(kPage, c.time, c.carname);
    const Analytics expected = {{"c_app_qvn_nav_buycar", c.attributes}};
    // Taking the events here also clears them, so the next row starts from an empty record.
    EXPECT_EQ(takeAnalyticsEvents(), expected) << c.time;
  }
  EXPECT_TRUE(agentEvents().empty());
}

TEST_F(TQLogStatisticsTest, BindAccountTargetIsTheFirstKnownSiteInTheName) {
  struct Case {
    const char* site;
    std::optional<std::uint64_t> target;
  };
  // A site is found by a part of the name: 58同城 gives 5 and sohu汽车 gives 3. The name with both
  // 51汽车 and 58同城 gives 0 and not 5, so a single target is sent. The search minds case, since SOHU
  // is not found.
  const Case cases[] = {
      {"58同城", 5},          {"51汽车与58同城", 0},  {"赶集网", 1},
      {"华夏二手车", 2},      {"sohu汽车", 3},        {"淘车网", 4},
      {"SOHU", std::nullopt}, {"易车", std::nullopt}, {"", std::nullopt},
  };
  // Sends the rows in one go and reads them afterwards; the agent keeps them in order, so event i
  // belongs to row i.
  for (const auto& c : cases) TQLogStatistics::c_app_qvn_publicar_bindaccount(kPage, c.site);
  auto events = agentEvents();
  // Stops the test on a wrong count, because the loop below uses the event index for cases too.
  ASSERT_EQ(events.size(), std::size(cases));
  for (std::size_t i = 0; i < events.size(); ++i) {
    // An unknown site is still recorded, but with an empty object: a target of 0 would be a real
    // site's number.
    const auto expected =
        cases[i].target ? base::Json{{"target", *cases[i].target}} : base::Json::object();
    EXPECT_EQ(events[i], tap("c_app_qvn_publicar_bindaccount", expected)) << cases[i].site;
  }
}

TEST_F(TQLogStatisticsTest, WithNobodySignedInIdentityKeysAreLeftOut) {
  using S = TQLogStatistics;
  // Nobody is signed in because this test does not call signIn(). Dealer and user keys are then
  // missing altogether, neither null nor 0, while Login_status is still sent, as 0. In the
  // tracksave row the null order id is left out as well, and true gives status 0, the reverse of
  // the 1 for false in the catalogue. The numeric cdrid 3 stays a number, where the catalogue's
  // "r1" is text.
  const CatalogueCase cases[] = {
      {"nav_homepage",
       [] { S::c_app_qvn_nav_homepage(kPage); },
       {{"c_app_qvn_nav_homepage", nullptr}},
       {tap("c_app_qvn_index", {{"Login_status", 0}})}},
      {"longin",
       [] { S::c_app_qvn_longin(kPage, false); },
       {},
       {tap("c_app_qvn_longin", {{"status", "失败"}})}},
      {"tracksave",
       [] { S::c_app_qvn_tracksavewithpagename(kPage, "r1", true, nullptr); },
       {},
       {tap("c_app_qvn_tracksave", {{"cdrid", "r1"}, {"status", 0}})}},
      {"offercustomers",
       [] { S::c_app_qvn_offercustomerswithpagename(kPage); },
       {},
       {tap("c_app_qvn_offercustomers")}},
      {"cluealertphone",
       [] { S::c_app_qvn_cluealertphonewithpagename(kPage, 3, 1, 1, "o5"); },
       {},
       {tap("c_app_qvn_cluealertphone",
            {{"type", 1}, {"source", 1}, {"cdrid", 3}, {"orderid", "o5"}})}},
  };
  for (const auto& c : cases) expectSinks(c.name, c.call, c.analytics, c.agent);
}

TEST_F(TQLogStatisticsTest, AWebMessageSendsEachUsablePartToItsSink) {
  struct Case {
    const char* name;
    // Must be valid JSON, since the loop stops the test on a parse failure; only its shape may be
    // wrong.
    const char* message;
    Analytics analytics;
    Events agent;
  };
  const base::Json params = {{"carid", 7}};
  // The anstat part goes to analytics and the usedcar part to the agent, and a bad part does not
  // hold back the other. In these rows a part is dropped when it is a bare text, when its id is
  // empty or not text, or when its params are a list or missing. The type is treated more loosely:
  // 1 and "21" are taken as numbers, while a missing type or "abc" gives 0 and the event is still
  // sent. A message that is not an object sends nothing.
  const Case cases[] = {
      {"both parts",
       R"({"anstat":{"id":"c_wallet","params":{"carid":7}},
                         "usedcar":{"id":"c_app_qvn_x","params":{"carid":7},"type":1}})",
       {{"c_wallet", params}},
       {{"c_app_qvn_x", "1", "TQWebViewController", params}}},
      {"type as numeric text",
       R"({"usedcar":{"id":"o_app_qvn_x","params":{"carid":7},"type":"21"}})",
       {},
       {{"o_app_qvn_x", "21", "TQWebViewController", params}}},
      {"no type",
       R"({"usedcar":{"id":"c_app_qvn_x","params":{"carid":7}}})",
       {},
       {{"c_app_qvn_x", "0", "TQWebViewController", params}}},
      {"type not numeric",
       R"({"usedcar":{"id":"c_app_qvn_x","params":{"carid":7},"type":"abc"}})",
       {},
       {{"c_app_qvn_x", "0", "TQWebViewController", params}}},
      {"anstat params a list",
       R"({"anstat":{"id":"c_wallet","params":[1]},
                                   "usedcar":{"id":"c_app_qvn_x","params":{"carid":7},"type":1}})",
       {},
       {{"c_app_qvn_x", "1", "TQWebViewController", params}}},
      {"anstat a text",
       R"({"anstat":"c_wallet","usedcar":{"id":"c_app_qvn_x","params":{"carid":7},"type":1}})",
       {},
       {{"c_app_qvn_x", "1", "TQWebViewController", params}}},
      {"usedcar broken, anstat fine",
       R"({"anstat":{"id":"c_wallet","params":{"carid":7}},
                                          "usedcar":{"id":"","params":{"carid":7}}})",
       {{"c_wallet", params}},
       {}},
      {"id not a text",
       R"({"anstat":{"id":5,"params":{}},"usedcar":{"id":["x"],"params":{}}})",
       {},
       {}},
      {"usedcar params missing", R"({"usedcar":{"id":"c_app_qvn_x","type":1}})", {}, {}},
      {"empty parts", R"({"anstat":{},"usedcar":{}})", {}, {}},
      {"not an object", R"([1,2])", {}, {}},
  };
  // Plays the part of recordsSeen_ in expectSinks(): the index of the first agent record not yet
  // checked.
  std::size_t recordsBefore = 0;
  for (const auto& c : cases) {
    auto message = base::parseJson(c.message);
    ASSERT_TRUE(message) << c.name;
    TQLogStatistics::statisticsEvent("TQWebViewController", *message);
    EXPECT_EQ(takeAnalyticsEvents(), c.analytics) << c.name;
    auto all = agentEvents();
    // After the first row has left one record, the second row compares from index 1; a row that
    // sends nothing compares an empty slice.
    EXPECT_EQ(Events(all.begin() + static_cast<long>(recordsBefore), all.end()), c.agent) << c.name;
    recordsBefore = all.size();
  }
}

}  // namespace
