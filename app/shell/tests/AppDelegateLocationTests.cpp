// Location at start: one fix becomes the current area through the region database.

#include <gtest/gtest.h>

#include "app/core/session/TQAreaModel.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/LaunchApplication.h"
#include "app/shell/tests/ShellTest.h"
#include "platform/base/notification_center.h"
#include "platform/base/run_loop.h"
#include "platform/device/services.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/location_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "tests/support/base/test_environment.h"

namespace {

// The stand-in's managers with a geocoder that answers the placemark a test chose.
class ChosenPlacemarks : public device::LocationServices {
 public:
  // Geocoders hold their owner by reference, so each one reads the current answer and adds to the
  // same request count. The owner must outlive them.
  class Geocoder : public device::Geocoder {
   public:
    explicit Geocoder(ChosenPlacemarks& owner) : owner_(owner) {}
    void reverseGeocodeLocation(const device::Location&, Completion completion) override {
      ++owner_.requests;
      // Posted instead of called at once, so the delegate gets the answer only when the main loop
      // next runs. The placemarks are copied at the request; changing answer afterwards does not
      // alter a reply already posted.
      base::RunLoop::main().post(
          [answer = owner_.answer, completion] { completion(answer, std::nullopt); });
    }
    void geocodeAddressString(const std::string&, Completion) override {}
    void cancelGeocode() override {}
    bool isGeocoding() const override { return false; }

   private:
    ChosenPlacemarks& owner_;
  };

  bool locationServicesEnabled() const override { return true; }
  device::AuthorizationStatus authorizationStatus() const override {
    return device::StandIns::location().authorizationStatus();
  }
  std::shared_ptr<device::LocationManager> createManager() override {
    return device::StandIns::location().createManager();
  }
  std::shared_ptr<device::Geocoder> createGeocoder() override {
    return std::make_shared<Geocoder>(*this);
  }

  std::vector<device::Placemark> answer;
  int requests = 0;
};

class LocationAtStartTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    device::Services::setLocation(services);
    refreshObserver = base::NotificationCenter::defaultCenter().observe(
        this, AppDelegate::kRefreshLocationNotification, nullptr,
        [this](const base::Notification&) { ++refreshes; });
  }

  // Picks out the city checks by record kind and id, in the order recorded, so other events sent
  // at launch do not disturb the comparisons.
  std::vector<base::Json> cityChecks() {
    std::vector<base::Json> checks;
    for (const auto& record : analytics().records()) {
      if (record.kind == "event" && record.id == AppDelegate::kCityCheckEvent) {
        checks.push_back(record.attributes);
      }
    }
    return checks;
  }

  std::shared_ptr<ChosenPlacemarks> services = std::make_shared<ChosenPlacemarks>();
  base::ObserverToken refreshObserver;
  int refreshes = 0;
};

// A nullopt leaves the field absent, which is what the province-only case needs; an empty string
// would be a present but empty name.
device::Placemark placemark(std::optional<std::string> locality,
                            std::optional<std::string> administrativeArea) {
  device::Placemark place;
  place.locality = std::move(locality);
  place.administrativeArea = std::move(administrativeArea);
  return place;
}

