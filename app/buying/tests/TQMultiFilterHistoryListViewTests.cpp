// The filter history: its rows, subscribing and cancelling from a row, deleting one entry and
// clearing all, with both stored lists kept in step.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/buying/TQMultiFilterHistoryCell.h"
#include "app/buying/TQMultiFilterHistoryListView.h"
#include "app/buying/tests/CarDetailScreenTest.h"
#include "app/core/session/TQAreaModel.h"
#include "app/market/TQMultiFilterHistory.h"
#include "app/records/ScreenArguments.h"
#include "app/records/TQFilterItemModel.h"
#include "app/records/TQMultiFilterHistoryListViewDelegate.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/object.h"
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
using Conditions = TQMultiFilterHistory::Conditions;

// The tests register replies and count requests by path, so subscribing and cancelling are told
// apart by these two alone.
constexpr const char* kSubscribePath = "/wdx/v1/Push/SetConcernCars.ashx";
constexpr const char* kUnsubscribePath = "/wdx/v1/Push/DeleteConcernCars.ashx";

// Builds one search to store. The brand id goes in twice, as `brand` in dictFilter and as
// `brandid` in dictCarParams, so that a test can see whether a request carries both maps.
// attentionID stays unset, so the entry holds no subscription until a test or an answer gives it
// one.
Conditions search(const std::string& title, const std::string& sub, const std::string& tail,
                  const char* brandid) {
  Conditions entry;
  entry.title = title;
  entry.subTitle = sub;
  entry.tailTitle = tail;
  entry.dictFilter = {{"brand", brandid}, {"dealertype", "9"}};
  entry.dictCarParams = {{"brandid", brandid}};
  // A new area for each entry, so that no two entries share one object.
  entry.mArea = std::make_shared<TQAreaModel>();
  entry.mArea->pid = "440000";
  entry.mArea->cid = "440100";
  return entry;
}

// The restore entry of a search: its one filter group is keyed by the brand, so that positions
// can be told apart.
TQMultiFilterHistory::Restore restoreOf(const char* brandid) {
  TQMultiFilterHistory::Restore restore;
  auto group = std::make_shared<TQFilterItemModel>();
  group->key = brandid;
  restore.arrFilter = TQMultiFilterHistory::FilterItems{group};
  return restore;
}

// Takes the place of the screen that opened the history. It keeps the row of each call in order,
// so a test sees a missing or doubled answer as well as a wrong row.
class HistoryOpener : public base::Object, public TQMultiFilterHistoryListViewDelegate {
  QV_CLASS(HistoryOpener, base::Object)

 public:
  void multiFilterHistoryListView(base::Object&, int row) override { rows.push_back(row); }
  std::vector<int> rows;
};

