// The own car lists by status on the navigator against the loopback server: the list state and
// page each style asks for, paging while pages remain (also after cars left the list, and again
// after a failed page), the empty and failed states, the device's drafts, and how a car leaving
// a list moves the saved counters and finds its row by id.

#include <gtest/gtest.h>

#include "app/core/network/APIHelper.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/inventory/TQCarSourceViewCell.h"
#include "app/inventory/TQCarStatusListView.h"
#include "app/inventory/tests/InventoryScreenTest.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/uikit/TQLoadingView.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/net/reachability.h"
#include "platform/ui/pull_refresh_control.h"
#include "platform/ui/table_view.h"
#include "tests/support/base/test_environment.h"

namespace {

using inventorytest::InventoryScreenTest;

constexpr const char* kListPath = "/wdx/v1/car/getcarinfolist_new.ashx";

// Cars `first`, `first` + 1, … as the server lists them.
std::string page(int first, int count, int pagecount) {
  base::Json cars = base::Json::array();
  for (int i = 0; i < count; ++i)
    cars.push_back({{"carid", first + i},
                    {"carname", "朗逸 2016款 1.6L 自动舒适版"},
                    {"bookprice", 9.8},
                    {"drivemileage", 3.2}});
  return base::dumpJson(base::Json{{"returncode", 0},
                                   {"message", ""},
                                   {"result", {{"pagecount", pagecount}, {"carlist", cars}}}});
}

std::shared_ptr<TQCarInfoEditModel> carWithId(const base::Json& id) {
  auto car = TQCarInfoEditModel::create();
  car->carid = id;
  return car;
}

class TQCarStatusListViewTest : public InventoryScreenTest {
 protected:
  void SetUp() override {
    InventoryScreenTest::SetUp();
    net::Reachability::forceStatus(net::NetworkStatus::ReachableViaWiFi);
    server.on("POST", "/wdx/v1/Push/regUser.ashx",
              qvtest::Reply{.body = R"({"returncode": 0, "result": {"deviceid": 77}})"});
    answer("GET", "/wdx/v1/car/GetCarModelByState.ashx", R"({"returncode": 0, "result": []})");
    answer("GET", "/wdx/v1/DealerSeller/GetSalerByState.ashx",
           R"({"returncode": 0, "result": []})");
  }
  void TearDown() override {
    EXPECT_TRUE(qvtest::runUntil([] { return APIHelper::runningCount() == 0; }, 5));
    if (list) closeAndCheckFreed(std::move(list));
    InventoryScreenTest::TearDown();
  }

  void openList(int style) {
    list = TQCarStatusListView::create(navigator->vMain()->bounds(), style);
    list->setTitle("在售车源");
    open(list, 1);
  }
  // Waits for `count` list requests and their answers.
  void waitForList(size_t count) {
    ASSERT_TRUE(waitForRequests(kListPath, count));
    ASSERT_TRUE(qvtest::runUntil([] { return APIHelper::runningCount() == 0; }));
    harness->settle();
  }
  // Shows the last card, as scrolling to the end of the list does.
  void showLastCard() {
    auto table = list->listView();
    const int last = int(list->listDataArr().size()) - 1;
    table->scrollToRowAtIndexPath(ui::IndexPath::forRow(0, last),
                                  ui::TableViewScrollPosition::Bottom, false);
    table->layoutIfNeeded();
    harness->settle();
  }
  std::vector<std::string> pagesAsked() const {
    std::vector<std::string> pages;
    for (const auto& request : server.requestsFor(kListPath))
      pages.push_back(request.queryValue("pageindex").value_or("-"));
    return pages;
  }

