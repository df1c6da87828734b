// The shop map: where its one pin comes from (the address looked up in the city, else the
// device), the messages of a refused or failed location, and what "完成" and "取消" hand back to
// the base information form.

#include <gtest/gtest.h>

#include "app/shop/TQShopBaseInfoDetailView.h"
#include "app/shop/TQShopMapView.h"
#include "app/shop/TQShopModel.h"
#include "app/shop/tests/ShopScreenTest.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/device/location.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/location_stand_in.h"
#include "platform/device/standin/map_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/button.h"
#include "platform/ui/layer.h"
#include "tests/support/base/test_environment.h"

namespace shoptest {
namespace {

using Json = base::Json;
// Used for the signed-in dealer and again as the expected search text and pin title, so the three
// can't drift apart.
constexpr const char* kAddress = "海淀区西三旗桥北12号";

// Opens the base information form first, because the map is reached through that form's button and
// hands its result back to it.
class ShopMapTest : public ShopScreenTest {
 protected:
  void SetUp() override {
    ShopScreenTest::SetUp();
    device::StandIns::map().start("map-key");
    device::StandIns::map().setSearchError(std::nullopt);
    device::StandIns::location().setAuthorizationStatus(device::AuthorizationStatus::AuthorizedWhenInUse);
    answer(TQShopModel::kCarMarketPath, 0, Json::array());
    signIn(dealerRecord({{"cname", "北京"}, {"address", kAddress}, {"phone", "13800138000"},
                         {"linkman", "王建国"}}));
    form = TQShopBaseInfoDetailView::create(navigator->vMain()->bounds());
    open(form);
    EXPECT_TRUE(networkIdle());
    settle();
  }
  // The fixture's own reference to the form goes first, so that it no longer keeps the form alive
  // while the base class tears down.
  void TearDown() override {
    form.reset();
    device::StandIns::map().setSearchError(std::nullopt);
    ShopScreenTest::TearDown();
  }
  // The form's map button, as the dealer opens the map.
  std::shared_ptr<TQShopMapView> openMap() {
    // Takes the topmost subview as the map. If another screen is on top, the cast gives null and
    // the expectation is recorded, but the null is still returned and the caller goes on with it.
    qvtest::advance(1);
    driver().tap(form->addressButton());
    settle();
    auto map = std::dynamic_pointer_cast<TQShopMapView>(navigator->vMain()->subviews().back());
    EXPECT_TRUE(map);
    return map;
  }
  // Null until the map has made its annotation and the map view has a view for it. Tests therefore
  // poll this with runUntil before they use the pin.
  std::shared_ptr<device::PinAnnotationView> pin(TQShopMapView& map) {
    return map.pointAnnotation() ? map.mapView()->viewForAnnotation(map.pointAnnotation().get())
                                 : nullptr;
  }
  // The pin must already be on the map, since it is dereferenced here. The offsets are in screen
  // points, not degrees; the coordinate that results is read from the annotation afterwards.
  void dragPin(TQShopMapView& map, double dx, double dy) {
    const ui::Point from = driver().screenPointOf(*pin(map));
    driver().drag({from, {from.x + dx, from.y + dy}}, 0.5);
    settle(0.5);
  }
  void tap(const std::shared_ptr<ui::Button>& button) {
    qvtest::advance(1);
    driver().tap(button);
    settle();
  }

