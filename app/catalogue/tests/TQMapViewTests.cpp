// The shop's map page as a dealer uses it: the pin it supplies to its map, the navigation button's
// refusals and choice sheet, the hand-off to the chosen application and going back, through the
// view driver on the manual clock.

#include <gtest/gtest.h>

#include "app/catalogue/NavigationHelper.h"
#include "app/catalogue/TQLocationConverter.h"
#include "app/catalogue/TQMapView.h"
#include "app/records/TQBusinessInfoModel.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/application_stand_in.h"
#include "platform/device/standin/location_stand_in.h"
#include "platform/device/standin/map_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/net/reachability.h"
#include "platform/ui/action_sheet.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_hud.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"
#include "tests/support/ui/sheet_driver.h"

namespace {

// A BD-09 position: the hand-off test converts it with bd09ToGcj02() to get what the system's map
// application should receive.
constexpr device::Coordinate kShop{23.135, 113.276};

// The position passes through floats, which near 113 are about 7.6e-6 apart. Comparisons with
// kShop therefore need a tolerance such as 1e-5.
std::shared_ptr<TQBusinessInfoModel> shop(float latitude, float longtitude) {
  auto info = std::make_shared<TQBusinessInfoModel>();
  info->latitude = latitude;
  info->longtitude = longtitude;
  info->username = "宏达车行";
  info->address = "天河路1号";
  return info;
}

// Analytics events as "id" or "id {attributes}", in order.
std::vector<std::string> events() {
  std::vector<std::string> lines;
  // An event without attributes holds a null JSON value; dumping it would add the word "null"
  // after the id.
  for (const auto& event : device::StandIns::analytics().events())
    lines.push_back(event.attributes.is_null() ? event.id
                                               : event.id + " " + event.attributes.dump());
  return lines;
}

// Puts a home view at the bottom of the navigator's stack, so that closing a map page has
// something to return to. Network, map and location are set to working values first, and a test
// that needs a refusal changes just the one it is about.
class MapPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    net::Reachability::forceStatus(net::NetworkStatus::ReachableViaWiFi);
    device::StandIns::map().start("key");
    device::StandIns::location().setAuthorizationStatus(
        device::AuthorizationStatus::AuthorizedWhenInUse);
    device::StandIns::location().moveTo({23.13, 113.26});
    navigator = TQViewController::create();
    TQViewController::setSharedNavigator(navigator);
    harness.show(navigator->view());
    home = TQView::create(navigator->vMain()->bounds());
    navigator->openView(home, 0, 0);
  }
  void TearDown() override {
    // The toast is shared by the whole process. One still showing at the end of a test would be
    // seen by the next, so it is dismissed and given a second of the manual clock to go.
    ui::ProgressHUD::dismiss();
    qvtest::advance(1);
    TQViewController::setSharedNavigator(nullptr);
    navigator.reset();
    home.reset();
    harness.close();
    // The forced status is global too and would outlive the fixture.
    net::Reachability::clearForcedStatus();
  }

  // Returns a weak pointer, so the page lives only as long as the view stack holds it and
  // expired() can prove that closing frees it. The events are cleared after the slide, which drops
  // those of building and opening the page; a test then sees what its own taps report.
  std::weak_ptr<TQMapView> open(std::shared_ptr<TQBusinessInfoModel> info) {
    auto page = TQMapView::create(navigator->vMain()->bounds(), std::move(info));
    navigator->openView(page, 1, 0);
    driver().wait(TQViewController::durationOfOption(1));
    device::StandIns::analytics().clear();
    return page;
  }
  void tapNavigate() { driver().tap(driver().findOne<ui::Button>("导航")); }
  std::vector<std::string> sheetTitles() { return qvtest::sheetTitles(driver()); }
  // Lets the hand-off locate the device too.
  void choose(const char* title) { qvtest::chooseInSheet(driver(), title); }
  std::optional<std::string> toast() const {
    // Visibility is asked first, so the text of a toast that has already gone is not taken for a
    // current one.
    if (!ui::ProgressHUD::isVisible()) return std::nullopt;
    return ui::ProgressHUD::status();
  }
  qvtest::ViewDriver& driver() { return harness.driver(); }

  qvtest::ScreenHarness harness{qvtest::Phone::Standard};  // first: closes last
  std::shared_ptr<TQViewController> navigator;
  std::shared_ptr<TQView> home;
};

