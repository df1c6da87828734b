/*
 * Drives the customer list screen against a stubbed server and checks its layout, row texts,
 * filters, paging, failures and search screen. A test sets an answer, opens the list, acts by tap,
 * pull or direct delegate call, waits for the request count to rise, then reads the rows, the
 * toast and the query values sent. A named gate holds an answer back, so the screen can be
 * examined mid-load or a later request can overtake an earlier one. Screens are closed with a
 * check that they are freed, so a test must give up its own references.
 */
#include <gtest/gtest.h>

#include "app/leads/TQCustomerInfoCell.h"
#include "app/leads/TQSalesCustomerDetailWebViewController.h"
#include "app/leads/TQSalesMyCustomerViewController.h"
#include "app/leads/tests/CustomerScreenTest.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/ui/button.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/label.h"
#include "platform/ui/layer.h"
#include "platform/ui/pull_refresh_control.h"
#include "platform/ui/screen.h"
#include "tests/support/base/test_environment.h"

namespace leadstest {
namespace {

using List = TQSalesMyCustomerViewController;
using Strings = std::vector<std::string>;

class CustomerListTest : public CustomerScreenTest {
 protected:
  // Calls the table's delegate method directly instead of tapping the row, so the choice does not
  // depend on the drop-down having finished opening.
  void chooseOption(TQSalesFilterSelectView& dropDown, int row) {
    qvtest::advance(1);
    dropDown.tableViewDidSelectRowAtIndexPath(*dropDown.tableView(), {0, row});
  }
  // A failed ASSERT_TRUE returns from this helper alone; the calling test carries on with its next
  // line.
  void tapButton(const std::shared_ptr<ui::Button>& button) {
    qvtest::advance(1);
    ASSERT_TRUE(driver().tap(button));
  }
  // Sends the control's event without starting its spinner. A test that needs a running spinner
  // calls beginRefreshing first.
  void pull(List& list) {
    list.pullRefresh()->sendActionsForControlEvents(ui::ControlEvent::ValueChanged);
  }
  // The search screen the list mode's field opens.
  std::shared_ptr<List> openSearch(List& list) {
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. The result is
    // null when the top view is not a list screen, so callers must check it before use.
    qvtest::advance(1);
    EXPECT_TRUE(driver().tap(list.tfSearch()));
    settle();
    auto search = std::dynamic_pointer_cast<List>(navigator->vMain()->subviews().back());
    EXPECT_TRUE(search && search->hasSearchBtn());
    return search;
  }
  // The search screen lies on top, so it closes first. Both pointers are taken by value and moved
  // on, which leaves the caller with no reference that would keep a screen alive.
  void closeStack(std::shared_ptr<List> search, std::shared_ptr<List> list) {
    closeAndCheckFreed(std::move(search));
    closeAndCheckFreed(std::move(list));
  }
};

TEST_F(CustomerListTest, LaysOutTheSearchFieldTheFilterBarAndClosedDropDowns) {
  answer("GET", kCustomersPath, customerPage(customers(3)));
  auto list = openList();
  const auto& field = list->tfSearch();
  // Half of the 375 width, centred: (375 - 187.5) / 2 = 93.75. Below it the filter bar runs from
  // 64 to 104, where both the drop-downs and the list begin.
  EXPECT_EQ(field->frame(), ui::Rect(93.75, 25, 187.5, 30));
  EXPECT_EQ(field->placeholder(), "客户姓名/客户手机");
  EXPECT_DOUBLE_EQ(field->layer()->cornerRadius(), 10);
  EXPECT_EQ(field->layer()->borderColor(), ui::Color::fromRGB(211, 211, 211));
  EXPECT_EQ(list->btnCustomerState()->superview()->frame(), ui::Rect(0, 64, 375, 40));
  EXPECT_EQ(list->btnCustomerState()->titleForState(ui::ControlState::Normal), "客户状态");
  EXPECT_EQ(list->btnSort()->titleForState(ui::ControlState::Normal), "默认排序");
  EXPECT_DOUBLE_EQ(list->btnCustomerState()->imageEdgeInsets().left, 131);
  EXPECT_DOUBLE_EQ(list->btnSort()->imageEdgeInsets().left, 135);
  for (const auto& dropDown : {list->vCustomerState(), list->vTimeFilter()}) {
    EXPECT_DOUBLE_EQ(dropDown->frame().minY(), 104);
    EXPECT_DOUBLE_EQ(dropDown->frame().height(), 0.1);
  }
  EXPECT_EQ(list->vCustomerList()->frame(), ui::Rect(0, 104, 375, 563));
  EXPECT_TRUE(list->refreshBtn()->isHidden());
  EXPECT_FALSE(list->tfSearch()->isFirstResponder());
  closeAndCheckFreed(std::move(list));
}

TEST_F(CustomerListTest, RowsShowNamePhoneStateDayCountAndFollower) {
  base::Json page = base::Json::array();
  // The state text is blank for 0, for the unlisted 7, and for a new customer even when the state
  // is 10, which otherwise reads 已到店. A creation date written with slashes is shown with dashes,
  // but one that already has dashes gives an empty line. An empty saler reads 未跟进.
  const struct {
    int state;
    bool isNew;
    const char* saler;
    const char* createdate;
    const char* stateText;
    const char* created;
    const char* follower;
  } cases[] = {
      {0, false, "", "2016/03/05 14:20:00", "", "2016-03-05创建", "未跟进"},
      {1, false, "李明", "2016/03/05 14:20:00", "新增", "2016-03-05创建", "李明跟进"},
      {10, false, "张伟", "2016/03/05 14:20:00", "已到店", "2016-03-05创建", "张伟跟进"},
      {30, false, "", "2016/03/05 14:20:00", "自主添加", "2016-03-05创建", "未跟进"},
      {10, true, "", "2016/03/05 14:20:00", "", "2016-03-05创建", "未跟进"},
      {7, false, "", "2016-03-05 14:20:00", "", "", "未跟进"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    base::Json record = customer(int(i) + 1, cases[i].state, 3, cases[i].saler);
    record["isNew"] = cases[i].isNew;
    record["createdate"] = cases[i].createdate;
    page.push_back(record);
  }
  answer("GET", kCustomersPath, customerPage(page));
  auto list = openList();
  ASSERT_EQ(list->dataArray().size(), std::size(cases));
  // One cell filled in turn, as reuse does: nothing of an earlier record stays.
  auto cell = TQCustomerInfoCell::create();
  cell->setModel(list->dataArray()[0]);
  // Taken from a row with a creation line, so the last case, whose line is empty, shows that the
  // track line does not move up.
  const double trackTop = cell->labTrack()->frame().minY();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    cell->setModel(list->dataArray()[i]);
    EXPECT_EQ(cell->labState()->text(), cases[i].stateText);
    EXPECT_EQ(cell->labCreate()->text(), cases[i].created);
    EXPECT_EQ(cell->labSalerFollow()->text(), cases[i].follower);
    EXPECT_EQ(cell->labTrack()->text(), "共跟进3次");
    EXPECT_EQ(cell->labName()->frame().origin, ui::Point(15, 30));
    // The phone follows the name's right edge, so its position changes with the name's width,
    // while the state and follower are pinned 15 in from the right of a 375 row.
    EXPECT_DOUBLE_EQ(cell->labPhone()->frame().minX(), cell->labName()->frame().maxX() + 15);
    EXPECT_DOUBLE_EQ(cell->labState()->frame().maxX(), 360);
    EXPECT_DOUBLE_EQ(cell->labSalerFollow()->frame().maxX(), 360);
    EXPECT_DOUBLE_EQ(cell->labCreate()->frame().minY(), 59 + 15);
    EXPECT_DOUBLE_EQ(cell->labTrack()->frame().minY(), trackTop) << "whatever the day line says";
  }
  EXPECT_DOUBLE_EQ(list->vCustomerList()->rectForRowAtIndexPath({0, 0}).height(), 142);
  closeAndCheckFreed(std::move(list));
}

TEST_F(CustomerListTest, DropDownsOpenOverTimeAndTheOtherClosesAtOnce) {
  answer("GET", kCustomersPath, customerPage(customers(3)));
  auto list = openList();
  tapButton(list->btnCustomerState());
  EXPECT_TRUE(list->btnCustomerState()->isSelected());
  settle(0.3);
  EXPECT_DOUBLE_EQ(list->vCustomerState()->frame().height(), 264);
  tapButton(list->btnSort());
  EXPECT_FALSE(list->btnCustomerState()->isSelected());
  // Read before time is given to any animation: opening takes a settle of 0.3 to reach full
  // height, but the drop-down that gives way must already be at its closed height.
  EXPECT_DOUBLE_EQ(list->vCustomerState()->frame().height(), 0.1) << "closed at once";
  settle(0.3);
  EXPECT_DOUBLE_EQ(list->vTimeFilter()->frame().height(), 88);
  tapButton(list->btnSort());
  settle(0.3);
  EXPECT_DOUBLE_EQ(list->vTimeFilter()->frame().height(), 0.1);
  closeAndCheckFreed(std::move(list));
}

TEST_F(CustomerListTest, OptionsFilterFromPageOneAndOnlyStatesAreCounted) {
  answer("GET", kCustomersPath, customerPage(customers(3)));
  auto list = openList();
  // Leaves the opening load out of the page check at the end.
  const size_t from = server.requestsFor(kCustomersPath).size();
  inventorytest::inHouseEvents();
  // The choices build on each other: the second case still sends state 10 from the first, and the
  // third still sends order 2 from the second. The inset follows the sort title, so it stays at
  // 165 when a state is chosen while the longer title is showing.
  const struct {
    bool state;
    int row;
    const char* title;
    const char* stateSent;
    const char* orderSent;
    double inset;
  } cases[] = {{true, 2, "已到店", "10", "1", 135},
               {false, 1, "时间由早到晚排序", "10", "2", 165},
               {true, 0, "全部", "-1", "2", 165},
               {false, 0, "默认排序", "-1", "1", 135}};
  size_t events = inventorytest::inHouseEvents().size();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    tapButton(c.state ? list->btnCustomerState() : list->btnSort());
    chooseOption(c.state ? *list->vCustomerState() : *list->vTimeFilter(), c.row);
    EXPECT_EQ(toast(), "正在筛选");
    ASSERT_TRUE(waitForCustomers(server.requestsFor(kCustomersPath).size()));
    settle(0.3);
    const auto& button = c.state ? list->btnCustomerState() : list->btnSort();
    EXPECT_EQ(button->titleForState(ui::ControlState::Normal), c.title);
    EXPECT_FALSE(button->isSelected()) << "the choice closes its drop-down";
    EXPECT_DOUBLE_EQ(list->btnSort()->imageEdgeInsets().left, c.inset);
    const auto sent = server.requestsFor(kCustomersPath).back();
    EXPECT_EQ(sent.queryValue("state"), c.stateSent);
    EXPECT_EQ(sent.queryValue("order"), c.orderSent);
    EXPECT_EQ(sent.queryValue("pageindex"), "1");
    const auto logged = inventorytest::inHouseEvents();
    EXPECT_EQ(logged.size(), events + (c.state ? 1 : 0));
    if (c.state) {
      EXPECT_TRUE(logged.back().starts_with("c_app_qvn_offercusfiter TQSalesMyCustomerViewController"));
      EXPECT_NE(logged.back().find(std::string("\"type\":") + c.stateSent), std::string::npos)
          << logged.back();
    }
    events = logged.size();
  }
  // Exactly one request per choice, so neither opening nor closing a drop-down may load anything.
  EXPECT_EQ(asked("pageindex", from).size(), std::size(cases));
  closeAndCheckFreed(std::move(list));
}

TEST_F(CustomerListTest, EachLoadFailsWithItsOwnTextAndKeepsTheRows) {
  answer("GET", kCustomersPath, "", "hold");
  server.on("GET", kCustomersPath, qvtest::Reply::withStatus(500));
  // Opened step by step rather than through openList, so the loading toast can be read before the
  // answer is waited for.
  auto list = TQSalesMyCustomerViewController::create(ui::Screen::main().bounds());
  open(list, 1);
  EXPECT_EQ(toast(), "正在加载中");
  ASSERT_TRUE(waitForCustomers(1));
  settle();
  EXPECT_FALSE(list->refreshBtn()->isHidden());
  EXPECT_FALSE(list->labRefreshTip()->isHidden());
  EXPECT_EQ(list->labRefreshTip()->text(), "加载失败，点击按钮重试");

  // The retry: a first page again, with the buttons back to what it asks for.
  answer("GET", kCustomersPath, customerPage(customers(24)));
  // Sets a title that differs from the default, so the check after the retry can tell a real reset
  // from a title that was never changed.
  list->btnCustomerState()->setTitle("已到店", ui::ControlState::Normal);
  tapButton(list->refreshBtn());
  ASSERT_TRUE(waitForCustomers(2));
  settle();
  EXPECT_TRUE(list->refreshBtn()->isHidden());
  EXPECT_EQ(list->btnCustomerState()->titleForState(ui::ControlState::Normal), "客户状态");
  ASSERT_EQ(list->dataArray().size(), 24u);

  // Failures of every other kind, a refusal among them, keep the 24 rows and their paging.
  const struct {
    const char* how;
    std::string answer;
    std::optional<std::string> toast;
  } failures[] = {
      {"filter", "", "出错了，稍后再试"},
      {"filter", R"({"returncode":2049001,"message":"参数错误","result":null})", "出错了，稍后再试"},
      {"pull", "", std::nullopt},
      {"search key", "", "出错了，稍后再试"},
  };
  for (const auto& f : failures) {
    SCOPED_TRACE(std::string(f.how) + " " + f.answer);
    settleToast();
    if (f.answer.empty())
      server.on("GET", kCustomersPath, qvtest::Reply::withStatus(500));
    else
      answer("GET", kCustomersPath, f.answer);
    const size_t before = server.requestsFor(kCustomersPath).size();
    if (std::string(f.how) == "filter") {
      tapButton(list->btnCustomerState());
      chooseOption(*list->vCustomerState(), 1);
    } else if (std::string(f.how) == "pull") {
      pull(*list);
    } else {
      list->textFieldShouldReturn(*list->tfSearch());
    }
    ASSERT_TRUE(waitForCustomers(before + 1));
    EXPECT_EQ(toast(), f.toast);
    EXPECT_EQ(list->dataArray().size(), 24u);
    // The 24 rows came as a full page, so more can still be loaded; a failed first page must not
    // reset that.
    EXPECT_TRUE(list->canLoadMore());
    EXPECT_FALSE(list->pullRefresh()->isRefreshing());
  }
  closeAndCheckFreed(std::move(list));
}

TEST_F(CustomerListTest, AnyFirstPageAfterAFailedFirstLoadHidesTheRetry) {
  for (const char* how : {"pull", "filter", "search"}) {
    SCOPED_TRACE(how);
    server.on("GET", kCustomersPath, qvtest::Reply::withStatus(500));
    auto list = openList();
    ASSERT_FALSE(list->refreshBtn()->isHidden());
    answer("GET", kCustomersPath, customerPage(customers(2)));
    // Each round adds requests to the same server, so the count to wait for is measured from here
    // and not from zero.
    const size_t before = server.requestsFor(kCustomersPath).size();
    if (std::string(how) == "pull") {
      pull(*list);
    } else if (std::string(how) == "filter") {
      tapButton(list->btnSort());
      chooseOption(*list->vTimeFilter(), 1);
    } else {
      list->textFieldShouldReturn(*list->tfSearch());
    }
    ASSERT_TRUE(waitForCustomers(before + 1));
    EXPECT_TRUE(list->refreshBtn()->isHidden());
    EXPECT_TRUE(list->labRefreshTip()->isHidden());
    EXPECT_EQ(list->dataArray().size(), 2u);
    settleToast();
    closeAndCheckFreed(std::move(list));
  }
}

TEST_F(CustomerListTest, OnlyAFullPageLoadsMoreAndOneAtATime) {
  // One below and one above the full page of 24. The 25 shows that the size must match exactly: a
  // larger page does not allow another load either.
  for (int count : {23, 25}) {
    SCOPED_TRACE(count);
    answer("GET", kCustomersPath, customerPage(customers(count)));
    auto list = openList();
    EXPECT_FALSE(list->canLoadMore());
    showLastRow(*list);
    EXPECT_EQ(server.requestsFor(kCustomersPath).size(), 1u);
    // Without this the next round would find two requests where it expects one, and the wait for
    // the second request further down would end too early.
    server.clearRequests();
    closeAndCheckFreed(std::move(list));
  }
  answer("GET", kCustomersPath, customerPage(customers(24)));
  auto list = openList();
  answer("GET", kCustomersPath, customerPage(customers(24, 25)), "more");
  showLastRow(*list);
  ASSERT_TRUE(waitForRequests(kCustomersPath, 2));
  EXPECT_EQ(list->vCustomerList()->tableFooterView(), list->vLoadMore());
  // The first load is still held at its gate, so reaching the last row again must not send another
  // request.
  showLastRow(*list);
  qvtest::drainMainLoop();
  EXPECT_EQ(server.requestsFor(kCustomersPath).size(), 2u) << "no second load-more";
  server.openGate("more");
  ASSERT_TRUE(waitForAnswers());
  EXPECT_EQ(list->dataArray().size(), 48u);
  // Index 24 is the first row of the second page, so the new rows are appended after the first 24
  // and do not replace them.
  EXPECT_EQ(list->dataArray()[24]->name, "客户25");
  EXPECT_EQ(list->vCustomerList()->tableFooterView(), list->vFooter());
  EXPECT_EQ(asked("pageindex"), (Strings{"1", "2"}));
  closeAndCheckFreed(std::move(list));
}

TEST_F(CustomerListTest, AFailedPageIsAskedForAgain) {
  answer("GET", kCustomersPath, customerPage(customers(24)));
  auto list = openList();
  showLastRow(*list);
  // The same 24-row answer serves page 2, giving 48 rows. Page 3 then fails, so pageIndex stays at
  // 2 and the next attempt asks for 3 again. Its three rows make 48 + 3 = 51, and a page that
  // short ends the paging.
  ASSERT_TRUE(waitForCustomers(2));
  server.on("GET", kCustomersPath, qvtest::Reply::withStatus(500));
  showLastRow(*list);
  ASSERT_TRUE(waitForCustomers(3));
  EXPECT_EQ(toast(), "出错了，稍后再试");
  EXPECT_EQ(list->vCustomerList()->tableFooterView(), list->vFooter());
  EXPECT_EQ(list->pageIndex(), 2);
  answer("GET", kCustomersPath, customerPage(customers(3, 49)));
  showLastRow(*list);
  ASSERT_TRUE(waitForCustomers(4));
  EXPECT_EQ(asked("pageindex"), (Strings{"1", "2", "3", "3"}));
  EXPECT_EQ(list->dataArray().size(), 51u);
  EXPECT_FALSE(list->canLoadMore());
  settleToast();
  closeAndCheckFreed(std::move(list));
}

TEST_F(CustomerListTest, AFirstPageDropsTheAnswerOfALoadMoreStillRunning) {
  answer("GET", kCustomersPath, customerPage(customers(24)));
  auto list = openList();
  answer("GET", kCustomersPath, customerPage(customers(24, 25)), "late");
  showLastRow(*list);
  ASSERT_TRUE(waitForRequests(kCustomersPath, 2));
  // Applies to later requests; the load already waiting keeps its own gated answer. That answer is
  // released after the pull's request has arrived, and had it been appended the list would hold
  // more than five rows.
  answer("GET", kCustomersPath, customerPage(customers(5, 100)));
  pull(*list);
  EXPECT_EQ(list->vCustomerList()->tableFooterView(), list->vFooter()) << "the footer returns";
  ASSERT_TRUE(waitForRequests(kCustomersPath, 3));
  server.openGate("late");
  ASSERT_TRUE(waitForAnswers());
  ASSERT_EQ(list->dataArray().size(), 5u);
  EXPECT_EQ(list->dataArray()[0]->name, "客户100");
  EXPECT_FALSE(list->canLoadMore());
  closeAndCheckFreed(std::move(list));
}

TEST_F(CustomerListTest, AFirstPageEndsTheSpinnerAndOverlayOfTheLoadItSuperseded) {
  answer("GET", kCustomersPath, customerPage(customers(3)));
  auto list = openList();
  // Runs both orders: a filter replacing a pull must stop the spinner, and a pull replacing a
  // filter must remove the overlay. In either case the replaced request is still held, so its own
  // answer cannot do the clean-up.
  for (const bool pullFirst : {true, false}) {
    SCOPED_TRACE(pullFirst);
    answer("GET", kCustomersPath, customerPage(customers(3, 10)), "early");
    const size_t before = server.requestsFor(kCustomersPath).size();
    auto filter = [&] {
      tapButton(list->btnSort());
      chooseOption(*list->vTimeFilter(), pullFirst ? 1 : 0);
    };
    if (pullFirst) {
      list->pullRefresh()->beginRefreshing();
      pull(*list);
    } else {
      filter();
    }
    ASSERT_TRUE(waitForRequests(kCustomersPath, before + 1));
    // Differs from the row count on screen in both rounds, 3 before the first and 2 before the
    // second, so the wait below ends when the new rows are in and not at once.
    const size_t rows = pullFirst ? 2 : 4;
    answer("GET", kCustomersPath, customerPage(customers(int(rows), 20)));
    if (pullFirst) {
      filter();
    } else {
      pull(*list);
    }
    ASSERT_TRUE(waitForRequests(kCustomersPath, before + 2));
    ASSERT_TRUE(qvtest::runUntil([&] { return list->dataArray().size() == rows; }));
    settle();
    settle();
    EXPECT_FALSE(list->pullRefresh()->isRefreshing());
    EXPECT_EQ(toast(), std::nullopt);
    server.openGate("early");
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(list->dataArray()[0]->name, "客户20") << "the earlier answer is dropped";
  }
  closeAndCheckFreed(std::move(list));
}

TEST_F(CustomerListTest, TheFieldOpensASearchScreenThatLoadsOnlyWhenAsked) {
  answer("GET", kCustomersPath, customerPage(customers(3)));
  auto list = openList();
  auto search = openSearch(*list);
  ASSERT_TRUE(search);
  EXPECT_FALSE(list->tfSearch()->isFirstResponder()) << "no keyboard on the list";
  EXPECT_TRUE(search->tfSearch()->isFirstResponder());
  EXPECT_EQ(search->topBar()->btnRight()->titleForState(ui::ControlState::Normal), "搜索");
  EXPECT_EQ(stack(), (Strings{"TQView", "TQSalesMyCustomerViewController",
                              "TQSalesMyCustomerViewController"}));
  // Gives a load started by opening the screen the chance to show itself; the count stays at the
  // list's own single request.
  qvtest::drainMainLoop();
  EXPECT_EQ(server.requestsFor(kCustomersPath).size(), 1u);

  // Typed and deleted again, the key word is empty, and a pull sends it so.
  ASSERT_TRUE(ui::Keyboard::shared().typeText("客"));
  EXPECT_EQ(search->searchText(), "客");
  ASSERT_TRUE(ui::Keyboard::shared().pressDelete());
  pull(*search);
  ASSERT_TRUE(waitForCustomers(2));
  EXPECT_EQ(asked("keyword", 1), (Strings{""}));

  ASSERT_TRUE(ui::Keyboard::shared().typeText("客户2"));
  tapButton(search->topBar()->btnRight());
  EXPECT_EQ(toast(), "正在搜索");
  ASSERT_TRUE(waitForCustomers(3));
  EXPECT_EQ(asked("keyword", 2), (Strings{"客户2"}));
  EXPECT_EQ(asked("state", 2), (Strings{"-1"})) << "the search screen starts with its own values";

  server.on("GET", kCustomersPath, qvtest::Reply::withStatus(500));
  tapButton(search->topBar()->btnRight());
  ASSERT_TRUE(waitForCustomers(4));
  // The wording differs by 请 from the failure text that the filters and the return key give on the
  // list screen.
  EXPECT_EQ(toast(), "出错了，请稍后再试");
  settleToast();
  closeStack(std::move(search), std::move(list));
}

TEST_F(CustomerListTest, ARowOpensTheCustomerPageAndClosingHidesTheToast) {
  answer("GET", kCustomersPath, customerPage(customers(3)));
  auto list = openList();
  list->tableViewDidSelectRowAtIndexPath(*list->vCustomerList(), {0, 1});
  settle();
  auto page = std::dynamic_pointer_cast<TQSalesCustomerDetailWebViewController>(
      navigator->vMain()->subviews().back());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->infoModel(), list->dataArray()[1]);
  // The test drops its own reference after closing, so an expired pointer means that nothing else,
  // such as the list or the navigator, still holds the page.
  std::weak_ptr<ui::View> weakPage = page;
  navigator->closeView(page, 1);
  page.reset();
  settle();
  EXPECT_TRUE(weakPage.expired());

  // Keeps the answers to the pull and to the filter waiting, so the screen is left mid-load and
  // the toast must go because of the closing, not because of an answer.
  answer("GET", kCustomersPath, customerPage(customers(3)), "hold");
  pull(*list);
  tapButton(list->btnCustomerState());
  chooseOption(*list->vCustomerState(), 1);
  EXPECT_EQ(toast(), "正在筛选");
  tapButton(list->topBar()->btnLeft());
  settle();
  settle();
  EXPECT_EQ(toast(), std::nullopt);
  server.openGate("hold");
  // The list reference is given up before the held answers are waited for, so they arrive with the
  // test no longer keeping the screen alive. Once they are handled, no pending callback may still
  // own it.
  std::weak_ptr<List> weak = list;
  list.reset();
  ASSERT_TRUE(waitForAnswers());
  settle();
  EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace leadstest
