/*
 * Checks a map view laid out on a phone-sized screen: zoom limits, where pins stand, conversion
 * between coordinates and points, and what dragging and tapping pins does. The fixture builds a
 * new root view, map and screen for each test, and the tests then drive the map by direct calls or
 * by simulated touches. Pins come from the delegate when one is set and otherwise from the map's
 * own default, so the same lookup by annotation gives differently configured pins in different
 * tests.
 */
#include <gtest/gtest.h>

#include "platform/device/map_view.h"
#include "platform/ui/label.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"
#include "tests/support/ui/view_driver.h"

namespace {

using device::AnnotationDragState;

// Supplies a draggable pin and records the drag states, so a test can compare the whole sequence
// at once.
struct ShopMap : device::MapViewDelegate {
  std::vector<std::string> drags;
  std::shared_ptr<device::PinAnnotationView> viewForAnnotation(
      device::MapView&, const std::shared_ptr<device::PointAnnotation>& annotation) override {
    auto pin = device::PinAnnotationView::create(annotation, "renameMark");
    pin->setPinColor(2);
    pin->setAnimatesDrop(true);
    pin->setDraggable(true);
    return pin;
  }
  void didChangeDragState(device::MapView&, device::PinAnnotationView&, AnnotationDragState now,
                          AnnotationDragState) override {
    // Only the new state is kept, as its enum number, so a finished drag reads as 1, 2, 4, 0.
    drags.push_back(std::to_string(static_cast<int>(now)));
  }
};

class MapViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = ui::View::create({0, 0, 375, 667});
    // The map starts 64 points down, so its own points differ from the root's by that much. Its
    // middle is at 187.5 by 301.5 in its own points.
    map = device::MapView::create({0, 64, 375, 603});
    root->addSubview(map);
    screen.show(root);
  }

  qvtest::ScreenHarness screen;  // first: closes after the members below let go
  std::shared_ptr<ui::View> root;
  std::shared_ptr<device::MapView> map;
};

TEST_F(MapViewTest, ZoomStaysAtOrAboveTheMinimum) {
  map->setZoomLevel(5);
  // Raising the minimum above the current zoom has to pull the zoom up at once: 5 becomes 12
  // without another setZoomLevel.
  map->setMinZoomLevel(12);
  EXPECT_EQ(map->zoomLevel(), 12);
  map->setZoomLevel(30);
  EXPECT_EQ(map->zoomLevel(), device::MapView::kMaxZoomLevel);
}

TEST_F(MapViewTest, ShownAnnotationStandsInTheMiddleWithTheDefaultPin) {
  auto shop = std::make_shared<device::PointAnnotation>(
      device::PointAnnotation{{23.135, 113.276}, "宏达车行", "天河路1号"});
  map->addAnnotation(shop);
  map->showAnnotations({shop}, true);
  auto pin = map->viewForAnnotation(shop.get());
  ASSERT_TRUE(pin);
  EXPECT_FALSE(pin->isDraggable());
  EXPECT_EQ(pin->pinColor(), 0);
  ui::Rect frame = pin->frame();
  EXPECT_DOUBLE_EQ(frame.midX(), 375.0 / 2);
  // The tip is the middle of the pin's bottom edge, so that point, and not the centre of the
  // frame, must fall on the middle of the map.
  EXPECT_DOUBLE_EQ(frame.maxY(), 603.0 / 2);
  EXPECT_EQ(qvtest::ViewDriver(root).findByText("宏达车行"), pin);
}

TEST_F(MapViewTest, CoordinatesAndPointsConvertBothWays) {
  map->setZoomLevel(14);
  map->setCenterCoordinate({31.23, 121.47});
  // 0.02 degrees north and 0.03 east of the centre, so the point must land above and to the right
  // of the middle.
  device::Coordinate c{31.25, 121.50};
  ui::Point p = map->convertCoordinate(c);
  device::Coordinate back = map->convertPoint(p);
  EXPECT_NEAR(back.latitude, c.latitude, 1e-9);
  EXPECT_NEAR(back.longitude, c.longitude, 1e-9);
  EXPECT_GT(p.x, 375.0 / 2) << "east is right";
  EXPECT_LT(p.y, 603.0 / 2) << "north is up";
}

