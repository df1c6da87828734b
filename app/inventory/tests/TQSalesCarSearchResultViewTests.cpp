// The own-car keyword search against the loopback server: a list's search button opening the
// search screen with its style, and the results made by name as the search screen makes them: the
// keyword alone with the style's list state, paging while pages remain, the empty state, card taps
// by style, and the operations under a toast a tap cancels, with no success message.

#include <gtest/gtest.h>

#include "app/core/network/APIHelper.h"
#include "app/core/session/UserInfoModel.h"
#include "app/inventory/TQCarSourceViewCell.h"
#include "app/inventory/TQSalesCarSearchResultView.h"
#include "app/inventory/tests/InventoryScreenTest.h"
#include "app/records/ScreenArguments.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQLoadingView.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/net/reachability.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/pull_refresh_control.h"
#include "platform/ui/table_view.h"
#include "platform/ui/text_field.h"
#include "tests/support/base/test_environment.h"

// The keyword search screen lives in a later subsystem; this one only shows it was opened. The
// edit form's stand-in is the lists' tests'.
class TQSearchView : public TQView {
  QV_CLASS(TQSearchView, TQView)
};

namespace {

using inventorytest::InventoryScreenTest;

// The requests are served by the loopback server, so a test finds what the screen sent by passing
// one of these paths to requestsFor().
constexpr const char* kSearchListPath = "/wdx/v1/car/getcarinfolist_new.ashx";
constexpr const char* kSearchStatusPath = "/wdx/v1/car/UpdateCarStatus.ashx";
constexpr const char* kSearchUpdatePath = "/wdx/v1/car/updatecar.ashx";
constexpr const char* kSearchCheckPath = "/wdx/v14/car/GetInventoryInfo.ashx";
// The minimal success answer for the posting operations: return code 0 with an empty result.
constexpr const char* kSearchOk = R"({"returncode": 0, "message": "", "result": {}})";

// Cars `first`, `first` + 1, … named 朗逸, with the given page count.
std::string foundCars(int first, int count, int pagecount) {
  // The page count is passed separately from the number of cars, so a test can pair a full page of
  // 20 with a page count of 1. A count of 0 leaves an empty array, which the empty-state test
  // uses.
  base::Json cars = base::Json::array();
  for (int i = 0; i < count; ++i)
    cars.push_back({{"carid", first + i},
                    {"seriesname", "朗逸"},
                    {"productname", "2016款 1.6L 自动舒适版"},
                    {"bookprice", 9.8},
                    {"drivemileage", 3.2},
                    {"isrecommend", "0"},
                    {"validdate", "2099-01-01 00:00:00"}});
  return base::dumpJson(base::Json{{"returncode", 0},
                                   {"message", ""},
                                   {"result", {{"pagecount", pagecount}, {"carlist", cars}}}});
}

class TQSalesCarSearchResultViewTest : public InventoryScreenTest {
 protected:
  // The host is a plain TQView in the search screen's place. It stays at the bottom of the screens
  // a test opens, which is why TearDown can close down to it and why a top class name of "TQView"
  // means nothing was opened.
  void SetUp() override {
    InventoryScreenTest::SetUp();
    net::Reachability::forceStatus(net::NetworkStatus::ReachableViaWiFi);
    host = TQView::create(navigator->vMain()->bounds());
    open(host, 1);
  }
  // The order matters: running requests end first, then the screens above the host close from the
  // top down, then the fixture gives up its own reference to the results, and last the host is
  // closed and checked. Keeping `results` any longer would hold the view alive and fail the expiry
  // check.
  void TearDown() override {
    EXPECT_TRUE(qvtest::runUntil([] { return APIHelper::runningCount() == 0; }, 5));
    // The share hook is static and outlives the test, while the function a test puts there
    // captures that test's locals by reference.
    TQCarStatusListView::openCarShare() = nullptr;
    while (navigator->vMain()->subviews().back() != host) {
      navigator->closeView(std::static_pointer_cast<TQView>(navigator->vMain()->subviews().back()),
                           1);
      // The loop looks at the last subview again on its next round, so the closing is given time
      // to take the screen out first.
      qvtest::advance(1);
    }
    // The weak reference tells, once the strong one is dropped, whether anything besides the host
    // still held the results.
    std::weak_ptr<TQSalesCarSearchResultView> weak = results;
    results.reset();
    closeAndCheckFreed(std::move(host));
    EXPECT_TRUE(weak.expired()) << "the results go with their search screen";
    InventoryScreenTest::TearDown();
  }