  std::shared_ptr<TQCarStatusListView> list;
};

TEST_F(TQCarStatusListViewTest, EachStyleAsksForItsListStateWithPageAndSize) {
  struct Case {
    int style;
    const char* liststate;
  } cases[] = {{1, "1"}, {2, "4"}, {3, "2"}, {5, "3"}, {6, "5"}};
  answer("GET", kListPath, page(1, 1, 1));
  for (const auto& c : cases) {
    server.clearRequests();
    openList(c.style);
    waitForList(1);
    const auto request = server.requestsFor(kListPath).at(0);
    EXPECT_EQ(request.queryValue("liststate"), c.liststate) << c.style;
    EXPECT_EQ(request.queryValue("pageindex"), "1") << c.style;
    EXPECT_EQ(request.queryValue("pagesize"), "20") << c.style;
    navigator->closeView(list, 1);
    list.reset();
    qvtest::advance(1);
  }
  EXPECT_EQ(TQCarStatusListView::listState(4), TQCarStatusListView::kNoListState);
  EXPECT_EQ(TQCarStatusListView::listState(7), TQCarStatusListView::kNoListState);
}

TEST_F(TQCarStatusListViewTest, AsksForTheNextPageOnceWhileThereIsOne) {
  server.on("GET", kListPath, [](const qvtest::ReceivedRequest& request) {
    const int index = std::stoi(request.queryValue("pageindex").value_or("1"));
    return qvtest::Reply::json(index == 1 ? page(1, 20, 2) : page(21, 5, 2));
  });
  openList(1);
  waitForList(1);
  ASSERT_EQ(list->listDataArr().size(), 20u);
  showLastCard();
  showLastCard();  // the loading-more footer keeps the same page from being asked twice
  waitForList(2);
  EXPECT_EQ(list->listDataArr().size(), 25u);
  EXPECT_EQ(list->listView()->tableFooterView(), nullptr);
  showLastCard();  // no third page
  qvtest::drainMainLoop();
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2"}));
}

TEST_F(TQCarStatusListViewTest, NineteenCarsNeverPage) {
  answer("GET", kListPath, page(1, 19, 1));
  openList(1);
  waitForList(1);
  showLastCard();
  qvtest::drainMainLoop();
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1"}));
}

// A car that left the list must not put the later pages out of reach, and a failed page is asked
// for again rather than skipped, once the user scrolls again.
TEST_F(TQCarStatusListViewTest, LaterPagesStayReachableAfterARemovalAndAFailure) {
  bool failSecond = true;
  server.on("GET", kListPath, [&failSecond](const qvtest::ReceivedRequest& request) {
    const int index = std::stoi(request.queryValue("pageindex").value_or("1"));
    if (index == 1) return qvtest::Reply::json(page(1, 20, 2));
    if (failSecond) return qvtest::Reply::json(R"({"returncode": 1, "message": "忙"})");
    return qvtest::Reply::json(page(100, 20, 2));
  });
  openList(1);
  waitForList(1);
  list->removeCarFromList(list->listDataArr().front(), TQCarOperateTypeTakeDown);
  ASSERT_EQ(list->listDataArr().size(), 19u);
  showLastCard();
  waitForList(2);
  EXPECT_EQ(toast(), TQCarStatusListView::kServerErrorText);
  EXPECT_EQ(list->listDataArr().size(), 19u) << "the rows shown stay";
  EXPECT_EQ(list->pageIndex(), 1u);
  settleToast();
  showLastCard();
  qvtest::drainMainLoop();
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2"})) << "no retry without scrolling";

  failSecond = false;
  const ui::Rect table = list->listView()->convertRectToView(list->listView()->bounds(), nullptr);
  driver().drag({{table.midX(), table.minY() + 40}, {table.midX(), table.minY() + 400}}, 0.3);
  qvtest::advance(2);
  showLastCard();
  waitForList(3);
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "2"}));
  EXPECT_EQ(list->listDataArr().size(), 39u);
  EXPECT_EQ(base::integerValue(list->listDataArr().back()->carid), 119);
}

TEST_F(TQCarStatusListViewTest, AnEmptyOrFailedFirstLoadShowsItsState) {
  struct Case {
    qvtest::Reply reply;
    std::uint64_t status;
    std::optional<std::string> toastText;
  } cases[] = {
      {qvtest::Reply::json(R"({"returncode": 0, "result": {"pagecount": 0}})"),
       TQLoadingView::kStatusNoResult, std::nullopt},
      {qvtest::Reply::json(R"({"returncode": 7, "message": "服务器内部错误"})"),
       TQLoadingView::kStatusNoResult, TQCarStatusListView::kServerErrorText},
      {qvtest::Reply{.drop = qvtest::Reply::Drop::WithoutAnswer}, TQLoadingView::kStatusFailed,
       std::nullopt},
  };
  for (const auto& c : cases) {
    server.clearRequests();
    server.on("GET", kListPath, c.reply);
    openList(2);
    waitForList(1);
    EXPECT_FALSE(list->vLoading()->isHidden());
    EXPECT_EQ(list->vLoading()->status(), c.status);
    if (c.toastText) {
      EXPECT_EQ(toast(), *c.toastText);
    }
    EXPECT_TRUE(list->listDataArr().empty());
    settleToast();
    navigator->closeView(list, 1);
    list.reset();
    qvtest::advance(1);
  }
}