// Adds the history's own steps to the car detail fixture, whose navigator, server and driver they
// use.
class FilterHistoryTest : public CarDetailScreenTest {
 protected:
  // Stored oldest first, so that the list shows them in the reverse order.
  void store(const std::vector<std::pair<Conditions, const char*>>& entries) {
    // One record call takes the conditions and the restore entry of the same search, so both lists
    // can be compared position by position. Storing 15 and then 36 leaves 36 at row 0 and 15 at
    // row 1.
    for (const auto& [entry, brand] : entries) TQMultiFilterHistory::record(entry, restoreOf(brand));
  }
  // Creates the screen by its registered class name and hands it the opener before it is opened.
  // The tests store their entries before calling this.
  std::shared_ptr<TQMultiFilterHistoryListView> openHistory() {
    auto screen = std::dynamic_pointer_cast<TQMultiFilterHistoryListView>(
        base::ClassRegistry::create("TQMultiFilterHistoryListView"));
    screen->setFrame(navigator->vMain()->bounds());
    screen_arguments::setDelegate(*screen, "delegate", opener);
    navigator->openView(screen, 1, 0);
    settle();
    return screen;
  }
  // The brand ids of the stored conditions in list order. Compared with restoredBrands(), they
  // show whether both lists lost the same position.
  std::vector<std::string> storedBrands() {
    std::vector<std::string> brands;
    for (const auto& entry : TQMultiFilterHistory::conditions())
      brands.push_back(base::stringValue(base::member(entry.dictFilter, "brand")));
    return brands;
  }
  // Reads the brand back from the key of the first filter group. An entry without a group gives
  // "-" and a group without a key gives an empty text, so a damaged entry keeps its place and the
  // ones after it do not shift.
  std::vector<std::string> restoredBrands() {
    std::vector<std::string> brands;
    for (const auto& entry : TQMultiFilterHistory::restores())
      brands.push_back(entry.arrFilter && !entry.arrFilter->empty()
                           ? entry.arrFilter->front()->key.value_or("")
                           : "-");
    return brands;
  }
  // Depends on the top bar being the screen's first subview and on the clear button being its
  // right button; another view placed before the bar breaks this lookup.
  ui::Button& clearButton(TQMultiFilterHistoryListView& screen) {
    return *std::dynamic_pointer_cast<TQTopBar>(screen.subviews().front())->btnRight();
  }
  // Taps the subscribe area of the topmost row that says `text`.
  void tapFirstSubscribeArea(const char* text) {
    // Compares the whole text, so 订阅 does not also find the rows that say 已订阅.
    auto labels = driver().findAll([&](const ui::View& view) {
      auto label = dynamic_cast<const ui::Label*>(&view);
      return label && label->text() == text;
    });
    // With no label found, min_element would return the end iterator, which is dereferenced below.
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_FALSE(labels.empty()) << text;
    // The topmost row's.
    auto top = std::min_element(labels.begin(), labels.end(), [&](const auto& a, const auto& b) {
      return driver().screenPointOf(*a).y < driver().screenPointOf(*b).y;
    });
    ASSERT_TRUE(driver().tapAt(driver().screenPointOf(**top)));
  }
  // Sets the reply for a path. With a gate name the reply is held until openGate() gets the same
  // name, which lets a test look at the screen while the request runs. Calling it again gives the
  // next request another answer.
  void answer(const char* path, const std::string& body, const char* gate = "") {
    qvtest::Reply reply = qvtest::Reply::json(body);
    reply.gate = gate;
    server.on("POST", path, reply);
  }
  // Held by the fixture, so the recorded rows can still be read whatever the screen does with its
  // delegate.
  std::shared_ptr<HistoryOpener> opener = std::make_shared<HistoryOpener>();
};

// The height follows the lines shown: 55 for the brand alone, 70 with the sub title, 95 with the
// tail as well. In the third case the tail 自动 gets no line and the height stays 70; in the fourth
// 自动，两厢 gets one and makes it 95.
TEST(TQMultiFilterHistoryCell, LaysOutItsLinesAndHeightByWhatTheSearchHolds) {
  struct Case {
    const char* title;
    const char* sub;
    const char* tail;
    double height;
    const char* brand;
    const char* badge;  // none: hidden
    double badgeWidth;
    bool tailShown;
  };
  // The title is split at the full-width comma: its first brand is the text and the number of
  // brands goes into the badge. Three brands give 宝马 with 3, ten give 一 with 10 in a wider badge.
  // A single brand has no badge, and an empty title reads 全部品牌.
  const Case cases[] = {
      {"宝马，奔驰，奥迪", "", "", 55, "宝马", "3", 15, false},
      {"", "5-10万", "", 70, "全部品牌", nullptr, 0, false},
      {"宝马", "5-10万", "自动", 70, "宝马", nullptr, 0, false},
      {"一，二，三，四，五，六，七，八，九，十", "5-10万", "自动，两厢", 95, "一", "10", 22.5, true},
  };
  qvtest::ScreenHarness harness;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    Conditions entry = search(c.title, c.sub, c.tail, "1");
    EXPECT_EQ(TQMultiFilterHistoryCell::rowHeight(entry), c.height);
    auto cell = TQMultiFilterHistoryCell::create("filterHistoryCell", 375);
    // A reused row: an entry with every line first.
    cell->makeView(search("奥迪，大众", "价格不限", "手动，三厢", "2"), true);
    // The second makeView on the same cell has to replace every text and hide the lines and the
    // badge that this search does not have.
    cell->makeView(entry, false);
    auto shown = [&](const std::string& text) {
      return qvtest::ViewDriver(cell).find<ui::Label>(text);
    };
    auto brand = shown(c.brand);
    ASSERT_TRUE(brand);
    // A brand alone in the 55 high row starts at 20; with more lines below it, it moves up to 15.
    EXPECT_EQ(brand->frame().minY(), c.height == 55 ? 20 : 15);
    if (c.badge) {
      auto badge = shown(c.badge);
      ASSERT_TRUE(badge);
      EXPECT_EQ(badge->frame().width(), c.badgeWidth);
      // The badge has no fixed place of its own: it stands 5 to the right of wherever the brand
      // label ends.
      EXPECT_EQ(badge->frame().minX(), brand->frame().maxX() + 5);
    }
    // The 2 is the badge of the first entry's two brands, which would stay visible in a row that
    // needs no badge if it were not hidden again.
    EXPECT_FALSE(shown("大众") || shown("价格不限") || shown("手动，三厢") || shown("2"));
    // An empty tail could match some label without text, so `*c.tail` makes it count as not shown.
    EXPECT_EQ(shown(c.tail) != nullptr && *c.tail, c.tailShown);
    EXPECT_TRUE(shown("订阅"));
  }
}

