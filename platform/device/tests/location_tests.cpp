#include <gtest/gtest.h>

#include "platform/device/city_table.h"
#include "platform/device/location.h"
#include "platform/device/services.h"
#include "platform/device/standin/location_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "tests/support/base/test_environment.h"

namespace {

using device::AuthorizationStatus;

// Writes every kind of callback into one log, so a test can check the order between kinds, such as
// a status before a failure.
class LocationRecorder : public device::LocationManagerDelegate {
 public:
  std::vector<std::string> log;
  std::vector<device::Location> locations;

  void didUpdateLocations(device::LocationManager&,
                          const std::vector<device::Location>& update) override {
    log.push_back("update " + std::to_string(update.size()));
    // Positions from all deliveries are joined, so this list counts positions while the log counts
    // deliveries. An empty delivery shows only in the log.
    locations.insert(locations.end(), update.begin(), update.end());
  }
  void didFailWithError(device::LocationManager&, const base::Error& error) override {
    log.push_back("fail " + std::to_string(error.code));
  }
  void didChangeAuthorizationStatus(device::LocationManager&, AuthorizationStatus status) override {
    // Logged as the enum's number: in these tests 3 follows permission always granted and 2 a
    // refusal.
    log.push_back("status " + std::to_string(static_cast<int>(status)));
  }
};

class LocationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The delegate already exists, since members are initialised before SetUp runs, and the
    // fixture holds it for the whole test.
    manager = device::Services::location()->createManager();
    manager->setDelegate(delegate);
  }
  device::LocationStandIn& hook() { return device::StandIns::location(); }

  std::shared_ptr<LocationRecorder> delegate = std::make_shared<LocationRecorder>();
  std::shared_ptr<device::LocationManager> manager;
};

TEST_F(LocationTest, AskingPermissionThenStartingDeliversThePosition) {
  // Updating is started without waiting for the answer; the manager holds back the first position
  // until permission is given.
  manager->requestAlwaysAuthorization();
  manager->startUpdatingLocation();
  EXPECT_TRUE(delegate->log.empty()) << "nothing arrives inside the calls";
  qvtest::drainMainLoop();
  EXPECT_EQ(delegate->log, (std::vector<std::string>{"status 3", "update 1"}));
  EXPECT_EQ(device::Services::location()->authorizationStatus(),
            AuthorizationStatus::AuthorizedAlways);
  EXPECT_EQ(hook().authorizationRequests(), std::vector<std::string>{"always"});

  hook().moveTo({23.1291, 113.2644});
  qvtest::drainMainLoop();
  // One position came from starting and one from the move.
  ASSERT_EQ(delegate->locations.size(), 2u);
  EXPECT_EQ(delegate->locations.back().coordinate, (device::Coordinate{23.1291, 113.2644}));
  // The manager also keeps the newest position for callers that ask instead of listening.
  EXPECT_EQ(manager->location()->coordinate, (device::Coordinate{23.1291, 113.2644}));
}

TEST_F(LocationTest, RefusedPermissionEndsInTheDeniedFailure) {
  hook().setUserAllowsLocation(false);
  manager->requestAlwaysAuthorization();
  manager->startUpdatingLocation();
  qvtest::drainMainLoop();
  EXPECT_EQ(delegate->log, (std::vector<std::string>{"status 2", "fail 1"}));

  // Starting again with permission refused fails at once, without a question.
  delegate->log.clear();
  manager->requestAlwaysAuthorization();
  manager->startUpdatingLocation();
  qvtest::drainMainLoop();
  // No status entry this time: the refusal is already known, so nothing changes and only the
  // failure is reported.
  EXPECT_EQ(delegate->log, std::vector<std::string>{"fail 1"});
}

TEST_F(LocationTest, PermissionRefusedWhileUpdatingFailsTheManager) {
  manager->requestWhenInUseAuthorization();
  manager->startUpdatingLocation();
  qvtest::drainMainLoop();
  delegate->log.clear();
  // The move after the refusal must not get through, so the log holds the status and the failure
  // but no update.
  hook().refusePermission();
  hook().moveTo({31.2304, 121.4737});
  qvtest::drainMainLoop();
  EXPECT_EQ(delegate->log, (std::vector<std::string>{"status 2", "fail 1"}));
}

