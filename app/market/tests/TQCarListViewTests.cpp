/*
 * Runs TQCarListView on a stage with a fake server, a logging host and a clock moved by hand. A
 * test sets up routes and list properties, starts a refresh, calls answer() to let the reply in,
 * and then checks the requests sent, the rows, the loading view and the log. Order matters
 * throughout: properties go in before refreshCarList(), and animations need qvtest::advance()
 * before their result can be read. Tests that loop over cases take the list off the stage before
 * building the next, so cases do not see each other's state. The last part takes gallery pictures
 * and checks a vertical drag.
 */
#include <gtest/gtest.h>

#include "app/core/network/RequestFailure.h"
#include "app/market/TQPageBannerView.h"
#include "app/market/tests/CarListStage.h"
#include "app/market/tests/MarketFilterFixture.h"
#include "app/records/ScreenArguments.h"
#include "app/records/TQFilterModel.h"
#include "app/uikit/TQView.h"
#include "app/uikit/ViewUtil.h"
#include "platform/base/user_defaults.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/pull_refresh_control.h"
#include "tests/support/base/class_stand_in.h"
#include "tests/support/ui/gallery.h"

namespace markettest {
namespace {

// The car detail of car buying, as the list opens it by name.
class DetailStandIn : public TQView {
  QV_CLASS(DetailStandIn, TQView)
};
class CarListTest : public CarListStage {
 protected:
  // Held as a member so that the detail class name resolves to DetailStandIn for as long as a test
  // runs; tapping a row then opens an empty view whose arguments can be inspected.
  qvtest::ClassStandIn detailStandIn_{TQCarListView::kDetailClass,
                                      {"TQView", [] { return ui::makeView<DetailStandIn>({}); }}};
};

// With the sold switch off the list sends its own default dealer type 9; with it on, the switch's
// value 0 must survive instead of being overwritten by the default. A series in the car parameters
// takes the place of the keyword, so "keywords" is absent from the request in the last case.
TEST_F(CarListTest, MarketModeSendsTheCurrentAreaAndDefaultConditions) {
  struct Case {
    const char* name;
    bool soldSwitchOn;  // the tree's "含已售车源" switch sends its own dealer type
    base::Json carParams;
    const char* dealertype;
    const char* keywords;
  } cases[] = {
      {"defaults", false, base::absent(), "9", "奥迪"},
      {"filter's dealer type kept", true, base::absent(), "0", "奥迪"},
      {"series drops the keyword", false, {{"seriesid", "66"}}, "9", "<none>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Requests pile up on the shared server, and the check for exactly one search would count
    // those of earlier cases.
    server.clearRequests();
    ShippedFilter filter;
    // The flag is written directly, which also resets the switch for the cases that expect it off.
    rowOf(filter.groups, "dealertype")->selected = c.soldSwitchOn ? 1 : 0;
    makeList();
    list->setKeyword("奥迪");
    list->setArrFilter(filter.groups);
    list->setDictCarParams(c.carParams);
    list->refreshCarList();
    answer();
    ASSERT_EQ(searches().size(), 1u);
    const auto sent = searches().front();
    EXPECT_EQ(queryOf(sent, "areaid"), "3");
    EXPECT_EQ(queryOf(sent, "pid"), "440000");
    EXPECT_EQ(queryOf(sent, "cid"), "440300");
    EXPECT_EQ(queryOf(sent, "pagesize"), "24");
    EXPECT_EQ(queryOf(sent, "pageindex"), "1");
    EXPECT_EQ(queryOf(sent, "ispic"), "1");
    EXPECT_EQ(queryOf(sent, "dealertype"), c.dealertype);
    EXPECT_EQ(queryOf(sent, "keywords"), c.keywords);
    // The view is detached before the reference is dropped; otherwise the stage would still hold
    // this list when the next case makes another.
    list->removeFromSuperview();
    list.reset();
  }
}

// Parameters have to be rebuilt for each refresh. If they were merged into those of the previous
// search, gearboxid would still be there after the filter is removed.
TEST_F(CarListTest, ConditionsTakenOutOfTheFilterAreNotSentAgain) {
  makeList();
  list->setMFilter(TQFilterModel::initWithSearchJson({{"gearboxid", "1"}}));
  list->refreshCarList();
  answer();
  list->setMFilter(nullptr);
  list->refreshCarList();
  answer();
  ASSERT_EQ(searches().size(), 2u);
  EXPECT_EQ(queryOf(searches()[0], "gearboxid"), "1");
  EXPECT_EQ(queryOf(searches()[1], "gearboxid"), "<none>");
}

TEST_F(CarListTest, SubscriptionAndShareModesSendTheirOwnParameters) {
  makeList();
  auto area = std::make_shared<TQAreaModel>();
  // Only the province is set, so the request must have a pid and leave cid out altogether.
  area->pid = "110000";
  list->setMArea(area);
  list->setViewStyle(3);
  // View style 3 does not take this page size: the request below still asks for 24. View style 2
  // does honour its 30.
  list->setPageSize(10);
  list->setMFilter(TQFilterModel::initWithSearchJson({{"gearboxid", "1"}}));
  list->refreshCarList();
  answer();
  auto sent = server.lastRequest();
  EXPECT_EQ(queryOf(sent, "pagesize"), "24");
  EXPECT_EQ(queryOf(sent, "pid"), "110000");
  EXPECT_EQ(queryOf(sent, "cid"), "<none>");
  EXPECT_EQ(queryOf(sent, "gearboxid"), "1");
  EXPECT_EQ(queryOf(sent, "ispic"), "<none>") << "nothing added to the subscription's filter";

  server.on("GET", "/phone/v41/dealer/getsharecarlist.ashx",
            qvtest::Reply::json(pageJson(1, 30, 60, 2)));
  list->setViewStyle(2);
  list->setShareID(7);
  list->setPageSize(30);
  // The same list is used again in another mode, so this also shows that paging starts over at
  // page 1.
  list->refreshCarList();
  answer();
  sent = server.lastRequest();
  EXPECT_EQ(queryOf(sent, "shareid"), "7");
  EXPECT_EQ(queryOf(sent, "pageindex"), "1");
  EXPECT_EQ(queryOf(sent, "pagesize"), "30");
}

// A next page is asked for when the reply held a full 24 cars and the page count allows more. 23
// cars stop the paging even though the reply claims three pages, and 24 cars stop it when there is
// just one page.
TEST_F(CarListTest, PagingAsksTheNextPageOnlyAfterAFullPage) {
  struct Case {
    const char* name;
    int total;
    long pagecount;
    std::set<std::string> leftOut;
    size_t expectedSearches;
  } cases[] = {
      {"full page of three", 72, 3, {}, 2},
      {"23 cars", 23, 3, {}, 1},
      {"one page", 24, 1, {}, 1},
      {"a car left out still pages", 72, 3, {"5"}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    total = c.total;
    pagecount = c.pagecount;
    makeList();
    list->setCarFilterList(c.leftOut);
    list->refreshCarList();
    answer();
    showLastRow();
    answer();
    EXPECT_EQ(searches().size(), c.expectedSearches);
    if (c.expectedSearches == 2) {
      EXPECT_EQ(queryOf(searches()[1], "pageindex"), "2");
      // With car 5 left out, two pages give 48 - 1 = 47 rows, while the total still reports the
      // server's 72.
      EXPECT_EQ(list->mCarLists().size(), 48u - c.leftOut.size());
      EXPECT_EQ(list->carListAllCount(), c.total);
      // The first car of page two follows straight after page one: index 24 normally, index 23
      // with one car left out, and carid 25 either way.
      EXPECT_EQ(list->mCarLists()[24 - c.leftOut.size()]->carid, 25);
    }
    list->removeFromSuperview();
    list.reset();
  }
}

TEST_F(CarListTest, AFailedNextPageIsAskedAgain) {
  total = 72;
  pagecount = 3;
  showFirstPage();
  // Registering the path again replaces the reply, so the first page succeeds and the second
  // fails.
  server.on("GET", kCarSearchPath, qvtest::Reply::withStatus(500));
  showLastRow();
  answer();
  // The index must stay at the last page that arrived. Had it moved on to 2, the next attempt
  // would ask for page 3 and 24 cars would be skipped.
  EXPECT_EQ(list->pageIndex(), 1);
  EXPECT_EQ(list->mCarLists().size(), 24u);
  server.on("GET", kCarSearchPath, [](const qvtest::ReceivedRequest&) {
    return qvtest::Reply::json(pageJson(25, 24, 72, 3));
  });
  // The last row has to leave the view and come back, as its appearance is what asks for the next
  // page.
  list->tvCarList()->setContentOffset({0, 0});
  list->tvCarList()->layoutIfNeeded();
  showLastRow();
  answer();
  const auto sent = searches();
  // Page 1, the failed page 2, and page 2 once more.
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(queryOf(sent[2], "pageindex"), "2");
  EXPECT_EQ(list->mCarLists().size(), 48u);
}

// Failures and empty results take different paths: being offline has its own status, an
// unreachable server counts as failed, and an answer with an error code counts as no result but
// shows the server's own message. The count label carries the explanation in all four cases.
TEST_F(CarListTest, AnEmptyListTellsWhyInItsLoadingView) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    uint64_t status;
    std::string tips;
  } cases[] = {
      {"no network", [] { net::Reachability::forceStatus(net::NetworkStatus::NotReachable); },
       TQLoadingView::kStatusNoNetwork, RequestFailure::kNetworkUnavailableText},
      {"server unreachable",
       [] { APIServers::setAddress(APIServers::kPublicSite, "http://127.0.0.1:9"); },
       TQLoadingView::kStatusFailed, RequestFailure::kServerUnreachableText},
      {"server message",
       [this] {
         server.on("GET", kCarSearchPath,
                   qvtest::Reply::json(R"({"returncode": 3, "message": "参数错误"})"));
       },
       TQLoadingView::kStatusNoResult, "参数错误"},
      {"nothing found",
       [this] { server.on("GET", kCarSearchPath, qvtest::Reply::json(pageJson(1, 0, 0, 0))); },
       TQLoadingView::kStatusNoResult, "共找到0辆车"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    showFirstPage();
    EXPECT_EQ(list->vLoading()->status(), c.status);
    EXPECT_FALSE(list->vLoading()->isHidden());
    EXPECT_EQ(list->labCarCount()->text().value_or(""), c.tips);
    EXPECT_EQ(list->carListAllCount(), 0);
    // Reachability and the server address are global, so what the first two cases change is put
    // back before the next case runs.
    net::Reachability::forceStatus(net::NetworkStatus::ReachableViaWiFi);
    APIServers::setAddress(APIServers::kPublicSite, server.baseUrl());
    list->removeFromSuperview();
    list.reset();
  }
}

TEST_F(CarListTest, ARefreshDuringTheFirstRequestPassesNoResultSilently) {
  makeList();
  list->refreshCarList();
  // Drops the lines of the first refresh, leaving just what the second one causes.
  stage->log().clear();
  list->refreshCarList();
  // The running request is cancelled before the new one starts.
  EXPECT_EQ(stage->log().take(), (qvtest::EventLog::Lines{
                                     "host: searched status 4",
                                     "host: loadData",
                                 }));
  // The cancelled request does reach the host as a finished search, yet it must not put a failure
  // or an empty result on screen while its successor is running.
  EXPECT_EQ(list->vLoading()->status(), TQLoadingView::kStatusLoading);
  EXPECT_EQ(list->labCarCount()->text().value_or(""), "");
  answer();
  EXPECT_EQ(list->vLoading()->status(), TQLoadingView::kStatusFinished);
}

// The strip is in place after 0.3 s, still there at 0.3 + 1.9 = 2.2 s, and gone at 2.7 s. Its exit
// ends with the label's bottom edge at 0, entirely above the visible area.
TEST_F(CarListTest, TheCountSlidesInAndOutOnTheClock) {
  showFirstPage();
  EXPECT_EQ(list->labCarCount()->text(), "共找到24辆车");
  EXPECT_FALSE(list->bvCarCount()->isHidden());
  qvtest::advance(0.3);
  EXPECT_EQ(list->labCarCount()->frame().minY(), 0);
  qvtest::advance(1.9);
  // Moving the clock fires timers and animations; settling lets the work they start finish before
  // the flags are read.
  stage->harness.settle();
  EXPECT_FALSE(list->bvCarCount()->isHidden());
  qvtest::advance(0.5);
  stage->harness.settle();
  EXPECT_TRUE(list->bvCarCount()->isHidden());
  EXPECT_EQ(list->labCarCount()->frame().maxY(), 0);
  EXPECT_EQ(list->pullRefresh()->titleForState(ui::PullRefreshState::Pulling), "下拉即可刷新");
  EXPECT_EQ(list->pullRefresh()->titleForState(ui::PullRefreshState::Ready), "松开立即刷新");
  EXPECT_EQ(list->pullRefresh()->titleForState(ui::PullRefreshState::Refreshing), "正在加载中…");
}

TEST_F(CarListTest, ASubscriptionMarksWhereTheUserStoppedReading) {
  auto& defaults = base::UserDefaults::standardUserDefaults();
  // Two subscriptions, one with a date of last reading and one without, so the test can tell
  // whether the update touches just the one selected by the predicate.
  defaults.setObject(
      base::Json::array(
          {{{"id", "8"}, {"kCarListViewLastUpdate", "2026-01-02 03:04:05"}}, {{"id", "9"}}}),
      TQCarListView::attentionListKey());
  makeList();
  list->setViewStyle(3);
  list->setIsHideOldCar(true);
  EXPECT_EQ(list->showOldCarBtn()->frame().height(), 0) << "no last date yet";
  list->setPredicate(TQCarListView::predicateWithID("8"));
  // The button depends on the date that belongs to the predicate, so hiding has to be requested
  // again once the predicate is set.
  list->setIsHideOldCar(true);
  EXPECT_EQ(list->showOldCarBtn()->frame().height(), 30);
  // The table moves down by the button's 30 points, so the button does not cover the first row.
  EXPECT_EQ(list->tvCarList()->frame().minY(), 30);
  list->refreshCarList();
  answer();
  const auto stored = defaults.objectForKey(TQCarListView::attentionListKey());
  // The refresh stores the present time for the next visit, while the list in memory keeps the old
  // date. Without that split, the mark for where the user stopped would jump to now during this
  // very visit.
  const std::string written = base::stringValue(stored[0]["kCarListViewLastUpdate"]);
  EXPECT_EQ(written, base::formatDate(base::Date::now(), "yyyy-MM-dd HH:mm:ss"));
  EXPECT_FALSE(stored[1].contains("kCarListViewLastUpdate"));
  EXPECT_EQ(list->lastUpdate(), "2026-01-02 03:04:05");
  EXPECT_EQ(queryOf(server.lastRequest(), "lastdate"), "<none>");
  // Tapping removes the button and searches again, which makes the second request counted below.
  stage->driver().tap(list->showOldCarBtn());
  answer();
  EXPECT_EQ(list->showOldCarBtn()->frame().height(), 0);
  EXPECT_EQ(searches().size(), 2u);
}

// ---- Rows ----

TEST_F(CarListTest, RowsShowReadCarsAndATapRecordsANewOneOnce) {
  // Marks car 2 as read before the rows are built; it sits in row 1 because ids start at 1.
  TQCacheManager::addBuyCarListArray("2");
  showFirstPage();
  EXPECT_EQ(rowAt(1)->labTitle()->textColor(), ui::Color::fromRGB(119, 119, 119));
  EXPECT_EQ(rowAt(0)->labTitle()->textColor(), ui::Color::fromRGB(51, 51, 51));
  // The host claims the taps, so the list reports them and opens nothing; that is why the top view
  // is still the plain TQView at the end.
  delegate->takesTaps = true;
  stage->log().clear();
  // The second tap hits a car already recorded: the host hears of it again, but the id must not be
  // stored twice.
  for (int times = 0; times < 2; ++times) {
    stage->driver().tap(rowAt(0)->labTitle());
    stage->settle();
  }
  EXPECT_EQ(stage->log().take(), (qvtest::EventLog::Lines{"host: tapped 1", "host: tapped 1"}));
  const auto viewed = TQCacheManager::currentBuyCarListArray();
  EXPECT_EQ(std::count(viewed.begin(), viewed.end(), "1"), 1);
  EXPECT_EQ(rowAt(0)->labTitle()->textColor(), ui::Color::fromRGB(119, 119, 119));
  EXPECT_EQ(stage->topClass(), "TQView");
}

// The default host does not take taps, so the list opens the detail itself. It passes the tapped
// car, a source text chosen by the from type, and the title of the page before; the same from type
// also picks the statistics event.
TEST_F(CarListTest, WithoutATapTakerTheDetailOpensWithTheListsOrigin) {
  makeList();
  list->setFromType(TQCarListView::kShopFromType);
  list->setPreTitle("店铺");
  list->refreshCarList();
  answer();
  auto cell = list->tvCarList()->cellForRowAtIndexPath(ui::IndexPath::forRow(3, 0));
  stage->driver().tap(cell);
  stage->settle();
  ASSERT_EQ(stage->topClass(), "DetailStandIn");
  auto detail = stage->navigator->vMain()->subviews().back();
  // Row 3 shows car 4, as ids start at 1.
  EXPECT_EQ(screen_arguments::object<TQCarInfoModel>(*detail, "mCarInfo")->carid, 4);
  EXPECT_EQ(screen_arguments::of(*detail)["from"], "商家店铺车源");
  EXPECT_EQ(screen_arguments::of(*detail)["preTitle"], "店铺");
  EXPECT_EQ(device::StandIns::analytics().eventIds().back(), "shopCarListClick");
}

// ---- Swipe menu ----

TEST_F(CarListTest, TheSwipeMenuLoadsASpecsItemsOnceAndKeepsTheEight) {
  server.on("GET", kConfigPath, [](const qvtest::ReceivedRequest&) {
    base::Json items = base::Json::array();
    // Of these five ids, 5 and 22 are not among the menu's eight; 20, 21 and 16 remain in the
    // order received, so 21 ends up at index 1.
    for (int id : {20, 5, 21, 22, 16}) items.push_back({{"optionid", id}, {"isexist", 1}});
    return qvtest::Reply::json(base::dumpJson({{"returncode", 0}, {"result", items}}));
  });
  showFirstPage();
  // Drags the row 200 points to the left, far beyond the opening threshold, and returns the cell
  // so that its menu data can be checked later.
  auto open = [&](int index) {
    auto cell = rowAt(index);
    cell->cellPanGes(ui::GestureRecognizerState::Began, 300);
    cell->cellPanGes(ui::GestureRecognizerState::Changed, 100);
    cell->cellPanGes(ui::GestureRecognizerState::Ended, 100);
    qvtest::advance(TQCarInfoCell::kSettleDuration);
    stage->harness.settle();
    return cell;
  };
  stage->log().clear();
  auto first = open(0);  // model version 1001
  // The progress notice appears as soon as the row opens, before the reply with the items is let
  // in.
  EXPECT_EQ(ui::ProgressHUD::status(), "加载中");
  answer();
  qvtest::advance(1);
  EXPECT_EQ(first->menuData().size(), 3u);
  EXPECT_EQ(base::integerValue(first->menuData()[1]["optionid"]), 21);
  EXPECT_TRUE(list->isEditing());
  EXPECT_EQ(stage->log().take().front(), "host: left");

  // A touch outside the menu zone, on another row: the menu closes, no row opens.
  delegate->takesTaps = true;
  stage->driver().tapAt(ViewUtil::screenFrame(*rowAt(2)).center());
  stage->settle();
  EXPECT_FALSE(list->isEditing());
  EXPECT_EQ(first->vCellMain()->frame().minX(), 0);
  for (const auto& line : stage->log().take()) EXPECT_EQ(line.find("tapped"), std::string::npos);

  auto second = open(3);  // model version 1001 again
  answer();
  // Rows 0 and 3 share a model version, so the second menu must be filled from the items already
  // loaded, without another request.
  EXPECT_EQ(server.requestsFor(kConfigPath).size(), 1u);
  EXPECT_EQ(second->menuData().size(), 3u);
}

TEST_F(CarListTest, ThePageBannerTellsThePageOfTheRowsInView) {
  total = 120;
  pagecount = 5;
  showFirstPage();
  showLastRow();
  answer();
  ASSERT_EQ(list->mCarLists().size(), 48u);
  auto table = list->tvCarList();
  const double row = TQCarInfoCell::rowHeight();
  // Puts the middle of the given row at the middle of the table: (row + 0.5) heights down, less
  // half the table's height.
  auto scrollTo = [&](int centreRow) {
    table->layoutIfNeeded();
    table->setContentOffset({0, (centreRow + 0.5) * row - table->bounds().height() / 2});
    table->layoutIfNeeded();
    stage->harness.settle();
  };
  // Called by hand because setting the offset in code is not a user's drag, and the banner belongs
  // to dragging.
  list->scrollViewWillBeginDragging(*table);
  scrollTo(30);
  // Pages hold 24 rows, so row 30 is on page 30 / 24 + 1 = 2.
  EXPECT_EQ(list->vPageBanner()->title(), "2/5");
  EXPECT_FALSE(list->vPageBanner()->isHidden());
  EXPECT_TRUE(list->btnScrollToTop()->isHidden());
  scrollTo(50);  // the end of what is loaded: the last row's page, and page 3 asked
  EXPECT_EQ(list->pageCurrent(), 2);
  // Cars handed in replace the list; the page on its way is dropped, not shown over them.
  list->refreshCarListWithCarListModels(
      [] {
        TQCarListView::Cars cars;
        for (int id = 1; id <= 80; ++id) cars.push_back(TQCarInfoModel::initWithJson(carJson(id)));
        return cars;
      }(),
      80);
  scrollTo(60);
  // Row 60 falls on page 60 / 24 + 1 = 3, the first page on which the top button is expected.
  EXPECT_EQ(list->vPageBanner()->title(), "3/5");
  EXPECT_FALSE(list->btnScrollToTop()->isHidden()) << "the top button shows from page 3";
  // False means the table does not glide on, so the banner may go away by itself; the top button
  // outlives it.
  list->scrollViewDidEndDragging(*table, false);
  qvtest::advance(1);
  EXPECT_TRUE(list->vPageBanner()->isHidden());
  EXPECT_FALSE(list->btnScrollToTop()->isHidden());
  stage->driver().tap(list->btnScrollToTop());
  qvtest::advance(1);
  stage->harness.settle();
  // The top of the table is the negative inset, not 0, since the content starts below the inset.
  EXPECT_EQ(table->contentOffset().y, -table->contentInset().top);
}

TEST_F(CarListTest, TheActivityBannerShowsTheFirstEntryUntilClosed) {
  struct Case {
    const char* name;
    std::string adlist;
    bool shown;
  } cases[] = {
      {"an entry after a stray value", R"([7, {"title": "http://x/a.png", "url": "http://x/a"}])",
       true},
      {"no entry", "[]", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.on("GET", kActivityPath,
              qvtest::Reply::json(R"({"returncode": 0, "result": {"adlist": )" + c.adlist + "}}"));
    makeList();
    list->enableActivityZone(true);
    answer();
    EXPECT_EQ(list->tvCarList()->tableHeaderView() != nullptr, c.shown);
    if (c.shown) {
      // The picture keeps a 16:3 shape, so a list 320 wide would have a banner 60 high.
      EXPECT_DOUBLE_EQ(list->ivBanner()->frame().height(), list->bounds().width() * 3 / 16);
      // Counted before closing, so that the refresh afterwards can be shown to add no activity
      // request.
      const size_t asked = server.requestsFor(kActivityPath).size();
      list->hideBaner();
      EXPECT_FALSE(list->tvCarList()->tableHeaderView());
      list->refreshCarList();
      answer();
      EXPECT_EQ(server.requestsFor(kActivityPath).size(), asked) << "closed: no more requests";
    }
    list->removeFromSuperview();
    list.reset();
  }
}

// Has no expectations of its own; it walks the list through its looks and takes a picture of each.
// The order counts, as the pictures of one list build on the state left by the one before.
TEST_F(CarListTest, Gallery) {
  qvtest::Gallery gallery("market");
  // A page of rows: read, tagged, sold, in every sale state.
  server.on("GET", kCarSearchPath, [](const qvtest::ReceivedRequest&) {
    base::Json list = base::Json::array();
    for (int id = 1; id <= 24; ++id) {
      auto car = carJson(id);
      // Remainders spread the variants over 24 cars: states run from 0 to 6, car 3 gets the sold
      // veil, cars 5 and 6 the two special origins, and car 4 a price that is rounded.
      car["state"] = id % 7;
      car["dealertype"] = id == 3 ? 5 : 9;
      car["sourceid"] = id % 2 ? 1 : 2;
      car["isbailcar"] = id % 3 == 0 ? 1 : 0;
      car["creditid"] = id % 4 == 0 ? 1 : 0;
      car["haswarranty"] = 1;
      car["fromtype"] = id == 5 ? 55 : id == 6 ? 50 : 0;
      car["price"] = id == 4 ? "1234.56" : "12.50";
      list.push_back(car);
    }
    return qvtest::Reply::json(base::dumpJson(
        {{"returncode", 0}, {"result", {{"rowcount", 120}, {"pagecount", 5}, {"carlist", list}}}}));
  });
  server.on("GET", kConfigPath, [](const qvtest::ReceivedRequest&) {
    base::Json items = base::Json::array();
    for (int id : {20, 21, 16, 13, 10, 6, 19, 14})
      items.push_back({{"optionid", id}, {"isexist", id % 3 ? 1 : 0}});
    return qvtest::Reply::json(base::dumpJson({{"returncode", 0}, {"result", items}}));
  });
  TQCacheManager::addBuyCarListArray("2");
  showFirstPage();
  // Long enough for the count strip to slide out, which takes less than 2.7 s; otherwise it would
  // cover the top rows in the picture.
  qvtest::advance(3);
  stage->harness.settle();
  gallery.addScreen("TQCarListView", "rows");

  auto cell = std::dynamic_pointer_cast<TQCarInfoCell>(
      list->tvCarList()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
  cell->cellPanGes(ui::GestureRecognizerState::Began, 300);
  cell->cellPanGes(ui::GestureRecognizerState::Changed, 50);
  cell->cellPanGes(ui::GestureRecognizerState::Ended, 50);
  qvtest::advance(TQCarInfoCell::kSettleDuration);
  answer();
  qvtest::advance(1);
  stage->harness.settle();
  gallery.addScreen("TQCarListView", "swipe-menu");
  // Closes the menu before the rows are replaced, so the next picture starts from a list that is
  // not editing.
  list->hideMenuActive(false);
  qvtest::advance(1);

  TQCarListView::Cars cars;
  for (int id = 1; id <= 80; ++id) cars.push_back(TQCarInfoModel::initWithJson(carJson(id)));
  list->refreshCarListWithCarListModels(cars, 120);
  qvtest::advance(3);
  auto table = list->tvCarList();
  // Starts a drag so that the page banner is shown; row 60 is on page 3, where the top button
  // appears too.
  list->scrollViewWillBeginDragging(*table);
  table->setContentOffset({0, 60 * TQCarInfoCell::rowHeight()});
  stage->harness.settle();
  gallery.addScreen("TQCarListView", "banner-top");

  server.on("GET", kActivityPath,
            qvtest::Reply::json(R"({"returncode": 0, "result": {"adlist": [{"title": ""}]}})"));
  list->enableActivityZone(true);
  answer();
  // The activity banner is the table's header and is in view only when scrolled to the top.
  table->setContentOffset({0, 0});
  stage->harness.settle();
  gallery.addScreen("TQCarListView", "activity");
  list->removeFromSuperview();

  // States that need the server changed before the list asks. The failed one comes last because
  // its address would keep the others from being answered.
  struct State {
    const char* name;
    std::function<void()> arrange;
  } states[] = {
      {"empty",
       [this] { server.on("GET", kCarSearchPath, qvtest::Reply::json(pageJson(1, 0, 0, 0))); }},
      {"failed", [] { APIServers::setAddress(APIServers::kPublicSite, "http://127.0.0.1:9"); }},
  };
  makeList();
  list->refreshCarList();
  stage->harness.settle();
  // Taken before answer(), while the request is still open and the loading view is showing.
  gallery.addScreen("TQCarListView", "loading");
  answer();
  for (const auto& state : states) {
    list->removeFromSuperview();
    state.arrange();
    showFirstPage();
    qvtest::advance(3);
    stage->harness.settle();
    gallery.addScreen("TQCarListView", state.name);
  }
  // The address is global and must not stay changed for tests that run later.
  APIServers::setAddress(APIServers::kPublicSite, server.baseUrl());
}

TEST_F(CarListTest, AnUpwardDragScrollsTheRowsPastTheirMenus) {
  total = 72;
  pagecount = 3;
  showFirstPage();
  const auto frame = ViewUtil::screenFrame(*list);
  // Runs from 40 points above the list's bottom to 40 below its top, straight up, across rows that
  // have a pan recogniser of their own. They must let a vertical drag through to the table.
  stage->driver().drag({{frame.midX(), frame.maxY() - 40}, {frame.midX(), frame.minY() + 40}}, 0.3);
  // Gives the table time to glide to a stop before its offset is read.
  qvtest::advance(2);
  stage->harness.settle();
  EXPECT_GT(list->tvCarList()->contentOffset().y, 100);
  EXPECT_FALSE(list->isEditing());
}

}  // namespace
}  // namespace markettest