TEST_F(MapPageTest, ThePageIsItsMapsDelegateAndPinsTheShop) {
  auto page = open(shop(kShop.latitude, kShop.longitude)).lock();
  auto map = page->mapView();
  // The map fills the page below the 64 points of the top bar: 667 - 64 = 603 points high on this
  // phone.
  EXPECT_EQ(map->frame(), (ui::Rect{0, 64, 375, 667 - 64}));
  EXPECT_EQ(map->minZoomLevel(), TQMapView::kMinZoomLevel);
  EXPECT_TRUE(map->hasAppeared());
  ASSERT_EQ(map->annotations().size(), 1u);
  auto annotation = map->annotations().front();
  EXPECT_EQ(annotation->title, "宏达车行");
  EXPECT_EQ(annotation->subtitle, "天河路1号");
  auto pin = map->viewForAnnotation(annotation.get());
  EXPECT_EQ(pin->reuseIdentifier(), "renameMark");
  EXPECT_EQ(pin->pinColor(), 2);
  EXPECT_TRUE(pin->animatesDrop());
  EXPECT_FALSE(pin->isDraggable());
  // The map centres on the shop: the pin's tip is the middle of the map.
  EXPECT_NEAR(pin->frame().midX(), map->bounds().midX(), 1e-6);
  // The tip is the bottom edge of the pin's frame, hence maxY() against the middle of the map.
  EXPECT_NEAR(pin->frame().maxY(), map->bounds().midY(), 1e-6);
  EXPECT_NEAR(page->lc2DEnd().latitude, kShop.latitude, 1e-5);
  // A tap on the pin shows the shop's name and address.
  driver().tap(pin);
  EXPECT_TRUE(driver().findOne<ui::Label>("宏达车行"));
  EXPECT_TRUE(driver().findOne<ui::Label>("天河路1号"));
  page.reset();
  harness.settle();
}

TEST_F(MapPageTest, TheSheetOffersTheInstalledApplicationsAndTheSystemMaps) {
  struct Case {
    std::vector<std::string> installed;
    std::vector<std::string> offered;
  };
  // The cases build on each other: an application installed for one stays installed for the next,
  // so each list has to include the one before. The offered order does not follow the order of
  // installation: baidumap is added last but 百度地图 comes first.
  const Case cases[] = {
      {{}, {"苹果地图", "取消"}},
      {{"iosamap"}, {"高德地图", "苹果地图", "取消"}},
      {{"iosamap", "baidumap"}, {"百度地图", "高德地图", "苹果地图", "取消"}},
  };
  auto page = open(shop(kShop.latitude, kShop.longitude));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offered.size());
    for (const auto& scheme : c.installed)
      device::StandIns::application().installApplication(scheme);
    // Cleared in each round, so the comparison below covers the events of one tap.
    device::StandIns::analytics().clear();
    tapNavigate();
    EXPECT_EQ(events(),
              (std::vector<std::string>{"shopMapNav", R"(shopMapClick {"item":"导航"})"}));
    EXPECT_EQ(sheetTitles(), c.offered);
    EXPECT_FALSE(toast());
    choose("取消");
    // The sheet needs this time to slide away; the empty title list below and the next round's tap
    // depend on it being gone.
    driver().wait(ui::ActionSheet::kSlideDuration);
    // Cancelling starts nothing.
    EXPECT_FALSE(page.lock()->navigation());
    EXPECT_TRUE(sheetTitles().empty());
  }
  EXPECT_TRUE(device::StandIns::application().openedURLs().empty());
  EXPECT_TRUE(device::StandIns::application().mapsHandOffs().empty());
}

