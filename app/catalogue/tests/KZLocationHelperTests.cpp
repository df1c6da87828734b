#include <gtest/gtest.h>

#include "app/catalogue/KZLocationHelper.h"
#include "app/catalogue/NavigationHelper.h"
#include "app/catalogue/TQCityModel.h"
#include "app/catalogue/TQLocationConverter.h"
#include "app/catalogue/tests/RegionFixture.h"
#include "platform/device/standin/application_stand_in.h"
#include "platform/device/standin/location_stand_in.h"
#include "platform/device/standin/map_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "tests/support/base/test_environment.h"

namespace {

constexpr device::Coordinate kGuangzhou{23.13, 113.26};

// City and code are optional so that "none given" differs from an empty text or a code of 0: a
// success has a city and no code, a failure the reverse.
struct Answer {
  bool success;
  std::optional<std::string> city;
  std::optional<long> code;
  std::optional<std::string> storedCity;  // the located city when the answer came
};

class LocationRecordingDelegate : public KZLocationHelperDelegate {
 public:
  void onKZLocationFinishedLoading(bool success, std::shared_ptr<TQCityModel> city,
                                   const std::optional<base::Error>& error) override {
    // Read inside the callback, because a look after the test's drain could not tell whether the
    // city was stored before or after the answer.
    auto stored = TQCityModel::currentLocationCity();
    answers.push_back({success, city ? city->CN : std::nullopt,
                       error ? std::optional<long>(error->code) : std::nullopt,
                       stored ? stored->CN : std::nullopt});
  }
  std::vector<Answer> answers;
};

class LocationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Searches need a started map package; without it a request ends in kGeocodeNotStartedCode, as
    // the test without the package shows.
    device::StandIns::map().start("key");
    helper->setDelegate(delegate);
    device::StandIns::location().moveTo(kGuangzhou);
    // Runs what the set-up has queued before the test body makes its request.
    qvtest::drainMainLoop();
  }
  // Ends a request that a test has left running, so that it does not answer during a later one.
  void TearDown() override { helper->stopLocation(); }

  std::shared_ptr<KZLocationHelper> helper = KZLocationHelper::shareLocationHelper();
  std::shared_ptr<LocationRecordingDelegate> delegate =
      std::make_shared<LocationRecordingDelegate>();
};

TEST_F(LocationTest, CityIsAnsweredOnceAndStoredFirstWhenAsked) {
  // 1 stores the city and 0 only reports it. With 1 first, the second round also shows that no
  // city is left over from the first.
  for (unsigned saveType : {1u, 0u}) {
    SCOPED_TRACE(saveType);
    // Without this the round for 0 would still find 广州 stored by the round for 1.
    ASSERT_TRUE(TQCityModel::setCurrentLocationCity(nullptr));
    delegate->answers.clear();
    helper->getLocationWithSaveType(saveType);
    qvtest::drainMainLoop();
    device::StandIns::location().moveTo({23.2, 113.3});  // stopped: no second answer
    qvtest::drainMainLoop();
    ASSERT_EQ(delegate->answers.size(), 1u);
    const auto& answer = delegate->answers[0];
    EXPECT_TRUE(answer.success);
    EXPECT_EQ(answer.city, "广州");
    EXPECT_FALSE(answer.code);
    EXPECT_EQ(answer.storedCity, saveType == 1 ? std::optional<std::string>("广州") : std::nullopt);
  }
}

TEST_F(LocationTest, FailuresCarryTheirCodes) {
  device::StandIns::map().setSearchError(device::kMapSearchNetworkError);
  helper->getLocationWithSaveType(1);
  qvtest::drainMainLoop();
  // Cleared before the second request, so that its failure can come only from the city lookup and
  // not from the search.
  device::StandIns::map().setSearchError(std::nullopt);
  {
    // Reverse geocoding names 广州市, a city this database does not have.
    RegionFixture fixture(
        "INSERT INTO City VALUES (440300, '深圳', 440000, 'S', 'shenzhen', 22.5, 114.0);");
    helper->getLocationWithSaveType(1);
    // Drained while the fixture is still in scope, because the city is looked up in its database
    // when the search result arrives.
    qvtest::drainMainLoop();
  }
  std::vector<std::optional<long>> codes;
  for (const auto& answer : delegate->answers) {
    EXPECT_FALSE(answer.success);
    EXPECT_FALSE(answer.city);
    codes.push_back(answer.code);
  }
  // The order counts: the failed search comes first, then the city that was not found.
  EXPECT_EQ(codes, (std::vector<std::optional<long>>{device::kMapSearchNetworkError,
                                                     KZLocationHelper::kUnknownCityCode}));
  // Both requests asked for the city to be stored, yet a failure must leave none behind.
  EXPECT_FALSE(TQCityModel::currentLocationCity());
}

