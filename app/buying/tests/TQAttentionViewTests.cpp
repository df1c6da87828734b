// The subscription list and one subscription's cars as a dealer uses them: loading, marks, opening,
// deleting, adding, the notice that reloads, closing; the cars' request and their cancel button.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/buying/AttentionMarks.h"
#include "app/buying/TQAttentionDetailListView.h"
#include "app/buying/TQAttentionListCell.h"
#include "app/buying/TQAttentionView.h"
#include "app/buying/tests/CarDetailScreenTest.h"
#include "app/core/network/APIHelper.h"
#include "app/market/TQCarListView.h"
#include "app/market/TQMultiFilterView.h"
#include "app/records/TQCarAttenModel.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/notification_center.h"
#include "platform/net/reachability.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/table_view.h"
#include "tests/support/base/test_environment.h"

namespace buyingtest {
namespace {

using Json = base::Json;

// Runs the subscription list and one subscription's cars on the navigator against the loopback
// server. The fixture sets the answers for the list, the delete and the car search before a screen
// opens, and a test replaces an answer to make the next load differ. It then waits for running
// requests to end and reads rows, toasts, requests and stored marks. Request counts tell a reload
// from a change made only on the screen. Screens are closed and checked to be freed, topmost
// first, before a test ends.
constexpr const char* kAttentionListPath = "/wdx/v1/Push/GetConcernCars.ashx";
constexpr const char* kAttentionDeletePath = "/wdx/v1/Push/DeleteConcernCars.ashx";
constexpr const char* kAttentionSearchPath = "/wdx/v1/cars/search.ashx";

// The record carries a pid and a price range on purpose: the test of one subscription's cars
// expects the range in the search request and the area left out.
Json subscriptionItem(long long id, long long count, const char* name = "奥迪") {
  return {{"id", id}, {"count", count}, {"Name", name}, {"brandId", 33}, {"pid", 110000},
          {"priceregion", "5-10"}, {"ispic", "1"}, {"dealertype", 9}};
}

// Ids run upward from `first`, so subscriptionItems(40, 3) gives 40, 41 and 42. A count of 0 gives
// an empty array, the answer after the last delete.
Json subscriptionItems(long long first, size_t count) {
  Json list = Json::array();
  for (size_t n = 0; n < count; ++n) list.push_back(subscriptionItem(first + static_cast<long long>(n), 1));
  return list;
}

// Starts each test with two subscriptions, 31 at count 3 and 32 at count 0, and records who posts
// the refresh notice.
class SubscriptionListTest : public CarDetailScreenTest {
 protected:
  void SetUp() override {
    CarDetailScreenTest::SetUp();
    answerList(Json::array({subscriptionItem(31, 3), subscriptionItem(32, 0, "宝马3系")}));
    server.on("POST", kAttentionDeletePath, qvtest::Reply::json(R"({"returncode":0,"message":""})"));
    server.on("GET", kAttentionSearchPath,
              qvtest::Reply::json(R"({"returncode":0,"result":{"carlist":[],"rowcount":0}})"));
    refresh_ = base::NotificationCenter::defaultCenter().observe(
        this, TQAttentionView::kRefreshNotification, nullptr,
        [this](const base::Notification& notice) { refreshSenders.push_back(notice.object); });
  }
  void TearDown() override {
    // The observer's callback uses this fixture, so it is dropped before the base tears down.
    refresh_.reset();
    CarDetailScreenTest::TearDown();
  }
  void answerList(const Json& list) {
    server.on("GET", kAttentionListPath,
              qvtest::Reply::json(base::dumpJson(
                  {{"returncode", 0}, {"message", ""}, {"result", {{"productlist", list}}}})));
  }
  // Opens one more list and returns it loaded. The requests are counted first, so this also works
  // while other lists are open or were opened earlier in the test. `option` sets both the way in
  // and, later, the way out.
  std::shared_ptr<TQAttentionView> openList(int option = 1) {
    const size_t asked = server.requestsFor(kAttentionListPath).size();
    auto list = TQAttentionView::create(navigator->view()->bounds());
    list->setOpenAnimationOption(option);
    navigator->openView(list, option, 0);
    EXPECT_TRUE(waitForRequests(kAttentionListPath, asked + 1));
    awaitIdle();
    return list;
  }
  // Idle means that no request is running now. A request that starts later is not covered, so
  // callers expecting one wait for its count first.
  void awaitIdle() {
    EXPECT_TRUE(qvtest::runUntil([] { return APIHelper::runningCount() == 0; }));
    settle();
  }
  // Gives each row's brand, with " •" added while its dot shows. A row for which the table has no
  // cell is left out, so the result can be shorter than the data source.
  std::vector<std::string> rows(TQAttentionView& list) {
    std::vector<std::string> shown;
    for (int row = 0; row < int(list.dataSource().size()); ++row) {
      auto cell = std::dynamic_pointer_cast<TQAttentionListCell>(
          list.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
      if (!cell) continue;
      shown.push_back(cell->brandLab()->text().value_or("") + (cell->markView()->isHidden() ? "" : " •"));
    }
    return shown;
  }
  // The delete button of row `row`, as its cell reports it.
  void tapDelete(TQAttentionView& list, int row) {
    auto cell = std::dynamic_pointer_cast<TQAttentionListCell>(
        list.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
    ASSERT_TRUE(cell);
    // The next line calls the delegate method directly, which stands for a swipe only if the list
    // really is the cell's delegate. The cast gives the address of that base part of the list, the
    // one the cell holds.
    ASSERT_EQ(cell->delegate().get(), static_cast<ui::SwipeableTableViewCellDelegate*>(&list));
    list.swipeableTableViewCellDidTriggerRightUtilityButtonWithIndex(*cell, 0);
    settle();
  }
  // Button 0 cancels and button 1 confirms. Exactly one alert must be up, or the tap could answer
  // another question.
  void answerAlert(int index) {
    auto alerts = ui::AlertView::shownAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.front()->message(),
              "删除订阅后，您将不再收到意向车源的更新通知，是否仍然删除订阅？");
    ASSERT_TRUE(driver().tap(alerts.front()->buttons()[size_t(index)]));
    settle();
  }

  // Addresses only, for comparison; they are not dereferenced, so a sender may be gone by then.
  std::vector<const void*> refreshSenders;

 private:
  base::ObserverToken refresh_;
};

TEST_F(SubscriptionListTest, LoadsBehindTheOverlayAndMarksWhatIsNewOrChanged) {
  auto list = TQAttentionView::create(navigator->view()->bounds());
  navigator->openView(list, 1, 0);
  // Read before anything waits, while the answer is still outstanding.
  EXPECT_EQ(toast(), "正在加载...");
  ASSERT_TRUE(waitForRequests(kAttentionListPath, 1));
  awaitIdle();
  EXPECT_EQ(server.requestsFor(kAttentionListPath).front().method, "GET");
  EXPECT_FALSE(ui::ProgressHUD::isVisible());
  EXPECT_EQ(list->navBar()->btnTitle()->titleForState(ui::ControlState::Normal), "订阅车源");
  EXPECT_EQ(rows(*list), (std::vector<std::string>{"奥迪 •", "宝马3系 •"})) << "new, even at 0";
  EXPECT_TRUE(list->tipLb()->isHidden());

  // A row's tap clears its mark and opens its cars.
  ASSERT_TRUE(driver().tap(list->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0))));
  awaitIdle();
  // The screen opened last is the last subview of the navigator's main view.
  auto cars = std::dynamic_pointer_cast<TQAttentionDetailListView>(navigator->vMain()->subviews().back());
  ASSERT_TRUE(cars);
  EXPECT_EQ(cars->model()->attenID, 31);
  const auto events = takeAnalytics();
  // Only the presence of the event is checked, as the tap may record others with it.
  EXPECT_NE(std::find(events.begin(), events.end(), R"(feedCarClick {"item":"订阅列表项"})"),
            events.end());
  closeAndCheckFreed(std::move(cars));