  // Made by name below a 64-point bar, as the search screen does, and added: that builds it.
  void search(unsigned style, const std::string& keyword = "朗逸") {
    // Tests that loop over styles call this repeatedly; the former results leave the host first,
    // so one results view is on show at a time.
    if (results) results->removeFromSuperview();
    results = std::dynamic_pointer_cast<TQSalesCarSearchResultView>(
        base::ClassRegistry::create("TQSalesCarSearchResultView"));
    ASSERT_TRUE(results);
    const ui::Rect bounds = host->bounds();
    results->setFrame({0, 64, bounds.width(), bounds.height() - 64});
    // The arguments go in before addSubview, because adding builds the view and the build needs
    // the keyword and the style. The frame is set earlier for the same reason.
    screen_arguments::set(*results, {{"keyword", keyword}, {"style", style}});
    host->addSubview(results);
  }
  // `count` is the total the server has received since its requests were last cleared, not the
  // number of new ones. Waiting for the request comes first: runningCount() may still be 0 before
  // the request has started, and the second wait would then pass at once.
  void waitForList(size_t count) {
    ASSERT_TRUE(waitForRequests(kSearchListPath, count));
    ASSERT_TRUE(qvtest::runUntil([] { return APIHelper::runningCount() == 0; }));
    harness->settle();
  }
  // Needs at least one loaded car: 20 cars give row 19, an empty list would give row -1. The
  // scroll is not animated and the layout is forced, so the last card is laid out at once, which
  // is what sets off the next page.
  void showLastCard() {
    const int last = int(results->listDataArr().size()) - 1;
    results->listView()->scrollToRowAtIndexPath(ui::IndexPath::forRow(0, last),
                                                ui::TableViewScrollPosition::Bottom, false);
    results->listView()->layoutIfNeeded();
    harness->settle();
  }
  // Page numbers in the order the server received them. A request without the parameter shows as
  // "-", so it cannot pass for a real page.
  std::vector<std::string> pagesAsked() const {
    std::vector<std::string> pages;
    for (const auto& request : server.requestsFor(kSearchListPath))
      pages.push_back(request.queryValue("pageindex").value_or("-"));
    return pages;
  }
  // The car ids in list order, turned into integers so they compare with plain numbers.
  std::vector<long long> ids() const {
    std::vector<long long> result;
    for (const auto& car : results->listDataArr()) result.push_back(base::integerValue(car->carid));
    return result;
  }
  // The last subview is the frontmost one. With no screen opened above it, this is the host.
  std::shared_ptr<TQView> topScreen() const {
    return std::static_pointer_cast<TQView>(navigator->vMain()->subviews().back());
  }

