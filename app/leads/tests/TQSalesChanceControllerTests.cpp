/*
 * Drives the leads tab through its three lists, whose requests carry the tab's index plus one as
 * their type. A test sets the server's answer, opens the tab or chooses a list, waits for the
 * request count and then checks rows, red points, centre tips and toasts. An answer stays in force
 * until it is replaced, so it has to be set before the step that asks for it. Counts given to
 * waitForList run from the start of the test, and the opening load is the first.
 */
#include <gtest/gtest.h>

#include "app/core/network/SignInExpiry.h"
#include "app/leads/TQSalesChanceController.h"
#include "app/leads/TQTrackCustomerViewController.h"
#include "app/leads/tests/LeadsScreenTest.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/notification_center.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "tests/support/base/test_environment.h"

namespace leadstest {
namespace {

using Names = std::vector<std::string>;

class SalesChanceTabTest : public LeadsScreenTest {
 protected:
  // One body answers list requests of whatever type and page; with a gate it is held until the
  // test opens that gate.
  void answerList(const std::string& body, const std::string& gate = {}) {
    answer("GET", kListPath, body, gate);
  }
  // Chooses the tab at `index` as a tap does.
  void choose(TQSalesChanceController& tab, int index) {
    // The bar takes the tap, not the item under the finger.
    driver().tapAt(driver().screenPointOf(*tab.tabbar()->itemAtIndex(uint64_t(index))));
    settle();
  }
  // A text item's one picture is its red point.
  bool redPoint(TQSalesChanceController& tab, int index) {
    // Only the item's first subview is searched and the first image view in it decides. With none
    // the test fails, so a changed layout can't pass for a hidden point.
    for (const auto& view :
         tab.tabbar()->itemAtIndex(uint64_t(index))->subviews().front()->subviews())
      if (std::dynamic_pointer_cast<ui::ImageView>(view)) return !view->isHidden();
    ADD_FAILURE() << "no red point";
    return false;
  }
  // The centre's tips now: "tip", "retry" or "".
  static std::string centre(const TQSalesChanceController& tab) {
    // The retry counts only when its button and its text both show. If tip and retry showed
    // together the result would be "tipretry", which no test expects.
    std::string shown;
    if (!tab.labNoResultTip()->isHidden()) shown += "tip";
    if (!tab.refreshBtn()->isHidden() && !tab.labRefreshTip()->isHidden()) shown += "retry";
    return shown;
  }
  // Callers move their pointer in, since a copy kept by the test would keep the tab alive.
  void closeTab(std::shared_ptr<TQSalesChanceController> tab) {
    closeAndCheckFreed(std::move(tab));
  }
};

TEST_F(SalesChanceTabTest, LaysOutTheTabAndTheRoutedPage) {
  answerList(page(chances(3)));
  for (bool routed : {false, true}) {
    SCOPED_TRACE(routed ? "routed" : "tab");
    auto tab = openTab(routed);
    EXPECT_EQ(tab->topBar()->frame(), ui::Rect(0, 0, 375, 64));
    EXPECT_EQ(tab->topBar()->btnTitle()->titleForState(ui::ControlState::Normal), "新商机");
    EXPECT_EQ(tab->topBar()->btnRight()->titleForState(ui::ControlState::Normal), "我的客户");
    EXPECT_EQ(tab->topBar()->btnLeft()->titleForState(ui::ControlState::Normal),
              routed ? std::optional<std::string>("返回") : std::nullopt);
    EXPECT_DOUBLE_EQ(tab->tabbar()->frame().minY(), 64);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(tab->tabbar()->itemAtIndex(uint64_t(i))->frame(), ui::Rect(125.0 * i, 0, 125, 44));
      // The lists start under the 64 of the top bar and the 44 of the tab bar, at 108. Routed,
      // they reach down to 667; inside the main tab screen they are 49 shorter and end at 618.
      EXPECT_EQ(tab->list(i)->frame(), ui::Rect(0, 108, 375, routed ? 559 : 510));
      EXPECT_EQ(tab->list(i)->isHidden(), i != 0);
    }
    closeTab(std::move(tab));
  }
}

TEST_F(SalesChanceTabTest, FirstLoadFillsTheListAndTheRedPointsFollowTheFlags) {
  answerList(page(chances(24), 1, 0, 1), "list");
  // Made here and not by openTab(), which returns only once the list is loaded; the loading toast
  // has to be read while the answer is still held.
  auto tab = TQSalesChanceController::create(ui::Screen::main().bounds());
  open(tab, 0);
  EXPECT_EQ(toast(), "正在加载中");
  server.openGate("list");
  ASSERT_TRUE(waitForList(1));
  settle();
  EXPECT_EQ(listRequests(), (Names{"1:1"}));
  // At ten chances a day, 24 make sections of 10, 10 and 4, hence four rows in section 2.
  EXPECT_EQ(tab->list(0)->dataArray().size(), 3u) << "24 chances of three days";
  EXPECT_EQ(tab->list(0)->tableView()->numberOfRowsInSection(2), 4);
  EXPECT_TRUE(tab->list(0)->hasLoadOnce());
  // A page of 24 is full and leaves more to load, while the 23 sent below are one short and end
  // the list.
  EXPECT_TRUE(tab->list(0)->canLoadMore());
  EXPECT_TRUE(redPoint(*tab, 0));
  EXPECT_FALSE(redPoint(*tab, 1));
  EXPECT_TRUE(redPoint(*tab, 2));
  EXPECT_EQ(centre(*tab), "");

  answerList(page(chances(23)));
  choose(*tab, 1);
  ASSERT_TRUE(waitForList(2));
  settle();
  EXPECT_FALSE(tab->list(1)->canLoadMore()) << "23 chances are the last page";
  closeTab(std::move(tab));
}

TEST_F(SalesChanceTabTest, EmptyListShowsTheTipOnlyWhileItShows) {
  // The list is empty but its flag for missed calls is 1, so the red point of tab 1 must not
  // depend on there being rows.
  answerList(page(base::Json::array(), 0, 1, 0));
  auto tab = openTab();
  settle();
  EXPECT_EQ(centre(*tab), "tip");
  EXPECT_EQ(tab->labNoResultTip()->text(), TQSalesChanceController::kNoResultTip);
  EXPECT_TRUE(redPoint(*tab, 1)) << "the flags hold whatever the page holds";

  answerList(page(chances(3)));
  choose(*tab, 1);
  ASSERT_TRUE(waitForList(2));
  settle();
  EXPECT_EQ(centre(*tab), "") << "a list with rows has no tip";
  // Going back brings the tip from the list's own state; the request count of 2 below shows that
  // nothing was asked again.
  choose(*tab, 0);
  EXPECT_EQ(centre(*tab), "tip");
  choose(*tab, 1);
  EXPECT_EQ(centre(*tab), "") << "nor after a tab switch";
  EXPECT_EQ(listRequests().size(), 2u) << "a loaded list is not loaded again";
  closeTab(std::move(tab));
}

TEST_F(SalesChanceTabTest, AnswerFillsTheListThatAskedEvenAfterASwitch) {
  answerList(page(chances(5)), "list");
  auto tab = TQSalesChanceController::create(ui::Screen::main().bounds());
  open(tab, 0);
  // The first request must have reached the server before the answer is replaced, or it would get
  // the empty page meant for the second list.
  ASSERT_TRUE(waitForRequests(kListPath, 1));
  answer("GET", kListPath, page(base::Json::array()));
  // The overlay lets touches through: the missed calls are chosen before the enquiries came.
  choose(*tab, 1);
  // waitForList() would not do here, as it waits for the answers in flight and the first one is
  // still held by its gate.
  ASSERT_TRUE(qvtest::runUntil([&] { return tab->list(1)->hasLoadOnce(); }));
  settle();
  EXPECT_EQ(centre(*tab), "tip");
  server.openGate("list");
  settle();
  ASSERT_TRUE(qvtest::runUntil([&] { return tab->list(0)->hasLoadOnce(); }));
  // Five chances fall on one day, so they make one section.
  EXPECT_EQ(tab->list(0)->dataArray().size(), 1u);
  EXPECT_TRUE(tab->list(1)->dataArray().empty());
  EXPECT_EQ(centre(*tab), "tip") << "the shown list's own state";
  closeTab(std::move(tab));
}

TEST_F(SalesChanceTabTest, FailedFirstLoadOffersARetryThatRefreshes) {
  answerList(page(chances(3), 1, 1, 1));
  auto tab = openTab();
  settle();
  answerList(R"({"returncode":1,"message":"忙"})");
  choose(*tab, 2);
  ASSERT_TRUE(waitForList(2));
  // The toast is read before settle(), which lets the clock run past it.
  EXPECT_EQ(toast(), "出错了，请稍后再试");
  settle();
  EXPECT_EQ(centre(*tab), "retry");
  EXPECT_EQ(tab->labRefreshTip()->text(), "加载失败，点击按钮重试");
  EXPECT_FALSE(redPoint(*tab, 2));
  EXPECT_TRUE(tab->list(2)->requestError());

  choose(*tab, 0);
  EXPECT_EQ(centre(*tab), "");
  choose(*tab, 2);
  EXPECT_EQ(centre(*tab), "retry") << "again, without a new request";
  EXPECT_EQ(listRequests().size(), 2u);

  settleToast();
  // The three flags are 0 in this answer, so the red point expected below can only come from the
  // two records the refresh brings.
  answerList(page(chances(2)));
  ASSERT_TRUE(driver().tap(tab->refreshBtn()));
  ASSERT_TRUE(waitForList(3));
  settle();
  EXPECT_EQ(listRequests(2), (Names{"3:1"}));
  EXPECT_EQ(centre(*tab), "");
  EXPECT_TRUE(redPoint(*tab, 2)) << "a refresh with records sets the red point";
  closeTab(std::move(tab));
}

TEST_F(SalesChanceTabTest, RefreshAndLoadMoreFailuresKeepTheListAndItsPage) {
  answerList(page(chances(24)));
  auto tab = openTab();
  auto list = tab->list(0);
  // The gate keeps the failure back long enough to see the page index at 2; without it the index
  // could already have dropped to 1.
  answerList(R"({"returncode":1})", "more");
  // The index path is that of the last row, {2, 3} for 24 chances, and showing it asks for the
  // next page. The cell passed along is simply one that exists.
  list->tableViewWillDisplayCell(*list->tableView(),
                                 *list->tableView()->cellForRowAtIndexPath({0, 0}),
                                 {2, int(list->dataArray()[2].size()) - 1});
  EXPECT_EQ(list->pageIndex(), 2);
  server.openGate("more");
  ASSERT_TRUE(waitForList(2));
  EXPECT_EQ(toast(), "加载失败，请稍后再试");
  EXPECT_EQ(list->pageIndex(), 1) << "the page not fetched is asked again";
  // The footer stays after the failure, and so do the rows, so the next page can be asked for
  // again.
  EXPECT_EQ(list->tableView()->tableFooterView(), list->vFooter());
  EXPECT_EQ(list->dataArray().size(), 3u);

  settleToast();
  answerList(page(base::Json::array()));
  // The list asks for page 2 a second time, as the failure put its index back. An empty page is no
  // failure: it ends the list.
  tab->salesChanceListViewDidLoadMore(*list);
  ASSERT_TRUE(waitForList(3));
  EXPECT_EQ(toast(), "没有更多数据");
  EXPECT_EQ(listRequests(2), (Names{"1:2"}));
  EXPECT_FALSE(list->canLoadMore());

  settleToast();
  // A body that is not JSON fails the refresh, which has its own toast and must leave the three
  // sections in place.
  answerList("oops");
  tab->salesChanceListViewDidRefresh(*list);
  ASSERT_TRUE(waitForList(4));
  EXPECT_EQ(toast(), "刷新失败，请稍后再试");
  EXPECT_EQ(list->dataArray().size(), 3u);
  EXPECT_EQ(listRequests(3), (Names{"1:1"}));
  closeTab(std::move(tab));
}

TEST_F(SalesChanceTabTest, ChoosingATabSendsItsEventButNotTheChosenOne) {
  answerList(page(chances(2)));
  auto tab = openTab();
  // Tab 0 is already chosen after opening, as tab 2 is at its second tap below, so neither tap may
  // add an event. The other two taps each load a list, which brings the request count to 2 and
  // then 3.
  choose(*tab, 0);
  choose(*tab, 2);
  ASSERT_TRUE(waitForList(2));
  choose(*tab, 2);
  choose(*tab, 1);
  ASSERT_TRUE(waitForList(3));
  Names tabEvents;
  for (const auto& event : inventorytest::inHouseEvents())
    if (event.starts_with("c_app_qvn_newclue"))
      tabEvents.push_back(event.substr(0, event.find(" {")));
  EXPECT_EQ(tabEvents, (Names{"c_app_qvn_newclue_phoneanswered TQSalesChanceController",
                              "c_app_qvn_newclue_missedcalls TQSalesChanceController"}));
  closeTab(std::move(tab));
}

TEST_F(SalesChanceTabTest, LogoutForgetsEveryListAndTheNextShowLoadsPageOne) {
  answerList(page(chances(24), 1, 1, 1));
  auto tab = openTab();
  // Gives list 0 a second page and then loads list 1, so the logout has more to clear than a
  // single first page.
  tab->salesChanceListViewDidLoadMore(*tab->list(0));
  choose(*tab, 1);
  ASSERT_TRUE(waitForList(3));
  base::NotificationCenter::defaultCenter().post(SignInExpiry::kNotificationLogout, nullptr);
  // These checks come straight after the post without running the loop, so the lists must be
  // cleared while the notification is being delivered.
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(tab->list(i)->dataArray().empty());
    EXPECT_FALSE(tab->list(i)->hasLoadOnce());
    EXPECT_FALSE(redPoint(*tab, i));
  }
  const size_t before = listRequests().size();
  tab->viewDidShow(true);
  ASSERT_TRUE(waitForList(before + 1));
  // Tab 1 is still the chosen one, so showing the tab again loads that list alone, from its first
  // page.
  EXPECT_EQ(listRequests(before), (Names{"2:1"}));
  closeTab(std::move(tab));
}