  // The next load keeps it cleared at the same count and marks it again at another.
  answerList(Json::array({subscriptionItem(31, 3), subscriptionItem(32, 1, "宝马3系")}));
  // Subscription 31 comes back at 3, the count stored when its mark was cleared, and stays without
  // a dot. 32 goes from 0 to 1 and is marked.
  list->getData();
  awaitIdle();
  EXPECT_EQ(rows(*list), (std::vector<std::string>{"奥迪", "宝马3系 •"}));
  // Now 31 drops from 3 to 2. A lower count is a change as well, so its dot returns.
  answerList(Json::array({subscriptionItem(31, 2), subscriptionItem(32, 1, "宝马3系")}));
  list->getData();
  awaitIdle();
  EXPECT_EQ(rows(*list), (std::vector<std::string>{"奥迪 •", "宝马3系 •"}));
  closeAndCheckFreed(std::move(list));
}

TEST_F(SubscriptionListTest, ShowsTheEmptyTextForNoneAndKeepsTheRowsAFailureFindsShown) {
  auto list = openList();
  // Drops the events of opening, so that the exact comparison below sees those of the empty answer
  // alone.
  takeAnalytics();
  answerList(Json::array());
  list->getData();
  awaitIdle();
  EXPECT_FALSE(list->tipLb()->isHidden());
  EXPECT_TRUE(list->tableView()->isHidden());
  EXPECT_EQ(takeAnalytics(), (std::vector<std::string>{"feedCarEmptyView"}));

  // One row is loaded again first, so that the failing load has something to keep.
  answerList(Json::array({subscriptionItem(31, 3)}));
  list->getData();
  awaitIdle();
  // A refusal with a message shows that message as a toast and leaves the rows and the table in
  // place.
  server.on("GET", kAttentionListPath, qvtest::Reply::json(R"({"returncode":1,"message":"服务繁忙"})"));
  list->getData();
  awaitIdle();
  EXPECT_EQ(toast(), "服务繁忙");
  settleToast();
  EXPECT_EQ(list->dataSource().size(), 1u);
  EXPECT_FALSE(list->tableView()->isHidden());

  // An answer without a body, or a refusal without a message, leaves no overlay up.
  for (const char* body : {"", R"({"returncode":3})"}) {
    // An empty body is no JSON at all, and the second body has a code but no text to show. Each
    // load puts the overlay up, and both endings have to take it down.
    server.on("GET", kAttentionListPath, qvtest::Reply::json(body));
    list->getData();
    awaitIdle();
    EXPECT_FALSE(ui::ProgressHUD::isVisible()) << body;
  }
  closeAndCheckFreed(std::move(list));
}

TEST_F(SubscriptionListTest, DeletesTheSubscriptionItsButtonNamedEvenAfterAReloadMovedIt) {
  // Rows 0, 1 and 2 hold 40, 41 and 42, so the button of row 1 names 41.
  answerList(subscriptionItems(40, 3));
  auto list = openList();
  attention_marks::clear(Json(41));
  tapDelete(*list, 1);
  answerAlert(0);
  EXPECT_TRUE(server.requestsFor(kAttentionDeletePath).empty()) << "取消 does nothing";

  // The list comes back in another order before the dealer confirms.
  tapDelete(*list, 1);
  // Row 1 is now 40 and 41 has moved to row 2. A delete that went by the row number would remove
  // 40.
  answerList(Json::array({subscriptionItem(42, 1), subscriptionItem(40, 1), subscriptionItem(41, 1)}));
  // The sender is this fixture and not a subscription list, so the open list reloads under the
  // alert.
  base::NotificationCenter::defaultCenter().post(TQAttentionView::kRefreshNotification, this);
  awaitIdle();
  answerAlert(1);
  awaitIdle();
  const auto sent = server.requestsFor(kAttentionDeletePath);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent.front().formValue("id"), "41");
  std::vector<std::string> ids;
  for (const auto& subscription : list->dataSource())
    ids.push_back(base::stringValue(subscription->attenID));
  // The row goes away on the screen. With two rows left nothing is asked again; the prepared
  // answer still has 41 and would bring it back.
  EXPECT_EQ(ids, (std::vector<std::string>{"42", "40"}));
  // The mark is removed with its subscription, and the marks of the others stay.
  EXPECT_FALSE(attention_marks::find(attention_marks::load(), Json(41)));
  EXPECT_TRUE(attention_marks::find(attention_marks::load(), Json(40)));

