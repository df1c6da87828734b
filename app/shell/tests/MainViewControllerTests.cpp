/*
 * Launches the whole application against the fixture's local server and checks what the navigator
 * then does: which screens it stacks, how they slide, who hears a login, and how the device id and
 * the leads count arrive. A test first saves what the launch should find, launches, and in most
 * cases runs the launch host out before it acts on the navigator. Animations and delays pass by
 * advancing the test clock, while server answers are waited for by polling. The stack is read from
 * the navigator's subviews, bottom screen first.
 */
#include <gtest/gtest.h>

#include "app/account/TQLoginViewController.h"
#include "app/core/session/TQAreaModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/KZCacheManager.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/LaunchApplication.h"
#include "app/shell/LaunchViewController.h"
#include "app/shell/MainViewController.h"
#include "app/shell/RootViewController.h"
#include "app/shell/TQMainView.h"
#include "app/shell/tests/ShellTest.h"
#include "app/shop/TQShopViewController.h"
#include "app/stats/log/KZCollectAgent.h"
#include "app/uikit/TQTabBarItem.h"
#include "app/uikit/TQTopBar.h"
#include "platform/base/notification_center.h"
#include "platform/device/standin/location_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/window.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/view_driver.h"

namespace {

using shelltest::ShellTest;
using Names = std::vector<std::string>;

class NavigatorTest : public ShellTest {};

TEST_F(NavigatorTest, FirstLaunchShowsTheLoginScreenOverTheMainTabsUnderTheLaunchHost) {
  auto delegate = launchApplication();
  ASSERT_TRUE(delegate);
  EXPECT_EQ(AppDelegate::sharedAppDelegate(), delegate);
  EXPECT_TRUE(delegate->window()->isKeyWindow());
  EXPECT_EQ(navigatorStack(), (Names{"TQMainView", "TQLoginViewController"}));
  // The home tab (with its page inside) was shown while the main tab screen was made, then again
  // when it opened, and hidden under the login screen; the main tab screen itself reports no page
  // views. The launch host's bare bottom screen reports as the base class.
  const Names home = {"begin TQWebView", "begin TQWebViewController", "begin TQHomeView"};
  Names expected = home;
  expected.insert(expected.end(), home.begin(), home.end());
  expected.insert(expected.end(), {"end TQWebView", "end TQWebViewController", "end TQHomeView",
                                   "begin TQLoginViewController", "begin TQView", "end TQView",
                                   "begin TQPreLaunchViewController"});
  // Taking the page views also empties the recorder. The order counts here, since the whole list
  // is compared.
  EXPECT_EQ(takePageViews(), expected);
  EXPECT_EQ(KZCollectAgent::shareCollect()->startType(), 0u);
  EXPECT_EQ(device::StandIns::location().authorizationRequests(), (Names{"always"}));
  EXPECT_TRUE(delegate->isLocating());

  auto root = delegate->vcRoot();
  ASSERT_TRUE(root->vcLaunch());
  // The last subview is drawn on top, so the host's view being last means that it hides the
  // navigator; after the host has gone the navigator's view is last.
  EXPECT_EQ(root->view()->subviews().back(), root->vcLaunch()->view()) << "the host covers";
  passLaunchHost();
  EXPECT_EQ(root->vcLaunch(), nullptr);
  EXPECT_EQ(root->view()->subviews().back(), root->vcMain()->view());

  // A request reaching the server does not mean its answer has been handled, so the id is waited
  // for separately.
  ASSERT_TRUE(waitForRequests("/wdx/v1/Push/regUser.ashx"));
  EXPECT_TRUE(qvtest::runUntil(
      [] { return KZCacheManager::sharedCacheManagerForApp()->currentDeviceid() == 4711; }));
  EXPECT_TRUE(waitForRequests("/wdx/v14/clue/GetClueCount.ashx"))
      << "the navigator counts leads once it appears";
}

TEST_F(NavigatorTest, WhatIsSavedDecidesTheLoginScreenAndLocation) {
  struct Case {
    const char* name;
    long long userType;  // 0: nobody
    const char* islogin;
    bool cachedArea;
    Names stack;
    bool locating;
  };
  // Location follows the cached area here: the first two cases have none and start locating, the
  // third has one and does not. The login screen follows the user: it opens for nobody and for a
  // user whose islogin is 0.
  const Case cases[] = {
      {"signed-in dealer", 1, "1", false, {"TQMainView"}, true},
      {"first password never changed",
       1,
       "0",
       false,
       {"TQMainView", "TQLoginViewController"},
       true},
      {"cached area", 0, "", true, {"TQMainView", "TQLoginViewController"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a folder of its own, so a user or area saved by the one before is not found.
    // It must be opened before anything is saved, and the saving must come before the launch that
    // reads it.
    freshSandbox(c.name);
    if (c.userType) signIn(c.userType, c.islogin);
    if (c.cachedArea) TQAreaModel::setCurrentArea(TQAreaModel::areaModelWithCityid("440100"));
    auto delegate = launchApplication();
    EXPECT_EQ(navigatorStack(), c.stack);
    EXPECT_EQ(delegate->isLocating(), c.locating);
    // Launching with such a user also drops the saved record, so nothing is left to load
    // afterwards.
    if (std::string(c.islogin) == "0") {
      EXPECT_EQ(UserInfoModel::loadModel(), nullptr);
    }
    // Runs out this launch's advert request and fade before the next case launches again.
    passLaunchHost();
  }
}

TEST_F(NavigatorTest, LaunchFromAPushStartsTheLogAgentAsSuch) {
  device::LaunchOptions options;
  options.remoteNotification = base::Json{{"t", 3}, {"aps", {{"alert", "新线索"}}}};
  launchApplication(options);
  // A plain launch gives start type 0, as the first test checks; a remote notification in the
  // launch options gives 1.
  EXPECT_EQ(KZCollectAgent::shareCollect()->startType(), 1u);
  const auto events = takeAnalyticsEvents();
  EXPECT_NE(std::find(events.begin(), events.end(), "openPush"), events.end());
  passLaunchHost();
}

TEST_F(NavigatorTest, LoginOpensOnceAndTheLatestBlockHearsTheSuccess) {
  signIn(1);
  launchApplication();
  passLaunchHost();
  auto navigator = MainViewController::sharedVCMain();
  std::vector<std::string> heard;
  // This block must stay silent: the second call finds the login screen already open, adds no
  // other, and puts its own block in this one's place.
  navigator->userLogin([&](bool, std::shared_ptr<UserInfoModel>) { heard.push_back("first"); });
  navigator->userLogin([&](bool success, std::shared_ptr<UserInfoModel>) {
    heard.push_back(success ? "second: yes" : "second: no");
  });
  EXPECT_EQ(navigatorStack(), (Names{"TQMainView", "TQLoginViewController"}));
  qvtest::advance(0.3);
  auto login = TQLoginViewController::sharedLogin(
      [&](bool, std::shared_ptr<UserInfoModel>) { heard.push_back("direct"); });
  // Another caller's block replaces the navigator's; the navigator's next call puts it back.
  navigator->userLogin([&](bool success, std::shared_ptr<UserInfoModel>) {
    heard.push_back(success ? "third: yes" : "third: no");
  });
  // Four blocks were handed over in turn: first, second, direct, third. Only the last is called,
  // and once.
  login->loginDidFinish(true, 0, std::nullopt, UserInfoModel::loadModel());
  EXPECT_EQ(heard, (Names{"third: yes"}));
  // The screen waits for this delay before it starts to close, so the time for the closing itself
  // is advanced separately.
  qvtest::advance(TQLoginViewController::kCloseDelay);
  qvtest::advance(0.3);
  EXPECT_EQ(navigatorStack(), (Names{"TQMainView"}));
  EXPECT_FALSE(login->isShowing());
}

TEST_F(NavigatorTest, DeviceIdIsKeptOnlyWhenNewAndPositive) {
  struct Case {
    const char* answer;
    long long cachedBefore;
    long long cachedAfter;
  };
  // With 5 cached, an answer of 0 or -3, or of 12 under return code 1, leaves 5 in place. An id
  // sent as text is accepted too: "13" replaces 5 with 13.
  const Case cases[] = {
      {R"({"returncode":0,"result":{"deviceid":12}})", 0, 12},
      {R"({"returncode":0,"result":{"deviceid":0}})", 5, 5},
      {R"({"returncode":0,"result":{"deviceid":-3}})", 5, 5},
      {R"({"returncode":1,"result":{"deviceid":12}})", 5, 5},
      {R"({"returncode":0,"result":{"deviceid":"13"}})", 5, 13},
  };
  signIn(1);
  KZCacheManager::sharedCacheManagerForApp()->setDeviceid(1);
  launchApplication();
  passLaunchHost();
  auto navigator = MainViewController::sharedVCMain();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    server.on("POST", "/wdx/v1/Push/regUser.ashx", qvtest::Reply::json(c.answer));
    auto cache = KZCacheManager::sharedCacheManagerForApp();
    cache->setDeviceid(c.cachedBefore);
    // The launch and the earlier cases may have sent this request already, so the wait below is
    // for one more than were seen so far.
    const size_t before = server.requestsFor("/wdx/v1/Push/regUser.ashx").size();
    navigator->registDevice();
    ASSERT_TRUE(waitForRequests("/wdx/v1/Push/regUser.ashx", before + 1));
    // Needed for the cases where nothing may change: without it the cached 5 would be compared
    // before the answer had a chance to overwrite it.
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(cache->currentDeviceid(), c.cachedAfter);
  }
}

// The navigator counts new leads when it appears and the main tab screen again after every login;
// the count lands on the leads tab's badge.
TEST_F(NavigatorTest, LeadsBadgeFollowsTheServerAtAppearanceAndAfterLogin) {
  const std::string path = "/wdx/v14/clue/GetClueCount.ashx";
  server.on("GET", path, qvtest::Reply::json(R"({"returncode":0,"result":{"cluecount":150}})"));
  launchApplication();
  ASSERT_TRUE(waitForRequests(path));
  auto leads = TQMainView::sharedMainView()->obTab()->itemAtIndex(TQMainView::kLeadsTab);
  // The badge carries the count as text and in full, so 150 is not shortened.
  ASSERT_TRUE(qvtest::runUntil([&] { return leads->badgeValue() == "150"; }));
  passLaunchHost();

  // The new answer has to be in place before the login is finished, since that is what sends the
  // second request.
  server.on("GET", path, qvtest::Reply::json(R"({"returncode":0,"result":{"cluecount":4}})"));
  signIn(1);
  // As the login helper ends a login: the screen's completion, then the login notice.
  TQLoginViewController::sharedLogin(nullptr)->loginDidFinish(true, 0, std::nullopt,
                                                              UserInfoModel::loadModel());
  base::NotificationCenter::defaultCenter().post(TQLoginViewController::kLoginSuccessNotification);
  // The server's record covers the whole test, so 2 means the request made at appearance plus one
  // after the login.
  ASSERT_TRUE(waitForRequests(path, 2));
  EXPECT_TRUE(qvtest::runUntil([&] { return leads->badgeValue() == "4"; }));
  qvtest::advance(TQLoginViewController::kCloseDelay);
  qvtest::advance(0.3);
}

// Half-way through the navigator's slides what shows is half-way too: the opening screen from
// the right edge, the one below moving off to the left by half as much; then the closing one out
// to the right again. Touches and the tree read where the screens end.
TEST_F(NavigatorTest, OpeningAndClosingScreensSlideOnScreen) {
  signIn(1);
  launchApplication();
  passLaunchHost();
  auto navigator = MainViewController::sharedVCMain();
  const double width = navigator->vMain()->bounds().size.width;
  auto below = navigator->vMain()->subviews().back();
  // Reads where the view is drawn at this moment, not its frame. The layer's position is the
  // view's centre, so half the width is taken off: a 320 wide view centred at 480 has its left
  // edge at 320.
  auto shownMinX = [](const ui::View& view) {
    const auto position = view.layer()->presentationValue("position");
    return std::get<ui::Point>(*position).x - view.bounds().size.width / 2;
  };
  // Only a weak reference leaves the block below, so the test itself does not keep the page alive
  // and can see when it is freed.
  std::weak_ptr<TQShopViewController> weak;
  {
    auto page = TQShopViewController::create(navigator->vMain()->bounds(), true);
    weak = page;
    navigator->openView(page, 1, 0);
    EXPECT_EQ(page->frame().origin.x, 0) << "in place in the model at once";
    EXPECT_NEAR(shownMinX(*page), width, 0.01);
    // The slide takes 0.2 s, so this is its middle. With a width of 320 the page's left edge is at
    // 160 and the lower screen's at -80, on its way to -160.
    qvtest::advance(0.1);
    EXPECT_NEAR(shownMinX(*page), width / 2, 0.01);
    EXPECT_NEAR(shownMinX(*below), -width / 4, 0.01);
    qvtest::advance(0.15);
    EXPECT_EQ(shownMinX(*page), 0);
  }
  navigator->closeView(weak.lock(), 1);
  // The closing slide passes through the same middle positions in reverse, and the page must still
  // exist for it to be drawn.
  qvtest::advance(0.1);
  ASSERT_FALSE(weak.expired());
  EXPECT_NEAR(shownMinX(*weak.lock()), width / 2, 0.01);
  EXPECT_NEAR(shownMinX(*below), -width / 4, 0.01);
  qvtest::advance(0.15);
  EXPECT_EQ(shownMinX(*below), 0);
  EXPECT_TRUE(weak.expired()) << "freed once it slid out";
}

// A tab screen opened as a page closes with its back button and is freed when the close ends.
TEST_F(NavigatorTest, TabScreenOpenedAsAPageClosesWithItsBackButtonAndIsFreed) {
  signIn(1);
  launchApplication();
  passLaunchHost();
  auto navigator = MainViewController::sharedVCMain();
  std::weak_ptr<TQShopViewController> weak;
  {
    auto page = TQShopViewController::create(navigator->vMain()->bounds(), true);
    weak = page;
    navigator->openView(page, 1, 0);
  }
  // Lets the opening slide end, so that the button is tapped where it comes to rest.
  qvtest::advance(0.2);
  qvtest::ViewDriver driver;
  qvtest::advance(0.5);  // past the tap debounce
  ASSERT_TRUE(driver.tap(weak.lock()->headView()->btnBack()));
  // The tap only starts the close: the page stays in the stack while it slides out and leaves it
  // when the slide ends.
  EXPECT_EQ(navigatorStack(), (Names{"TQMainView", "TQShopViewController"}));
  qvtest::advance(0.2);
  EXPECT_EQ(navigatorStack(), (Names{"TQMainView"}));
  EXPECT_TRUE(weak.expired());
}

}  // namespace