  std::shared_ptr<TQShopBaseInfoDetailView> form;
};

// The path on which the search succeeds: the form's city and address go out as one search, and the
// pin and the map's centre both come from its result.
TEST_F(ShopMapTest, TheAddressFoundInTheCityGetsTheOnePurpleDraggablePinAndTheMapMovesToIt) {
  device::StandIns::analytics().clear();
  auto map = openMap();
  EXPECT_EQ(events(), (std::vector<std::string>{"mineManagePosition", "mineManageMapView"}));
  EXPECT_EQ(stack(), (std::vector<std::string>{"TQView", "TQShopBaseInfoDetailView",
                                               "TQShopMapView"}));
  EXPECT_EQ(map->tbTop()->btnTitle()->currentTitle(), "店铺地图");
  EXPECT_EQ(map->tbTop()->btnLeft()->currentTitle(), "取消");
  EXPECT_EQ(map->tbTop()->btnRight()->currentTitle(), "完成");
  EXPECT_EQ(map->mapView()->frame(), (ui::Rect{0, 64, 375, 667 - 64}));
  EXPECT_EQ(map->mapView()->minZoomLevel(), 12);
  EXPECT_TRUE(map->mapView()->hasAppeared());
  EXPECT_EQ(device::StandIns::map().searches().back(), std::string("geo 北京|") + kAddress);
  // The search result arrives later than the opening, so the pin has to be waited for. The settle
  // after it lets the map finish moving before its centre is compared with the pin.
  ASSERT_TRUE(qvtest::runUntil([&] { return pin(*map) != nullptr; }));
  settle();
  auto placed = pin(*map);
  EXPECT_EQ(placed->reuseIdentifier(), "renameMark");
  EXPECT_EQ(placed->pinColor(), 2);
  EXPECT_TRUE(placed->isDraggable());
  EXPECT_TRUE(placed->animatesDrop());
  EXPECT_EQ(map->pointAnnotation()->title, kAddress);
  EXPECT_EQ(map->mapView()->centerCoordinate(), map->pointAnnotation()->coordinate);
  EXPECT_EQ(map->mapView()->annotations().size(), 1u);
  EXPECT_FALSE(map->locService()) << "the device is not asked";
  EXPECT_FALSE(map->isSupportGesturesToBack());
  EXPECT_EQ(map->layer()->shadowOpacity(), 0) << "no edge shadow";
  tap(map->tbTop()->btnLeft());
  std::weak_ptr<TQShopMapView> weak = map;
  map.reset();
  EXPECT_TRUE(weak.expired());
}

// Three ways to end up without a search result: two errors reported by the map and an empty
// address. The empty address has to stay last, because it alters the form that all the cases share
// and nothing puts the text back.
TEST_F(ShopMapTest, WithoutAFoundAddressThePinStandsWhereTheDeviceIsAndTheMapStays) {
  struct Case {
    const char* name;
    std::function<void()> prepare;
  } cases[] = {
      {"not found", [] { device::StandIns::map().setSearchError(device::kMapSearchNotFound); }},
      {"no network", [] { device::StandIns::map().setSearchError(device::kMapSearchNetworkError); }},
      {"cannot start", [this] { form->addressTextView()->setText(""); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare();
    auto map = openMap();
    // Read before the pin appears, so that the comparison below would notice a move caused by the
    // first position.
    const device::Coordinate centre = map->mapView()->centerCoordinate();
    ASSERT_TRUE(qvtest::runUntil([&] { return pin(*map) != nullptr; }));
    ASSERT_TRUE(map->locService());
    // Read afresh for each case, since the move below shifts the device by 0.1 degree of latitude.
    const auto device = device::StandIns::location().position()->coordinate;
    EXPECT_NEAR(map->pointAnnotation()->coordinate.latitude, device.latitude, 0.02);
    EXPECT_EQ(map->mapView()->centerCoordinate(), centre) << "an update does not move the map";
    // The shift of 0.1 is five times the tolerance of 0.02, so a pin that followed the device
    // would fail the check below.
    device::StandIns::location().moveTo({device.latitude + 0.1, device.longitude});
    settle();
    EXPECT_NEAR(map->pointAnnotation()->coordinate.latitude, device.latitude, 0.02)
        << "the pin is made once";
    EXPECT_EQ(map->mapView()->annotations().size(), 1u);
    tap(map->tbTop()->btnLeft());
    // The next case must start without this error, or the empty address would be tested together
    // with a failing search.
    device::StandIns::map().setSearchError(std::nullopt);
  }
}

// Both visits run with the search failing, which sends the map to the device for a position: first
// with permission refused, then with permission given but the service failing after the pin has
// been placed.
TEST_F(ShopMapTest, ARefusedOrFailedLocationSaysSoAndStopsWithoutAPin) {
  device::StandIns::map().setSearchError(device::kMapSearchNotFound);
  device::StandIns::location().refusePermission();
  auto map = openMap();
  ASSERT_TRUE(qvtest::runUntil([] { return overlay().has_value(); }));
  EXPECT_EQ(overlay(), "打开“定位服务”来允许\n“Marlento”确定您的位置");
  EXPECT_FALSE(pin(*map));
  tap(map->tbTop()->btnLeft());
  // The wait further down accepts any overlay, so the first message needs time to leave before the
  // second visit starts.
  settle(3);

  device::StandIns::location().setAuthorizationStatus(
      device::AuthorizationStatus::AuthorizedWhenInUse);
  map = openMap();
  ASSERT_TRUE(qvtest::runUntil([&] { return pin(*map) != nullptr; }));
  device::StandIns::location().failLocation(
      {device::kLocationErrorDomain, device::kLocationErrorNetwork});
  ASSERT_TRUE(qvtest::runUntil([] { return overlay().has_value(); }));
  EXPECT_EQ(overlay(), "定位失败，请返回点击重试");
  // Latitude 30 lies below the limit of 35 checked next, so a pin that took this position would be
  // noticed.
  device::StandIns::location().moveTo({30, 120});
  settle();
  EXPECT_GT(map->pointAnnotation()->coordinate.latitude, 35) << "the service has stopped";
  tap(map->tbTop()->btnLeft());
}

// Three visits to the map from one form: drag and finish, finish without a drag, then drag and
// cancel. The form's values from the first visit must survive the other two.
TEST_F(ShopMapTest, OnlyADraggedPinIsHandedBackAndCancelKeepsWhatTheFormHad) {
  auto map = openMap();
  ASSERT_TRUE(qvtest::runUntil([&] { return pin(*map) != nullptr; }));
  settle();
  // Drops the events of opening, so that the drag's own event stands alone in the list.
  device::StandIns::analytics().clear();
  dragPin(*map, 40, -30);
  EXPECT_EQ(events(), (std::vector<std::string>{"mineManageMapAction"}));
  const auto dragged = map->pointAnnotation()->coordinate;
  char latitude[32];
  // The map keeps its position as text, so the expected value is printed the same way: 39.9
  // becomes "39.900000". Its size is 9 and its point is at index 2, which leaves 7 for the point
  // and six digits.
  std::snprintf(latitude, sizeof latitude, "%f", dragged.latitude);
  EXPECT_EQ(map->latitude(), latitude);
  EXPECT_EQ(map->latitude()->size() - map->latitude()->find('.'), 7u) << "six decimals";
  tap(map->tbTop()->btnRight());
  EXPECT_EQ(events().back(), "mineManageMapDone 成功");
  EXPECT_EQ(stack().back(), "TQShopBaseInfoDetailView");
  EXPECT_EQ(form->latitude(), latitude);
  EXPECT_EQ(form->longtitude(), map->longtitude());
  const auto kept = form->longtitude();

  // A second visit without a drag keeps the position of the first.
  map = openMap();
  ASSERT_TRUE(qvtest::runUntil([&] { return pin(*map) != nullptr; }));
  tap(map->tbTop()->btnRight());
  EXPECT_EQ(form->latitude(), latitude);
  EXPECT_EQ(form->longtitude(), kept);

  map = openMap();
  ASSERT_TRUE(qvtest::runUntil([&] { return pin(*map) != nullptr; }));
  settle();
  // Dragged another way than on the first visit, so a position leaking out through cancel would
  // differ from the one the form holds.
  dragPin(*map, -60, 50);
  device::StandIns::analytics().clear();
  tap(map->tbTop()->btnLeft());
  EXPECT_EQ(events(), (std::vector<std::string>{"mineManageMapBack"}));
  EXPECT_EQ(form->latitude(), latitude);
  std::weak_ptr<TQShopMapView> weak = map;
  map.reset();
  EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace shoptest