  std::shared_ptr<TQView> host;
  // A strong reference beside the host's own, released in TearDown before the leak check.
  std::shared_ptr<TQSalesCarSearchResultView> results;
};

// Runs the real lists with a substitute search screen. The hook records the style and the delegate
// it is given, and the test then plays the search screen's part by calling that delegate itself.
TEST_F(TQSalesCarSearchResultViewTest, AListsLensOpensTheSearchWithItsStyleAndHearsItsAnswers) {
  struct Case {
    int style;
    const char* event;  // empty: none
  } cases[] = {{1, "mineCarOnsaleSearch"},
               {2, "mineCarRefuseSearch"},
               {3, "mineCarSoldSearch"},
               {5, "mineCarVerifySearch"},
               {6, ""}};
  std::vector<unsigned> styles;
  std::shared_ptr<TQSearchViewDelegate> heard;
  // The hook is static and captures `styles` and `heard` by reference, so it is set back to null
  // before they go out of scope.
  TQCarStatusListView::makeSearchView() = [&](unsigned style, const auto& delegate) {
    styles.push_back(style);
    heard = delegate;
    return ui::makeView<TQSearchView>(navigator->vMain()->bounds());
  };
  answer("GET", "/wdx/v1/car/GetCarModelByState.ashx", R"({"returncode": 0, "result": []})");
  answer("GET", "/wdx/v1/DealerSeller/GetSalerByState.ashx", R"({"returncode": 0, "result": []})");
  answer("GET", kSearchListPath, foundCars(1, 1, 1));
  for (const auto& c : cases) {
    // The server is not cleared between cases, so the wait is for one request more than were there
    // before: 1 for the first list, 2 for the second.
    const size_t asked = server.requestsFor(kSearchListPath).size();
    auto list = TQCarStatusListView::create(navigator->vMain()->bounds(), c.style);
    list->setTitle("我的车源");
    open(list, 1);
    waitForList(asked + 1);
    // Takes the events of opening the list out of the way, so those read below come from the tap.
    takeAnalytics();
    auto lens = list->topBar()->btnRight();
    EXPECT_EQ(lens->imageForState(ui::ControlState::Normal), ui::Image::named("search"));
    ASSERT_TRUE(driver().tap(lens)) << c.style;
    qvtest::advance(1);
    const auto events = device::StandIns::analytics().events();
    ASSERT_GE(events.size(), 1u);
    // Counted from the end. With a style event, as for style 1, "searchView" is last but one and
    // "mineCarOnsaleSearch" last; for style 6 there is no second event and "searchView" itself is
    // last.
    const auto& opened = events[events.size() - (*c.event ? 2 : 1)];
    EXPECT_EQ(opened.id, "searchView");
    EXPECT_EQ(opened.attributes, (base::Json{{"from", "我的车源"}}));
    if (*c.event) {
      EXPECT_EQ(events.back().id, c.event);
    }
    EXPECT_EQ(styles.back(), unsigned(c.style));
    // The delegate handed to the search screen is the list itself.
    EXPECT_EQ(heard, list);
    auto search = std::dynamic_pointer_cast<TQSearchView>(topScreen());
    ASSERT_TRUE(search) << c.style;

    // Editing fades the back button out; cancelling brings it back and reports the quit.
    auto field = ui::TextField::create();
    EXPECT_EQ(heard->searchViewTextFieldShouldBeginEditing(*search, *field), true);
    // The back button counts as hidden once its fade is over, so the clock moves on before the
    // check. Cancelling below needs no such wait.
    qvtest::advance(0.5);
    EXPECT_TRUE(list->topBar()->btnLeft()->isHidden());
    heard->searchViewDidClickCancelButton(*search, *lens);
    EXPECT_FALSE(list->topBar()->btnLeft()->isHidden());
    navigator->closeView(search, 0);
    // `heard` is a strong reference to the list, so it has to go before the list is checked to be
    // freed.
    heard.reset();
    closeAndCheckFreed(std::move(list));
  }
  // The drafts list has no search.
  auto drafts =
      TQCarStatusListView::create(navigator->vMain()->bounds(), TQCarStatusListViewStyleDrafts);
  EXPECT_FALSE(drafts->topBar()->btnRight()->imageForState(ui::ControlState::Normal));
  TQCarStatusListView::makeSearchView() = nullptr;
}

// The style is not the number sent: style 2 asks for list state "4", 3 for "2", 5 for "3" and 6
// for "5"; just style 1 keeps its own number. Each case makes new results and clears the server
// first, so request 0 belongs to that style.
TEST_F(TQSalesCarSearchResultViewTest, AsksWithTheKeywordAloneInTheListStateOfItsStyle) {
  struct Case {
    unsigned style;
    const char* liststate;
  } cases[] = {{1, "1"}, {2, "4"}, {3, "2"}, {5, "3"}, {6, "5"}};
  answer("GET", kSearchListPath, foundCars(1, 2, 1));
  for (const auto& c : cases) {
    server.clearRequests();
    search(c.style, "朗逸 1.6L");
    waitForList(1);
    EXPECT_EQ(results->statusStyle(), c.style);
    const auto request = server.requestsFor(kSearchListPath).at(0);
    EXPECT_EQ(request.queryValue("liststate"), c.liststate) << c.style;
    EXPECT_EQ(request.queryValue("pageindex"), "1");
    EXPECT_EQ(request.queryValue("pagesize"), "20");
    EXPECT_EQ(request.queryValue("keyword"), "朗逸 1.6L") << "sent as typed";
    // These must be missing from the query altogether; an empty value would count as present and
    // fail.
    for (const char* filter : {"brandid", "seriesid", "specid", "salesid", "soldout"})
      EXPECT_FALSE(request.queryValue(filter)) << filter;
    EXPECT_EQ(ids(), (std::vector<long long>{1, 2}));
    EXPECT_TRUE(results->vLoading()->isHidden());
  }
}

TEST_F(TQSalesCarSearchResultViewTest, PagesWhileThereIsOneAndAsksAFailedPageAgainAfterAScroll) {
  // The answer to page 2 changes with this counter. The first request sees 1, fails and leaves 0;
  // the next sees 0 and gets cars 21 to 39, which with the first 20 makes the 39 expected below.
  int failures = 1;
  server.on("GET", kSearchListPath, [&failures](const qvtest::ReceivedRequest& request) {
    const int index = std::stoi(request.queryValue("pageindex").value_or("1"));
    if (index == 1) return qvtest::Reply::json(foundCars(1, 20, 2));
    if (failures-- > 0) return qvtest::Reply::json(R"({"returncode": 1, "message": "忙"})");
    return qvtest::Reply::json(foundCars(21, 19, 2));
  });
  search(TQCarStatusListViewStyleOnSale);
  waitForList(1);
  ASSERT_EQ(results->listDataArr().size(), 20u);
  showLastCard();
  showLastCard();  // the loading-more footer keeps the same page from being asked twice
  waitForList(2);
  EXPECT_EQ(toast(), TQCarStatusListView::kServerErrorText);
  // Stepping back is what makes the next attempt ask for page 2 again instead of going on to page
  // 3.
  EXPECT_EQ(results->pageIndex(), 1u) << "the failed page steps back";
  EXPECT_EQ(results->listDataArr().size(), 20u);
  // The loading-more footer blocks further page requests, so it has to go after a failure or the
  // page could not be asked again.
  EXPECT_EQ(results->listView()->tableFooterView(), nullptr);
  settleToast();

  // The table's rectangle is converted out of its own coordinates, because the driver's touches
  // are not relative to the table.
  const ui::Rect table =
      results->listView()->convertRectToView(results->listView()->bounds(), nullptr);
  // A downward drag of 260 points moves the list back from its end, and the clock then runs until
  // the scrolling has settled. Showing the last card after that reaches the end anew and asks for
  // page 2 a second time.
  driver().drag({{table.midX(), table.minY() + 40}, {table.midX(), table.minY() + 300}}, 0.3);
  qvtest::advance(2);
  showLastCard();
  waitForList(3);
  EXPECT_EQ(results->listDataArr().size(), 39u);
  showLastCard();  // page 2 of 2: no third page, whatever the row count
  // Lets queued work run, so that a third request would have had its chance to start before the
  // pages are read.
  qvtest::drainMainLoop();
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "2"}));
}