TEST_F(TQCarStatusListViewTest, AFailedLoadIsRetriedByATapAndFillsTheList) {
  server.on("GET", kListPath, qvtest::Reply{.drop = qvtest::Reply::Drop::WithoutAnswer});
  openList(5);
  waitForList(1);
  ASSERT_EQ(list->vLoading()->status(), TQLoadingView::kStatusFailed);
  settleToast();
  answer("GET", kListPath, page(1, 3, 1));
  ASSERT_TRUE(driver().tap(list->vLoading()));
  waitForList(2);
  EXPECT_EQ(list->listDataArr().size(), 3u);
  EXPECT_TRUE(list->vLoading()->isHidden());
  // A page 1 answer without cars empties the list again.
  answer("GET", kListPath, R"({"returncode": 0, "result": {"pagecount": 1}})");
  list->PullToRefresh();
  waitForList(3);
  EXPECT_TRUE(list->listDataArr().empty());
  EXPECT_EQ(list->vLoading()->status(), TQLoadingView::kStatusNoResult);
}

TEST_F(TQCarStatusListViewTest, DraftsComeFromTheDeviceAtOnceAndReloadFromIt) {
  auto first = TQCarInfoEditModel::create();
  auto second = TQCarInfoEditModel::create();
  second->carid = base::doubleValue(first->carid) - 0.5;  // made within the same second
  ASSERT_TRUE(TQCacheManager::setCurrentCarInfoEditDrafts(TQCacheManager::Drafts{first, second}));
  openList(TQCarStatusListViewStyleDrafts);
  EXPECT_EQ(list->listDataArr().size(), 2u);
  EXPECT_TRUE(list->vLoading()->isHidden());
  EXPECT_EQ(list->pullRefresh(), nullptr);
  EXPECT_EQ(list->listView()->numberOfSections(), 2);

  // Ids differ only in their fraction: the right row goes.
  list->removeCarCell(carWithId(second->carid));
  ASSERT_EQ(list->listDataArr().size(), 1u);
  EXPECT_DOUBLE_EQ(base::doubleValue(list->listDataArr()[0]->carid),
                   base::doubleValue(first->carid));

  ASSERT_TRUE(TQCacheManager::setCurrentCarInfoEditDrafts(TQCacheManager::Drafts{second}));
  base::NotificationCenter::defaultCenter().post("RefreshCarsource", nullptr, {});
  harness->settle();
  ASSERT_EQ(list->listDataArr().size(), 1u);
  EXPECT_DOUBLE_EQ(base::doubleValue(list->listDataArr()[0]->carid),
                   base::doubleValue(second->carid));
  qvtest::drainMainLoop();
  EXPECT_TRUE(server.requestsFor(kListPath).empty()) << "drafts never ask the server";
}

