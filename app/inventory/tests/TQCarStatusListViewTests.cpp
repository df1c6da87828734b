// The own car lists by status on the navigator against the loopback server: the list state and
// page each style asks for, paging while pages remain (also after cars left the list, and again
// after a failed page), the empty and failed states, the device's drafts, how a car leaving a
// list moves the saved counters and finds its row by id, the filter bar and its pickers, row taps,
// swipe to delete, the back button and the search's quit.

#include <gtest/gtest.h>

#include "app/catalogue/TQSelectCarViewController.h"
#include "app/core/network/APIHelper.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/inventory/TQCarSourceViewCell.h"
#include "app/inventory/TQCarStatusListView.h"
#include "app/inventory/TQSalersListView.h"
#include "app/inventory/tests/InventoryScreenTest.h"
#include "app/photos/TQUploadPhotoViewController.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/records/TQFilterModel.h"
#include "app/uikit/TQLoadingView.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/net/reachability.h"
#include "platform/ui/button.h"
#include "platform/ui/pull_refresh_control.h"
#include "platform/ui/table_view.h"
#include "tests/support/base/test_environment.h"

// The car's detail and the sale-car edit form land later; these only show they were opened.
class TQCarDetailView : public TQView {
  QV_CLASS(TQCarDetailView, TQView)
};
// RowTapsReportTheirEventsAndOpenTheirScreen looks for this class name on top of the navigator's
// stack after a tap in the on-sale list (style 1).
QV_REGISTER_CLASS(TQCarDetailView)
class TQSaleCarEditView : public TQView {
  QV_CLASS(TQSaleCarEditView, TQView)
};
// The row tap test expects this class name on the stack for styles 2 and 5, the rejected and
// in-review lists.
QV_REGISTER_CLASS(TQSaleCarEditView)

