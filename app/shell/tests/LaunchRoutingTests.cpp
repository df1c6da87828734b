/*
 * Sends pushes, link addresses, home screen shortcuts and web page links into the launch handler
 * and checks which screen each one opens. The handler turns them into a screen on the shared main
 * navigator, and the tests compare a short text describing that screen with the expected one.
 * After each route the screen is closed and must be freed, so the cases in a table start from the
 * main view alone. Who is signed in, which sites count as the platform's own and where a link came
 * from decide whether anything opens. Pushes are also tried while the application is active and at
 * launch itself.
 */
#include <gtest/gtest.h>

#include "app/buying/TQCarDetailView.h"
#include "app/core/network/WebDomains.h"
#include "app/core/session/UserInfoModel.h"
#include "app/inventory/TQCarStatusListView.h"
#include "app/inventory/TQInventoryManagementController.h"
#include "app/shell/LaunchApplication.h"
#include "app/shell/MainViewController.h"
#include "app/shell/TQAppLaunchHandler.h"
#include "app/shell/TQUrlSchemeModel.h"
#include "app/shell/tests/ShellTest.h"
#include "app/shop/TQShopViewController.h"
#include "app/web/TQWebDetailViewController.h"
#include "app/web/TQWebView.h"
#include "app/web/WebPageSlots.h"
#include "platform/base/text.h"
#include "platform/base/value.h"
#include "platform/device/standin/application_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/banner_view.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/view_driver.h"