  // Without a network the confirmed delete stops at a toast: no request is sent, so the count
  // stays at 1.
  net::Reachability::forceStatus(net::NetworkStatus::NotReachable);
  tapDelete(*list, 0);
  answerAlert(1);
  EXPECT_EQ(toast(), "没有网络,删除失败");
  EXPECT_EQ(server.requestsFor(kAttentionDeletePath).size(), 1u);
  // The forced status is shared by the whole process and must not reach later tests.
  net::Reachability::forceStatus(net::NetworkStatus::ReachableViaWiFi);
  settleToast();
  closeAndCheckFreed(std::move(list));
}

// The rows left decide: 10 - 1 = 9 and 1 - 1 = 0 ask again, 12 - 1 = 11 does not.
TEST_F(SubscriptionListTest, AsksAgainOnlyWhenADeleteLeavesNoneOrNineRows) {
  const struct {
    size_t rows;
    bool asksAgain;
  } cases[] = {{10, true}, {12, false}, {1, true}};
  for (const auto& c : cases) {
    answerList(subscriptionItems(100, c.rows));
    auto list = openList();
    takeAnalytics();
    const size_t asked = server.requestsFor(kAttentionListPath).size();
    // The server's list after the delete starts at 101, without the deleted 100, so a reload
    // agrees with what the screen already shows.
    answerList(subscriptionItems(101, c.rows - 1));
    tapDelete(*list, 0);
    answerAlert(1);
    awaitIdle();
    EXPECT_EQ(server.requestsFor(kAttentionListPath).size(), asked + (c.asksAgain ? 1 : 0)) << c.rows;
    if (c.rows == 1) {
      EXPECT_FALSE(list->tipLb()->isHidden());
      EXPECT_EQ(takeAnalytics().front(), "feedCarEmptyView");
    }
    closeAndCheckFreed(std::move(list));
  }
}