namespace {

using inventorytest::InventoryScreenTest;

// The list requests are counted by this path alone, so the two filter data requests below never
// disturb the counts the tests wait for.
constexpr const char* kStatusListPath = "/wdx/v1/car/getcarinfolist_new.ashx";
constexpr const char* kCarModelsPath = "/wdx/v1/car/GetCarModelByState.ashx";
constexpr const char* kSalesPath = "/wdx/v1/DealerSeller/GetSalerByState.ashx";

// Cars `first`, `first` + 1, … as the server lists them.
std::string page(int first, int count, int pagecount) {
  // The ids run from `first` to `first + count - 1`, so page(21, 5, 2) lists cars 21 to 25.
  // `pagecount` is passed separately and not derived from `count`, which lets a test announce
  // further pages whatever the number of rows.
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

// A fresh model that shares nothing but the id with a row of the list. Handing it to the list
// shows that rows are found by id and not by object. The id is a Json value because drafts use
// fractional ids while server cars use whole ones.
std::shared_ptr<TQCarInfoEditModel> carWithId(const base::Json& id) {
  auto car = TQCarInfoEditModel::create();
  car->carid = id;
  return car;
}

// A test opens its list with openList and waits with waitForList. Tests that run through several
// styles close the list, reset the pointer and advance the clock at the end of each round; a list
// still held at the end is closed by TearDown.
class TQCarStatusListViewTest : public InventoryScreenTest {
 protected:
  void SetUp() override {
    InventoryScreenTest::SetUp();
    answerListSupport();
  }
  void TearDown() override {
    // Requests still running are waited for before the list goes away. This is an EXPECT and not
    // an ASSERT, so a failure here still lets the closing and the base tear-down run.
    EXPECT_TRUE(qvtest::runUntil([] { return APIHelper::runningCount() == 0; }, 5));
    // The pointer is moved out so that the fixture keeps no reference of its own, which would hold
    // the list alive past its closing. It is null when a test has already closed its last list.
    if (list) closeAndCheckFreed(std::move(list));
    InventoryScreenTest::TearDown();
  }

  void openList(int style) {
    // The title set below is the same for every style, so the differing "from" names that the row
    // tap test expects cannot come from the title.
    list = TQCarStatusListView::create(navigator->vMain()->bounds(), style);
    list->setTitle("在售车源");
    open(list, 1);
  }
  // Waits for `count` list requests and their answers.
  void waitForList(size_t count) {
    // `count` is the total since the server's requests were last cleared, not the number of new
    // ones; a test that does not clear passes the earlier count plus one. A failing ASSERT leaves
    // only this helper, and the calling test goes on.
    ASSERT_TRUE(waitForRequests(kStatusListPath, count));
    // A request reaching the server does not mean its answer has been handled. Waiting until no
    // API call runs covers the answer, and also the filter data requests sent alongside.
    ASSERT_TRUE(qvtest::runUntil([] { return APIHelper::runningCount() == 0; }));
    harness->settle();
  }
  // Shows the last card, as scrolling to the end of the list does.
  void showLastCard() {
    // Every car is a section of its own with a single row, so the car's index is the section: with
    // 20 cars this scrolls to row 0 of section 19. The list must not be empty, or `last` would be
    // -1.
    auto table = list->listView();
    const int last = int(list->listDataArr().size()) - 1;
    table->scrollToRowAtIndexPath(ui::IndexPath::forRow(0, last),
                                  ui::TableViewScrollPosition::Bottom, false);
    table->layoutIfNeeded();
    harness->settle();
  }
  // The query value of the last list request; "-" when absent.
  std::string lastAsked(const char* key) const {
    // "none" means that no list request was made at all, which keeps that case apart from a
    // request that lacks the key.
    const auto requests = server.requestsFor(kStatusListPath);
    return requests.empty() ? "none" : requests.back().queryValue(key).value_or("-");
  }
  // The bar's titles end in two spaces, which the expected strings in the tests include. An item
  // without a title reads as an empty string.
  std::string filterTitle(std::size_t item) const {
    return list->obFilter()->itemViewAtIndex(item)->currentTitle().value_or("");
  }
  std::string topOfStack() const { return stack().empty() ? "" : stack().back(); }
  // The topmost subview of the navigator's main view, or null when there is none or it is not a
  // TQView. Callers cast it on to the screen they expect.
  std::shared_ptr<TQView> topScreen() const {
    const auto& screens = navigator->vMain()->subviews();
    return screens.empty() ? nullptr : std::dynamic_pointer_cast<TQView>(screens.back());
  }
  // The "changeDateView" origins reported since the analytics were last cleared.
  std::vector<std::string> changeDateFroms() const {
    // This reads the recorded events without taking them away, so it has to be called before
    // takeAnalytics in a test that needs both.
    std::vector<std::string> froms;
    for (const auto& event : device::StandIns::analytics().events())
      if (event.id == "changeDateView")
        froms.push_back(base::stringValue(base::member(event.attributes, "from")));
    return froms;
  }
  std::vector<std::string> pagesAsked() const {
    // The full sequence since the last clearing, in order of arrival, so that a page asked twice
    // or skipped shows up in the comparison.
    std::vector<std::string> pages;
    for (const auto& request : server.requestsFor(kStatusListPath))
      pages.push_back(request.queryValue("pageindex").value_or("-"));
    return pages;
  }

  // Shared with the navigator while the list is open. Tests reset it after closing, since this
  // reference alone would keep the closed list alive.
  std::shared_ptr<TQCarStatusListView> list;
};

TEST_F(TQCarStatusListViewTest, EachStyleAsksForItsListStateWithPageAndSize) {
  struct Case {
    int style;
    // The value sent differs from the style number for all but style 1: style 2 asks for state 4,
    // 3 for 2, 5 for 3 and 6 for 5. Style 4, the drafts, is absent here because it sends no list
    // request.
    const char* liststate;
  } cases[] = {{1, "1"}, {2, "4"}, {3, "2"}, {5, "3"}, {6, "5"}};
  answer("GET", kStatusListPath, page(1, 1, 1));
  for (const auto& c : cases) {
    // Clearing makes waitForList(1) and at(0) refer to this round's request rather than to one
    // from an earlier style.
    server.clearRequests();
    openList(c.style);
    waitForList(1);
    const auto request = server.requestsFor(kStatusListPath).at(0);
    EXPECT_EQ(request.queryValue("liststate"), c.liststate) << c.style;
    EXPECT_EQ(request.queryValue("pageindex"), "1") << c.style;
    EXPECT_EQ(request.queryValue("pagesize"), "20") << c.style;
    // The list is closed, the fixture's reference dropped and the clock moved on, so that the next
    // round starts without the old list on the stack.
    navigator->closeView(list, 1);
    list.reset();
    qvtest::advance(1);
  }
  // Style 4 holds the device's drafts and 7 lies outside the styles 1 to 6; both map to the marker
  // for no list state.
  EXPECT_EQ(TQCarStatusListView::listState(4), TQCarStatusListView::kNoListState);
  EXPECT_EQ(TQCarStatusListView::listState(7), TQCarStatusListView::kNoListState);
}

TEST_F(TQCarStatusListViewTest, AsksForTheNextPageOnceWhileThereIsOne) {
  // The answer depends on the page asked: page 1 is full with cars 1 to 20, page 2 holds cars 21
  // to 25, and both report two pages.
  server.on("GET", kStatusListPath, [](const qvtest::ReceivedRequest& request) {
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
  // Once the second page has arrived the loading-more footer must be gone; together with the page
  // count of 2, nothing is left to load.
  EXPECT_EQ(list->listView()->tableFooterView(), nullptr);
  showLastCard();  // no third page
  // Draining gives an unwanted third request the chance to be sent. Without it the comparison
  // below could pass merely because it ran too early.
  qvtest::drainMainLoop();
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2"}));
}

TEST_F(TQCarStatusListViewTest, NineteenCarsNeverPage) {
  // One car fewer than the page size of 20, with a page count of 1, so showing the last card must
  // leave page 1 as the only request.
  answer("GET", kStatusListPath, page(1, 19, 1));
  openList(1);
  waitForList(1);
  showLastCard();
  qvtest::drainMainLoop();
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1"}));
}

// A car that left the list must not put the later pages out of reach, and a failed page is asked
// for again rather than skipped, once the user scrolls again.
TEST_F(TQCarStatusListViewTest, LaterPagesStayReachableAfterARemovalAndAFailure) {
  // The handler below captures this by reference, so setting it to false later turns the same
  // handler's page 2 answer from a failure into a success.
  bool failSecond = true;
  server.on("GET", kStatusListPath, [&failSecond](const qvtest::ReceivedRequest& request) {
    const int index = std::stoi(request.queryValue("pageindex").value_or("1"));
    if (index == 1) return qvtest::Reply::json(page(1, 20, 2));
    if (failSecond) return qvtest::Reply::json(R"({"returncode": 1, "message": "忙"})");
    return qvtest::Reply::json(page(100, 20, 2));
  });
  openList(1);
  waitForList(1);
  // Page 1 was full and now shows 19 rows. The number of rows on screen is therefore no guide to
  // whether page 2 exists.
  list->removeCarFromList(list->listDataArr().front(), TQCarOperateTypeTakeDown);
  ASSERT_EQ(list->listDataArr().size(), 19u);
  showLastCard();
  waitForList(2);
  EXPECT_EQ(toast(), TQCarStatusListView::kServerErrorText);
  EXPECT_EQ(list->listDataArr().size(), 19u) << "the rows shown stay";
  // The index moves on only with a page that arrived. Had it become 2 here, the next request would
  // ask for page 3 and the cars of page 2 would be lost.
  EXPECT_EQ(list->pageIndex(), 1u);
  settleToast();
  showLastCard();
  // Showing the last card again by code is not a scroll by the user, so even after the main loop
  // has drained no second attempt may appear.
  qvtest::drainMainLoop();
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2"})) << "no retry without scrolling";

  failSecond = false;
  const ui::Rect table = list->listView()->convertRectToView(list->listView()->bounds(), nullptr);
  // The finger moves down from 40 to 400 points below the table's top, a real drag by the user
  // that scrolls back towards the first rows. It is what permits the failed page to be asked for
  // again.
  driver().drag({{table.midX(), table.minY() + 40}, {table.midX(), table.minY() + 400}}, 0.3);
  qvtest::advance(2);
  showLastCard();
  waitForList(3);
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "2"}));
  // The 19 rows left from page 1 plus the 20 of page 2 make 39. Page 2 starts at id 100, so its
  // last car is 100 + 19 = 119.
  EXPECT_EQ(list->listDataArr().size(), 39u);
  EXPECT_EQ(base::integerValue(list->listDataArr().back()->carid), 119);
}

// A reload from page 1 after scrolling down to page 2 must show the new first rows, not the old
// offset below them.
TEST_F(TQCarStatusListViewTest, AReloadOfPageOneShowsItsFirstRows) {
  // Captured by reference, so changing it later changes the next page 1 answer. The page count
  // follows by integer division: 20 / 20 + 1 = 2 pages at first, then 3 / 20 + 1 = 1 page after
  // the change.
  int firstPageCars = 20;
  server.on("GET", kStatusListPath, [&firstPageCars](const qvtest::ReceivedRequest& request) {
    const int index = std::stoi(request.queryValue("pageindex").value_or("1"));
    return qvtest::Reply::json(index == 1 ? page(1, firstPageCars, firstPageCars / 20 + 1)
                                          : page(21, 20, 2));
  });
  openList(1);
  waitForList(1);
  showLastCard();
  waitForList(2);
  showLastCard();
  const auto table = list->listView();
  // A precondition: the table must be scrolled far down, or the check of the offset after the
  // reload would prove nothing.
  ASSERT_GT(table->contentOffset().y, 1000);
  firstPageCars = 3;
  list->PullToRefresh();
  waitForList(3);
  ASSERT_EQ(list->listDataArr().size(), 3u);
  // The top of the list is at minus the top inset, not at 0. Keeping the old offset would leave
  // the three new rows above the visible part, which the check for visible cells also catches.
  EXPECT_EQ(table->contentOffset().y, -table->contentInset().top);
  EXPECT_FALSE(table->visibleCells().empty());
}

TEST_F(TQCarStatusListViewTest, TakingAwayTheLastCardShowsNoResults) {
  answer("GET", kStatusListPath, page(1, 1, 1));
  openList(1);
  waitForList(1);
  ASSERT_TRUE(list->vLoading()->isHidden());
  // Nothing is waited for after the removal: taking out the last row must itself bring up the
  // empty state, without a new answer from the server.
  list->removeCarFromList(list->listDataArr().front(), TQCarOperateTypeTakeDown);
  EXPECT_TRUE(list->listDataArr().empty());
  EXPECT_FALSE(list->vLoading()->isHidden());
  EXPECT_EQ(list->vLoading()->status(), TQLoadingView::kStatusNoResult);
}

TEST_F(TQCarStatusListViewTest, AnEmptyOrFailedFirstLoadShowsItsState) {
  struct Case {
    qvtest::Reply reply;
    std::uint64_t status;
    // Without a value the toast is simply not checked; it does not assert that none was shown. For
    // return code 7 the expected text is the list's own constant, not the message in the answer.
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
    server.on("GET", kStatusListPath, c.reply);
    openList(2);
    waitForList(1);
    EXPECT_FALSE(list->vLoading()->isHidden());
    // An answer that arrives, even with an error code, ends in the no-result state; a connection
    // dropped without an answer ends in the failed state.
    EXPECT_EQ(list->vLoading()->status(), c.status);
    if (c.toastText) {
      EXPECT_EQ(toast(), *c.toastText);
    }
    EXPECT_TRUE(list->listDataArr().empty());
    // The toast is let go before the next round, so that one case's text cannot be read as
    // another's.
    settleToast();
    navigator->closeView(list, 1);
    list.reset();
    qvtest::advance(1);
  }
}

TEST_F(TQCarStatusListViewTest, AFailedLoadIsRetriedByATapAndFillsTheList) {
  server.on("GET", kStatusListPath, qvtest::Reply{.drop = qvtest::Reply::Drop::WithoutAnswer});
  openList(5);
  waitForList(1);
  ASSERT_EQ(list->vLoading()->status(), TQLoadingView::kStatusFailed);
  settleToast();
  // This replaces the dropped connection for the same path, so the request made by the tap below
  // gets three cars.
  answer("GET", kStatusListPath, page(1, 3, 1));
  ASSERT_TRUE(driver().tap(list->vLoading()));
  waitForList(2);
  EXPECT_EQ(list->listDataArr().size(), 3u);
  EXPECT_TRUE(list->vLoading()->isHidden());
  // A page 1 answer without cars empties the list again.
  answer("GET", kStatusListPath, R"({"returncode": 0, "result": {"pagecount": 1}})");
  // The answer reports one page but has no car list at all. That has to count as an empty page 1
  // and clear the three rows, not leave them standing.
  list->PullToRefresh();
  waitForList(3);
  EXPECT_TRUE(list->listDataArr().empty());
  EXPECT_EQ(list->vLoading()->status(), TQLoadingView::kStatusNoResult);
}

TEST_F(TQCarStatusListViewTest, DraftsComeFromTheDeviceAtOnceAndReloadFromIt) {
  auto first = TQCarInfoEditModel::create();
  auto second = TQCarInfoEditModel::create();
  // The two ids lie half a unit apart, so a comparison that cut them to whole numbers could take
  // one draft for the other. The checks below therefore compare them as doubles.
  second->carid = base::doubleValue(first->carid) - 0.5;  // made within the same second
  ASSERT_TRUE(TQCacheManager::setCurrentCarInfoEditDrafts(TQCacheManager::Drafts{first, second}));
  openList(TQCarStatusListViewStyleDrafts);
  // There is no wait between opening and this check: the drafts must be in place as soon as the
  // list is open.
  EXPECT_EQ(list->listDataArr().size(), 2u);
  EXPECT_TRUE(list->vLoading()->isHidden());
  // The drafts list has no pull-to-refresh; it is reloaded by the notification posted further
  // down.
  EXPECT_EQ(list->pullRefresh(), nullptr);
  EXPECT_EQ(list->listView()->numberOfSections(), 2);

  // Ids differ only in their fraction: the right row goes.
  list->removeCarCell(carWithId(second->carid));
  ASSERT_EQ(list->listDataArr().size(), 1u);
  EXPECT_DOUBLE_EQ(base::doubleValue(list->listDataArr()[0]->carid),
                   base::doubleValue(first->carid));

  // The row still shown is the first draft, so the cache is given the second one alone. Finding
  // the second afterwards proves that the list read the cache again and did not keep its rows.
  ASSERT_TRUE(TQCacheManager::setCurrentCarInfoEditDrafts(TQCacheManager::Drafts{second}));
  base::NotificationCenter::defaultCenter().post("RefreshCarsource", nullptr, {});
  harness->settle();
  ASSERT_EQ(list->listDataArr().size(), 1u);
  EXPECT_DOUBLE_EQ(base::doubleValue(list->listDataArr()[0]->carid),
                   base::doubleValue(second->carid));
  qvtest::drainMainLoop();
  EXPECT_TRUE(server.requestsFor(kStatusListPath).empty()) << "drafts never ask the server";
}

// The counter a car leaves is the list's; the one it joins is the operation's.
TEST_F(TQCarStatusListViewTest, ACarLeavingMovesTheSavedCountersByItsOperation) {
  // With all counters at 10, selling a car from the on-sale list gives 9 on sale and 11 sold.
  // Operation 1991 adds to no counter: from the rejected list it only takes one off there, and
  // from the sold list it leaves all five at 10.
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
  answer("GET", kStatusListPath, page(1, 2, 1));
  for (const auto& c : cases) {
    auto user = UserInfoModel::loadModel();
    // Every round starts again from 10, so both a missing step and a step of more than one show,
    // and nothing carries over from the case before.
    user->carsaleing = user->carsaled = user->carchecking = user->carnotpassed = user->carinvalid =
        10;
    ASSERT_TRUE(UserInfoModel::saveModel(user));
    openList(c.style);
    waitForList(1);
    // The count goes back to zero here, after this round's request, so that waitForList(1) in the
    // next round waits for that round's own request.
    server.clearRequests();
    // The page lists cars 1 and 2. The model passed is a new object with id 2, so the car left
    // over must be 1.
    list->removeCarFromList(carWithId(2), c.operation);
    EXPECT_EQ(list->listDataArr().size(), 1u);
    EXPECT_EQ(base::integerValue(list->listDataArr()[0]->carid), 1);
    // The user is loaded again, because the counters have to be changed in the saved model and not
    // merely in one held in memory.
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
  answer("GET", kStatusListPath, page(1, 3, 1));
  openList(1);
  waitForList(1);
  auto moved = carWithId(3);
  list->reloadCarCell(moved, false);
  ASSERT_EQ(list->listDataArr().size(), 3u);
  // The pointers are compared: the object passed in takes the row's place, so edits it carries are
  // shown. The order is now 3, 1, 2.
  EXPECT_EQ(list->listDataArr()[0], moved);
  // With true the car keeps its place, so car 1 stays at index 1. A null car, tried below, must
  // neither crash nor change the number of rows.
  list->reloadCarCell(carWithId(1), true);
  EXPECT_EQ(base::integerValue(list->listDataArr()[1]->carid), 1);
  list->reloadCarCell(nullptr, false);
  EXPECT_EQ(list->listDataArr().size(), 3u);
}

TEST_F(TQCarStatusListViewTest, ARejectedCarSavedInItsFormLeavesTheList) {
  auto user = UserInfoModel::loadModel();
  user->carnotpassed = 2;
  ASSERT_TRUE(UserInfoModel::saveModel(user));
  answer("GET", kStatusListPath, page(1, 2, 1));
  openList(TQCarStatusListViewStyleRejected);
  waitForList(1);
  // Events and refreshes recorded while the list opened are dropped, so the checks below see those
  // of the tap and the saved form alone.
  takeAnalytics();
  refreshes.clear();
  // The index counts from 0, so this selects car 2, the same car that releaseCarFinish is then
  // given.
  list->didSelectCar(1);
  EXPECT_EQ(takeAnalytics(), (std::vector<std::string>{"mineCarRefuseClick", "changeDateView"}));
  list->releaseCarFinish(carWithId(2));
  ASSERT_EQ(list->listDataArr().size(), 1u);
  EXPECT_EQ(base::integerValue(list->listDataArr()[0]->carid), 1);
  EXPECT_EQ(base::integerValue(UserInfoModel::loadModel()->carnotpassed), 1);
  // Exactly one refresh is expected, with style 1 for a car from the server; the tests that
  // publish a draft expect style 0.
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
  // Row 0 is now the second draft, while the cache still has the first draft at index 0. Deleting
  // from the cache by row index would remove the wrong one.
  list->didSelectCar(0);
  // No car is passed, so the list has to fall back on the row selected just before.
  list->releaseCarFinish(nullptr);
  const auto drafts = TQCacheManager::currentCarInfoEditDrafts();
  ASSERT_EQ(drafts.size(), 1u);
  EXPECT_DOUBLE_EQ(base::doubleValue(drafts[0]->carid), base::doubleValue(first->carid));
  ASSERT_EQ(list->listDataArr().size(), 1u);
  EXPECT_DOUBLE_EQ(base::doubleValue(list->listDataArr()[0]->carid),
                   base::doubleValue(first->carid));
  EXPECT_EQ(refreshes, (std::vector<base::Json>{{{"style", 0}}}));
}

// The filter bar and the filter data by style: header 99 with two or three equal items under the
// top bar, or 64 without a bar and without asking for the filter data.
TEST_F(TQCarStatusListViewTest, FilterBarAndFilterDataByStyle) {
  struct Case {
    int style;
    double top;
    std::vector<std::string> titles;
    const char* liststate;  // of the filter data; none without a bar
  } cases[] = {
      {1, 99, {"全部品牌  ", "全部销售  "}, "1"},
      {3, 99, {"全部品牌  ", "全部销售  "}, "2"},
      {6, 99, {"全部品牌  ", "全部销售  ", "下架原因  "}, "5"},
      {2, 64, {}, nullptr},
      {5, 64, {}, nullptr},
  };
  answer("GET", kStatusListPath, page(1, 1, 1));
  const double width = navigator->vMain()->bounds().width();
  for (const auto& c : cases) {
    server.clearRequests();
    openList(c.style);
    waitForList(1);
    EXPECT_EQ(list->listView()->frame().minY(), c.top) << c.style;
    if (!c.liststate) {
      EXPECT_EQ(list->obFilter(), nullptr) << c.style;
      // waitForList has already waited until no API call was running, so a filter data request
      // sent on opening would have been recorded by now.
      EXPECT_TRUE(server.requestsFor(kSalesPath).empty()) << c.style;
      EXPECT_TRUE(server.requestsFor(kCarModelsPath).empty()) << c.style;
    } else {
      ASSERT_NE(list->obFilter(), nullptr) << c.style;
      ASSERT_EQ(list->obFilter()->items().size(), c.titles.size());
      for (std::size_t i = 0; i < c.titles.size(); ++i) {
        EXPECT_EQ(filterTitle(i), c.titles[i]) << c.style;
        const ui::Rect frame = list->obFilter()->itemViewAtIndex(i)->frame();
        // The items share the width equally: two take half each, three a third each, and item i
        // starts at i times that width. The tolerance absorbs the rounding of thirds.
        EXPECT_NEAR(frame.width(), width / double(c.titles.size()), 0.01) << c.style;
        EXPECT_NEAR(frame.minX(), double(i) * width / double(c.titles.size()), 0.01) << c.style;
      }
      for (const char* path : {kSalesPath, kCarModelsPath}) {
        // One request per path and opening; the list state sent is the one the list itself asks
        // with.
        ASSERT_EQ(server.requestsFor(path).size(), 1u) << c.style << path;
        EXPECT_EQ(server.requestsFor(path)[0].queryValue("liststate"), c.liststate) << c.style;
      }
    }
    navigator->closeView(list, 1);
    list.reset();
    qvtest::advance(1);
  }
}

// Cards are parted by an 8-point gap edged by lines, in the sold list by a single line.
TEST_F(TQCarStatusListViewTest, CardsArePartedByAGapOrInTheSoldListByALine) {
  answer("GET", kStatusListPath, page(1, 2, 1));
  for (const auto& [style, gap] : {std::pair{1, 8.0}, {3, 1.0}, {6, 8.0}}) {
    openList(style);
    waitForList(1);
    EXPECT_EQ(list->listView()->rectForFooterInSection(0).height(), gap) << style;
    auto footer = list->listView()->footerViewForSection(0);
    ASSERT_NE(footer, nullptr) << style;
    // The 8-point gap has a line at either edge, hence two subviews; the 1-point footer of the
    // sold list holds a single line.
    EXPECT_EQ(footer->subviews().size(), gap > 1 ? 2u : 1u) << style;
    navigator->closeView(list, 1);
    list.reset();
    qvtest::advance(1);
  }
}

TEST_F(TQCarStatusListViewTest, TheCarPickerFiltersByBrandSeriesAndOneModelVersion) {
  const base::Json models = {{{"brandid", 1}, {"Serieslist", {{{"seriesid", 2}}}}}};
  answer("GET", kCarModelsPath, base::dumpJson(base::Json{{"returncode", 0}, {"result", models}}));
  answer("GET", kStatusListPath, page(1, 3, 1));
  openList(1);
  waitForList(1);
  ASSERT_TRUE(waitForRequests(kCarModelsPath, 1));
  // The picker is tapped open only after the answer has been stored in the list, since the request
  // reaching the server does not yet mean that the models are there.
  ASSERT_TRUE(qvtest::runUntil([&] { return list->carModelArr() == models; }));
  takeAnalytics();
  ASSERT_TRUE(driver().tap(list->obFilter()->itemViewAtIndex(0)));
  harness->settle();
  auto picker =
      std::dynamic_pointer_cast<TQSelectCarViewController>(navigator->presentedViewController());
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->limitType(), 0u);
  EXPECT_EQ(picker->numberType(), TQSelectCarViewController::kNumberSingleSpec);
  EXPECT_EQ(takeAnalytics(), (std::vector<std::string>{"mineCarOnsaleBrandFilter"}));
  // The picker is closed, but the local pointer keeps the object, which serves below as the sender
  // in the calls to selectCarViewController.
  picker->closeSelf();
  qvtest::advance(1);
  harness->settle();

  struct Case {
    const char* brand;
    const char* series;
    // Only exactly one id is sent as "specid". With none or with two, the request falls back to
    // brand and series and the key is absent.
    std::vector<const char*> modelVersionIds;
    const char* title;
    const char* brandid;
    const char* seriesid;
    const char* specid;
  } cases[] = {
      {"大众", "朗逸", {}, "朗逸  ", "1", "2", "-"},
      {"大众", "朗逸", {"301"}, "朗逸  ", "1", "2", "301"},
      {"大众", "朗逸", {"301", "302"}, "朗逸  ", "1", "2", "-"},
      {"大众", nullptr, {}, "大众  ", "1", "-", "-"},
      {nullptr, nullptr, {}, "全部品牌  ", "-", "-", "-"},
  };
  for (const auto& c : cases) {
    auto selection = std::make_shared<TQSelectedCarModel>();
    // Brand and series objects exist from the start, for their fields are set without creating
    // them. A series left untouched has to keep "seriesid" out of the request.
    if (c.brand) {
      selection->mBrand->BrandId = "1";
      selection->mBrand->Name = c.brand;
    }
    if (c.series) {
      selection->mSeries->SeriesId = "2";
      selection->mSeries->Name = c.series;
    }
    for (const char* modelVersionId : c.modelVersionIds) {
      auto year = std::make_shared<TQYearModel>();
      year->SpecId = modelVersionId;
      selection->models.push_back(year);
    }
    // Requests are not cleared between the cases, so each one waits for the number so far plus
    // one.
    const auto asked = server.requestsFor(kStatusListPath).size();
    // The last case passes a null selection. It must remove the whole filter and bring the title
    // back to the one for all brands.
    list->selectCarViewController(*picker, c.brand ? selection : nullptr);
    waitForList(asked + 1);
    EXPECT_EQ(filterTitle(0), c.title);
    // A changed filter makes the pages loaded so far worthless, so the request has to start from
    // page 1 again.
    EXPECT_EQ(lastAsked("pageindex"), "1");
    EXPECT_EQ(lastAsked("brandid"), c.brandid) << c.title;
    EXPECT_EQ(lastAsked("seriesid"), c.seriesid) << c.title;
    EXPECT_EQ(lastAsked("specid"), c.specid) << c.title;
  }
}

// The salesperson and reason pickers, chosen by tapping their rows: a choice joins the requests,
// row 0 takes it out again, and a long name is cut in the bar.
TEST_F(TQCarStatusListViewTest, TheSalespersonAndReasonPickersSetAndRemoveTheirFilter) {
  // Row 0 of the picker stands for no filter, so person n sits in row n + 1: row 1 sends id 7 and
  // row 2 id 8. The second name is long enough to be cut in the bar.
  const base::Json people = {{{"salesid", 7}, {"salesname", "王建国"}},
                             {{"salesid", 8}, {"salesname", "欧阳娜娜娜娜娜娜娜娜娜娜娜"}}};
  answer("GET", kSalesPath, base::dumpJson(base::Json{{"returncode", 0}, {"result", people}}));
  answer("GET", kStatusListPath, page(1, 3, 1));
  openList(TQCarStatusListViewStyleTakenDown);
  waitForList(1);
  ASSERT_TRUE(qvtest::runUntil([&] { return list->salesArr() == people; }));
  takeAnalytics();
  struct Case {
    std::size_t item;
    int row;
    const char* key;
    const char* value;  // "-": absent
    const char* title;  // a prefix of the item's title
  } cases[] = {
      {1, 1, "salesid", "7", "王建国  "},   {1, 2, "salesid", "8", "欧阳娜娜"},
      {1, 0, "salesid", "-", "全部销售  "}, {2, 2, "soldout", "1", "自主下架  "},
      {2, 0, "soldout", "-", "下架原因  "},
  };
  for (const auto& c : cases) {
    const auto asked = server.requestsFor(kStatusListPath).size();
    ASSERT_TRUE(driver().tap(list->obFilter()->itemViewAtIndex(c.item)));
    harness->settle();
    ASSERT_EQ(topOfStack(), "TQSalersListView");
    auto picker = std::dynamic_pointer_cast<TQSalersListView>(topScreen());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->isReason(), c.item == 2);
    EXPECT_FALSE(picker->isSupportGesturesToBack());
    // The clock is moved on before the row is tapped, so that the picker has finished opening.
    qvtest::advance(1);
    harness->settle();
    ASSERT_TRUE(driver().tap(picker->tvSales()->cellForRowAtIndexPath({0, c.row})));
    qvtest::advance(1);
    waitForList(asked + 1);
    EXPECT_EQ(topOfStack(), "TQCarStatusListView");
    EXPECT_EQ(lastAsked(c.key), c.value) << c.key << c.row;
    EXPECT_EQ(lastAsked("pageindex"), "1");
    // rfind with position 0 matches at the start only, so this is a prefix test. It is needed
    // because the full text of the cut name depends on the font.
    EXPECT_EQ(filterTitle(c.item).rfind(c.title, 0), 0u) << filterTitle(c.item);
    if (c.row == 2 && c.item == 1) {
      EXPECT_NE(filterTitle(1).find("…  "), std::string::npos) << "cut at 75 points";
    }
    // After a choice no item of the bar may stay marked as selected.
    EXPECT_EQ(list->obFilter()->selectedItemIndex(), TQOptionBar::kNotFound);
  }
  // Five openings, three of the salesperson picker and two of the reason picker, give five events:
  // the tap on the bar reports, the choice of a row adds none.
  EXPECT_EQ(takeAnalytics(),
            (std::vector<std::string>{"mineCarDownSalerFilter", "mineCarDownSalerFilter",
                                      "mineCarDownSalerFilter", "mineCarDownReasonFilter",
                                      "mineCarDownReasonFilter"}));
  // Choosing the salesperson chosen already asks nothing.
  for (int pass = 0; pass < 2; ++pass) {
    const auto asked = server.requestsFor(kStatusListPath).size();
    ASSERT_TRUE(driver().tap(list->obFilter()->itemViewAtIndex(1)));
    qvtest::advance(1);
    harness->settle();
    auto picker = std::dynamic_pointer_cast<TQSalersListView>(topScreen());
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(driver().tap(picker->tvSales()->cellForRowAtIndexPath({0, 1})));
    qvtest::advance(1);
    if (pass == 0) waitForList(asked + 1);
    qvtest::drainMainLoop();
    EXPECT_EQ(server.requestsFor(kStatusListPath).size(), asked + (pass == 0 ? 1 : 0)) << pass;
    EXPECT_EQ(lastAsked("salesid"), "7");
  }
}

