/*
 * Gives each inventory test a signed-in dealer, a phone screen with a navigator and a home screen,
 * and an app whose API address is the test's own server. SetUp builds these from the outside in:
 * locale, addresses and user first, then harness, navigator and home. Tests register replies with
 * answer, show screens with open, and read the outcome from the stack, the toast, the recorded
 * requests and the collected refreshCarStatus notices. TearDown waits for the network to fall
 * quiet before it takes the screens apart and puts the global settings back.
 */
#include "app/inventory/tests/InventoryScreenTest.h"

#include "app/core/network/APIServers.h"
#include "app/core/network/KZNetworkManager.h"
#include "app/core/session/UserInfoModel.h"
#include "app/stats/tests/InHouseEvents.h"
#include "app/uikit/TQView.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/locale.h"
#include "platform/base/time_zone.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/net/reachability.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/progress_hud.h"
#include "tests/support/base/test_environment.h"

namespace inventorytest {

std::vector<std::string> inHouseEvents() { return statstest::inHouseEvents(); }

// Returns seconds since 1970 in UTC. For 2026-01-10 14:10, y is 2025, era 5, yoe 25, doy 315 and
// doe 9446, which makes 20463 days and a result of 1768025400.
double shanghai(int year, int month, int day, int hour, int minute) {
  // Days from the civil date (Howard Hinnant's algorithm), Shanghai being UTC+8 all year.
  const int y = year - (month <= 2);
  // Integer division rounds toward zero, so negative years are shifted by 399 to round down: -1
  // belongs to era -1, not 0.
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  // Years are counted from March, which puts the leap day last; January and February therefore
  // belong to the year before. 1 March is day 0.
  const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 146097 is the number of days in 400 Gregorian years, and 719468 the days from 0000-03-01 to
  // 1970-01-01.
  const long days = long(era) * 146097 + doe - 719468;
  // Hours before 8 give a negative term, which correctly falls on the previous UTC day.
  return double(days) * 86400 + (hour - 8) * 3600.0 + minute * 60.0;
}

void InventoryScreenTest::SetUp() {
  qvtest::NetTest::SetUp();
  base::setCurrentLocale("zh_CN");
  base::TimeZone::setSystem(base::TimeZone::named("Asia/Shanghai"));
  APIServers::reset();
  // Must follow reset, which would otherwise undo it.
  APIServers::setAddress(APIServers::kApi, server.baseUrl());
  device::StandIns::analytics().clear();
  auto user = std::make_shared<UserInfoModel>();
  user->userkey = "UK-1";
  user->dealerid = kDealer;
  user->userid = kMember;
  user->type = 1;
  ASSERT_TRUE(UserInfoModel::saveModel(user));

  harness = std::make_unique<qvtest::ScreenHarness>(qvtest::Phone::Standard);
  navigator = TQViewController::create();
  TQViewController::setSharedNavigator(navigator);
  harness->show(navigator->view());
  home = TQView::create(navigator->vMain()->bounds());
  open(home, 0);
  // Keeps the userInfo of every notice in order of arrival. The callback captures this, so
  // TearDown drops the token.
  refreshToken_ = base::NotificationCenter::defaultCenter().observe(
      this, "refreshCarStatus", nullptr,
      [this](const base::Notification& notice) { refreshes.push_back(notice.userInfo()); });
}

void InventoryScreenTest::TearDown() {
  // An expectation rather than an assertion, so the cleanup below still runs when a request is
  // left over after the wait.
  EXPECT_TRUE(
      qvtest::runUntil([] { return KZNetworkManager::sharedManager().operationCount() == 0; }, 5));
  for (const auto& alert : ui::AlertView::shownAlerts())
    alert->dismissWithClickedButtonIndex(0, false);
  ui::ProgressHUD::dismiss();
  qvtest::advance(3);
  refreshToken_ = {};
  TQViewController::setSharedNavigator(nullptr);
  navigator.reset();
  home.reset();
  harness->close();
  harness.reset();
  APIServers::reset();
  // Locale and time zone are process-wide, so SetUp's choices are undone here for the tests that
  // follow.
  base::TimeZone::setSystem(std::nullopt);
  base::setCurrentLocale("");
  qvtest::NetTest::TearDown();
}

void InventoryScreenTest::open(const std::shared_ptr<TQView>& screen, int animateOption) {
  navigator->openView(screen, animateOption, 0);
  // Moves time on by the length of the chosen animation, so the screen is in place on return.
  qvtest::advance(TQViewController::durationOfOption(animateOption));
  harness->settle();
}

// Takes its own reference and drops it after closing. A caller has to move its pointer in; a copy
// kept outside would hold the screen alive and fail the check.
void InventoryScreenTest::closeAndCheckFreed(std::shared_ptr<TQView> screen) {
  std::weak_ptr<TQView> weak = screen;
  navigator->closeView(screen, 1);
  screen.reset();
  qvtest::advance(1);
  harness->settle();
  EXPECT_TRUE(weak.expired()) << "the closed screen is freed";
}

// Class names in subview order, starting with the home screen that SetUp opened first.
std::vector<std::string> InventoryScreenTest::stack() const {
  std::vector<std::string> names;
  for (const auto& screen : navigator->vMain()->subviews()) names.emplace_back(screen->className());
  return names;
}

// No value means no toast is showing, which differs from a toast with empty text.
std::optional<std::string> InventoryScreenTest::toast() const {
  if (!ui::ProgressHUD::isVisible()) return std::nullopt;
  return ui::ProgressHUD::status();
}

void InventoryScreenTest::settleToast() {
  ui::ProgressHUD::dismiss();
  qvtest::advance(1);
  harness->settle();
}

// A reply with a named gate is held until the test calls server.openGate with that name, which
// lets a test act while the request is pending.
void InventoryScreenTest::answer(const std::string& method, const std::string& path,
                                 const std::string& body, const std::string& gate) {
  qvtest::Reply reply = qvtest::Reply::json(body);
  reply.gate = gate;
  server.on(method, path, reply);
}

void InventoryScreenTest::answerListSupport() {
  net::Reachability::forceStatus(net::NetworkStatus::ReachableViaWiFi);
  server.on("POST", "/wdx/v1/Push/regUser.ashx",
            qvtest::Reply{.body = R"({"returncode": 0, "result": {"deviceid": 77}})"});
  answer("GET", "/wdx/v1/car/GetCarModelByState.ashx", R"({"returncode": 0, "result": []})");
  answer("GET", "/wdx/v1/DealerSeller/GetSalerByState.ashx", R"({"returncode": 0, "result": []})");
}

// The count is compared with all requests recorded for the path, not those since this call, so
// earlier ones must be included.
bool InventoryScreenTest::waitForRequests(const std::string& path, size_t count) {
  return qvtest::runUntil([&] { return server.requestsFor(path).size() >= count; });
}

}  // namespace inventorytest