TEST_F(LocationTest, AnUnusablePositionFailsAndLocatingGoesOn) {
  device::StandIns::location().clearPosition();
  helper->getLocationWithSaveType(0);
  qvtest::drainMainLoop();
  // The missing position and this southern one together give a single failure. The request stays
  // open, so the move to Guangzhou is answered without a new call.
  device::StandIns::location().moveTo({-33.87, 151.21});
  qvtest::drainMainLoop();
  device::StandIns::location().moveTo(kGuangzhou);
  qvtest::drainMainLoop();
  ASSERT_EQ(delegate->answers.size(), 2u);
  EXPECT_EQ(delegate->answers[0].code, KZLocationHelper::kPositionFailedCode);
  EXPECT_EQ(delegate->answers[1].city, "广州");
}

TEST_F(LocationTest, APositionRequestNeitherSwallowsNorHearsALaterCityRequest) {
  int positions = 0;
  // With no position to give, the first request is still waiting when the city request is made;
  // the loop is not drained between them.
  device::StandIns::location().clearPosition();
  helper->getLocationCoordinatesWithBlock([&](bool, std::optional<device::Location>,
                                              const std::optional<base::Error>&) { ++positions; });
  helper->getLocationWithSaveType(1);
  device::StandIns::location().moveTo(kGuangzhou);
  qvtest::drainMainLoop();
  // The position block stays silent although a position has arrived, and the delegate gets exactly
  // one answer.
  EXPECT_EQ(positions, 0);
  ASSERT_EQ(delegate->answers.size(), 1u);
  EXPECT_EQ(delegate->answers[0].city, "广州");
}

TEST_F(LocationTest, ABlockAnswersWhenNoDelegateIsSet) {
  // Removes the delegate that the fixture has set, leaving the block as the only receiver.
  helper->setDelegate({});
  std::vector<std::string> cities;
  helper->getLocationWithBlock(
      [&](bool success, std::shared_ptr<TQCityModel> city, const std::optional<base::Error>&) {
        // The city is followed only on success, since a failure brings none.
        if (success) cities.push_back(*city->CN);
      });
  qvtest::drainMainLoop();
  EXPECT_EQ(cities, std::vector<std::string>{"广州"});
}

// Stands outside the fixture on purpose: its set-up would start the map package, and the refusal
// could not happen.
TEST(LocationWithoutMapPackageTest, ARefusedSearchIsAnsweredNotLeftWaiting) {
  ASSERT_FALSE(device::StandIns::map().isStarted());
  auto delegate = std::make_shared<LocationRecordingDelegate>();
  auto helper = KZLocationHelper::shareLocationHelper();
  helper->setDelegate(delegate);
  device::StandIns::location().moveTo(kGuangzhou);
  helper->getLocationWithSaveType(1);
  qvtest::drainMainLoop();
  ASSERT_EQ(delegate->answers.size(), 1u);
  EXPECT_FALSE(delegate->answers[0].success);
  // The refusal comes back as an ordinary failed answer, so a caller is not left waiting for a
  // search that never began.
  EXPECT_EQ(delegate->answers[0].code, KZLocationHelper::kGeocodeNotStartedCode);
}

// ------------------------------------------------------------------ navigation

struct NavigationAnswer {
  // Counted so that a second answer shows even when it equals the first.
  int count = 0;
  bool success = false;
  std::optional<long> code;
  std::string message;
};

// The helper is returned so that the caller keeps it alive and can ask for its start point. The
// answer is captured by reference and must outlive the callback. The block expects that nothing
// has been opened yet, so within one test only the last call may open an application.
std::shared_ptr<NavigationHelper> navigate(int style, device::Coordinate end,
                                           NavigationAnswer& answer) {
  auto navigation = std::make_shared<NavigationHelper>();
  navigation->navigateWithStyle(
      style, "门店", end, [&answer](bool success, const std::optional<base::Error>& error) {
        ++answer.count;
        answer.success = success;
        answer.code = error ? std::optional<long>(error->code) : std::nullopt;
        // The message for the user travels in the error's domain.
        answer.message = error ? error->domain : "";
        // The answer comes before the other application opens.
        EXPECT_TRUE(device::StandIns::application().openedURLs().empty());
        EXPECT_TRUE(device::StandIns::application().mapsHandOffs().empty());
      });
  qvtest::drainMainLoop();
  return navigation;
}