TEST_F(TQCarStatusListViewTest, RowTapsReportTheirEventsAndOpenTheirScreen) {
  struct Case {
    int style;
    const char* click;  // "" for none
    const char* from;
    const char* opens;  // "" for nothing
  } cases[] = {
      {1, "mineCarOnsaleClick", "在售车源", "TQCarDetailView"},
      {2, "mineCarRefuseClick", "审核未通过", "TQSaleCarEditView"},
      {3, "", "已售车源", ""},
      {4, "mineCarUndoneClick", "未填完", "TQUploadPhotoViewController"},
      {5, "mineCarVerifyClick", "审核中", "TQSaleCarEditView"},
      {6, "mineCarDownClick", "下架车源", ""},
  };
  answer("GET", kStatusListPath, page(1, 2, 1));
  // One draft is stored for the whole loop. Only the style 4 round reads it; the other styles get
  // their two cars from the server.
  ASSERT_TRUE(TQCacheManager::setCurrentCarInfoEditDrafts(
      TQCacheManager::Drafts{TQCarInfoEditModel::create()}));
  for (const auto& c : cases) {
    openList(c.style);
    if (c.style != TQCarStatusListViewStyleDrafts) waitForList(1);
    server.clearRequests();
    takeAnalytics();
    ASSERT_TRUE(driver().tap(list->listView()->cellForRowAtIndexPath({0, 0}))) << c.style;
    harness->settle();
    std::vector<std::string> events;
    // The order matters: the click event of the list comes first, then "changeDateView". The sold
    // list reports the latter alone.
    if (*c.click) events.push_back(c.click);
    events.push_back("changeDateView");
    // This comes before takeAnalytics, which takes the recorded events away.
    EXPECT_EQ(changeDateFroms(), std::vector<std::string>{c.from}) << c.style;
    EXPECT_EQ(takeAnalytics(), events) << c.style;
    EXPECT_EQ(topOfStack(), *c.opens ? c.opens : "TQCarStatusListView") << c.style;
    if (c.style == TQCarStatusListViewStyleDrafts) {
      auto step = std::dynamic_pointer_cast<TQUploadPhotoViewController>(topScreen());
      ASSERT_NE(step, nullptr);
      // The cast up to the delegate interface gives both sides the same pointer type. The photo
      // step must report back to this very list.
      EXPECT_EQ(step->delegate(),
                std::static_pointer_cast<TQUploadPhotoViewControllerDelegate>(list));
      // The step works on the row's own model and not on a copy, so the same object comes back in
      // its answers.
      EXPECT_EQ(step->carInfoEditModel(), list->listDataArr()[0]);
    }
    if (*c.opens) {
      // The opened screen is closed before the list beneath it, or the next round would start with
      // it still on top.
      navigator->closeView(topScreen(), 0);
      qvtest::advance(1);
    }
    navigator->closeView(list, 1);
    list.reset();
    qvtest::advance(1);
  }
}