TEST_F(SalesChanceTabTest, EveryShowPutsTheCountOnTheLeadsBadge) {
  answerList(page(chances(1)));
  const struct {
    const char* answer;
    std::vector<std::string> badges;
  } cases[] = {
      {R"({"returncode":0,"result":{"cluecount":12}})", {"3:12"}},
      {R"({"returncode":0,"result":{"cluecount":150}})", {"3:150"}},
      {R"({"returncode":0,"result":{}})", {}},
      {R"({"returncode":0,"result":[3]})", {}},
      {R"({"returncode":1,"result":{"cluecount":3}})", {}},
  };
  auto tab = openTab();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    answer("GET", kCountPath, c.answer);
    // Cleared each round, so an empty expectation means that the badge slot was not called at all.
    // A count that is missing, misplaced or refused leaves the badge as it was and does not set it
    // to zero.
    badges.clear();
    const size_t asked = server.requestsFor(kCountPath).size();
    tab->viewDidShow(true);
    ASSERT_TRUE(waitForRequests(kCountPath, asked + 1));
    // The answer has to be in before the badges are compared, or the cases that expect none would
    // pass too early.
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(badges, c.badges);
  }
  closeTab(std::move(tab));
}

TEST_F(SalesChanceTabTest, MyCustomersOpensFromTheRightAndTheRoutedBackCloses) {
  answerList(page(chances(1)));
  auto tab = openTab(true);
  settle();
  ASSERT_TRUE(driver().tap(tab->topBar()->btnRight()));
  settle();
  EXPECT_EQ(stack(),
            (Names{"TQView", "TQSalesChanceController", "TQSalesMyCustomerViewController"}));
  EXPECT_NE(driver().find<ui::Label>("我的客户"), nullptr);
  const auto events = inventorytest::inHouseEvents();
  ASSERT_FALSE(events.empty());
  EXPECT_TRUE(events.back().starts_with("c_app_qvn_offercustomers TQSalesChanceController"));
  // Held weakly, so that the test doesn't keep the closed screen alive and expired() tells whether
  // it was freed.
  std::weak_ptr<ui::View> customers = navigator->vMain()->subviews().back();
  navigator->closeView(customers.lock(), 1);
  settle();
  EXPECT_TRUE(customers.expired());

  std::weak_ptr<TQSalesChanceController> weak = tab;
  // The test gives up its own share before the tap on back; from then on only the stack's side can
  // keep the page alive.
  tab.reset();
  settle();
  ASSERT_TRUE(driver().tap(weak.lock()->topBar()->btnLeft()));
  settle();
  EXPECT_EQ(stack(), (Names{"TQView"}));
  EXPECT_TRUE(weak.expired());
}