TEST_F(LocationAtStartTest, AFixBecomesTheCurrentAreaThroughTheRegionDatabase) {
  struct Case {
    const char* name;
    device::Placemark place;
    std::optional<std::string> cityId;
    std::optional<std::string> locationStr;
    base::Json cityCheck;  // null: none sent
  };
  // Names are expected without their suffix: 广州市 gives 广州 and 广东省 gives 广东, while a bare 广州 must
  // not lose its 州. With no locality the province serves as the city too, so 北京市 gives 北京 twice
  // and id 110100. The last two rows hold SQL LIKE wildcards: _州市 cut to _州 would match 广州 as a
  // pattern, so expecting no area shows that names are taken literally.
  const Case cases[] = {
      {"city with its suffix",
       placemark("广州市", "广东省"),
       "440100",
       "广州",
       {{"province", "广东"}, {"cityName", "广州"}}},
      {"city without a suffix keeps its last character",
       placemark("广州", "广东省"),
       "440100",
       "广州",
       {{"province", "广东"}, {"cityName", "广州"}}},
      {"province only",
       placemark(std::nullopt, "北京市"),
       "110100",
       "北京",
       {{"province", "北京"}, {"cityName", "北京"}}},
      {"unknown name", placemark("火星市", "火星省"), std::nullopt, std::nullopt, nullptr},
      {"wildcard", placemark("%", "广东省"), std::nullopt, std::nullopt, nullptr},
      {"wildcard with a suffix", placemark("_州市", "广东省"), std::nullopt, std::nullopt, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    freshSandbox(c.name);
    // Set again after the fresh sandbox, so that this launch uses the chosen placemarks whatever
    // the sandbox put in place.
    device::Services::setLocation(services);
    services->answer = {c.place};
    // The observer counts across the whole test, so the count restarts for each case.
    refreshes = 0;
    auto delegate = launchApplication();
    ASSERT_TRUE(delegate->isLocating());
    qvtest::drainMainLoop();  // the permission answer
    device::StandIns::location().moveTo({23.13, 113.26});
    // Has to carry both the fix and the geocoder's answer, which is posted in response to it.
    qvtest::drainMainLoop();
    auto area = TQAreaModel::currentArea();
    // A missing area compares as nullopt, so the rows with unknown names also check that none was
    // set.
    EXPECT_EQ(area ? area->cid : std::nullopt, c.cityId);
    EXPECT_EQ(delegate->locationStr(), c.locationStr);
    const auto checks = cityChecks();
    if (c.cityCheck.is_null()) {
      EXPECT_TRUE(checks.empty());
    } else {
      EXPECT_EQ(checks, std::vector<base::Json>{c.cityCheck});
    }
    // One refresh is expected in every row, even where the place is unknown and no area is set.
    EXPECT_EQ(refreshes, 1);
    passLaunchHost();
  }
}

TEST_F(LocationAtStartTest, AnInvalidFixOnlyStopsTheUpdates) {
  // With no position to report at launch, the invalid location below is the first fix the delegate
  // receives.
  device::StandIns::location().clearPosition();
  auto delegate = launchApplication();
  qvtest::drainMainLoop();
  device::Location invalid;
  // Core Location marks a fix's coordinates as invalid with a negative horizontal accuracy.
  invalid.horizontalAccuracy = -1;
  device::StandIns::location().deliverLocations({invalid});
  qvtest::drainMainLoop();
  EXPECT_EQ(services->requests, 0);
  EXPECT_EQ(delegate->locationStr(), std::nullopt);
  // A valid position would lead to a geocoder request if updates were still running, so a count
  // still at 0 shows that they ended.
  device::StandIns::location().moveTo({23.13, 113.26});
  qvtest::drainMainLoop();
  EXPECT_EQ(services->requests, 0) << "updates stopped at the first fix";
  EXPECT_EQ(refreshes, 0);
  passLaunchHost();
}

// Refusal and an unknown name end differently: here a city check with placeholder texts is sent
// but no refresh is posted, while an unknown name sends no check and posts one refresh.
TEST_F(LocationAtStartTest, DeniedPermissionRecordsAnUnknownPlace) {
  // Set before the launch, because the permission is asked for there.
  device::StandIns::location().setUserAllowsLocation(false);
  auto delegate = launchApplication();
  qvtest::drainMainLoop();
  EXPECT_EQ(delegate->locationStr(), "不祥");
  EXPECT_EQ(cityChecks(), (std::vector<base::Json>{{{"province", "不详"}, {"cityName", "不详"}}}));
  EXPECT_EQ(TQAreaModel::currentArea(), nullptr);
  EXPECT_EQ(refreshes, 0);
  passLaunchHost();
}

}  // namespace