// The platform's swipe to delete, dragged across the first card: offered in the drafts, rejected
// and in-review lists only; a draft goes on the device, a rejected car by request.
TEST_F(TQCarStatusListViewTest, SwipeToDeleteIsADragAcrossACard) {
  auto draft = TQCarInfoEditModel::create();
  ASSERT_TRUE(TQCacheManager::setCurrentCarInfoEditDrafts(TQCacheManager::Drafts{draft}));
  answer("GET", kStatusListPath, page(1, 2, 1));
  answer("POST", "/wdx/v1/car/deletecar.ashx", R"({"returncode": 0, "message": "", "result": {}})");
  const auto swipeFirstCard = [this] {
    auto cell = list->listView()->cellForRowAtIndexPath({0, 0});
    const ui::Rect frame = cell->convertRectToView(cell->bounds(), nullptr);
    // The drag runs leftwards at mid-height, from 20 points inside the right edge to 40 points
    // from the left. It is long and level enough to count as a swipe and not as a scroll.
    driver().drag({{frame.maxX() - 20, frame.midY()}, {frame.minX() + 40, frame.midY()}}, 0.2);
    harness->settle();
    // The cell is handed back because the delete button to be tapped belongs to it.
    return cell;
  };
  struct Case {
    int style;
    bool offered;
    const char* event;  // "" for none
  } cases[] = {{4, true, ""}, {2, true, "mineCarRefuseDelete"}, {1, false, ""}, {6, false, ""}};
  for (const auto& c : cases) {
    openList(c.style);
    if (c.style != TQCarStatusListViewStyleDrafts) waitForList(1);
    server.clearRequests();
    takeAnalytics();
    refreshes.clear();
    const std::size_t rows = list->listDataArr().size();
    auto cell = swipeFirstCard();
    if (!c.offered) {
      EXPECT_FALSE(list->listView()->rowShowingDeleteConfirmation()) << c.style;
    } else {
      ASSERT_TRUE(list->listView()->rowShowingDeleteConfirmation()) << c.style;
      ASSERT_TRUE(driver().tap(cell->deleteConfirmationButton())) << c.style;
      if (c.style == TQCarStatusListViewStyleDrafts) {
        // A draft's removal needs no server, so the cache is checked directly after the tap.
        EXPECT_TRUE(TQCacheManager::currentCarInfoEditDrafts().empty());
        EXPECT_EQ(refreshes, (std::vector<base::Json>{{{"style", 0}}}));
      } else {
        ASSERT_TRUE(waitForRequests("/wdx/v1/car/deletecar.ashx", 1));
        // The first card is car 1 of the page, so its id must be the one posted.
        EXPECT_EQ(server.requestsFor("/wdx/v1/car/deletecar.ashx")[0].formValue("carid"), "1");
        // The rejected car's row goes when the answer has been handled, some time after the
        // request arrives, so the row count is waited for.
        ASSERT_TRUE(qvtest::runUntil([&] { return list->listDataArr().size() == rows - 1; }));
      }
      EXPECT_EQ(list->listDataArr().size(), rows - 1) << c.style;
      if (*c.event) {
        EXPECT_EQ(takeAnalytics(), std::vector<std::string>{c.event});
      }
      settleToast();
    }
    navigator->closeView(list, 1);
    list.reset();
    qvtest::advance(1);
  }
}