// The counter a car leaves is the list's; the one it joins is the operation's.
TEST_F(TQCarStatusListViewTest, ACarLeavingMovesTheSavedCountersByItsOperation) {
  struct Case {
    int style;
    unsigned operation;
    std::array<long, 5> expected;  // on sale, sold, in review, rejected, taken down
  } cases[] = {
      {1, TQCarOperateTypeSold, {9, 11, 10, 10, 10}},
      {1, TQCarOperateTypeTakeDown, {9, 10, 10, 10, 11}},
      {6, TQCarOperateTypeSold, {10, 11, 10, 10, 9}},
      {6, TQCarOperateTypeRepublish, {11, 10, 10, 10, 9}},
      {2, 1991, {10, 10, 10, 9, 10}},
      {5, 1991, {10, 10, 9, 10, 10}},
      {3, 1991, {10, 10, 10, 10, 10}},
  };
  answer("GET", kListPath, page(1, 2, 1));
  for (const auto& c : cases) {
    auto user = UserInfoModel::loadModel();
    user->carsaleing = user->carsaled = user->carchecking = user->carnotpassed = user->carinvalid =
        10;
    ASSERT_TRUE(UserInfoModel::saveModel(user));
    openList(c.style);
    waitForList(1);
    server.clearRequests();
    list->removeCarFromList(carWithId(2), c.operation);
    EXPECT_EQ(list->listDataArr().size(), 1u);
    EXPECT_EQ(base::integerValue(list->listDataArr()[0]->carid), 1);
    user = UserInfoModel::loadModel();
    const std::array<long, 5> counters = {
        long(base::integerValue(user->carsaleing)), long(base::integerValue(user->carsaled)),
        long(base::integerValue(user->carchecking)), long(base::integerValue(user->carnotpassed)),
        long(base::integerValue(user->carinvalid))};
    EXPECT_EQ(counters, c.expected) << c.style << " " << c.operation;
    navigator->closeView(list, 1);
    list.reset();
    qvtest::advance(1);
  }
}

TEST_F(TQCarStatusListViewTest, AMovedCarGoesToTheTopAndARecommendedOneStays) {
  answer("GET", kListPath, page(1, 3, 1));
  openList(1);
  waitForList(1);
  auto moved = carWithId(3);
  list->reloadCarCell(moved, false);
  ASSERT_EQ(list->listDataArr().size(), 3u);
  EXPECT_EQ(list->listDataArr()[0], moved);
  list->reloadCarCell(carWithId(1), true);
  EXPECT_EQ(base::integerValue(list->listDataArr()[1]->carid), 1);
  list->reloadCarCell(nullptr, false);
  EXPECT_EQ(list->listDataArr().size(), 3u);
}

TEST_F(TQCarStatusListViewTest, ARejectedCarSavedInItsFormLeavesTheList) {
  auto user = UserInfoModel::loadModel();
  user->carnotpassed = 2;
  ASSERT_TRUE(UserInfoModel::saveModel(user));
  answer("GET", kListPath, page(1, 2, 1));
  openList(TQCarStatusListViewStyleRejected);
  waitForList(1);
  takeAnalytics();
  refreshes.clear();
  list->didSelectCar(1);
  EXPECT_EQ(takeAnalytics(), (std::vector<std::string>{"mineCarRefuseClick", "changeDateView"}));
  list->releaseCarFinish(carWithId(2));
  ASSERT_EQ(list->listDataArr().size(), 1u);
  EXPECT_EQ(base::integerValue(list->listDataArr()[0]->carid), 1);
  EXPECT_EQ(base::integerValue(UserInfoModel::loadModel()->carnotpassed), 1);
  EXPECT_EQ(refreshes, (std::vector<base::Json>{{{"style", 1}}}));
}

// Rows and cached drafts drift apart (a closed draft moves only its row to the top): the
// published draft leaves the cache by its id, the other stays.
TEST_F(TQCarStatusListViewTest, APublishedDraftLeavesTheCacheByItsId) {
  auto first = TQCarInfoEditModel::create();
  auto second = TQCarInfoEditModel::create();
  second->carid = base::doubleValue(first->carid) - 0.5;
  ASSERT_TRUE(TQCacheManager::setCurrentCarInfoEditDrafts(TQCacheManager::Drafts{first, second}));
  openList(TQCarStatusListViewStyleDrafts);
  list->releaseCarClose(list->listDataArr()[1]);  // the second draft's row moves to the top
  refreshes.clear();
  list->didSelectCar(0);
  list->releaseCarFinish(nullptr);
  const auto drafts = TQCacheManager::currentCarInfoEditDrafts();
  ASSERT_EQ(drafts.size(), 1u);
  EXPECT_DOUBLE_EQ(base::doubleValue(drafts[0]->carid), base::doubleValue(first->carid));
  ASSERT_EQ(list->listDataArr().size(), 1u);
  EXPECT_DOUBLE_EQ(base::doubleValue(list->listDataArr()[0]->carid),
                   base::doubleValue(first->carid));
  EXPECT_EQ(refreshes, (std::vector<base::Json>{{{"style", 0}}}));
}

}  // namespace