// Two lists are open at once. A notice sent by one of them reloads neither, not even the one that
// did not send it.
TEST_F(SubscriptionListTest, ReloadsOnTheNoticeOfAnyoneButASubscriptionList) {
  auto list = openList();
  auto other = openList();
  const size_t asked = server.requestsFor(kAttentionListPath).size();
  base::NotificationCenter::defaultCenter().post(TQAttentionView::kRefreshNotification,
                                                 other.get());
  awaitIdle();
  EXPECT_EQ(server.requestsFor(kAttentionListPath).size(), asked);
  base::NotificationCenter::defaultCenter().post(TQAttentionView::kRefreshNotification, this);
  // Both lists answer a notice from elsewhere, hence two more requests.
  ASSERT_TRUE(waitForRequests(kAttentionListPath, asked + 2));
  awaitIdle();
  closeAndCheckFreed(std::move(other));
  closeAndCheckFreed(std::move(list));
}

TEST_F(SubscriptionListTest, AddsThroughTheSubscriptionFilterAndClosesTheWayItCame) {
  auto list = openList();
  takeAnalytics();
  ASSERT_TRUE(driver().tap(list->navBar()->btnRight()));
  settle();
  auto filter = std::dynamic_pointer_cast<TQMultiFilterView>(navigator->vMain()->subviews().back());
  ASSERT_TRUE(filter);
  EXPECT_EQ(filter->style(), 2u);
  EXPECT_EQ(filter->pageSource(), 6u);
  EXPECT_EQ(takeAnalytics().front(), R"(feedCarClick {"item":"添加订阅"})");
  navigator->closeView(filter, 0);
  // The test's own hold on the filter is dropped too, so that it does not outlive its closing.
  filter.reset();
  settle();

  // Opened from the bottom it leaves toward the top; otherwise toward the right.
  for (const int opened : {4, 1}) {
    // The option given on opening picks the edge: 4 ends above the screen with a negative y, 1
    // ends to the right with a positive x.
    auto shown = openList(opened);
    std::weak_ptr<TQAttentionView> weak = shown;
    ASSERT_TRUE(driver().tap(shown->navBar()->btnLeft()));
    if (opened == 4)
      EXPECT_LT(shown->frame().minY(), 0);
    else
      EXPECT_GT(shown->frame().minX(), 0);
    // The weak pointer can expire only after this last hold of the test is gone and the closing
    // animation has ended.
    shown.reset();
    settle(3);
    EXPECT_TRUE(weak.expired()) << "the closed list is freed";
  }
  closeAndCheckFreed(std::move(list));
}