TEST_F(TQSalesCarSearchResultViewTest, AFullLastPageAndNineteenCarsNeverPage) {
  // 20 is the page size the results ask for and 19 is one short of it. Both come with a page count
  // of 1, so a full page by itself must not lead to a request for page 2.
  for (int count : {19, 20}) {
    server.clearRequests();
    answer("GET", kSearchListPath, foundCars(1, count, 1));
    search(TQCarStatusListViewStyleOnSale);
    waitForList(1);
    showLastCard();
    qvtest::drainMainLoop();
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1"})) << count;
  }
}

TEST_F(TQSalesCarSearchResultViewTest, NothingFoundShowsNoResultsATapDoesNothingAPullAsksAgain) {
  // An empty car list with a page count of 0 is a successful answer, so the loading view shows "no
  // result" and not "failed".
  answer("GET", kSearchListPath, foundCars(1, 0, 0));
  search(TQCarStatusListViewStyleSold);
  waitForList(1);
  ASSERT_FALSE(results->vLoading()->isHidden());
  EXPECT_EQ(results->vLoading()->status(), TQLoadingView::kStatusNoResult);
  driver().tap(results->vLoading());
  qvtest::drainMainLoop();
  // Still the one request of the first load: in the no-result state a tap does not ask again,
  // unlike in the failed state further down.
  EXPECT_EQ(server.requestsFor(kSearchListPath).size(), 1u);

  answer("GET", kSearchListPath, foundCars(5, 1, 1));
  // Called directly in place of a pull by the driver. The wait is for 2 because the first, empty
  // load is still counted.
  results->PullToRefresh();
  waitForList(2);
  EXPECT_EQ(ids(), (std::vector<long long>{5}));
  EXPECT_TRUE(results->vLoading()->isHidden());

  // A failed first load is retried by a tap.
  server.clearRequests();
  // The connection is dropped with no reply, so this is a transport failure and not an answer with
  // an error code.
  server.on("GET", kSearchListPath, qvtest::Reply{.drop = qvtest::Reply::Drop::WithoutAnswer});
  search(TQCarStatusListViewStyleSold);
  waitForList(1);
  EXPECT_EQ(results->vLoading()->status(), TQLoadingView::kStatusFailed);
  settleToast();
  // The good answer replaces the dropped one before the tap, since the tap sends the retry. The
  // failed request counts as the first of the two waited for.
  answer("GET", kSearchListPath, foundCars(5, 1, 1));
  driver().tap(results->vLoading());
  waitForList(2);
  EXPECT_EQ(ids(), (std::vector<long long>{5}));
}