TEST_F(FilterHistoryTest, AnEmptyHistorySaysSoAndCannotBeCleared) {
  auto screen = openHistory();
  EXPECT_TRUE(driver().find<ui::Label>("暂无筛选记录"));
  EXPECT_FALSE(clearButton(*screen).isEnabled());
  // The screen is moved in, so that the test itself holds no reference when the helper checks that
  // it was freed.
  closeAndCheckFreed(std::move(screen));
}

// The first entry is stored with the id 42 and still both rows say 订阅 after opening: the row text
// comes from this visit, not from the stored id.
TEST_F(FilterHistoryTest, ARowAnswersTheOpenerAndEveryVisitStartsUnsubscribed) {
  auto subscribed = search("宝马", "", "", "15");
  subscribed.attentionID = 42;
  store({{subscribed, "15"}, {search("奔驰", "", "", "36"), "36"}});
  auto screen = openHistory();
  ASSERT_TRUE(driver().tapAt(driver().screenPointOf(*driver().findOne<ui::Label>("宝马"))));
  settle();
  // 宝马 was stored first, so it stands below 奔驰, at row 1.
  EXPECT_EQ(opener->rows, (std::vector<int>{1}));
  EXPECT_EQ(driver().findAll([](const ui::View& view) {
              auto label = dynamic_cast<const ui::Label*>(&view);
              return label && label->text() == "订阅";
            }).size(), 2u);
  closeAndCheckFreed(std::move(screen));
}

// Takes one row through subscribing, a cancelling that is given up half-way, and a cancelling that
// succeeds. Gates hold the first two replies, so the indicator and the clear button can be checked
// while each request is still running.
TEST_F(FilterHistoryTest, SubscribesARowAndStoresItsSubscription) {
  store({{search("宝马", "", "", "15"), "15"}});
  auto screen = openHistory();
  // The gated reply has to be set before the tap; otherwise the answer could be there before the
  // running state is checked.
  answer(kSubscribePath, R"({"returncode":0,"message":"订阅成功","result":{"id":9001}})", "subscribe");
  tapFirstSubscribeArea("订阅");
  settle();
  EXPECT_EQ(toast(), "正在订阅...");
  EXPECT_FALSE(clearButton(*screen).isEnabled()) << "no clearing while a request runs";
  server.openGate("subscribe");
  ASSERT_TRUE(waitForRequests(kSubscribePath, 1));
  // A request that reached the server is not yet an answer handled by the screen, so the test
  // waits for the row's new text before it reads the toast and the stored entry.
  ASSERT_TRUE(qvtest::runUntil([&] { return driver().find<ui::Label>("已订阅") != nullptr; }));
  const auto request = server.requestsFor(kSubscribePath)[0];
  // The value may travel in the form or in the query; either is accepted. `brand` comes from
  // dictFilter and `brandid` from dictCarParams, so together they show that both maps were sent.
  EXPECT_EQ(request.formValue("brand").value_or(request.queryValue("brand").value_or("")), "15");
  EXPECT_EQ(request.formValue("brandid").value_or(request.queryValue("brandid").value_or("")), "15");
  EXPECT_EQ(toast(), "订阅成功");
  EXPECT_TRUE(clearButton(*screen).isEnabled());
  ASSERT_EQ(TQMultiFilterHistory::conditions().size(), 1u);
  // The id of the answer is now in the stored entry. The cancel request below has to send the same
  // 9001 as its `id`.
  EXPECT_EQ(TQMultiFilterHistory::conditions()[0].attentionID, 9001);
  // The old toast has to be gone before the next step, or a later check could read it instead of
  // the new one.
  settleToast();

  // Cancelling it: the indicator's cancel leaves it subscribed; then an answer.
  answer(kUnsubscribePath, R"({"returncode":0,"message":""})", "unsubscribe");
  tapFirstSubscribeArea("已订阅");
  settle();
  EXPECT_EQ(toast(), "正在取消订阅...");
  ASSERT_TRUE(waitForRequests(kUnsubscribePath, 1));
  EXPECT_EQ(server.requestsFor(kUnsubscribePath)[0].formValue("id").value_or(
                server.requestsFor(kUnsubscribePath)[0].queryValue("id").value_or("")),
            "9001");
  ASSERT_TRUE(driver().tapAt(driver().screenPointOf(*driver().findOne<ui::Label>("正在取消订阅..."))));
  settle();
  // Opened only after the tap on the indicator, so that the cancelling was given up by the user
  // and not ended by its answer.
  server.openGate("unsubscribe");
  EXPECT_TRUE(driver().find<ui::Label>("已订阅"));
  EXPECT_TRUE(clearButton(*screen).isEnabled());
  settleToast();
  answer(kUnsubscribePath, R"({"returncode":0,"message":""})");
  tapFirstSubscribeArea("已订阅");
  // The request given up above reached the server too, so this one is the second.
  ASSERT_TRUE(waitForRequests(kUnsubscribePath, 2));
  ASSERT_TRUE(qvtest::runUntil([&] { return toast() == "取消订阅成功"; }));
  EXPECT_TRUE(driver().find<ui::Label>("订阅"));
  closeAndCheckFreed(std::move(screen));
}