TEST_F(MapViewTest, DraggingAPinMovesItsAnnotationAndReportsTheStates) {
  auto delegate = std::make_shared<ShopMap>();
  map->setDelegate(delegate);
  map->setCenterCoordinate({23.135, 113.276});
  auto shop = std::make_shared<device::PointAnnotation>(
      device::PointAnnotation{{23.135, 113.276}, "店铺", ""});
  map->addAnnotation(shop);
  auto pin = map->viewForAnnotation(shop.get());
  ASSERT_TRUE(pin && pin->isDraggable());
  EXPECT_EQ(pin->reuseIdentifier(), "renameMark");

  qvtest::ViewDriver driver;
  ui::Point start = driver.screenPointOf(*pin);
  // The path goes 40 points right, then 30 down, which is east and south: longitude must grow and
  // latitude must shrink.
  driver.drag({start, {start.x + 40, start.y}, {start.x + 40, start.y + 30}}, 0.5);
  EXPECT_EQ(delegate->drags, (std::vector<std::string>{"1", "2", "4", "0"}));
  EXPECT_GT(shop->coordinate.longitude, 113.276);
  EXPECT_LT(shop->coordinate.latitude, 23.135);
  ui::Point tip = map->convertCoordinate(shop->coordinate);
  // Across, the tip is fixed at 187.5 + 40 = 227.5. Down, it is only tied to the pin's bottom
  // edge, so pin and annotation must agree wherever the drop ends.
  EXPECT_NEAR(tip.x, 375.0 / 2 + 40, 1e-6);
  EXPECT_NEAR(pin->frame().maxY(), tip.y, 1e-6);
}

TEST_F(MapViewTest, ATapOnAPinShowsItsCalloutAndATapBesideHidesIt) {
  map->setCenterCoordinate({23.135, 113.276});
  auto shop = std::make_shared<device::PointAnnotation>(
      device::PointAnnotation{{23.135, 113.276}, "宏达车行", "天河路1号"});
  auto quiet = std::make_shared<device::PointAnnotation>(
      device::PointAnnotation{{23.14, 113.29}, "仓库", ""});
  map->addAnnotation(shop);
  map->addAnnotation(quiet);
  // This pin can be selected but has no callout, which separates selection from showing a bubble.
  map->viewForAnnotation(quiet.get())->setCanShowCallout(false);
  qvtest::ViewDriver driver(root);
  EXPECT_FALSE(driver.find<ui::Label>("天河路1号"));

  auto pin = map->viewForAnnotation(shop.get());
  driver.tap(pin);
  EXPECT_EQ(map->selectedAnnotation(), shop.get());
  auto callout = map->calloutView();
  ASSERT_TRUE(callout);
  auto title = driver.findOne<ui::Label>("宏达车行");
  auto subtitle = driver.findOne<ui::Label>("天河路1号");
  // The small slack lets the title's bottom edge touch the subtitle's top.
  EXPECT_LT(title->frame().maxY(), subtitle->frame().minY() + 1e-9);
  // Centred over the pin's head, in front of the pins.
  EXPECT_NEAR(callout->frame().midX(), pin->frame().midX(), 1e-6);
  EXPECT_LT(callout->frame().maxY(), pin->frame().minY());
  EXPECT_EQ(map->subviews().back(), callout);

  driver.tap(callout);  // the bubble keeps its taps
  EXPECT_EQ(map->selectedAnnotation(), shop.get());

  // A pin that shows no callout is selected all the same; the other callout goes.
  driver.tap(map->viewForAnnotation(quiet.get()));
  EXPECT_EQ(map->selectedAnnotation(), quiet.get());
  EXPECT_FALSE(map->calloutView());
  EXPECT_FALSE(driver.find<ui::Label>("天河路1号"));

  driver.tap(pin);
  driver.tapAt(driver.screenPointOf(*map) + ui::Point{0, 200});
  EXPECT_FALSE(map->selectedAnnotation());
  EXPECT_FALSE(map->calloutView());
  // The pointer from the first tap keeps that bubble alive, so a missing superview proves it was
  // taken out of the view tree.
  EXPECT_FALSE(callout->superview());
}

}  // namespace
