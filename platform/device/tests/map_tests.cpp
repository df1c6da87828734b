#include <gtest/gtest.h>

#include "platform/device/city_table.h"
#include "platform/device/map.h"
#include "platform/device/map_coordinates.h"
#include "platform/device/services.h"
#include "platform/device/standin/location_stand_in.h"
#include "platform/device/standin/map_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "tests/support/base/test_environment.h"

namespace {

// Keeps each result with its error code, in order of arrival, so answers can be matched to
// requests by position.
struct Searcher : device::GeoCodeSearchDelegate {
  std::vector<std::pair<device::GeoCodeResult, int>> forward;
  std::vector<std::pair<device::ReverseGeoCodeResult, int>> reverse;
  void onGetGeoCodeResult(device::GeoCodeSearch&, const device::GeoCodeResult& r,
                          int error) override {
    forward.emplace_back(r, error);
  }
  void onGetReverseGeoCodeResult(device::GeoCodeSearch&, const device::ReverseGeoCodeResult& r,
                                 int error) override {
    reverse.emplace_back(r, error);
  }
};

// Keeps positions and failures apart, so a test can show that one came without the other.
struct Locator : device::MapLocationServiceDelegate {
  std::vector<device::Location> updates;
  std::vector<long> failures;
  void didUpdateUserLocation(device::MapLocationService&, const device::Location& l) override {
    updates.push_back(l);
  }
  void didFailToLocateUserWithError(device::MapLocationService&, const base::Error& e) override {
    failures.push_back(e.code);
  }
};

TEST(MapCoordinates, BD09IsOffsetInChinaAndRoundTrips) {
  struct Case {
    device::Coordinate wgs;
    bool offset;
  };
  for (const Case& c : {Case{{39.9087, 116.3975}, true}, Case{{23.1291, 113.2644}, true},
                        Case{{48.85, 2.35}, false}}) {
    auto bd = device::wgs84ToBd09(c.wgs);
    // In China the shift must be clear but bounded, between 300 and 1500 metres. Outside it, as in
    // the third case, the conversion must return its input, so the distance is exactly 0.
    double moved = device::distanceMetres(bd, c.wgs);
    if (c.offset) {
      EXPECT_GT(moved, 300);
      EXPECT_LT(moved, 1500);
    } else {
      EXPECT_EQ(moved, 0);
    }
    // The way back may be off by a little, so the round trip is allowed 2 metres instead of an
    // exact match.
    EXPECT_LT(device::distanceMetres(device::bd09ToWgs84(bd), c.wgs), 2.0);
  }
}

TEST(MapPackage, GeocodingNeedsTheStartedPackageAndAnAddress) {
  auto map = device::Services::map();
  auto search = map->createGeoCodeSearch();
  // The return value only tells whether the request was accepted; results come through the
  // delegate.
  EXPECT_FALSE(search->geoCode("广州市", "天河路1号")) << "not started";
  EXPECT_FALSE(map->start(""));
  ASSERT_TRUE(map->start("Qx7Lm2Pa9Rt4Vb6Nc8Zd3Wf5"));
  EXPECT_FALSE(search->geoCode("广州市", ""));
  EXPECT_TRUE(device::StandIns::map().searches().empty());
}

TEST(MapPackage, ForwardGeocodingPlacesEachAddressInItsCity) {
  auto map = device::Services::map();
  map->start("Qx7Lm2Pa9Rt4Vb6Nc8Zd3Wf5");
  auto search = map->createGeoCodeSearch();
  auto searcher = std::make_shared<Searcher>();
  search->setDelegate(searcher);
  // Each request is drained before the next, so the delegate's list follows the order asked: the
  // same address twice, another address, then an unknown city.
  ASSERT_TRUE(search->geoCode("广州", "天河路1号"));
  qvtest::drainMainLoop();
  ASSERT_TRUE(search->geoCode("广州", "天河路1号"));
  qvtest::drainMainLoop();
  ASSERT_TRUE(search->geoCode("广州", "白云大道2号"));
  qvtest::drainMainLoop();
  ASSERT_TRUE(search->geoCode("火星", "基地"));
  qvtest::drainMainLoop();
  ASSERT_EQ(searcher->forward.size(), 4u);
  // The table's centre is converted first; compared as it stands, it would add the offset between
  // the two systems to the distance.
  auto centre = device::wgs84ToBd09(device::CityTable::shared().named("广州")->centre);
  EXPECT_EQ(searcher->forward[0].second, device::kMapSearchNoError);
  EXPECT_LT(device::distanceMetres(searcher->forward[0].first.location, centre), 4000);
  // The same address lands on the same point both times and a different one elsewhere, so a result
  // depends on the address and can be repeated.
  EXPECT_EQ(searcher->forward[0].first.location, searcher->forward[1].first.location);
  EXPECT_NE(searcher->forward[0].first.location, searcher->forward[2].first.location);
  EXPECT_EQ(searcher->forward[3].second, device::kMapSearchNotFound);
}

TEST(MapPackage, ReverseGeocodingNamesTheCityOfABD09Position) {
  auto map = device::Services::map();
  map->start("key");
  auto search = map->createGeoCodeSearch();
  auto searcher = std::make_shared<Searcher>();
  search->setDelegate(searcher);
  search->reverseGeoCode(device::wgs84ToBd09({23.13, 113.27}));
  // Set between two requests that are both still unanswered. The first still names its city, so
  // the error applies from the time of the request, not of delivery.
  device::StandIns::map().setSearchError(device::kMapSearchNetworkError);
  search->reverseGeoCode(device::wgs84ToBd09({23.13, 113.27}));
  qvtest::drainMainLoop();
  ASSERT_EQ(searcher->reverse.size(), 2u);
  EXPECT_EQ(searcher->reverse[0].first.addressDetail.city, "广州市");
  EXPECT_EQ(searcher->reverse[0].first.addressDetail.province, "广东省");
  EXPECT_EQ(searcher->reverse[1].second, device::kMapSearchNetworkError);
}

TEST(MapPackage, LocationServiceReportsTheDevicePositionInBD09) {
  auto service = device::Services::map()->createLocationService();
  auto locator = std::make_shared<Locator>();
  service->setDelegate(locator);
  service->startUserLocationService();
  qvtest::drainMainLoop();
  ASSERT_EQ(locator->updates.size(), 1u) << "permission asked and granted, then the position";
  // The service asks for permission itself, and only for use while the application is open.
  EXPECT_EQ(device::StandIns::location().authorizationRequests(),
            std::vector<std::string>{"whenInUse"});
  // This local has the namespace's name, but names before a double colon are looked up without
  // regard to variables, so the device:: calls below still work.
  auto device = device::StandIns::location().position()->coordinate;
  // Converted back, the update matches the device to 2 metres. Unconverted it is over 300 metres
  // away, which shows it really came in BD09.
  EXPECT_LT(device::distanceMetres(device::bd09ToWgs84(locator->updates[0].coordinate), device),
            2.0);
  EXPECT_GT(device::distanceMetres(locator->updates[0].coordinate, device), 300);

  device::StandIns::location().moveTo({31.2304, 121.4737});
  qvtest::drainMainLoop();
  EXPECT_EQ(locator->updates.size(), 2u);
  service->stopUserLocationService();
  // The service has stopped, so this move leaves the count at 2.
  device::StandIns::location().moveTo({30.5728, 104.0668});
  qvtest::drainMainLoop();
  EXPECT_EQ(locator->updates.size(), 2u);
}

TEST(MapPackage, RefusedLocationFailsTheLocationService) {
  // The refusal is set before the service starts, because starting is what asks for permission.
  device::StandIns::location().setUserAllowsLocation(false);
  auto service = device::Services::map()->createLocationService();
  auto locator = std::make_shared<Locator>();
  service->setDelegate(locator);
  service->startUserLocationService();
  qvtest::drainMainLoop();
  EXPECT_TRUE(locator->updates.empty());
  // The refusal comes through as a single failure with the denied code, and no position goes with
  // it.
  EXPECT_EQ(locator->failures, std::vector<long>{device::kLocationErrorDenied});
}

TEST(MapPackage, RecordsTheApplicationsTrips) {
  auto map = device::Services::map();
  map->applicationWillEnterBackground();
  map->applicationDidEnterForeground();
  // Both notices are kept in the order they were given, and the package need not be started for
  // that.
  EXPECT_EQ(device::StandIns::map().notices(),
            (std::vector<std::string>{"background", "foreground"}));
}

}  // namespace