TEST_F(MapPageTest, RefusalsShowTheirToastForTwoSecondsAndNoSheet) {
  struct Case {
    const char* name;
    bool network;
    float latitude;
    float longtitude;
    const char* toast;
  };
  const Case cases[] = {
      // The network is checked before the coordinates are looked at.
      {"no network, no position", false, 0, 0, "网络连接失败，请稍后重试"},
      {"no network", false, 23.135f, 113.276f, "网络连接失败，请稍后重试"},
      {"latitude 0", true, 0, 113.276f, "商家未设置店铺坐标，无法使用导航"},
      {"longitude 0", true, 23.135f, 0, "商家未设置店铺坐标，无法使用导航"},
  };
  // With an application installed, a missing sheet has to come from the refusal and not from a
  // lack of choices.
  device::StandIns::application().installApplication("baidumap");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    net::Reachability::forceStatus(c.network ? net::NetworkStatus::ReachableViaWiFi
                                             : net::NetworkStatus::NotReachable);
    auto page = open(shop(c.latitude, c.longtitude));
    tapNavigate();
    EXPECT_EQ(events(),
              (std::vector<std::string>{"shopMapNav", R"(shopMapClick {"item":"导航"})"}));
    EXPECT_EQ(toast(), c.toast);
    EXPECT_TRUE(sheetTitles().empty());
    // The toast still shows 0.1 s before its time is up and must be gone 0.9 s after it, which
    // leaves room for a fade.
    qvtest::advance(TQMapView::kToastSeconds - 0.1);
    EXPECT_TRUE(toast());
    qvtest::advance(1);
    EXPECT_FALSE(toast());
    // The pointer from lock() is a temporary that ends with this statement, so it cannot keep the
    // page alive when expired() is checked after the slide.
    navigator->closeView(page.lock(), 0);
    driver().wait(TQViewController::durationOfOption(0));
    EXPECT_TRUE(page.expired());
  }
}

TEST_F(MapPageTest, AChoiceHandsTheShopOverOrToastsAMissingApplication) {
  auto& application = device::StandIns::application();
  auto page = open(shop(kShop.latitude, kShop.longitude));

  // The system's map application gets the shop converted for it; nothing is toasted.
  tapNavigate();
  choose("苹果地图");
  ASSERT_EQ(application.mapsHandOffs().size(), 1u);
  // Computed from the page's own end point, which has already been through the float rounding, so
  // the comparison can be exact. Starting from kShop would bring the rounding error back in.
  auto expected = TQLocationConverter::bd09ToGcj02(page.lock()->lc2DEnd());
  EXPECT_DOUBLE_EQ(application.mapsHandOffs()[0].destination.latitude, expected.latitude);
  EXPECT_DOUBLE_EQ(application.mapsHandOffs()[0].destination.longitude, expected.longitude);
  EXPECT_FALSE(toast());
  driver().wait(ui::ActionSheet::kSlideDuration);
  // Held weakly, so that the second hand-off below can be shown to free the first helper.
  auto first = std::weak_ptr<NavigationHelper>(page.lock()->navigation());

  // An application removed while its sheet showed answers 102: its message shows for 2 s, and
  // the new hand-off replaced the last one.
  application.installApplication("baidumap");
  tapNavigate();
  application.removeApplication("baidumap");
  choose("百度地图");
  EXPECT_EQ(toast(), "您未安装百度地图App");
  EXPECT_TRUE(application.openedURLs().empty());
  EXPECT_TRUE(first.expired());
  qvtest::advance(TQMapView::kToastSeconds - 0.1);
  EXPECT_TRUE(toast());
  qvtest::advance(1);
  EXPECT_FALSE(toast());

  // A device that cannot be located shows nothing.
  application.installApplication("iosamap");
  // The application is installed this time, so the refused location is the one reason left for no
  // URL being opened.
  device::StandIns::location().refusePermission();
  tapNavigate();
  choose("高德地图");
  EXPECT_FALSE(toast());
  EXPECT_TRUE(application.openedURLs().empty());
}

TEST_F(MapPageTest, BackReportsAndLeavesTheStackFreed) {
  auto page = open(shop(kShop.latitude, kShop.longitude));
  EXPECT_EQ(navigator->vTop(), page.lock());
  driver().tap(driver().findOne<ui::Button>("返回"));
  // Checked before the slide has run: the events are sent by the tap itself, not by the end of the
  // animation.
  EXPECT_EQ(events(), (std::vector<std::string>{"shopMapBack", R"(shopMapClick {"item":"返回"})"}));
  driver().wait(TQViewController::durationOfOption(1));
  EXPECT_EQ(navigator->vTop(), home);
  EXPECT_TRUE(page.expired());
}

TEST_F(MapPageTest, BuildingThePageIsReported) {
  // The page is built directly because open() clears the events afterwards and would lose the one
  // wanted here. Clearing first removes what the fixture's set-up reported.
  device::StandIns::analytics().clear();
  auto page = TQMapView::create(navigator->vMain()->bounds(), shop(0, 0));
  EXPECT_EQ(events(), (std::vector<std::string>{"shopMapView"}));
}

}  // namespace
