#include <gtest/gtest.h>

#include <functional>

#include "app/account/TQLoginViewController.h"
#include "app/core/network/APIServers.h"
#include "app/core/session/TQAreaModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/LaunchApplication.h"
#include "app/shell/TQHomeView.h"
#include "app/shell/TQMainView.h"
#include "app/shell/tests/ShellTest.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "app/web/TQWebView.h"
#include "app/web/TQWebViewController.h"
#include "platform/base/notification_center.h"
#include "platform/device/standin/location_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/view_driver.h"

namespace {

using shelltest::ShellTest;

class HomeTabTest : public ShellTest {
 protected:
  static std::shared_ptr<TQAreaModel> area(const base::Json& fields) {
    auto model = std::make_shared<TQAreaModel>();
    model->setValuesForKeys(fields);
    return model;
  }
  std::string page(const std::string& query) const {
    return APIServers::address(APIServers::kMobilePages) + "/wdx/index/?" + query;
  }
};

TEST_F(HomeTabTest, TheAreaGivesThePageAddressAndTheCityButton) {
  struct Case {
    const char* name;
    base::Json area;  // null: no current area
    const char* query;
    const char* button;
  } cases[] = {
      {"city",
       {{"pid", "1"}, {"pName", "北京"}, {"cid", "201"}, {"cName", "北京市区"}},
       "cid=201&pid=1",
       "北京市区"},
      {"province only", {{"pid", "5"}, {"pName", "河北"}}, "cid=0&pid=5", "河北"},
      {"none", nullptr, "cid=0&pid=0", "全国"},
      {"city without province", {{"cid", "201"}, {"cName", "北京"}}, "cid=0&pid=0", "北京"},
      {"hot area", {{"areaid", "9"}, {"areaName", "珠三角"}}, "cid=0&pid=0", "珠三角"},
      {"six characters",
       {{"pid", "31"}, {"pName", "新疆"}, {"cid", "3101"}, {"cName", "克孜勒苏柯尔"}},
       "cid=3101&pid=31",
       "克孜勒苏柯…"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TQAreaModel::setCurrentArea(c.area.is_null() ? nullptr : area(c.area));
    auto home = TQHomeView::create(ui::Screen::main().bounds());
    EXPECT_EQ(home->getCurrentUrl(), page(c.query));
    EXPECT_EQ(home->vWeb()->url(), page(c.query));
    EXPECT_EQ(home->tbTop()->btnLeft()->titleForState(ui::ControlState::Normal), c.button);
  }
}

TEST_F(HomeTabTest, TheCityButtonShowsItsArrowAfterTheNameAndKeepsTheBarsMargin) {
  const base::Json areas[] = {
      {{"pid", "1"}, {"pName", "北京"}, {"cid", "201"}, {"cName", "北京"}},
      {{"pid", "31"}, {"pName", "新疆"}, {"cid", "3101"}, {"cName", "克孜勒苏柯尔"}},
  };
  for (const auto& fields : areas) {
    TQAreaModel::setCurrentArea(area(fields));
    auto home = TQHomeView::create(ui::Screen::main().bounds());
    auto button = home->tbTop()->btnLeft();
    button->setNeedsLayout();
    button->layoutIfNeeded();
    const ui::Rect name = button->titleLabel()->frame();
    const ui::Rect arrow = button->imageView()->frame();
    SCOPED_TRACE(button->titleForState(ui::ControlState::Normal).value_or(""));
    ASSERT_TRUE(button->imageView()->image()) << "the arrow's picture is shipped";
    EXPECT_EQ(button->convertRectToView(name, home.get()).minX(), 15) << "the top bar's margin";
    EXPECT_GT(name.width(), 20);
    EXPECT_NEAR(arrow.minX(), name.maxX() + 5, 0.01);
    EXPECT_LE(arrow.maxX(), button->bounds().width());
    EXPECT_NEAR(arrow.midY(), name.midY(), 1);
  }
}

TEST_F(HomeTabTest, AnotherPickReloadsAndTellsTheBuyingTabAnEqualOneNothing) {
  TQAreaModel::setCurrentArea(area({{"pid", "5"}, {"pName", "河北"}}));
  auto home = TQHomeView::create(ui::Screen::main().bounds());
  int picks = 0;
  base::NotificationCenter::defaultCenter().addObserver(
      home, TQHomeView::kAreaPickedNotification, nullptr,
      [&picks](const base::Notification&) { ++picks; });
  takeAnalyticsEvents();

  home->selectCityViewControllerAreaModel(area({{"pid", "5"}, {"pName", "河北"}}));
  EXPECT_EQ(picks, 0);
  EXPECT_EQ(home->vWeb()->url(), page("cid=0&pid=5"));
  EXPECT_TRUE(takeAnalyticsEvents().empty());

  home->selectCityViewControllerAreaModel(
      area({{"pid", "5"}, {"pName", "河北"}, {"cid", "501"}, {"cName", "石家庄"}}));
  EXPECT_EQ(picks, 1);
  EXPECT_EQ(home->vWeb()->url(), page("cid=501&pid=5"));
  EXPECT_EQ(home->tbTop()->btnLeft()->titleForState(ui::ControlState::Normal), "石家庄");
  EXPECT_EQ(takeAnalyticsEvents(), std::vector<std::string>{"indexClick"});
  EXPECT_EQ(TQAreaModel::currentArea()->cid, "501");

  // A located area follows the same way; an empty one is ignored.
  TQAreaModel::setCurrentArea(
      area({{"pid", "1"}, {"pName", "北京"}, {"cid", "201"}, {"cName", "北京"}}));
  base::NotificationCenter::defaultCenter().post("refreshLocation");
  EXPECT_EQ(home->vWeb()->url(), page("cid=201&pid=1"));
  EXPECT_EQ(picks, 1);

  std::weak_ptr<TQHomeView> weak = home;
  home.reset();
  EXPECT_TRUE(weak.expired());
}

TEST_F(HomeTabTest, TheCityButtonOpensOnePickerWhosePickReloadsThePage) {
  TQAreaModel::setCurrentArea(area({{"pid", "5"}, {"pName", "河北"}}));
  signIn(1);
  launchApplication();
  passLaunchHost();
  auto home = TQMainView::sharedMainView()->vHome();
  ASSERT_TRUE(home);
  const auto before = navigatorStack();

  qvtest::ViewDriver driver;
  ASSERT_TRUE(driver.tap(home->tbTop()->btnLeft()));
  // The picker covers the button at once; a second tap that still reached it (a double tap
  // delivered together) opens nothing within the second.
  qvtest::advance(0.1);
  home->tbTop()->btnLeft()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
  auto stack = navigatorStack();
  EXPECT_EQ(std::count(stack.begin(), stack.end(), "TQSelectCityViewController"), 1);
  qvtest::advance(TQSelectCityViewController::kSlideDuration);

  // 广州 in the group of the Pearl River cities; the group's list slides in past the debounce.
  qvtest::advance(0.35);
  driver.tap(driver.findOne<ui::Button>("珠三角"));
  qvtest::drainMainLoop();
  qvtest::advance(TQSelectCityViewController::kSlideDuration);
  driver.tap(driver.findByText("广州"));  // the touch goes to the row around the label
  // The panel pops out before the picker reports.
  qvtest::drainMainLoop();
  qvtest::advance(TQSelectCityViewController::kSlideDuration);
  qvtest::drainMainLoop();
  EXPECT_EQ(home->vWeb()->url(), page("cid=440100&pid=440000"));
  EXPECT_EQ(home->tbTop()->btnLeft()->titleForState(ui::ControlState::Normal), "广州");
  // The backdrop fades, then the picker leaves the stack.
  qvtest::advance(TQSelectCityViewController::kSlideDuration);
  qvtest::drainMainLoop();
  qvtest::advance(TQViewController::durationOfOption(0));
  qvtest::drainMainLoop();
  EXPECT_EQ(navigatorStack(), before);
}

// Made while start-up locates the city, the page loads nothing until the city is known, so that
// the nationwide page never goes out first; without a city (refused, an invalid fix, no answer
// in time) it loads the nationwide page, and a fix that comes later still moves it to its city.
TEST_F(HomeTabTest, TheFirstPageWaitsForTheCityLocatedAtStart) {
  const std::string beijing = page("cid=110100&pid=110000");
  const std::string nationwide = page("cid=0&pid=0");
  struct Case {
    const char* name;
    std::function<void(device::LocationStandIn&)> device;
    const char* savedArea;  // "" none; else the saved area's province id
    std::string atLaunch;   // the page asked for as the launch returns
    std::string located;    // once the location's answers are in
  } cases[] = {
      {"a city located", [](auto&) {}, "", "", beijing},
      {"permission refused", [](auto& l) { l.setUserAllowsLocation(false); }, "", "", nationwide},
      {"an invalid fix", [](auto& l) { l.moveTo({39.9, 116.4}, -1); }, "", "", nationwide},
      {"no fix in time", [](auto& l) { l.clearPosition(); }, "", "", ""},
      {"an area saved before", [](auto&) {}, "5", page("cid=0&pid=5"), page("cid=0&pid=5")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    freshSandbox(c.name);
    if (*c.savedArea) TQAreaModel::setCurrentArea(area({{"pid", c.savedArea}, {"pName", "河北"}}));
    c.device(device::StandIns::location());
    signIn(1);
    launchApplication();
    auto home = TQMainView::sharedMainView()->vHome();
    ASSERT_TRUE(home);
    EXPECT_EQ(home->vWeb()->url(), c.atLaunch);
    qvtest::drainMainLoop();
    EXPECT_EQ(home->vWeb()->url(), c.located);
    qvtest::advance(AppDelegate::kCityWaitSeconds);
    EXPECT_EQ(home->vWeb()->url(), c.located.empty() ? nationwide : c.located);
    if (c.located.empty()) {
      device::StandIns::location().moveTo({23.13, 113.26});
      qvtest::drainMainLoop();
      EXPECT_EQ(home->vWeb()->url(), page("cid=440100&pid=440000")) << "the late fix's city";
    }
    passLaunchHost();
    ASSERT_TRUE(waitForAnswers());
  }
}

// The page is the signed-in dealer's and current: a sign-in or a sign-out reloads it, a change of
// the dealer's cars reloads it at once on screen and otherwise when its tab shows again, and so
// does a user other than the one it was loaded for; a tab shown again after no change keeps it.
TEST_F(HomeTabTest, ThePageFollowsTheSignedInDealerAndItsCars) {
  signIn(1);
  launchApplication();
  passLaunchHost();
  auto main = TQMainView::sharedMainView();
  auto home = main->vHome();
  ASSERT_TRUE(home);
  auto page = home->vWeb()->wvMain()->wvBaseMain();
  size_t loads = 1;
  auto loaded = [&] {
    return qvtest::runUntil(
        [&] { return server.requestsFor("/wdx/index/").size() >= loads && !page->isLoading(); },
        60);
  };
  ASSERT_TRUE(loaded());
  auto& center = base::NotificationCenter::defaultCenter();
  auto otherTab = [&] { main->obTab()->selectItemAtIndex(TQMainView::kInventoryTab); };
  auto homeTab = [&] { main->obTab()->selectItemAtIndex(TQMainView::kHomeTab); };
  struct Step {
    const char* name;
    std::function<void()> act;
    bool reloads;
  } steps[] = {
      {"another tab", otherTab, false},
      {"home again, nothing changed", homeTab, false},
      {"a car taken down on screen", [&] { center.post("refreshCarStatus"); }, true},
      {"another tab", otherTab, false},
      {"a car edited out of sight", [&] { center.post("RefreshCarsource"); }, false},
      {"home again after the change", homeTab, true},
      {"another tab", otherTab, false},
      {"another dealer saved",
       [&] {
         auto user = std::make_shared<UserInfoModel>();
         user->mapJson({{"userid", 1002}, {"userkey", "session-2"}, {"islogin", "1"}});
         UserInfoModel::saveModel(user);
       },
       false},
      {"home again for the other dealer", homeTab, true},
      {"a sign-in", [&] { center.post(TQLoginViewController::kLoginSuccessNotification); }, true},
      {"a sign-out", [&] { center.post(AppDelegate::kLogoutNotification); }, true},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    EXPECT_EQ(page->isLoading(), step.reloads);
    if (step.reloads) ++loads;
    ASSERT_TRUE(loaded());
  }
  EXPECT_EQ(server.requestsFor("/wdx/index/").size(), loads);
}

}  // namespace