TEST_F(LocationTest, NavigationOpensTheChosenMapApplication) {
  auto& application = device::StandIns::application();
  const device::Coordinate shop{39.915, 116.404};

  NavigationAnswer missing;
  // Nothing is installed yet, so this call fails and opens nothing, which keeps the check inside
  // the second call valid.
  auto first = navigate(NavigationHelper::kStyleAmap, shop, missing);
  EXPECT_EQ(missing.count, 1);
  EXPECT_EQ(missing.code, NavigationHelper::kNotInstalledCode);
  EXPECT_EQ(missing.message, "您未安装高德地图App");
  EXPECT_TRUE(application.openedURLs().empty());

  application.installApplication("iosamap");
  NavigationAnswer amap;
  auto second = navigate(NavigationHelper::kStyleAmap, shop, amap);
  EXPECT_TRUE(amap.success);
  EXPECT_FALSE(amap.code);
  ASSERT_EQ(application.openedURLs().size(), 1u);
  // The destination is converted before it goes into the address: 39.915, 116.404 becomes
  // 39.908891, 116.397543, with six decimals.
  EXPECT_EQ(application.openedURLs()[0].url,
            "iosamap://navi?sourceApplication=Veltrano&backScheme=tesmarin&lat=39.908891&lon=116."
            "397543&dev=0&style=0");
  EXPECT_EQ(missing.count, 1);  // the first helper answered once only
}

TEST_F(LocationTest, NavigationByBaiduSendsBothPointsUnconverted) {
  auto& application = device::StandIns::application();
  application.installApplication("baidumap");
  NavigationAnswer answer;
  auto navigation = navigate(NavigationHelper::kStyleBaidu, {39.915, 116.404}, answer);
  EXPECT_TRUE(answer.success);
  // The start is known only after the helper has located the device, so the expected address is
  // built from the helper's own value.
  auto start = navigation->lc2DStart();
  char expected[256];
  // %f writes six decimals, which is why the unconverted 39.915 appears as 39.915000.
  std::snprintf(expected, sizeof expected,
                "baidumap://map/direction?origin=%f,%f&destination=39.915000,116.404000&mode="
                "driving&coord_type=bd09ll&src=tesmarin",
                start.latitude, start.longitude);
  ASSERT_EQ(application.openedURLs().size(), 1u);
  EXPECT_EQ(application.openedURLs()[0].url, expected);
  // The start is the map package's BD-09 position of the device (the package converts with the
  // usual degree factor, hence the loose bound).
  auto wgs = TQLocationConverter::bd09ToWgs84(start);
  // A thousandth of a degree of latitude is about 111 metres.
  EXPECT_NEAR(wgs.latitude, kGuangzhou.latitude, 1e-3);
}

TEST_F(LocationTest, NavigationBySystemMapsHandsOverTheConvertedDestination) {
  NavigationAnswer answer;
  auto navigation = navigate(NavigationHelper::kStyleSystem, {39.915, 116.404}, answer);
  EXPECT_TRUE(answer.success);
  const auto& handOffs = device::StandIns::application().mapsHandOffs();
  ASSERT_EQ(handOffs.size(), 1u);
  // The same point as in the Amap address, but handed over as numbers, so it can be compared far
  // beyond the six decimals printed there.
  EXPECT_NEAR(handOffs[0].destination.latitude, 39.90889131787816, 1e-12);
  EXPECT_NEAR(handOffs[0].destination.longitude, 116.39754322602859, 1e-12);
  EXPECT_TRUE(handOffs[0].showsTraffic);
}

TEST_F(LocationTest, NavigationWithoutAPositionAnswersLocationFailed) {
  // Refusing permission leaves the helper without a position, although the fixture has set one.
  device::StandIns::location().refusePermission();
  NavigationAnswer answer;
  auto navigation = navigate(NavigationHelper::kStyleAmap, {39.915, 116.404}, answer);
  EXPECT_EQ(answer.count, 1);
  EXPECT_FALSE(answer.success);
  EXPECT_EQ(answer.code, NavigationHelper::kLocationFailedCode);
  EXPECT_EQ(answer.message, "定位失败");

  NavigationAnswer atZero;
  auto zero = std::make_shared<NavigationHelper>();
  zero->navigateWithStyle(NavigationHelper::kStyleAmap, "", {39.915, 116.404},
                          [&](bool, const std::optional<base::Error>& error) {
                            ++atZero.count;
                            atZero.code = error ? std::optional<long>(error->code) : std::nullopt;
                          });
  device::Location origin;
  // A default-made location is handed in directly, and the answer is expected at once, without
  // draining the loop. It must count as a failure and not as a place to start from.
  zero->updateUserLocation(origin);
  EXPECT_EQ(atZero.count, 1);
  EXPECT_EQ(atZero.code, NavigationHelper::kLocationFailedCode);
}

}  // namespace