TEST_F(TQCarStatusListViewTest, TheBackButtonReportsTheListAndClosesIt) {
  // Ordered by style, so style s reports events[s - 1]; a style added or renumbered has to keep
  // this order.
  const char* events[] = {"mineCarOnsaleBack", "mineCarRefuseBack", "mineCarSoldBack",
                          "mineCarUndoneBack", "mineCarVerifyBack", "mineCarDownBack"};
  answer("GET", kStatusListPath, page(1, 1, 1));
  for (int style = 1; style <= 6; ++style) {
    openList(style);
    if (style != TQCarStatusListViewStyleDrafts) waitForList(1);
    takeAnalytics();
    // The test gives up its own reference before the tap and keeps a weak one. Closing must then
    // free the list; an animation, a request or a delegate still holding it would show below.
    std::weak_ptr<TQCarStatusListView> weak = list;
    auto back = list->topBar()->btnLeft();
    list.reset();
    ASSERT_TRUE(driver().tap(back)) << style;
    qvtest::advance(1);
    harness->settle();
    EXPECT_EQ(takeAnalytics(), std::vector<std::string>{events[style - 1]});
    // With the list closed, the plain view it was opened over is on top again.
    EXPECT_EQ(topOfStack(), "TQView") << style;
    EXPECT_TRUE(qvtest::runUntil([&] { return weak.expired(); })) << style;
  }
}