TEST_F(LocationTest, StoppedManagerHearsNothingMore) {
  // Setting the status directly puts permission in place without a question; the delegate is still
  // told, which is the first log entry below.
  hook().setAuthorizationStatus(AuthorizationStatus::AuthorizedAlways);
  manager->startUpdatingLocation();
  qvtest::drainMainLoop();
  manager->stopUpdatingLocation();
  // A move and a failure are both sent after the stop, and the log still ends at the update
  // received before it.
  hook().moveTo({30.5728, 104.0668});
  hook().failLocation(
      base::Error(device::kLocationErrorDomain, device::kLocationErrorLocationUnknown));
  qvtest::drainMainLoop();
  EXPECT_EQ(delegate->log, (std::vector<std::string>{"status 3", "update 1"}));
}

TEST_F(LocationTest, RawDeliveriesReachTheDelegateAsGiven) {
  hook().setAuthorizationStatus(AuthorizationStatus::AuthorizedAlways);
  hook().clearPosition();
  manager->startUpdatingLocation();
  qvtest::drainMainLoop();
  // Drops what starting the manager logged, leaving only the two raw deliveries.
  delegate->log.clear();
  device::Location invalid;
  invalid.horizontalAccuracy = -1;
  hook().deliverLocations({});
  hook().deliverLocations({invalid});
  qvtest::drainMainLoop();
  // Neither delivery is filtered: the empty list arrives as an update of 0, and the position with
  // negative accuracy as it was given.
  EXPECT_EQ(delegate->log, (std::vector<std::string>{"update 0", "update 1"}));
  EXPECT_LT(delegate->locations.back().horizontalAccuracy, 0);
}

TEST_F(LocationTest, DistanceFilterDropsSmallMoves) {
  hook().setAuthorizationStatus(AuthorizationStatus::AuthorizedAlways);
  manager->setDistanceFilter(100);
  manager->startUpdatingLocation();
  qvtest::drainMainLoop();
  hook().moveTo({39.9088, 116.3975});  // about 11 m
  hook().moveTo({39.9200, 116.3975});  // about 1.3 km
  qvtest::drainMainLoop();
  // The starting position is the first and the far move the second. The near one stays under the
  // 100-metre filter and is not delivered.
  EXPECT_EQ(delegate->locations.size(), 2u);
}

TEST_F(LocationTest, LocationServicesOffFailsEveryStart) {
  hook().setServicesEnabled(false);
  hook().setAuthorizationStatus(AuthorizationStatus::AuthorizedAlways);
  manager->startUpdatingLocation();
  qvtest::drainMainLoop();
  // Only the last entry is checked, because the permission set above may log a status before it.
  EXPECT_EQ(delegate->log.back(), "fail 1");
  EXPECT_FALSE(device::Services::location()->locationServicesEnabled());
}