// Styles 1, 2 and 5 open the form; 3 and 6 leave the host on top. One comparison covers both
// outcomes, since the host's class name is "TQView".
TEST_F(TQSalesCarSearchResultViewTest, CardTapsOpenTheEditFormOnlyWhereTheCarCanBeEdited) {
  answer("GET", kSearchListPath, foundCars(7, 1, 1));
  for (unsigned style : {1u, 2u, 3u, 5u, 6u}) {
    search(style);
    waitForList(server.requestsFor(kSearchListPath).size());
    takeAnalytics();
    const auto cell = results->listView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0));
    ASSERT_TRUE(cell) << style;
    driver().tap(cell);
    qvtest::advance(1);
    const bool editable = style == 1 || style == 2 || style == 5;
    auto form = topScreen();
    EXPECT_EQ(form->className() == std::string("TQSaleCarEditView"), editable) << style;
    if (editable) {
      // The form gets the very object in the list, not another model with the same values.
      EXPECT_EQ(screen_arguments::object<TQCarInfoEditModel>(*form, "mCarInfoEdit"),
                results->listDataArr()[0]);
      EXPECT_EQ(screen_arguments::of(*form).value("isRootViewShow", false), true);
      EXPECT_FALSE(screen_arguments::liveDelegate(*form, "delegate"));
      // The form is closed before the next style, so that topScreen() is the host again when the
      // next card is tapped.
      navigator->closeView(form, 1);
      qvtest::advance(1);
    }
    EXPECT_TRUE(takeAnalytics().empty()) << "no events for a tap in the results";
  }
}