TEST_F(TQCarStatusListViewTest, TheSearchHidesTheBackButtonAndReportsItsQuit) {
  struct Case {
    int style;
    // The taken-down list (style 6) reports just the closing of the search and has no quit event
    // of its own.
    std::vector<std::string> events;
  } cases[] = {{1, {"searchClose", "mineCarOnsaleSearchQuit"}},
               {2, {"searchClose", "mineCarRefuseSearchQuit"}},
               {3, {"searchClose", "mineCarSoldSearchQuit"}},
               {5, {"searchClose", "mineCarVerifySearchQuit"}},
               {6, {"searchClose"}}};
  answer("GET", kStatusListPath, page(1, 1, 1));
  for (const auto& c : cases) {
    openList(c.style);
    waitForList(1);
    takeAnalytics();
    auto back = list->topBar()->btnLeft();
    list->searchWillBeginEditing();
    // The button is checked as hidden only after half a second of clock time, whereas cancelling
    // has to bring it back at once.
    qvtest::advance(0.5);
    EXPECT_TRUE(back->isHidden()) << c.style;
    list->searchDidCancel();
    EXPECT_FALSE(back->isHidden()) << c.style;
    // A button that is not hidden but still transparent would pass the check above, so the alpha
    // is checked as well.
    EXPECT_EQ(back->alpha(), 1.0);
    EXPECT_EQ(takeAnalytics(), c.events) << c.style;
    navigator->closeView(list, 1);
    list.reset();
    qvtest::advance(1);
  }
}