// A null locality marks a place too far from the table's cities to be given a name, in China as
// well as abroad.
TEST(Geocoding, ReverseGeocodingAnswersTheNearestCityOfTheTable) {
  struct Case {
    device::Coordinate where;
    const char* locality;
    const char* province;
  };
  const Case cases[] = {
      {{23.13, 113.27}, "广州市", "广东省"}, {{39.95, 116.30}, "北京市", "北京市"},
      {{23.02, 113.75}, "东莞市", "广东省"}, {{43.80, 87.60}, "乌鲁木齐市", "新疆维吾尔自治区"},
      {{48.85, 2.35}, nullptr, nullptr},     {{35.0, 95.0}, nullptr, nullptr},
  };
  // One geocoder serves all the cases, which works because each request is finished before the
  // next begins.
  auto geocoder = device::Services::location()->createGeocoder();
  for (const auto& c : cases) {
    std::optional<std::vector<device::Placemark>> answer;
    std::optional<base::Error> failure;
    device::Location location;
    location.coordinate = c.where;
    // The completion writes to variables of this loop pass, so the wait below has to end before
    // the pass does.
    geocoder->reverseGeocodeLocation(location, [&](const auto& placemarks, const auto& error) {
      answer = placemarks;
      failure = error;
    });
    EXPECT_TRUE(geocoder->isGeocoding());
    ASSERT_TRUE(qvtest::runUntil([&] { return answer.has_value(); }));
    if (c.locality) {
      ASSERT_EQ(answer->size(), 1u);
      EXPECT_EQ(answer->front().locality, c.locality);
      EXPECT_EQ(answer->front().administrativeArea, c.province);
      EXPECT_FALSE(failure);
    } else {
      // A failed lookup still hands over a list, an empty one, together with the error; that is
      // why waiting for the list works in both cases.
      EXPECT_TRUE(answer->empty());
      ASSERT_TRUE(failure);
      EXPECT_EQ(failure->code, device::kGeocodeErrorFoundNoResult);
    }
  }
}

TEST(Geocoding, ForwardGeocodingFindsTheCityNamedInTheAddress) {
  auto geocoder = device::Services::location()->createGeocoder();
  std::vector<device::Placemark> found;
  geocoder->geocodeAddressString("江苏省苏州市工业园区",
                                 [&](const auto& placemarks, const auto&) { found = placemarks; });
  qvtest::drainMainLoop();
  // The city is found between a province and a district, and exactly one match is returned.
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].locality, "苏州市");
  EXPECT_NEAR(found[0].location.coordinate.latitude, 31.299, 1e-3);
  EXPECT_EQ(device::StandIns::location().geocodingRequests(),
            std::vector<std::string>{"forward 江苏省苏州市工业园区"});
}

TEST(Geocoding, OneRequestAtATimeAndCancelEndsIt) {
  auto geocoder = device::Services::location()->createGeocoder();
  std::vector<std::string> log;
  geocoder->geocodeAddressString("北京", [&](const auto&, const auto& error) {
    log.push_back(error ? "first " + std::to_string(error->code) : "first ok");
  });
  // The first request is still pending, so this one is dropped and its completion does not run.
  geocoder->geocodeAddressString("上海",
                                 [&](const auto&, const auto&) { log.push_back("second"); });
  // Cancelling clears the busy state at once, but the first completion hears of it only on the
  // main loop, with code 10, Core Location's code for a cancelled geocode.
  geocoder->cancelGeocode();
  EXPECT_FALSE(geocoder->isGeocoding());
  qvtest::drainMainLoop();
  EXPECT_EQ(log, std::vector<std::string>{"first 10"});
}

TEST(Geocoding, HookedFailureReachesTheCompletion) {
  // Has to be in place before the request it is meant to fail.
  device::StandIns::location().setGeocodingFailure(
      base::Error(device::kLocationErrorDomain, device::kLocationErrorNetwork));
  auto geocoder = device::Services::location()->createGeocoder();
  // Starts at -1 to tell a completion that did not run from a success, which gives 0.
  long code = -1;
  geocoder->geocodeAddressString(
      "北京", [&](const auto&, const auto& error) { code = error ? error->code : 0; });
  qvtest::drainMainLoop();
  EXPECT_EQ(code, device::kLocationErrorNetwork);
}

TEST(CityTable, NamesWinByLengthAndUnknownTextFindsNothing) {
  const auto& table = device::CityTable::shared();
  EXPECT_GE(table.cities().size(), 30u);
  // The text also names a province, yet the city inside it is what is found.
  EXPECT_EQ(table.named("江苏省苏州市")->name, "苏州市");
  // The short form without the city suffix is enough for a match.
  EXPECT_EQ(table.named("广州")->province, "广东省");
  EXPECT_FALSE(table.named("火星"));
  // A missing file gives an empty table, not an error.
  EXPECT_TRUE(device::CityTable::load(qvtest::sandboxRoot() + "/missing.json").cities().empty());
}

}  // namespace