namespace {

using shelltest::ShellTest;
using Names = std::vector<std::string>;

// What a routed screen shows: its class, how it came in (0 in place, 1 from the right: the screen
// below then moves half way out to the left) and what it was set up with.
std::string describe(const std::shared_ptr<ui::View>& screen, const ui::View& below) {
  std::string text = screen->className();
  // Both views are read right after the route, before the clock moves, so the frame must already
  // hold the end position of the opening animation.
  text += below.frame().origin.x < 0 ? " 1" : " 0";
  if (auto list = std::dynamic_pointer_cast<TQCarStatusListView>(screen)) {
    text += " style " + std::to_string(list->carStatusListViewStyle()) + " " + list->title();
  } else if (auto car = std::dynamic_pointer_cast<TQCarDetailView>(screen)) {
    // The id is printed as JSON, where a text would carry quotes. "car 123" for a push that sent
    // "123" therefore means the id reached the screen as a number.
    text += " car " + car->mCarInfo()->carid.dump();
  } else if (auto page = std::dynamic_pointer_cast<TQWebDetailViewController>(screen)) {
    // "titled" marks a page whose title was fixed by the link, so the page's own title will not
    // replace it.
    text += " " + page->url() + (page->autoUpdateTitle() ? "" : " titled");
  } else if (auto inventory = std::dynamic_pointer_cast<TQInventoryManagementController>(screen)) {
    text += inventory->isRouter() ? " router" : "";
    text += inventory->hideLoadingToast() ? " quiet" : "";
  } else if (auto shop = std::dynamic_pointer_cast<TQShopViewController>(screen)) {
    text += shop->isRouter() ? " router" : "";
  } else if (auto tab = std::dynamic_pointer_cast<TQTabPageView>(screen)) {
    // Catches screens without a branch above, such as the notification list. A screen that matches
    // none of the casts is described by its class and entry alone, as the wallet is.
    text += tab->isRouter() ? " router" : "";
  }
  return text;
}

// Launches the shell with a signed-in user and leaves the main view as the only screen. The
// helpers rely on that state and check that it is restored after each route.
class LaunchRoutingTest : public ShellTest {
 protected:
  // The sign-in comes before the launch so that the shell starts with a user, and the launch host
  // must have passed before a route can put its screen on the navigator.
  void SetUp() override {
    ShellTest::SetUp();
    signIn(1);
    launchApplication();
    passLaunchHost();
    handler = TQAppLaunchHandler::sharedHandler();
  }
  // Runs `route`, then tells what opened ("" for nothing), closes it and checks it is freed.
  std::string routed(const std::function<void()>& route) {
    auto navigator = MainViewController::sharedVCMain();
    // The count before the route tells whether a screen was added, and it also locates the screen
    // below: with one view before, the new one is at index 1 and the one below at index 0.
    const size_t before = navigator->vMain()->subviews().size();
    route();
    if (navigator->vMain()->subviews().size() == before) return "";
    auto screen = navigator->vMain()->subviews().back();
    std::string text = describe(screen, *navigator->vMain()->subviews()[before - 1]);
    // The local owner is dropped before the screen is closed, so that afterwards anything still
    // alive is held by the shell. The half seconds let the opening and closing animations finish;
    // a running one could hold the view.
    std::weak_ptr<ui::View> weak = screen;
    screen.reset();
    qvtest::advance(0.5);
    navigator->closeView(weak.lock(), 0);
    qvtest::advance(0.5);
    EXPECT_TRUE(weak.expired()) << text << " was not freed";
    EXPECT_EQ(navigatorStack(), (Names{"TQMainView"}));
    return text;
  }
  // Routes the payload as a push that was opened, not as one arriving while the application is
  // active, which would only show a banner.
  std::string pushed(const base::Json& payload) {
    return routed([&] { handler->handlePUSHNotificationWithKeyDict(payload); });
  }
  // Uses the platform as source, so the limit on web addresses from outside does not apply to
  // these cases.
  std::string linked(const std::string& url) {
    return routed(
        [&] { handler->handleSchemeOpenUrl(url, TQAppLaunchHandler::LinkSource::Platform); });
  }
  std::shared_ptr<TQAppLaunchHandler> handler;
};

// "t" picks the area and "st" the screen within it; both may be numbers or texts, as the second
// case shows. With t 3, st 4 needs a car id in "ext" and opens nothing when it is empty, and st 5
// shows the inventory in place where st 0 slides it in. Type 6 needs an address and no particular
// "st". Unknown pairs open nothing.
TEST_F(LaunchRoutingTest, PushesOpenTheirScreensForASignedInDealer) {
  const std::string page = server.baseUrl() + "/page.html";
  struct Case {
    base::Json payload;
    std::string opened;
  } cases[] = {
      {{{"t", 1}, {"st", 0}}, "TQSysNotiList 1 router"},
      {{{"t", "1"}, {"st", "1"}, {"args", {{"ext", "77"}}}}, "TQSysNotiList 1 router"},
      {{{"t", 2}, {"st", 0}}, "TQSalesChanceController 1 router"},
      {{{"t", 3}, {"st", 0}}, "TQInventoryManagementController 1 router quiet"},
      {{{"t", 3}, {"st", 1}}, "TQCarStatusListView 1 style 2 审核未通过车源"},
      {{{"t", 3}, {"st", 2}}, "TQCarStatusListView 1 style 1 在售车源"},
      {{{"t", 3}, {"st", 3}}, "TQCarStatusListView 1 style 6 下架车源"},
      {{{"t", 3}, {"st", 4}, {"args", {{"ext", "123"}}}}, "TQCarDetailView 1 car 123"},
      {{{"t", 3}, {"st", 4}, {"args", {{"ext", ""}}}}, ""},
      {{{"t", 3}, {"st", 5}}, "TQInventoryManagementController 0 router quiet"},
      {{{"t", 3}, {"st", 6}}, "TQCarStatusListView 1 style 4 草稿箱"},
      {{{"t", 3}, {"st", 7}}, "TQCarStatusListView 1 style 5 审核中车源"},
      {{{"t", 3}, {"st", 8}}, ""},
      {{{"t", 4}, {"st", 0}}, ""},
      {{{"t", 4}, {"st", 1}}, "TQWalletController 1"},
      {{{"t", 4}, {"st", 2}}, "TQShopSalesListView 1 router"},
      {{{"t", 5}, {"st", 9}}, ""},
      {{{"t", 6}, {"st", 3}, {"args", {{"ext", page}}}}, "TQWebDetailViewController 1 " + page},
      {{{"t", 6}}, ""},
      {{{"t", 2}, {"st", 1}}, ""},
      {{{"t", 7}}, ""},
  };
  auto& application = device::StandIns::application();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.payload.dump());
    // Set again for each case, because the route before has cleared it. A payload that opens no
    // screen must clear it too.
    application.setApplicationIconBadgeNumber(4);
    EXPECT_EQ(pushed(c.payload), c.opened);
    EXPECT_EQ(application.applicationIconBadgeNumber(), 0) << "every push clears the badge";
  }
}

