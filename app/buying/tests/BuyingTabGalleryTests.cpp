// Pictures of the buying tab for people to look at: the home (北京; 广东 with its province row;
// a dealer without names), the subscriptions (new-car dots; none), one subscription's cars with
// the old-car bar, the result of conditions subscribed, the browse page with its header and
// without.

#include <gtest/gtest.h>

#include "app/buying/AttentionMarks.h"
#include "app/buying/TQAttentionDetailListView.h"
#include "app/buying/TQAttentionFilterResultView.h"
#include "app/buying/TQAttentionView.h"
#include "app/buying/TQCollectionHomeView.h"
#include "app/buying/TQCollectionView.h"
#include "app/buying/tests/CarDetailScreenTest.h"
#include "app/core/network/APIHelper.h"
#include "app/core/session/UserInfoModel.h"
#include "app/market/TQCarListView.h"
#include "app/records/TQCarAttenModel.h"
#include "app/uikit/TQViewController.h"
#include "platform/ui/button.h"
#include "platform/ui/table_view.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/gallery.h"

namespace buyingtest {
namespace {

using Json = base::Json;

// Makes 24 cars whose names repeat every four and whose sourceid alternates between 1 and 2: n = 5
// gives carid 5300005, the second name and sourceid 2. The rowcount of 86 is larger than the list,
// so the screen is told that more cars remain.
Json galleryCars() {
  Json cars = Json::array();
  const char* names[] = {"奥迪A4L 2019款 40 TFSI 时尚型", "奥迪Q5L 2020款 45 TFSI 尊享型",
                         "奥迪A6L 2018款 TFSI 技术型", "奥迪A3 2017款 Sportback 35 TFSI"};
  for (int n = 0; n < 24; ++n)
    cars.push_back({{"carid", 5300000 + n}, {"carname", names[n % 4]}, {"price", "18.5"},
                    {"mileage", "3.2"}, {"registrationdate", "2019"}, {"cname", "北京"},
                    {"publishdate", "2026-12-01 09:00:00"}, {"sourceid", 1 + n % 2}});
  return {{"returncode", 0}, {"result", {{"carlist", cars}, {"rowcount", 86}}}};
}

// The three differ in the fields they carry: the first has a city and three new cars, the second
// no city and a count of 0, the third a province but no Name. Together they show how a row copes
// with absent fields.
Json gallerySubscriptions() {
  return Json::array(
      {{{"id", 31}, {"Name", "奥迪A4L"}, {"brandId", 33}, {"city", "北京"}, {"count", 3},
        {"priceregion", "10-30"}, {"registeageregion", "0-3"}, {"ispic", "1"}, {"dealertype", 9}},
       {{"id", 32}, {"Name", "丰田卡罗拉"}, {"brandId", 3}, {"count", 0},
        {"mileageregion", "0-5"}, {"gearboxid", 2}, {"displacement", "1.6-2"}},
       {{"id", 33}, {"province", "广东"}, {"pid", 440000}, {"count", 1},
        {"priceregion", "5-10"}, {"sourceid", 1}}});
}

class BuyingTabGalleryTest : public CarDetailScreenTest {
 protected:
  // The base SetUp runs first because it sets up the signed-in user, the addresses and the
  // navigator. The allcount of 4 matches the counts of the subscriptions, 3 + 0 + 1.
  void SetUp() override {
    CarDetailScreenTest::SetUp();
    server.on("GET", "/wdx/v1/cars/search.ashx",
              qvtest::Reply::json(base::dumpJson(galleryCars())));
    server.on("GET", "/wdx/v1/Push/GetConcernCount.ashx",
              qvtest::Reply::json(R"({"returncode":0,"result":{"allcount":4}})"));
    server.on("GET", "/wdx/v1/Push/GetConcernCars.ashx",
              qvtest::Reply::json(base::dumpJson(
                  {{"returncode", 0}, {"result", {{"productlist", gallerySubscriptions()}}}})));
  }
  // Waits until no API call is running, then lets two seconds of frames pass so that what the
  // replies changed is laid out and its animations end.
  void awaitIdle() {
    qvtest::runUntil([] { return APIHelper::runningCount() == 0; });
    settle(2);
  }
  // Works with any screen type that openView accepts. Call it after the answers are registered, as
  // it returns once the first requests are over.
  template <class Screen>
  void open(const std::shared_ptr<Screen>& screen, int option = 1) {
    navigator->openView(screen, option, 0);
    awaitIdle();
  }
  qvtest::Gallery gallery{"buying"};
};

TEST_F(BuyingTabGalleryTest, Home) {
  const struct {
    const char* state;
    const char* pid;
    const char* cid;
    const char* pname;
    const char* cname;
  } dealers[] = {{"beijing", "110000", "110100", "北京", "北京"},
                 {"guangdong", "440000", "440300", "广东", "深圳"},
                 {"no-names", "", "", "", ""}};
  for (const auto& dealer : dealers) {
    // The place is stored before the home is created. The base SetUp leaves a user in 广州, so
    // without this the three pictures would show the same place.
    placeUser(dealer.pid, dealer.cid, dealer.pname, dealer.cname);
    auto home = TQCollectionHomeView::create(navigator->view()->bounds());
    // Option 0 is also what SetUp uses for its own home view; the other screens here open with 1.
    open(home, 0);
    gallery.addScreen("TQCollectionHomeView", dealer.state);
    closeAndCheckFreed(std::move(home));
  }
}

TEST_F(BuyingTabGalleryTest, Subscriptions) {
  auto list = TQAttentionView::create(navigator->view()->bounds());
  open(list);
  // Clearing happens after the load, which would otherwise bring the marks in again. The table is
  // then reloaded so that its rows read them: 32 has lost its mark, while 31 and 33 keep theirs.
  attention_marks::clear(Json(32));
  list->tableView()->reloadData();
  settle();
  gallery.addScreen("TQAttentionView", "dots");
  // Replaces the answer from SetUp. The open list does not ask again by itself, so getData is
  // called by hand.
  server.on("GET", "/wdx/v1/Push/GetConcernCars.ashx",
            qvtest::Reply::json(R"({"returncode":0,"result":{"productlist":[]}})"));
  list->getData();
  awaitIdle();
  gallery.addScreen("TQAttentionView", "empty");
  closeAndCheckFreed(std::move(list));
}

TEST_F(BuyingTabGalleryTest, OneSubscriptionsCars) {
  // The mark has the id of the subscription opened below, 31, and must be saved before the screen
  // is created. Its last update lies before the publishdate given to the cars, so they count as
  // newer than the last visit.
  Json marks = Json::array({{{"id", 31}, {"count", 3}, {"isShow", false},
                             {TQCarListView::kLastUpdateKey, "2026-11-30 18:00:00"}}});
  attention_marks::save(marks);
  auto subscription = std::make_shared<TQCarAttenModel>(
      TQCarAttenModel::initWithJson(gallerySubscriptions()[0]));
  auto cars = TQAttentionDetailListView::create(navigator->view()->bounds(), subscription);
  open(cars);
  gallery.addScreen("TQAttentionDetailListView", "old-car-button");
  closeAndCheckFreed(std::move(cars));
}

TEST_F(BuyingTabGalleryTest, ResultSubscribed) {
  // Registered before the button is tapped, since the tap sends the subscription at once.
  server.on("POST", "/wdx/v1/Push/SetConcernCars.ashx",
            qvtest::Reply::json(R"({"returncode":0,"message":"订阅成功","result":{"id":908}})"));
  auto result = TQAttentionFilterResultView::create(navigator->view()->bounds(), {}, nullptr);
  open(result);
  driver().tap(result->bottomBtn());
  awaitIdle();
  // The reply's message is put away first, so the picture shows the screen and its changed button
  // uncovered.
  settleToast();
  gallery.addScreen("TQAttentionFilterResultView", "subscribed");
  closeAndCheckFreed(std::move(result));
}

TEST_F(BuyingTabGalleryTest, BrowsePage) {
  auto page = TQCollectionView::create(navigator->view()->bounds(), "北京新车源",
                                       Json{{"pid", "110000"}, {"cid", "110100"}});
  open(page);
  gallery.addScreen("TQCollectionView", "header-shown");
  auto& table = *page->vCarList()->tvCarList();
  // Setting an offset from code is not a drag, so the delegate is told that one begins. The
  // growing offsets after it then read as a finger scrolling down the list, which hides the
  // header.
  table.delegate()->scrollViewWillBeginDragging(table);
  for (const double y : {100.0, 250.0, 400.0}) table.setContentOffset({0, y});
  settle();
  gallery.addScreen("TQCollectionView", "header-hidden");
  closeAndCheckFreed(std::move(page));
}

}  // namespace
}  // namespace buyingtest