TEST_F(SalesChanceTabTest, FollowUpAsksToCallUnlessAnsweredAndASaveRefreshesTheList) {
  answerList(page(chances(2)));
  auto tab = openTab();
  for (int index : {0, 2}) {
    SCOPED_TRACE(index);
    choose(*tab, index);
    // The count asked for is the one already reached, so this only waits for open answers. A fixed
    // number would not fit both rounds: list 0 is loaded already, while choosing tab 2 sends a
    // request.
    ASSERT_TRUE(waitForList(server.requestsFor(kListPath).size()));
    settle();
    auto record = tab->vCurrentList()->dataArray().at(0).at(0);
    tab->salesChanceListViewDidClickTrackBtn(*tab->vCurrentList(), record);
    settle();
    ASSERT_EQ(stack(),
              (Names{"TQView", "TQSalesChanceController", "TQTrackCustomerViewController"}));
    auto form = std::dynamic_pointer_cast<TQTrackCustomerViewController>(
        navigator->vMain()->subviews().back());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->model(), record);
    // Only the answered calls, index 2, open the form without the question whether to call.
    EXPECT_EQ(ui::AlertView::shownAlerts().size(), index == 2 ? 0u : 1u);
    for (const auto& alert : ui::AlertView::shownAlerts())
      alert->dismissWithClickedButtonIndex(0, false);
    const size_t before = listRequests().size();
    // Reports the save as the form would, without filling it in. The shown list then reloads from
    // page one: "1:1" for index 0 and "3:1" for index 2.
    tab->trackCustomerSaveSuccess(*form);
    ASSERT_TRUE(waitForList(before + 1));
    EXPECT_EQ(listRequests(before), (Names{std::to_string(index + 1) + ":1"}));
    // The form must leave the stack before the next round, which expects exactly one form above
    // the tab.
    closeAndCheckFreed(std::move(form));
  }
  closeTab(std::move(tab));
}

}  // namespace
}  // namespace leadstest