// The photo step opened on a draft answers the list: published, the draft leaves the device by
// its id; closed, the draft's row moves to the top.
TEST_F(TQCarStatusListViewTest, ThePhotoStepsAnswersMoveOrRemoveTheDraft) {
  auto first = TQCarInfoEditModel::create();
  auto second = TQCarInfoEditModel::create();
  second->carid = base::doubleValue(first->carid) - 0.5;
  ASSERT_TRUE(TQCacheManager::setCurrentCarInfoEditDrafts(TQCacheManager::Drafts{first, second}));
  openList(TQCarStatusListViewStyleDrafts);
  // Section 1 is the second draft, as each draft is a section of its own.
  ASSERT_TRUE(driver().tap(list->listView()->cellForRowAtIndexPath({1, 0})));
  harness->settle();
  auto step = std::dynamic_pointer_cast<TQUploadPhotoViewController>(topScreen());
  ASSERT_NE(step, nullptr);
  // The list is called in the step's place, so the step itself stays open and can give a second
  // answer below. Closing moves the second draft's row from index 1 to 0.
  list->uploadPhotoViewControllerCloseView(*step, step->carInfoEditModel());
  ASSERT_EQ(list->listDataArr().size(), 2u);
  EXPECT_DOUBLE_EQ(base::doubleValue(list->listDataArr()[0]->carid),
                   base::doubleValue(second->carid));
  refreshes.clear();
  // The row order now differs from the order in the cache, so removing the published draft by
  // position would delete the first one there.
  list->uploadPhotoViewControllerReleaseCarSuccess(*step, step->carInfoEditModel());
  const auto drafts = TQCacheManager::currentCarInfoEditDrafts();
  ASSERT_EQ(drafts.size(), 1u);
  EXPECT_DOUBLE_EQ(base::doubleValue(drafts[0]->carid), base::doubleValue(first->carid));
  ASSERT_EQ(list->listDataArr().size(), 1u);
  EXPECT_EQ(refreshes, (std::vector<base::Json>{{{"style", 0}}}));
  // The step is still open above the list and has to go first, so that TearDown finds the list on
  // top when it closes it.
  navigator->closeView(step, 1);
  step.reset();
  qvtest::advance(1);
}

}  // namespace
