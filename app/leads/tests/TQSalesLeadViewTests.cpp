/*
 * Takes the sales lead screen through whole user journeys: switching between its three lists,
 * paging, sheets, remarks and phone calls, all against a test server. Requests and changes are
 * compared as short texts: a list request as list and page, so "2:1" is the first page of the
 * untreated list, and a change as number and new state, where 1 is treated and 2 ignored. Changes
 * the server refuses wait in a cache and are sent again before a list is loaded. Many steps depend
 * on time, so answers can be held behind a named gate and opened when the test is ready.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/leads/tests/SalesLeadScreenTest.h"

namespace leadstest {
namespace {

using View = TQSalesLeadView;

TEST_F(SalesLeadScreenTest, ScreenShowsTheListsUnderItsBarAndCountsLeads) {
  auto screen = openScreen();
  EXPECT_EQ(screen->tbTop()->btnTitle()->titleForState(ui::ControlState::Normal), "销售线索");
  EXPECT_EQ(screen->tbTop()->btnRight()->titleForState(ui::ControlState::Normal), "规则");
  auto& lists = *screen->vSalesLead();
  // The lists get 667 - 64 - 49 = 554 in height. The segment bar takes 34 of it, which leaves the
  // table 520.
  EXPECT_EQ(lists.frame(), ui::Rect(0, 64, 375, 667 - 64 - 49));
  EXPECT_EQ(lists.segBar()->frame(), ui::Rect(0, 0, 375, 34));
  // Three lists share the width, 375 / 3 = 125 each, and the line is 40 shorter than its segment.
  EXPECT_EQ(lists.line()->frame().size, ui::Size(125 - 40, 1));
  EXPECT_EQ(lists.tableView()->frame(), ui::Rect(0, 34, 375, 554 - 34));
  EXPECT_EQ(leadRequests(), Names{"2:1"});
  const auto list = server.requestsFor(kLeadListPath).front();
  EXPECT_EQ(list.queryValue("pagesize"), "20");
  EXPECT_EQ(list.queryValue("offertype"), "99");
  EXPECT_EQ(rows(lists), 3u);
  EXPECT_EQ(takeAnalytics(), (Names{"leadsTodoView", "mineClueView 3"}));

  // Each showing asks for the count; only a dictionary with entries changes the badge.
  const struct {
    const char* answer;
    const char* badge;
  } counts[] = {{R"({"returncode":0,"result":{"saleleadcount":120}})", "3:120"},
                {R"({"returncode":0,"result":{"saleleadcount":0}})", "3:0"},
                {R"({"returncode":0,"result":{}})", nullptr},
                {R"({"returncode":0,"result":[1]})", nullptr},
                {R"({"returncode":1,"result":{"saleleadcount":5}})", nullptr}};
  for (const auto& c : counts) {
    // Cleared for each answer, so an expected empty list means that the badge was not touched at
    // all. A count of 0 is still an entry and must give "3:0".
    badges.clear();
    answer("GET", kLeadCountPath, c.answer);
    const size_t asked = server.requestsFor(kLeadCountPath).size();
    screen->viewWillShow(false);
    // The answer has to be handled before the badges are read, otherwise the cases that expect no
    // change would pass too early.
    ASSERT_TRUE(waitForRequests(kLeadCountPath, asked + 1) && waitForAnswers());
    EXPECT_EQ(badges, c.badge ? Names{c.badge} : Names{}) << c.answer;
  }

  driver().tap(screen->tbTop()->btnTitle());
  settle();
  EXPECT_EQ(stack().back(), "TQSalesLeadViewController") << "the title opens nothing";
  tapButton("规则");
  settle();
  ASSERT_EQ(stack().back(), "TQWebDetailViewController");
  auto page = std::dynamic_pointer_cast<TQWebDetailViewController>(navigator->vMain()->subviews().back());
  navigator->closeView(page, 1);
  page.reset();
  settle();
  closeScreen(std::move(screen));
}

TEST_F(SalesLeadScreenTest, ListsSwitchLoadOnceAndShowTheirEmptyTexts) {
  pages["1:1"] = leadPage(Json::array());
  auto screen = openScreen();
  auto& lists = *screen->vSalesLead();
  takeAnalytics();
  chooseList("已处理");
  EXPECT_EQ(leadRequests(), (Names{"2:1", "1:1"}));
  EXPECT_EQ(lists.listState(), View::kTreated);
  EXPECT_FALSE(lists.labNoData()->isHidden());
  EXPECT_EQ(lists.labNoData()->text(), "还没有已处理的销售线索");
  // The middle of the second of three segments, which is half of 375.
  EXPECT_DOUBLE_EQ(lists.line()->center().x, 187.5);

  pages["3:1"] = leadPage(Json::array());
  chooseList("已忽略");
  EXPECT_EQ(lists.labNoData()->text(), "还没有已忽略的销售线索");
  chooseList("未处理");
  EXPECT_TRUE(lists.labNoData()->isHidden());
  EXPECT_EQ(rows(lists), 3u);
  tapButton("未处理");
  // One request for each list: going back to the untreated one, and then tapping it while it
  // already shows, both work from the loaded records.
  EXPECT_EQ(leadRequests().size(), 3u) << "a loaded list shows without a request";
  const auto events = device::StandIns::analytics().events();
  Names categories;
  for (const auto& event : events)
    if (event.id == "mineClueType") categories.push_back(base::stringValue(event.attributes["cate"]));
  // The ignored list is logged under another word than its button shows. The last tap on the list
  // already showing logs nothing, hence three entries for four taps.
  EXPECT_EQ(categories, (Names{"已处理", "无效", "未处理"}));
  closeScreen(std::move(screen));
}

TEST_F(SalesLeadScreenTest, NextPageIsAskedOnceAtTheLastRowOfAFullPage) {
  // A next page is asked for only when the page is full at 20 rows and the server says there are
  // more pages. The second case fails on the page count, the third on its 19 rows.
  const struct {
    int customers;
    int pagecount;
    bool asks;
  } cases[] = {{20, 2, true}, {20, 1, false}, {19, 3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.customers) + " rows of " + std::to_string(c.pagecount));
    pages["2:1"] = leadPage(groups(c.customers), c.pagecount);
    pages["2:2"] = leadPage(groups(5, 1, 20), c.pagecount);
    // The server keeps its log through all the rounds, so each round compares only the requests
    // made after this point.
    const size_t from = server.requestsFor(kLeadListPath).size();
    auto screen = openScreen();
    auto& lists = *screen->vSalesLead();
    // Set once the first page is in. The gate keeps the second page's answer back, so the loading
    // state lasts while the list is scrolled.
    server.on("GET", kLeadListPath, qvtest::Reply{.body = pages["2:2"], .gate = "next"});
    lists.tableView()->scrollToRowAtIndexPath({0, c.customers - 1},
                                              ui::TableViewScrollPosition::Bottom, false);
    settle();
    if (!c.asks) {
      EXPECT_EQ(leadRequests(from), Names{"2:1"});
      server.openGate("next");
      closeScreen(std::move(screen));
      continue;
    }
    ASSERT_TRUE(waitForRequests(kLeadListPath, from + 2));
    EXPECT_EQ(lists.tableView()->tableFooterView(), lists.vLoadMore());
    // Scrolling away and back displays the last row a second time while the request is still out,
    // which is where a duplicate would be sent.
    lists.tableView()->scrollToRowAtIndexPath({0, 0}, ui::TableViewScrollPosition::Top, false);
    settle();
    lists.tableView()->scrollToRowAtIndexPath({0, c.customers - 1},
                                              ui::TableViewScrollPosition::Bottom, false);
    settle();
    server.openGate("next");
    ASSERT_TRUE(waitForAnswers());
    settle();
    EXPECT_EQ(leadRequests(from), (Names{"2:1", "2:2"})) << "the footer holds a second request";
    // The 20 rows of the first page and the 5 of the second.
    EXPECT_EQ(rows(lists), 25u);
    EXPECT_EQ(lists.tableView()->tableFooterView(), lists.vFooter());
    closeScreen(std::move(screen));
  }
}

TEST_F(SalesLeadScreenTest, AFailedNextPageGoesBackAndIsAskedAgain) {
  pages["2:1"] = leadPage(groups(20), 3);
  auto screen = openScreen();
  auto& lists = *screen->vSalesLead();
  server.on("GET", kLeadListPath, qvtest::Reply::withStatus(500));
  lists.tableView()->scrollToRowAtIndexPath({0, 19}, ui::TableViewScrollPosition::Bottom, false);
  settle();
  ASSERT_TRUE(waitForLeadList(2));
  settle();
  // The failed request was for page 2, and the index must be back at 1. Otherwise the next try
  // would ask for page 3 and leave a gap.
  EXPECT_EQ(lists.list(View::kUntreated).pageIndex, 1);
  EXPECT_EQ(lists.tableView()->tableFooterView(), lists.vFooter());
  settleToast();
  server.on("GET", kLeadListPath, qvtest::Reply::json(leadPage(groups(20, 1, 20), 3)));
  // The row has to leave the screen and return, because the next page is asked for when the last
  // row is displayed.
  lists.tableView()->scrollToRowAtIndexPath({0, 0}, ui::TableViewScrollPosition::Top, false);
  settle();
  lists.tableView()->scrollToRowAtIndexPath({0, 19}, ui::TableViewScrollPosition::Bottom, false);
  settle();
  ASSERT_TRUE(waitForLeadList(3));
  settle();
  EXPECT_EQ(leadRequests(), (Names{"2:1", "2:2", "2:2"}));
  // The repeated page 2 is appended to the first page: 20 + 20.
  EXPECT_EQ(rows(lists), 40u);
  closeScreen(std::move(screen));
}

TEST_F(SalesLeadScreenTest, AnAnswerFillsTheListThatAskedForIt) {
  pages["2:1"] = leadPage(groups(2));
  auto screen = openScreen();
  auto& lists = *screen->vSalesLead();
  // Four records here against two in the untreated list, so the sizes tell which list the held
  // answer ended up in.
  server.on("GET", kLeadListPath,
            qvtest::Reply{.body = leadPage(groups(4, 1, 10)), .gate = "treated"});
  tapButton("已处理");
  ASSERT_TRUE(waitForRequests(kLeadListPath, 2));
  // The blocking overlay keeps fingers off the bar meanwhile; the switch comes as the bar's own.
  driver().findOne<ui::Button>("未处理")->sendActionsForControlEvents(
      ui::ControlEvent::TouchUpInside);
  // Opened only after the switch back, so the answer arrives while a list other than the one that
  // asked is showing.
  server.openGate("treated");
  ASSERT_TRUE(waitForAnswers());
  settle();
  ASSERT_TRUE(lists.list(View::kTreated).records);
  EXPECT_EQ(lists.list(View::kTreated).records->size(), 4u);
  EXPECT_EQ(lists.list(View::kUntreated).records->size(), 2u);
  EXPECT_EQ(rows(lists), 2u) << "the untreated list still shows";
  closeScreen(std::move(screen));
}

TEST_F(SalesLeadScreenTest, ReplaySendsThisDealersWaitingChangesBeforeTheList) {
  // Belongs to dealer 12. The two changes below name no dealer and are kept under the current one,
  // which appears as 99 in the pending texts.
  TQCacheManager::addSalesLeadsState({{"mobile", "13900000001"}, {"state", 1}, {"dealerid", 12}});
  TQCacheManager::addSalesLeadsState({{"mobile", "13900000002"}, {"state", 1}});
  TQCacheManager::addSalesLeadsState({{"mobile", "13900000003"}, {"state", 1}});
  // Refuses just the last number, so one of the two sent changes leaves the cache and the other
  // has to go back into it.
  server.on("POST", kChangePath, [](const qvtest::ReceivedRequest& request) {
    const bool refused = request.formValue("mobile") == "13900000003";
    return qvtest::Reply::json(refused ? R"({"returncode":1,"message":"稍后"})" : kOk);
  });
  auto screen = openScreen();
  Names sent = changes();
  // Sorted because the test makes no claim about the order in which the two changes go out.
  std::sort(sent.begin(), sent.end());
  EXPECT_EQ(sent, (Names{"13900000002 1", "13900000003 1"}))
      << "another dealer's change waits for that dealer";
  EXPECT_EQ(pendingMobiles(), (Names{"13900000003@99", "13900000001@12"}));
  // One request only: the list waits for both changes to be answered, and a refused one does not
  // hold it back.
  EXPECT_EQ(leadRequests(), Names{"2:1"}) << "the list after the last answer";
  closeScreen(std::move(screen));
}

TEST_F(SalesLeadScreenTest, RowSheetsIgnoreOrOpenTheCarByList) {
  auto screen = openScreen();
  auto& lists = *screen->vSalesLead();
  tapRow("客户1");
  EXPECT_EQ(sheetTitles(), (Names{"备注", "忽略该线索", "查看车源", "取消"}));
  // The list reloads under the open sheet: the choice still names its customer.
  lists.refreshData();
  ASSERT_TRUE(waitForLeadList(2));
  settle();
  takeAnalytics();
  tapButton("忽略该线索");
  // The third list request: the first came from opening, the second from the refresh under the
  // sheet, and this one follows the accepted ignore.
  ASSERT_TRUE(waitForLeadList(3));
  settle();
  EXPECT_EQ(changes(), Names{"13900000001 2"});
  EXPECT_TRUE(pendingMobiles().empty()) << "an ignore never waits";
  EXPECT_EQ(takeAnalytics().front(), "mineClueDetailIgnore");
  EXPECT_EQ(leadRequests(), (Names{"2:1", "2:1", "2:1"}));

  chooseList("已处理");
  tapRow("客户2");
  // The treated list offers no ignore, so its sheet is one entry shorter than the untreated
  // list's.
  EXPECT_EQ(sheetTitles(), (Names{"备注", "查看车源", "取消"}));
  tapButton("查看车源");
  settle();
  ASSERT_EQ(stack().back(), "TQCarDetailView");
  auto detail = std::dynamic_pointer_cast<TQCarDetailView>(navigator->vMain()->subviews().back());
  navigator->closeView(detail, 1);
  detail.reset();
  settle();
  closeScreen(std::move(screen));
}

TEST_F(SalesLeadScreenTest, RemarkBoxCountsCutsAndSendsTheRemark) {
  Json slist = groups(1);
  // The second customer already has a remark of 12 characters, which decides the button's title,
  // the focus and the remaining count further down.
  slist.push_back(groups(1, 1, 1, "十二个字的备注写在这里了")[0]);
  pages["2:1"] = leadPage(slist);
  auto screen = openScreen();
  auto& lists = *screen->vSalesLead();

  tapRow("客户0");
  tapButton("备注");
  settle();
  auto box = lists.vAlert();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->frame().size, ui::Size(260, 145));
  EXPECT_DOUBLE_EQ(box->center().x, 187.5);
  EXPECT_TRUE(driver().find<ui::Button>("添加"));
  EXPECT_EQ(lists.labRemainNum()->text(), "200");
  auto text = lists.tvRecord();
  EXPECT_TRUE(text->isFirstResponder());
  text->insertText(std::string(250, 'a'));
  settle();
  // 250 letters are cut to the limit of 200, which leaves 0 to go.
  EXPECT_EQ(text->text().size(), 200u);
  EXPECT_EQ(lists.labRemainNum()->text(), "0");
  // A cut falls before a character that would not fit whole.
  text->setText("");
  // The emoji takes two UTF-16 units, so 199 + 2 = 201 passes the limit. It is dropped whole, and
  // the text stays at 199 without half a character at its end.
  text->insertText(std::string(199, 'b') + "😀");
  EXPECT_EQ(text->text(), std::string(199, 'b'));
  text->setText("");
  text->insertText("周末看车");
  tapButton("添加");
  ASSERT_TRUE(waitForRequests(kRemarkPath, 1) && waitForAnswers());
  settle();
  const auto sent = server.requestsFor(kRemarkPath).front();
  EXPECT_EQ(sent.formValue("mobile"), "13900000000");
  EXPECT_EQ(sent.formValue("memo"), "周末看车");
  EXPECT_FALSE(lists.isShowRecordAlert());
  EXPECT_FALSE(lists.viewWithTag(View::kRecordAlertTag)) << "the box goes after its fade";
  EXPECT_TRUE(driver().find<ui::Label>("备注：周末看车"));

  tapRow("客户1");
  tapButton("备注");
  settle();
  EXPECT_TRUE(driver().find<ui::Button>("修改"));
  // 200 - 12 = 188. The count goes by characters and not by bytes, of which these twelve take
  // three each in UTF-8.
  EXPECT_EQ(lists.labRemainNum()->text(), "188");
  // An existing remark opens without the keyboard, while the new one above took the focus at once.
  EXPECT_FALSE(lists.tvRecord()->isFirstResponder());
  ASSERT_TRUE(driver().tap(driver().findOne<ui::Button>("修改")));
  EXPECT_EQ(toast(), "标注内容没有变化，请更改后操作");
  // Still the single request from the first customer: an unchanged remark is turned away with a
  // toast before anything is sent.
  EXPECT_EQ(server.requestsFor(kRemarkPath).size(), 1u);
  settleToast();
  // An empty body says nothing, and the overlay goes.
  answer("POST", kRemarkPath, "");
  // Emptying a remark counts as a change, so it is sent, with an empty memo.
  lists.tvRecord()->setText("");
  tapButton("修改");
  ASSERT_TRUE(waitForRequests(kRemarkPath, 2) && waitForAnswers());
  settle();
  EXPECT_EQ(server.requestsFor(kRemarkPath).back().formValue("memo"), "");
  EXPECT_EQ(toast(), std::nullopt);
  EXPECT_TRUE(lists.isShowRecordAlert()) << "the box stays until the remark is saved";
  // With the save unconfirmed, cancelling is what takes the box away.
  tapButton("取消");
  settle();
  EXPECT_FALSE(lists.vAlert());
  closeScreen(std::move(screen));
}

TEST_F(SalesLeadScreenTest, TheEndOfItsOwnCallMarksTheLeadTreated) {
  auto screen = openScreen();
  auto& lists = *screen->vSalesLead();
  takeAnalytics();
  call();
  EXPECT_EQ(watched, Names{"13900000000"});
  EXPECT_EQ(uploads, 1);
  EXPECT_EQ(contactStatistics(), (Names{R"({"线索车型":"车0"})", R"({"是否拨打电话":"确定"})"}));
  // The lists reload meanwhile: the call still names its customer.
  lists.refreshData();
  ASSERT_TRUE(waitForLeadList(2));
  settle();

  // The first argument tells the calls apart: the screen's own calls here end as 1, 2, 3 and so
  // on, one for each call made. 7 matches none of them, so nothing may be sent.
  callEnds(7, "接通", 30);
  EXPECT_TRUE(changes().empty()) << "another screen's call";
  // A call that did not connect marks the lead as treated all the same, with state 1.
  callEnds(1, "未接通");
  EXPECT_EQ(changes(), Names{"13900000000 1"});
  EXPECT_EQ(pendingMobiles(), Names{}) << "the change went through";
  EXPECT_FALSE(shownSheet()) << "its success dismissed the outcome sheet";
  // Opening, the refresh above, and the reload after the accepted change.
  EXPECT_EQ(leadRequests().size(), 3u);

  takeAnalytics();
  call();
  callEnds(2, "接通", 30);
  // A connected call adds its length and outcome to the statistics; the 30 given above falls into
  // the bracket "0-2".
  EXPECT_EQ(contactStatistics(), (Names{R"({"线索车型":"车0"})", R"({"是否拨打电话":"确定"})",
                              R"({"通话时长":"0-2"})", R"({"是否接通":"是"})"}));

  // A refused change waits, and its not-connected sheet offers the ignore.
  answer("POST", kChangePath, R"({"returncode":1})");
  call();
  callEnds(3, "取消拨打");
  EXPECT_EQ(pendingMobiles(), Names{"13900000000@99"});
  EXPECT_EQ(sheetTitles(), (Names{"忽略该线索", "以后再拨打"}));
  // Kept so that the sheet of the next call can be compared with it.
  auto first = shownSheet();
  const size_t sent = changes().size();
  tapButton("以后再拨打");
  EXPECT_EQ(changes().size(), sent) << "later changes nothing";
  call();
  callEnds(4, "未接通");
  ASSERT_TRUE(shownSheet());
  EXPECT_NE(shownSheet(), first) << "each not-connected call has a sheet of its own";
  // Accepted again before the tap, so the ignore goes through and the reload behind it can send
  // the change that was left waiting.
  answer("POST", kChangePath, kOk);
  tapButton("忽略该线索");
  ASSERT_TRUE(waitForAnswers());
  settle();
  const Names all = changes();
  ASSERT_GE(all.size(), 2u);
  // Only the last two count, because the log still holds the earlier sends, among them the refused
  // ones.
  const Names last(all.end() - 2, all.end());
  EXPECT_EQ(last, (Names{"13900000000 2", "13900000000 1"}))
      << "the ignore, then the reload sends the waiting change";
  EXPECT_TRUE(pendingMobiles().empty());

  takeAnalytics();
  chooseList("已处理");
  // Taken after the switch to the treated list, so anything sent before the call is left out of
  // the comparison.
  const size_t before = changes().size();
  call("客户1");
  callEnds(5, "接通", 12);
  EXPECT_EQ(changes().size(), before) << "a call from the treated list changes nothing";
  closeScreen(std::move(screen));
}

}  // namespace
}  // namespace leadstest
