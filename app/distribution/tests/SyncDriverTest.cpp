/*
 * Sets up a signed-in dealer, a loopback server that plays the car sites, and a navigator with a
 * home screen for the sync driver to open over. The app asks for a site's recipe, whose URLs lead
 * back to this server under a host name for each site. The driver then follows the recipe through
 * login, token pages and post. Tests open the driver with a list of sites, wait with settleRows(),
 * and read the row models and the received requests. TearDown() lets running exchanges end before
 * it takes anything apart.
 */
#include "app/distribution/tests/SyncDriverTest.h"

#include <algorithm>
#include <cstdlib>

#include "app/core/network/APIHelper.h"
#include "app/core/network/APIServers.h"
#include "app/core/network/KZNetworkManager.h"
#include "app/core/session/UserInfoModel.h"
#include "app/distribution/TQSyncModel.h"
#include "app/distribution/TQSyncViewController.h"
#include "app/uikit/TQView.h"
#include "app/uikit/TQViewController.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/net/cookie_store.h"
#include "platform/net/reachability.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/progress_hud.h"
#include "tests/support/base/test_environment.h"

namespace synctest {
namespace {

qvtest::Reply page(const std::string& html, const std::string& cookie = "") {
  auto reply = qvtest::Reply::text(html, "text/html; charset=utf-8");
  if (!cookie.empty()) reply.headers.push_back({"Set-Cookie", cookie});
  return reply;
}

qvtest::Reply json(const std::string& body, const std::string& cookie = "") {
  auto reply = qvtest::Reply::json(body);
  if (!cookie.empty()) reply.headers.push_back({"Set-Cookie", cookie});
  return reply;
}

// The value goes into the markup unescaped, so it must not contain quotes.
std::string hidden(const char* name, const char* value) {
  return std::string("<input id=\"") + name + "\" name=\"" + name + "\" type=\"hidden\" value=\"" +
         value + "\" />";
}

}  // namespace

void SyncDriverTest::SetUp() {
  qvtest::NetTest::SetUp();
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the driver's screens need a display: xvfb-run";
  // The reported network state is fixed, so the tests do not depend on the machine's own
  // connection.
  net::Reachability::forceStatus(net::NetworkStatus::ReachableViaWiFi);
  APIServers::reset();
  // The API's addresses are turned to this server, so this has to come after the base set-up,
  // which provides it, and before any screen sends a request.
  APIServers::useSandbox(server.baseUrl());
  config = std::make_unique<ShippedConfig>();
  device::StandIns::analytics().clear();
  auto user = std::make_shared<UserInfoModel>();
  user->userkey = "UK-1";
  user->userid = 77;
  user->dealerid = 88;
  user->kindid = 3;
  user->username = "粤A车行";
  user->pname = "广东";
  user->cname = "广州";
  // The user is saved before any screen exists, since screens read the stored session.
  ASSERT_TRUE(UserInfoModel::saveModel(user));

  answerRecipes();
  answerReports(R"("StatusCode":1)");
  // Each cookie's path keeps it to its own pages, so that a step that carries it shows that it
// named the address the cookie belongs to.
// Site 1: a login that sets its cookie, the page with a fresh subID each time, the post.
  server.on("GET", "/s1/login", page("ok", "s1=in; Path=/s1"));
  // The counter lives in the handler and goes on across requests: the first page carries SUB1, the
  // second SUB2. A post therefore shows which page its subID was read from.
  server.on("GET", "/control/DealerPublishAd", [n = 0](const qvtest::ReceivedRequest&) mutable {
    return page("<form><input type=\"hidden\" name=\"subID\" value=\"SUB" + std::to_string(++n) +
                "\"/></form>");
  });
  server.on("POST", "/s1/post", page("s1 posted"));
  // Site 3: a login by POST and the post.
  server.on("POST", "/s3/login", page("ok", "s3=in; Path=/s3"));
  server.on("POST", "/s3/post", page("s3 posted"));
  // Site 7: the token page and a post answered after a redirect.
  server.on("GET", "/s7/login", page("ok", "s7=in; Path=/s7"));
  server.on("GET", "/uimobileregscript",
            page("<input type=\"hidden\" name=\"token\" id=\"token\" value=\"T58\"/>"));
  server.on("POST", "/s7/post", qvtest::Reply::redirect(url("passport.site7.localhost", "/s7/done")));
  // The last two bytes are not valid UTF-8 although the header names that charset, so whoever
  // reads this answer meets text that cannot be decoded cleanly.
  server.on("GET", "/s7/done", page("s7 posted \xb6\xfe"));
  // Site 6: check-code page, login, back-office home, back-office login, then contact persons,
  // sell-car page and car type configuration, each setting the cookie the next step must carry.
  server.on("GET", "/LoginCheckCode.ashx", page("code", "cc=1; Path=/LoginCheckCode.ashx"));
  server.on("GET", "/s6/login", page("ok", "s6=in; Path=/s6/login"));
  // The fields stand two to a line, so a reader has to find several on one line and go on over
  // line breaks.
  server.on("GET", "/s6/home",
            page(hidden("AppKey", "K") + hidden("AppValue", "V") + "\n" + hidden("OP_UserID", "U") +
                 hidden("Check_Code", "C") + "\n" + hidden("radomCode", "R") +
                 hidden("ClientIP", "1.2.3.4")));
  server.on("POST", "/s6/oslogin", page("ok", "os=1; Path=/s6"));
  // The default contact, 502, is the second one, so simply taking the first entry gives the wrong
  // person.
  server.on("GET", "/DealerLinkMan/GetDealerLinkMans",
            json(R"([{"DVLId":501,"DefaultLinkMan":0},{"DVLId":502, "DefaultLinkMan":1}])", "lm=1; Path=/DealerLinkMan"));
  server.on("GET", "/CarSourceManage/SellCar",
            page("<input name=\"__RequestVerificationToken\" type=\"hidden\" value=\"PT6\" />",
                 "sc=1; Path=/CarSourceManage"));
  server.on("GET", "/SellCar/GetCarTypeConfig",
            json(R"({"returncode":0,"result":[{"CCStatus":1},{"CCStatus":0}]})"));
  server.on("POST", "/s6/post", page("s6 posted"));

  // The check code the dealer typed was read off this page, which left its cookie.
  net::CookieStore::shared().setCookiesFromHeaders(
      {"cc=1; Path=/LoginCheckCode.ashx"}, url("login.site6.localhost", "/LoginCheckCode.ashx"));
  harness = std::make_unique<qvtest::ScreenHarness>(qvtest::Phone::Standard);
  navigator = TQViewController::create();
  // The shared navigator is set before the first view is shown, so app code that asks for it finds
  // this one.
  TQViewController::setSharedNavigator(navigator);
  harness->show(navigator->view());
  home = TQView::create(navigator->vMain()->bounds());
  navigator->openView(home, 0, 0);
  settle();
}

void SyncDriverTest::TearDown() {
  // Requests still running could call back into screens that are about to go, so both the site
  // exchanges and the API calls must have ended first.
  EXPECT_TRUE(qvtest::runUntil([] {
    return KZNetworkManager::sharedManager().operationCount() == 0 && APIHelper::runningCount() == 0;
  }));
  for (const auto& alert : ui::AlertView::shownAlerts())
    alert->dismissWithClickedButtonIndex(0, false);
  ui::ProgressHUD::dismiss();
  // Gives delayed work three seconds to run while the navigator and the screens still exist.
  qvtest::advance(3);
  // The shared pointer is cleared first, so that it does not keep the navigator alive after the
  // reset below.
  TQViewController::setSharedNavigator(nullptr);
  navigator.reset();
  home.reset();
  harness->close();
  harness.reset();
  APIServers::reset();
  config.reset();
  // Requests the closed screens left with the server are answered from this fixture's members
  // (and those of the fixtures built on it), which go before the server does.
  server.stop();
  qvtest::NetTest::TearDown();
}

base::Json SyncDriverTest::recipe(int webId) const {
  const std::string id = std::to_string(webId);
  // A test's own recipe replaces the built-in one as a whole; the two are not merged, so it must
  // name every field it needs.
  if (recipes.contains(id)) return recipes[id];
  base::Json headers = {{"User-Agent", "qv-sync"}};
  switch (webId) {
    case 1:
      return {{"Result", true}, {"WebSiteId", 1},
              {"LoginUrl", url("site1.localhost", "/s1/login")}, {"PostCarHeaders", headers},
              {"PostCarUrl", url("site1.localhost", "/s1/post")},
              {"PostCarData", "a=1&sub={subid}&b={subid}"}};
    case 3:
      // "LoginPostData" goes with a login by POST, the only method the set-up scripts for this
      // site's login page.
      return {{"Result", true}, {"WebSiteId", 3},
              {"LoginUrl", url("passport.site3.localhost", "/s3/login")},
              {"LoginPostData", "u=dealer&p=pw"}, {"PostCarHeaders", headers},
              {"VerifyCodeUrl", url("passport.site3.localhost", "/s3/code.aspx?t={r}")},
              {"PostCarUrl", url("passport.site3.localhost", "/s3/post")},
              {"PostCarData", "car=1"}};
    case 6:
      // The placeholders are percent-encoded, with %7B and %7b mixed, so they must be matched in
      // that form and in either case. The login URL holds CheckCode=OLD, which makes a replaced
      // code easy to tell from the original.
      return {{"Result", true},
              {"WebSiteId", 6},
              {"LoginUrl", url("login.site6.localhost", "/s6/login?u=d&CheckCode=OLD&Pwd=pw")},
              {"PostCarHeaders", headers},
              {"AppHomeIndexUrl", url("dealer.site6.localhost", "/s6/home")},
              {"Oslogin", url("dealer.site6.localhost", "/s6/oslogin")},
              {"CarId", "9001"},
              {"PostCarUrl", url("dealer.site6.localhost", "/s6/post")},
              {"PostCarData",
               "cfg=%7Bconfig%7D&tk=%7brequestverificationtoken%7D&lm=%7BDealerCarSourceLinkMan%7D"
               "&dl=%7bddlLinkman%7d"}};
    case 7:
      // The post data mixes plain and percent-encoded slots: the code appears once as {yzm} and
      // once as %7byzm%7d.
      return {{"Result", true}, {"WebSiteId", 7},
              {"LoginUrl", url("passport.site7.localhost", "/s7/login")}, {"PostCarHeaders", headers},
              {"PostCarUrl", url("passport.site7.localhost", "/s7/post")},
              {"SMSVerifyCodeRequest", url("passport.site7.localhost", "/s7/smskey")},
              {"SMSVerifyCodeSend", url("passport.site7.localhost", "/s7/smssend?key={value}")},
              {"PostCarData",
               "token={token}&phone_yzm={yzm}&captcha_input=%7byzm%7d&captcha_type={type}"}};
    default:
      // The addresses follow from the id: 9 gives host site9.localhost with /s9/login and
      // /s9/post. SetUp() scripts no pages for such sites, so a test has to add those it needs.
      return {{"Result", true}, {"WebSiteId", webId},
              {"LoginUrl", url("site" + id + ".localhost", "/s" + id + "/login")},
              {"PostCarUrl", url("site" + id + ".localhost", "/s" + id + "/post")},
              {"PostCarData", "car=1"}};
  }
}

void SyncDriverTest::answerRecipes() {
  server.on("GET", kRecipePath, [this](const qvtest::ReceivedRequest& request) {
    // The number is read up to the first character that is not a digit, and a missing parameter
    // gives 0, which takes the default recipe. The recipe is built for each request, so changes to
    // `recipes` count from the next one.
    const int site = std::atoi(request.queryValue("websites").value_or("0").c_str());
    return qvtest::Reply::json(base::dumpJson(
        {{"returncode", 0}, {"message", ""}, {"result", base::Json::array({recipe(site)})}}));
  });
}

// `members` goes into the result as a string, exactly as given: a bare list of members without the
// braces of an object.
void SyncDriverTest::answerReports(const std::string& members) {
  server.on("POST", kReportPath, qvtest::Reply::json(base::dumpJson(
                                     {{"returncode", 0}, {"message", ""}, {"result", members}})));
}

std::shared_ptr<TQSyncViewController> SyncDriverTest::open(const std::vector<int>& sites,
                                                           bool taoche,
                                                           std::optional<std::string> code) {
  base::Json accounts = base::Json::array();
  for (int site : sites) accounts.push_back({{"name", "账号"}, {"carSiteId", site}});
  auto driver = TQSyncViewController::create(navigator->vMain()->bounds(), accounts, "3100999",
                                             taoche, std::move(code), "13812345678");
  navigator->openView(driver, 1, 0);
  settle();
  return driver;
}

// Returns false when the wait runs out, so callers should check it. With no rows at all, only the
// running requests are waited for.
bool SyncDriverTest::settleRows(TQSyncViewController& driver) {
  const bool settled = qvtest::runUntil([&] {
    // A row can have its final status while its report is still on the way, so the requests are
    // checked as well as the rows.
    if (KZNetworkManager::sharedManager().operationCount() != 0 || APIHelper::runningCount() != 0)
      return false;
    return std::none_of(driver.arrListView().begin(), driver.arrListView().end(), [](auto& row) {
      // An idle row has not had its turn yet, so it counts as unfinished just like one that is
      // sending.
      return row->mSync()->status == TQSyncStatusSending ||
             row->mSync()->status == TQSyncStatusIdle;
    });
  });
  settle();
  return settled;
}

std::shared_ptr<TQSyncModel> SyncDriverTest::model(TQSyncViewController& driver, int webId) {
  // A site without a row gives null.
  auto row = driver.rowOfSite(webId);
  return row ? row->mSync() : nullptr;
}

std::vector<qvtest::ReceivedRequest> SyncDriverTest::requestsOf(const std::string& path,
                                                                const std::string& host) const {
  std::vector<qvtest::ReceivedRequest> found;
  for (auto& request : server.requestsFor(path)) {
    const std::string named = request.header("Host");
    // The port is cut off before comparing: "site1.localhost:8080" matches "site1.localhost". An
    // empty host accepts all requests of the path.
    if (host.empty() || named.substr(0, named.find(':')) == host) found.push_back(request);
  }
  return found;
}

void SyncDriverTest::settle(double seconds) {
  qvtest::advanceFrameByFrame(seconds);
  harness->settle();
}

// The pointer is taken by value, so callers move theirs in; any strong reference they keep makes
// the check fail.
void SyncDriverTest::closeAndCheckFreed(std::shared_ptr<TQView> screen) {
  std::weak_ptr<TQView> weak = screen;
  // A screen that has already left the view tree is not closed a second time, only checked.
  if (screen->superview()) navigator->closeView(screen, 1);
  screen.reset();
  // The closing screen may still be held while it moves out, so three seconds pass before the
  // check.
  settle(3);
  EXPECT_TRUE(weak.expired()) << "the closed screen is freed";
}

}  // namespace synctest