TEST_F(SubscriptionListTest, ListsOneSubscriptionsCarsWithoutAreaAndCancelsIt) {
  auto subscription = std::make_shared<TQCarAttenModel>(TQCarAttenModel::initWithJson(subscriptionItem(31, 3)));
  // A closed gate holds the search answer back, so the cancel button can be seen in its state
  // before the first answer.
  server.closeGate("search");
  server.on("GET", kAttentionSearchPath, [](const qvtest::ReceivedRequest&) {
    auto reply = qvtest::Reply::json(R"({"returncode":0,"result":{"carlist":[],"rowcount":0}})");
    reply.gate = "search";
    return reply;
  });
  auto cars = TQAttentionDetailListView::create(navigator->view()->bounds(), subscription);
  navigator->openView(cars, 1, 0);
  ASSERT_TRUE(waitForRequests(kAttentionSearchPath, 1));
  EXPECT_FALSE(cars->btnCancleAttention()->isEnabled()) << "off until the first answer";
  server.openGate("search");
  awaitIdle();
  EXPECT_TRUE(cars->btnCancleAttention()->isEnabled());
  const ui::Rect screen = navigator->view()->bounds();
  // The button starts 52 above the bottom and is 45 high, which leaves 7 below it. The list runs
  // from 64 to 60 above the bottom, which leaves 8 between them. On a height of 667 the list ends
  // at 607 and the button covers 615 to 660.
  EXPECT_EQ(cars->btnCancleAttention()->frame(),
            ui::Rect(10, screen.height() - 52, screen.width() - 20, 45));
  EXPECT_EQ(cars->vCarList()->frame(), ui::Rect(0, 64, screen.width(), screen.height() - 124));
  EXPECT_EQ(cars->vCarList()->viewStyle(), 3);
  const auto asked = server.requestsFor(kAttentionSearchPath).front();
  EXPECT_EQ(asked.queryValue("pagesize"), "24");
  EXPECT_EQ(asked.queryValue("orderby"), "0");
  EXPECT_EQ(asked.queryValue("priceregion"), "5-10");
  // The subscription has pid 110000, yet the search is sent without any area key.
  for (const char* key : {"pid", "cid", "areaid"}) EXPECT_FALSE(asked.queryValue(key)) << key;

  // A refused cancel shows the server's message, keeps the screen open and leaves the button
  // usable for the second try below.
  server.on("POST", kAttentionDeletePath, qvtest::Reply::json(R"({"returncode":5,"message":"取消失败"})"));
  ASSERT_TRUE(driver().tap(cars->btnCancleAttention()));
  awaitIdle();
  EXPECT_EQ(toast(), "取消失败");
  EXPECT_EQ(navigator->vMain()->subviews().back(), cars) << "still open, and it may try again";
  settleToast();
  server.on("POST", kAttentionDeletePath, qvtest::Reply::json(R"({"returncode":0,"message":""})"));
  std::weak_ptr<TQAttentionDetailListView> weak = cars;
  ASSERT_TRUE(driver().tap(cars->btnCancleAttention()));
  awaitIdle();
  EXPECT_EQ(server.requestsFor(kAttentionDeletePath).back().formValue("id"), "31");
  // One entry means that the refused try posted nothing and the successful one posted once, with
  // the screen itself as sender. It is compared before the test gives up its hold.
  EXPECT_EQ(refreshSenders, (std::vector<const void*>{cars.get()}));
  cars.reset();
  settle(3);
  EXPECT_TRUE(weak.expired()) << "closed after the cancel and freed";
}

}  // namespace
}  // namespace buyingtest