// The answer has to find its entry although the row is off the screen when it comes. Both the
// stored id and the row's text after scrolling back are checked.
TEST_F(FilterHistoryTest, ASubscriptionAnsweredAfterItsRowScrolledOffIsKeptAllTheSame) {
  for (int i = 0; i < int(TQMultiFilterHistory::kLimit); ++i) {
    const std::string brand = std::to_string(100 + i);
    // The ids rise from 100, so the last one recorded is the top row and the entry at
    // conditions()[0].
    store({{search("品牌" + brand, "5-10万", "自动，两厢", brand.c_str()), brand.c_str()}});
  }
  auto screen = openHistory();
  answer(kSubscribePath, R"({"returncode":0,"message":"","result":{"id":9001}})", "late");
  tapFirstSubscribeArea("订阅");
  ASSERT_TRUE(waitForRequests(kSubscribePath, 1));
  auto table = driver().findOne<ui::TableView>([](const ui::TableView&) { return true; });
  // Content height less visible height is the lowest scroll position: the last row then ends at
  // the table's lower edge.
  table->setContentOffset({0, table->contentSize().height - table->bounds().height()});
  settle();
  EXPECT_FALSE(driver().find<ui::Label>("品牌110"));
  server.openGate("late");
  // The row is out of sight and its text cannot tell when the answer was handled. The clear button
  // can, as it stays disabled while a request runs.
  ASSERT_TRUE(qvtest::runUntil([&] { return clearButton(*screen).isEnabled(); }));
  settle();
  EXPECT_EQ(TQMultiFilterHistory::conditions()[0].attentionID, 9001);
  table->setContentOffset({0, 0});
  settle();
  EXPECT_TRUE(driver().find<ui::Label>("已订阅"));
  closeAndCheckFreed(std::move(screen));
}