// Follows a take-down from the card's button through the operation menu and the confirming alert
// to the request, then checks what changes on success: the card, the refresh notice and the saved
// count of cars on sale.
TEST_F(TQSalesCarSearchResultViewTest, ATakeDownRemovesTheCardWithoutASuccessMessage) {
  auto user = UserInfoModel::loadModel();
  user->carsaleing = 5;
  ASSERT_TRUE(UserInfoModel::saveModel(user));
  answer("GET", kSearchListPath, foundCars(1, 2, 1));
  // The named gate holds the reply until openGate("status"), so the toast of the running operation
  // can be read in between.
  answer("POST", kSearchStatusPath, kSearchOk, "status");
  search(TQCarStatusListViewStyleOnSale);
  waitForList(1);
  // Drops whatever was recorded while loading, so the list compared at the end holds what the
  // operation itself announced.
  refreshes.clear();
  auto more = driver().find<ui::Button>("更多");
  ASSERT_TRUE(more);
  driver().tap(more);
  ASSERT_TRUE(results->vCarOperate());
  EXPECT_EQ(results->vCarOperate()->title(), "可对该车辆做如下操作");
  // The menu is hidden and its delegate called with index 0, which stands for choosing the first
  // entry.
  results->vCarOperate()->hideOperateView(false);
  results->carOperateView(*results->vCarOperate(), 0);
  auto alerts = ui::AlertView::shownAlerts();
  ASSERT_EQ(alerts.size(), 1u);
  // The alert has two buttons, so the confirming one is the other index: 1 when cancel is 0, 0
  // when cancel is 1.
  const int confirm = 1 - alerts.back()->cancelButtonIndex();
  EXPECT_EQ(alerts.back()->buttonTitleAtIndex(confirm), "确定下架");
  alerts.back()->delegate()->alertViewClickedButtonAtIndex(*alerts.back(), confirm);
  alerts.back()->dismissWithClickedButtonIndex(confirm, false);
  ASSERT_TRUE(waitForRequests(kSearchStatusPath, 1));
  EXPECT_EQ(toast(), "正在操作...");
  const auto request = server.requestsFor(kSearchStatusPath).at(0);
  EXPECT_EQ(request.formValue("type"), "10");
  // Both cards have a "更多" button, so the request tells which car was tapped. With ids 1 and 2 the
  // remaining one is 3 minus the tapped id: tapping 1 leaves 2.
  const long long tapped = base::integerValueOfText(request.formValue("carid").value_or("0"));
  server.openGate("status");
  ASSERT_TRUE(qvtest::runUntil([] { return APIHelper::runningCount() == 0; }));
  qvtest::advance(1);
  EXPECT_EQ(toast(), std::nullopt) << "no success message";
  EXPECT_EQ(ids(), (std::vector<long long>{3 - tapped}));
  EXPECT_EQ(refreshes, (std::vector<base::Json>{{{"style", 1}}}));
  EXPECT_EQ(server.requestsFor(kSearchListPath).size(), 1u) << "the list is not asked again";
  // The saved user started with 5 cars on sale, and the take-down lowers the stored number by one.
  EXPECT_EQ(base::integerValue(UserInfoModel::loadModel()->carsaleing), 4);
}

TEST_F(TQSalesCarSearchResultViewTest, ARefusalKeepsTheCardAndATapOnTheToastCancels) {
  answer("GET", kSearchListPath, foundCars(1, 2, 1));
  // The message is empty, so the text in the toast below is chosen by the app from the return
  // code.
  answer("POST", kSearchStatusPath, R"({"returncode": 2049013, "message": ""})");
  search(TQCarStatusListViewStyleOnSale);
  waitForList(1);
  refreshes.clear();
  // Starts the operation directly, without the menu and the confirming alert of the test before.
  results->carOperate(TQCarOperateTypeTakeDown, results->listDataArr()[0]);
  ASSERT_TRUE(qvtest::runUntil([] { return APIHelper::runningCount() == 0; }));
  EXPECT_EQ(toast(), "该车为已售车源，无法操作");
  EXPECT_EQ(ids(), (std::vector<long long>{1, 2}));
  settleToast();

  answer("POST", kSearchStatusPath, kSearchOk, "held");
  results->carOperate(TQCarOperateTypeTakeDown, results->listDataArr()[0]);
  // The refused request was the first, so the held one is the second.
  ASSERT_TRUE(waitForRequests(kSearchStatusPath, 2));
  AMToastView::toastView()->onClickCancle();
  EXPECT_EQ(APIHelper::runningCount(), 0) << "the tap cancels the operation";
  qvtest::advance(1);
  EXPECT_EQ(toast(), std::nullopt);
  // The reply is released after the cancel. Even if it still arrives, it must neither remove a
  // card nor announce a refresh.
  server.openGate("held");
  qvtest::drainMainLoop();
  EXPECT_EQ(ids(), (std::vector<long long>{1, 2}));
  EXPECT_TRUE(refreshes.empty());
}

