/*
 * Sets up a complete screen environment for the buying tests: a local server in place of the real
 * ones, a signed-in user, a fixed locale and time zone, and a navigator shown on a standard phone.
 * A test registers its answers, opens a screen, drives it and hands it to closeAndCheckFreed.
 * TearDown waits for running requests before it takes down what they could still answer to. Time
 * passes only through the settle and wait helpers, so they belong between an action and its check.
 */
#include "app/buying/tests/CarDetailScreenTest.h"

#include <cstdlib>

#include "app/buying/TQCarDetailView.h"
#include "app/core/network/APIServers.h"
#include "app/core/network/KZNetworkManager.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/records/TQCarInfoModel.h"
#include "app/uikit/TQView.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/locale.h"
#include "platform/base/time_zone.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/net/reachability.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "platform/ui/progress_hud.h"
#include "tests/support/base/test_environment.h"

namespace buyingtest {

// The result part of a successful detail answer; answerDetail adds the envelope. The dealer object
// goes in unchanged, and a test that needs another field different alters the returned copy, as
// imgurls is a plain comma-separated string here.
base::Json detailResult(const base::Json& dealer) {
  return {{"carid", 5200046},
          {"carname", "宝马3系 2015款 320Li 时尚型"},
          {"seriesid", 66},
          {"productid", 22011},
          {"drivemileage", 3.5},
          {"bookprice", 23.8},
          {"sourceid", 1},
          {"isincludetransferfee", 1},
          {"provinceid", 440000},
          {"cityid", 440100},
          {"firstregtime", "2015-06"},
          {"publicdate", "2016-03-05 14:20:00"},
          {"imgurls", "http://photos.test/1.jpg,http://photos.test/2.jpg"},
          {"thumbimgurls", "http://photos.test/1s.jpg,http://photos.test/2s.jpg"},
          {"userid", 8801},
          {"state", 1},
          {"salesperson", {{"salesid", 12}, {"salesname", "王五"}, {"salesphone", "13900000000"}}},
          {"dealer", dealer}};
}

// Only what the lists group, filter or display differently is a parameter; the rest is the same
// for all entries. The arguments are all strings, so a wrong order compiles: state becomes
// collectionType and quote becomes bookPrice, while price stays "5.45".
TQFavoritesModel purchaseEntry(const std::string& id, const std::string& name,
                               const std::string& day, const std::string& series,
                               const std::string& state, const std::string& tips,
                               const std::string& quote) {
  TQFavoritesModel entry;
  entry.quoteID = id;
  entry.name = name;
  entry.price = "5.45";
  entry.mileage = "3.5";
  entry.registrationDate = "2012-05";
  entry.isDealer = 1;
  entry.collectionDate = day;
  entry.seriesName = series;
  entry.collectionType = state;
  entry.tips = tips;
  entry.bookPrice = quote;
  entry.userName = "王五";
  entry.userType = "（个人）";
  entry.userPhone = "13900000000";
  entry.userLocation = "广州";
  return entry;
}

void CarDetailScreenTest::SetUp() {
  qvtest::NetTest::SetUp();
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the detail's page needs a display: xvfb-run";
  // The locale and time zone are fixed so that dates and texts come out the same on any machine.
  base::setCurrentLocale("zh_CN");
  base::TimeZone::setSystem(base::TimeZone::named("Asia/Shanghai"));
  net::Reachability::forceStatus(net::NetworkStatus::ReachableViaWiFi);
  APIServers::reset();
  // The three roles point at the test server, so no request to them leaves the machine. This must
  // precede the first screen, which may ask at once.
  for (auto role : {APIServers::kApi, APIServers::kPublicSite, APIServers::kMobilePages})
    APIServers::setAddress(role, server.baseUrl());
  config = std::make_unique<ShippedConfig>();
  // Events counted by an earlier test in the same process would otherwise be found by this one.
  device::StandIns::analytics().clear();
  signIn(1);
  // The shell brings the purchase list's table up to date at every start.
  ASSERT_TRUE(TQCacheManager::upgradeFavouritesDatabase());
  // The body is 900 pixels high, so the web part of the detail has a real height to lay out.
  server.on("GET", kPagePath,
            qvtest::Reply::text("<html><body style='height:900px'>车况</body></html>",
                                "text/html; charset=utf-8"));
  server.on("GET", kViewsPath, qvtest::Reply::json(R"({"returncode":0,"result":{"views":42}})"));
  server.on("GET", kCallStatisticsPath, qvtest::Reply::json(R"({"returncode":0})"));
  harness = std::make_unique<qvtest::ScreenHarness>(qvtest::Phone::Standard);
  navigator = TQViewController::create();
  // Screens reach the navigator through this shared access, so it is set before the first one
  // opens.
  TQViewController::setSharedNavigator(navigator);
  harness->show(navigator->view());
  home = TQView::create(navigator->vMain()->bounds());
  navigator->openView(home, 0, 0);
  settle();
  // Observing starts after the home has settled, so notices from the start are not recorded. The
  // name pointers are captured by value and stay valid because they point to string literals.
  auto& center = base::NotificationCenter::defaultCenter();
  for (const char* name : {"reloadList", "refreshCollectionNum"})
    noticeTokens_.push_back(center.observe(this, name, nullptr, [this, name](const base::Notification&) {
      notices.push_back(name);
    }));
}

// Takes things down roughly in reverse. Requests finish first, since their replies could still
// reach the screens; alerts and the progress box go next, and the base class comes last because
// the server is its own.
void CarDetailScreenTest::TearDown() {
  EXPECT_TRUE(
      qvtest::runUntil([] { return KZNetworkManager::sharedManager().operationCount() == 0; }, 5));
  for (const auto& alert : ui::AlertView::shownAlerts()) alert->dismissWithClickedButtonIndex(0, false);
  ui::ProgressHUD::dismiss();
  // Lets delayed work and closing animations run out while the navigator and harness still exist.
  qvtest::advance(3);
  noticeTokens_.clear();
  TQViewController::setSharedNavigator(nullptr);
  navigator.reset();
  home.reset();
  harness->close();
  harness.reset();
  APIServers::reset();
  config.reset();
  base::TimeZone::setSystem(std::nullopt);
  base::setCurrentLocale("");
  qvtest::NetTest::TearDown();
}

// Saves a new user in place of the old one, so names set by placeUser are lost after it. The type
// is stored twice, in the model and as the current user type, and the two must agree.
void CarDetailScreenTest::signIn(long long type) {
  auto user = std::make_shared<UserInfoModel>();
  user->userkey = "UK-1";
  user->userid = 77;
  user->dealerid = 88;
  user->type = type;
  user->pid = "440000";
  user->cid = "440100";
  user->cname = "广州";
  ASSERT_TRUE(UserInfoModel::saveModel(user));
  UserInfoModel::setCurrentUserType(type);
}

// Changes only the place of the stored user and keeps its id and type, so signIn must have run
// before.
void CarDetailScreenTest::placeUser(const char* pid, const char* cid, const char* pname,
                                    const char* cname) {
  auto user = UserInfoModel::loadModel();
  ASSERT_TRUE(user);
  user->pid = pid;
  user->cid = cid;
  user->pname = pname;
  user->cname = cname;
  ASSERT_TRUE(UserInfoModel::saveModel(user));
}

// Wraps the result in a success envelope. It affects only requests made afterwards, so call it
// before opening the screen.
void CarDetailScreenTest::answerDetail(const base::Json& result) {
  server.on("GET", kDetailPath,
            qvtest::Reply::json(base::dumpJson({{"returncode", 0}, {"message", ""}, {"result", result}})));
}

// The id is a JSON value, so a test can pass a number, a string or an empty value; with an empty
// one openDetail does not wait for a request.
std::shared_ptr<TQCarInfoModel> CarDetailScreenTest::listItem(const base::Json& carid,
                                                              long long sourceid) {
  auto car = std::make_shared<TQCarInfoModel>();
  car->carid = carid;
  car->sourceid = sourceid;
  return car;
}

std::shared_ptr<TQCarDetailView> CarDetailScreenTest::openDetail(
    std::shared_ptr<TQCarInfoModel> car) {
  // The requests so far are counted before opening. If one was already made, the wait below is for
  // two, so an earlier screen's request cannot satisfy it.
  const size_t asked = server.requestsFor(kDetailPath).size();
  auto screen = TQCarDetailView::create(navigator->vMain()->bounds(), std::move(car));
  navigator->openView(screen, 1, 0);
  settle();
  if (!base::stringValue(screen->mCarInfo()->carid).empty()) {
    EXPECT_TRUE(waitForRequests(kDetailPath, asked + 1));
    // Loaded, or the reload button says why not.
    EXPECT_TRUE(qvtest::runUntil([&] {
      return screen->mCarDetailInfo() ||
             driver().find<ui::Button>([](const ui::Button& button) {
               return button.titleForState(ui::ControlState::Normal) == "加载车源失败\n点击屏幕重试";
             });
    }));
  }
  settle();
  return screen;
}

// The screen comes by value, so callers must move theirs in. Only the weak pointer is left after
// the reset, and the three seconds let the closing animation drop its references.
void CarDetailScreenTest::closeAndCheckFreed(std::shared_ptr<TQView> screen) {
  std::weak_ptr<TQView> weak = screen;
  navigator->closeView(screen, 1);
  screen.reset();
  settle(3);
  EXPECT_TRUE(weak.expired()) << "the closed screen is freed";
}

// Nothing is returned while no progress box is visible, so an old status text is not mistaken for
// a current one.
std::optional<std::string> CarDetailScreenTest::toast() const {
  if (!ui::ProgressHUD::isVisible()) return std::nullopt;
  return ui::ProgressHUD::status();
}

void CarDetailScreenTest::settleToast() {
  ui::ProgressHUD::dismiss();
  settle();
}

// Counts the requests since the test began, not since this call, and is content with more than
// asked for. It returns false if they do not come in time, so the result should be checked.
bool CarDetailScreenTest::waitForRequests(const std::string& path, size_t count) {
  return qvtest::runUntil([&] { return server.requestsFor(path).size() >= count; });
}

void CarDetailScreenTest::settle(double seconds) {
  // Frame by frame, so that what a step starts (an overlay's fade after its delay) ends too.
  qvtest::advanceFrameByFrame(seconds);
  harness->settle();
}

}  // namespace buyingtest