// The order of the cases matters. The first two leave the row at 订阅, so the next one can tap it
// again; the third leaves it at 已订阅, where the cancelling below begins.
TEST_F(FilterHistoryTest, AnswersOtherThanSuccessSayWhyOrLeaveNoIndicator) {
  store({{search("宝马", "", "", "15"), "15"}});
  auto screen = openHistory();
  struct Case {
    const char* body;  // none: the server fails
    std::optional<std::string> shown;
    const char* rowSays;
  };
  // A dropped connection shows the network text, a refusal with an empty message shows nothing,
  // and the third answer shows its own message and still turns the row to subscribed.
  const Case cases[] = {
      {nullptr, "网络连接失败，请稍后重试", "订阅"},
      {R"({"returncode":1,"message":""})", std::nullopt, "订阅"},
      {R"({"returncode":2049526,"message":"已订阅过","result":{"id":77}})", "已订阅过", "已订阅"},
  };
  // The server keeps the requests of earlier cases, so the number waited for rises from 1 to 3.
  size_t asked = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body ? c.body : "failure");
    if (c.body)
      answer(kSubscribePath, c.body);
    else
      server.on("POST", kSubscribePath, qvtest::Reply{.drop = qvtest::Reply::Drop::WithoutAnswer});
    tapFirstSubscribeArea("订阅");
    ASSERT_TRUE(waitForRequests(kSubscribePath, ++asked));
    // Answered: the clear button is back.
    ASSERT_TRUE(qvtest::runUntil([&] { return clearButton(*screen).isEnabled(); }));
    settle();
    // An empty `shown` means no toast at all, so the indicator of the running request must be gone
    // too.
    EXPECT_EQ(toast(), c.shown);
    EXPECT_TRUE(driver().find<ui::Label>(c.rowSays));
    settleToast();
  }
  // The last answer carried the id 77, yet the stored entry has none: the row's text and the
  // stored id are separate states.
  EXPECT_FALSE(TQMultiFilterHistory::conditions()[0].attentionID) << "an old subscription keeps its id";

  // Without network nothing is asked.
  net::Reachability::forceStatus(net::NetworkStatus::NotReachable);
  tapFirstSubscribeArea("已订阅");
  settle();
  EXPECT_EQ(toast(), "没有网络,删除失败");
  // The toast alone would not prove that no request went out.
  EXPECT_TRUE(server.requestsFor(kUnsubscribePath).empty());
  // The forced status holds for the whole process, so it is set back before the next request. Only
  // EXPECTs stand between the two calls in this test, so a failed check there does not skip this
  // line.
  net::Reachability::forceStatus(net::NetworkStatus::ReachableViaWiFi);
  settleToast();
  answer(kUnsubscribePath, R"({"returncode":3,"message":""})");
  tapFirstSubscribeArea("已订阅");
  ASSERT_TRUE(waitForRequests(kUnsubscribePath, 1));
  // The answer has no message, so this text is the screen's own. Subscribing differs: there a
  // refusal without a message shows nothing.
  ASSERT_TRUE(qvtest::runUntil([&] { return toast() == "取消订阅失败"; }));
  EXPECT_TRUE(driver().find<ui::Label>("已订阅"));
  closeAndCheckFreed(std::move(screen));
}

// The middle one of three entries is deleted, so a wrong index in either list would show. The rows
// are 33, 36, 15, and without row 1 both lists must read 33, 15.
TEST_F(FilterHistoryTest, DeletesOneEntryFromBothListsAndClearsThemAll) {
  store({{search("宝马", "", "", "15"), "15"},
         {search("奔驰", "", "", "36"), "36"},
         {search("奥迪", "", "", "33"), "33"}});
  auto screen = openHistory();
  // Climbs from the brand's label through its superviews to the cell around it; null if the label
  // is in no cell.
  auto rowOf = [&](const char* brand) {
    auto label = driver().findOne<ui::Label>(brand);
    for (auto view = label->superview(); view; view = view->superview())
      if (auto cell = std::dynamic_pointer_cast<TQMultiFilterHistoryCell>(view->self())) return cell;
    return std::shared_ptr<TQMultiFilterHistoryCell>();
  };
  auto cell = rowOf("奔驰");
  ASSERT_TRUE(cell);
  // Opens the row's buttons without a swipe, so that 删除 is there to be tapped.
  cell->showRightUtilityButtons(false);
  settle();
  ASSERT_TRUE(driver().tap(driver().findOne<ui::Button>("删除")));
  settle();
  ASSERT_EQ(ui::AlertView::shownAlerts().size(), 1u);
  EXPECT_EQ(ui::AlertView::shownAlerts()[0]->message(), "是否确认删除该记录");
  ASSERT_TRUE(driver().tap(driver().findOne<ui::Button>("确定")));
  settle();
  EXPECT_EQ(storedBrands(), (std::vector<std::string>{"33", "15"}));
  EXPECT_EQ(restoredBrands(), (std::vector<std::string>{"33", "15"}));
  EXPECT_FALSE(driver().find<ui::Label>("奔驰"));

  ASSERT_TRUE(driver().tap(clearButton(*screen).self()));
  settle();
  // One alert again, so the one that confirmed the deletion was gone before this one opened.
  ASSERT_EQ(ui::AlertView::shownAlerts().size(), 1u);
  EXPECT_EQ(ui::AlertView::shownAlerts()[0]->message(), "是否确认清空筛选记录");
  ASSERT_TRUE(driver().tap(driver().findOne<ui::Button>("确定")));
  settle();
  EXPECT_TRUE(TQMultiFilterHistory::conditions().empty());
  EXPECT_TRUE(TQMultiFilterHistory::restores().empty());
  // Clearing ends in the same state as opening an empty history, without leaving the screen.
  EXPECT_TRUE(driver().find<ui::Label>("暂无筛选记录"));
  EXPECT_FALSE(clearButton(*screen).isEnabled());
  closeAndCheckFreed(std::move(screen));
}

}  // namespace
}  // namespace buyingtest