// Two requests in a row, each behind its own gate, so the toast can be read during the check and
// again during the update. A check that is not passed goes straight on to the update; a passed one
// opens the republish screen instead.
TEST_F(TQSalesCarSearchResultViewTest, TheRepublishCheckLoadsWithoutDimmingThenRepublishes) {
  answer("GET", kSearchListPath, foundCars(1, 2, 1));
  answer("GET", kSearchCheckPath, R"({"returncode": 0, "result": {"ispassed": false}})", "check");
  answer("POST", kSearchUpdatePath, kSearchOk, "update");
  search(TQCarStatusListViewStyleTakenDown);
  waitForList(1);
  refreshes.clear();
  auto button = driver().find<ui::Button>("重新发布");
  ASSERT_TRUE(button);
  driver().tap(button);
  ASSERT_TRUE(waitForRequests(kSearchCheckPath, 1));
  EXPECT_EQ(toast(), "正在加载中...");
  server.openGate("check");
  ASSERT_TRUE(waitForRequests(kSearchUpdatePath, 1));
  EXPECT_EQ(toast(), "正在操作...") << "the update runs under its own toast";
  server.openGate("update");
  ASSERT_TRUE(qvtest::runUntil([] { return APIHelper::runningCount() == 0; }));
  qvtest::advance(1);
  EXPECT_EQ(toast(), std::nullopt);
  // The republished car leaves these results, while the refresh is announced for style 1, not for
  // the style searched.
  EXPECT_EQ(ids().size(), 1u);
  EXPECT_EQ(refreshes, (std::vector<base::Json>{{{"style", 1}}}));

  // Passed: the republish screen opens with the car and no delegate.
  answer("GET", kSearchCheckPath, R"({"returncode": 0, "result": {"ispassed": true}})");
  results->rePublishCar(results->listDataArr()[0]);
  // The host is a plain TQView, so any other class name on top means the republish screen has
  // opened.
  ASSERT_TRUE(qvtest::runUntil([&] { return topScreen()->className() != std::string("TQView"); }));
  qvtest::advance(1);
  auto screen = topScreen();
  EXPECT_STREQ(screen->className(), "TQCarRePublishViewController");
  EXPECT_EQ(screen_arguments::object<TQCarInfoEditModel>(*screen, "mCarSource"),
            results->listDataArr()[0]);
  EXPECT_FALSE(screen_arguments::liveDelegate(*screen, "delegate"));
}

TEST_F(TQSalesCarSearchResultViewTest, ARecommendedCarReadsRecommendingAndTheShareGoesOut) {
  auto user = UserInfoModel::loadModel();
  user->isclue = 0;
  // The user id becomes part of the share link: user 99 and car 1 give "/dealer/99/1.html".
  user->userid = 99;
  ASSERT_TRUE(UserInfoModel::saveModel(user));
  answer("GET", kSearchListPath, foundCars(1, 1, 1));
  search(TQCarStatusListViewStyleOnSale);
  waitForList(1);
  refreshes.clear();
  auto recommend = driver().find<ui::Button>("本地推荐");
  ASSERT_TRUE(recommend);
  driver().tap(recommend);
  qvtest::advance(1);
  auto screen = std::dynamic_pointer_cast<TQLocalRecommendViewController>(topScreen());
  ASSERT_TRUE(screen);
  // Called on the results as the recommend screen would on success, so no recommend request is
  // needed here.
  results->TQLocalRecommendViewControllerDidRecommendSuccess(*screen, results->listDataArr()[0]);
  navigator->closeView(screen, 1);
  qvtest::advance(1);
  harness->settle();
  EXPECT_TRUE(driver().find<ui::Button>("本地推荐中"));
  EXPECT_EQ(refreshes, (std::vector<base::Json>{{{"style", 1}}}));

  std::vector<std::string> links;
  auto helper = std::make_shared<base::Object>();
  // The hook keeps the link instead of opening a share sheet. The object it returns must then be
  // held by the results as their snsHelper.
  TQCarStatusListView::openCarShare() = [&](const TQCarStatusListView::CarShare& share) {
    links.push_back(share.shareURL);
    return helper;
  };
  driver().tap(driver().find<ui::Button>("分享"));
  ASSERT_EQ(links.size(), 1u);
  EXPECT_TRUE(links[0].ends_with("/dealer/99/1.html")) << links[0];
  EXPECT_EQ(results->snsHelper(), helper);
}

}  // namespace