// The function name follows the host, or is the host itself when there is no path, as in the tool
// case. Scheme and function ignore case, and a path of two parts such as car/detail matches
// nothing.
TEST_F(LaunchRoutingTest, AddressesAndShortcutsRouteByFunctionWhateverItsCase) {
  const std::string page = server.baseUrl() + "/a.html";
  // Builds the address with the application's own encoder, so these cases also check that what it
  // encodes is decoded to the same parameters.
  const auto web = [](const base::Json& param) {
    return *TQUrlSchemeModel::schemeURLwithFunctionString("web", param);
  };
  // "param" is percent-encoded JSON: %7B%22carid%22%3A1%7D reads {"carid":1}. A car detail link
  // opens only with a car id in it, so an empty object, broken JSON and a missing param all open
  // nothing, while a web link without an address opens an empty screen.
  struct Case {
    std::string url;
    std::string opened;
  } cases[] = {
      {"tesmarin://x/salecar", "TQInventoryManagementController 0 router quiet"},
      {"TESMARIN://x/SALECAR", "TQInventoryManagementController 0 router quiet"},
      {"tesmarin://tool", "TQShopViewController 1 router"},
      {"tesmarin://x/carstorage?param=%7B%22carid%22%3A1%7D",
       "TQInventoryManagementController 1 router quiet"},
      {"tesmarin://x/cardetail?param=%7B%22carid%22%3A%2288%22%7D", "TQCarDetailView 1 car 88"},
      {"tesmarin://x/cardetail?param=%7B%7D", ""},
      {"tesmarin://x/cardetail?param=not-json", ""},
      {"tesmarin://x/cardetail", ""},
      {web({{"url", page}, {"title", "活动"}}), "TQWebDetailViewController 1 " + page + " titled"},
      {web({{"title", ""}}), "TQWebDetailViewController 1 "},
      {"tesmarin://x/launch", ""},
      {"tesmarin://x/car/detail", ""},
      {"tesmarin://x/nosuch", ""},
      {"other://x/salecar", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(linked(c.url), c.opened);
  }

  // The type is compared as a whole: SaleCars, one letter longer than a known one, opens nothing.
  struct Shortcut {
    const char* type;
    const char* opened;
  } shortcuts[] = {
      {"com.quorvane.dealer.SaleCar", "TQInventoryManagementController 0 router quiet"},
      {"com.quorvane.dealer.Store", "TQShopViewController 1 router"},
      {"com.quorvane.dealer.SaleChance", "TQSalesChanceController 1 router"},
      {"com.quorvane.dealer.SaleCars", ""},
  };
  for (const auto& s : shortcuts) {
    SCOPED_TRACE(s.type);
    EXPECT_EQ(routed([&] {
                handler->handleShortcutItemWithKeyDict({{"type", s.type}, {"title", "t"}});
              }),
              s.opened);
  }
}

// Being signed out stops links and pushes alike. The last link still returns true, so the result
// tells that the address was taken up and not that a screen opened; the stack of one view shows
// that no login screen came either.
TEST_F(LaunchRoutingTest, NothingOpensSignedOutAndNoLoginIsAskedFor) {
  UserInfoModel::deleteModel();
  EXPECT_EQ(linked("tesmarin://x/salecar"), "");
  EXPECT_EQ(pushed({{"t", 3}, {"st", 4}, {"args", {{"ext", "123"}}}}), "");
  EXPECT_TRUE(handler->handleSchemeOpenUrl("tesmarin://x/mywallet",
                                           TQAppLaunchHandler::LinkSource::Outside));
  EXPECT_EQ(navigatorStack(), (Names{"TQMainView"}));
}

// The false says that the page is not the platform's own. That limits web addresses only, so the
// wallet still opens.
TEST_F(LaunchRoutingTest, LinksOfWebPagesGoThroughTheRouter) {
  ASSERT_TRUE(WebPageSlots::handleSchemeOpenUrl());
  EXPECT_EQ(routed([] { WebPageSlots::handleSchemeOpenUrl()("tesmarin://x/mywallet", false); }),
            "TQWalletController 1");
}

// Every opener of a web page screen shows web pages only; the web route for a link from outside
// the platform (another application, a page of another site) shows only the platform's own. What
// it refuses opens nothing (a screen already open keeps its page) and is said on the console.
TEST_F(LaunchRoutingTest, EveryOpenerOfAWebScreenOpensWebPagesAndFromOutsideOnlyThePlatformsOwn) {
  // The test server is reached both by its loopback number and as localhost. Naming only the
  // number as the listing site makes the same server answer as the platform's own site and as a
  // foreign one.
  WebDomains::setListingSite("127.0.0.1");
  WebDomains::setParentGroupSite("group.quorvane.test");
  using Source = TQAppLaunchHandler::LinkSource;
  const auto web = [](const std::string& url) {
    return *TQUrlSchemeModel::schemeURLwithFunctionString("web", {{"url", url}});
  };
  // Wraps an address in the platform's page link. It is percent-encoded so that its own characters
  // cannot end the "rd" value early.
  const auto pageLink = [this](const std::string& url) {
    return server.url("/webview?rd=" + base::percentEncode(url));
  };
  // This page is never put on the navigator, so a screen counted after its link was followed must
  // have been opened by that link.
  auto linkingPage =
      TQWebViewController::create(MainViewController::sharedVCMain()->view()->bounds());
  // One way for an address to reach a web screen, with what is to be expected when the address is
  // refused.
  struct From {
    const char* name;
    std::function<void(const std::string& url)> open;
    // True where the address itself comes from outside and is held to the platform's own sites;
    // false where any web page may open.
    bool outside;
    // What the screen the opener loads into shows when it refuses ("": no screen opens).
    std::function<std::string(const std::string& url)> keeps = nullptr;
  };
  // For openers that put up their own detail screen first: after a refusal that screen is there
  // with an empty address.
  const auto empty = [](const std::string&) { return std::string(); };
  // Follows a link inside an open detail screen by asking its delegate method directly. The
  // request's address equals the main document's, which makes it a load of the page itself and not
  // of a frame within it.
  const auto detailScreenLink = [&](const std::string& link) {
    auto detail =
        TQWebDetailViewController::create(MainViewController::sharedVCMain()->view()->bounds());
    MainViewController::sharedVCMain()->openView(detail, 1, 0);
    web::Request request;
    request.url = link;
    request.mainDocumentUrl = link;
    detail->webViewShouldStartLoadWithRequest(*detail->wvMain(), request,
                                              web::NavigationType::LinkClicked);
  };
  const From sources[] = {
      {"a page link",
       [&](const std::string& url) { linkingPage->redirectForParseUrl(pageLink(url)); }, false},
      {"a page link in a detail screen",
       [&](const std::string& url) { detailScreenLink(pageLink(url)); }, false, empty},
      {"the advert's link",
       [&](const std::string& url) {
         auto detail = TQWebDetailViewController::create(
             MainViewController::sharedVCMain()->view()->bounds());
         MainViewController::sharedVCMain()->openView(detail, 1, 0);
         detail->loadWebPage(url);
       },
       false, empty},
      {"another application's link to a page link",
       [&](const std::string& url) {
         // The link from outside is a page link on the platform's own site, so the route accepts
         // it whatever it wraps. The wrapped address is judged only when the screen loads the page
         // link, by then as the platform's own, which is why this source is not marked outside.
         // After a refusal the screen keeps the page link.
         handler->handleSchemeOpenUrl(web(pageLink(url)), Source::Outside);
         // The route's screen loads the platform's page link in place.
         auto screen = std::dynamic_pointer_cast<TQWebDetailViewController>(
             MainViewController::sharedVCMain()->vMain()->subviews().back());
         // Leaves only this lambda when it fails; the loop goes on and reports the difference in
         // its own checks.
         ASSERT_TRUE(screen);
         web::Request request;
         request.url = request.mainDocumentUrl = screen->url();
         screen->webViewShouldStartLoadWithRequest(*screen->wvMain(), request,
                                                   web::NavigationType::Other);
       },
       false, pageLink},
      {"a push",
       [&](const std::string& url) {
         handler->handlePUSHNotificationWithKeyDict({{"t", 6}, {"args", {{"ext", url}}}});
       },
       false},
      {"a platform page",
       [&](const std::string& url) { WebPageSlots::handleSchemeOpenUrl()(web(url), true); }, false},
      {"another site's page",
       [&](const std::string& url) { WebPageSlots::handleSchemeOpenUrl()(web(url), false); }, true},
      {"another application",
       [&](const std::string& url) { handler->handleSchemeOpenUrl(web(url), Source::Outside); },
       true},
  };
  // An address with the two facts that decide its fate: whether it is a web page at all, and
  // whether its host is one of the platform's sites.
  struct Address {
    std::string url;
    bool webPage;
    bool platformSite;
  };
  // In the third address the loopback number stands before the "@" and is a user name, so the host
  // is localhost and the site is foreign. In the fourth a backslash precedes the "@"; it counts as
  // no web page and is refused from each source. The rest use schemes that are not for web pages.
  const Address addresses[] = {
      {server.url("/a.html"), true, true},
      {server.urlWithHost("localhost", "/a.html"), true, false},
      {server.urlWithHost("127.0.0.1@localhost", "/a.html"), true, false},
      {server.urlWithHost("localhost", "\\@127.0.0.1/a.html"), false, false},
      {"file:///etc/passwd", false, false},
      {"javascript:alert(document.cookie)", false, false},
      {"data:text/html,<script>alert(1)</script>", false, false},
      {"about:blank", false, false},
      {"ftp://127.0.0.1/a.html", false, false},
  };
  for (const auto& from : sources) {
    for (const auto& address : addresses) {
      SCOPED_TRACE(std::string(from.name) + " " + address.url);
      // The localhost page, for example, opens from a push but not from another application, while
      // a file address opens from neither.
      const bool opens = address.webPage && (address.platformSite || !from.outside);
      // The capture must be ended before the next pass starts one, since GoogleTest allows a
      // single capture of stderr at a time. Reading the text right after the route does that.
      testing::internal::CaptureStderr();
      const std::string opened = routed([&] { from.open(address.url); });
      const std::string console = testing::internal::GetCapturedStderr();
      const std::string screen = "TQWebDetailViewController 1 ";
      // Three outcomes: the address itself when it opens, the page the opener's screen keeps when
      // it is refused there, and no screen when the opener has none. The "1" holds for all, as
      // these screens come in from the right.
      EXPECT_EQ(opened, opens        ? screen + address.url
                        : from.keeps ? screen + from.keeps(address.url)
                                     : "");
      // Refusing to open a screen and refusing to load into one are worded differently, and either
      // will do. An address that opens must produce neither.
      const bool said = console.find("not opening " + address.url) != std::string::npos ||
                        console.find("not loading " + address.url) != std::string::npos;
      EXPECT_EQ(said, !opens) << console;
    }
  }
  // The sites are static settings, so they are put back for the tests that run afterwards in the
  // same program.
  WebDomains::reset();
}

// While the application is active a push must not change the screen by itself; it waits behind a
// banner, and only a tap sends its payload through the routing.
TEST_F(LaunchRoutingTest, PushWhileActiveShowsABannerWhoseTapRoutes) {
  const base::Json payload = {{"t", 4}, {"st", 1}, {"aps", {{"alert", "钱包到账"}}}};
  handler->handleActiveStatePUSHNotificationWithKeyDict(payload);
  auto banner = handler->miniNoti();
  ASSERT_TRUE(banner);
  qvtest::advance(0.3);
  EXPECT_TRUE(banner->isShowing());
  EXPECT_EQ(navigatorStack(), (Names{"TQMainView", "BannerView"}));
  // Waits out the banner's time and half a second more for it to leave. The view remains on the
  // navigator's stack afterwards, so isShowing and not the stack tells whether it can be seen.
  qvtest::advance(TQAppLaunchHandler::kBannerDuration + 0.5);
  EXPECT_FALSE(banner->isShowing()) << "untouched, it goes by itself and routes nothing";
  EXPECT_EQ(navigatorStack().back(), "BannerView");

  handler->handleActiveStatePUSHNotificationWithKeyDict(payload);
  qvtest::advance(0.3);
  qvtest::ViewDriver driver;
  // The banner is asked for again, since the second push may have put another one in place of the
  // first. The 0.3 s before it let the banner slide in, so that the tap meets it.
  ASSERT_TRUE(driver.tap(handler->miniNoti()));
  qvtest::advance(0.5);
  EXPECT_EQ(navigatorStack().back(), "TQWalletController");
}

// Starts without launching, unlike the fixture above, because here the options have to be handed
// to the launch itself.
class LaunchOptionsRoutingTest : public ShellTest {};

// All three ways in are given at once, each leading to a different screen. Only the car list of
// the push may lie on the main view; a wallet or shop in the stack would mean that the address or
// the shortcut was routed too.
TEST_F(LaunchOptionsRoutingTest, APushAndAnAddressAtLaunchRouteOnlyThePush) {
  signIn(1);
  device::LaunchOptions options;
  options.remoteNotification = base::Json{{"t", 3}, {"st", 2}};
  options.url = "tesmarin://x/mywallet";
  options.shortcutItem = device::ShortcutItem{"com.quorvane.dealer.Store", "店铺", "", ""};
  launchApplication(options);
  passLaunchHost();
  // The route runs once the launch host has passed, and the half second lets the screen finish
  // coming in before the stack is read.
  qvtest::advance(0.5);
  EXPECT_EQ(navigatorStack(), (Names{"TQMainView", "TQCarStatusListView"}));
  EXPECT_EQ(TQAppLaunchHandler::sharedHandler()->launchType(),
            TQAppLaunchHandler::LaunchType::Push);
}

}  // namespace
