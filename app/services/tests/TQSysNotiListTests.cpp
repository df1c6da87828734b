// The system notices: paging by the server's total, the load-more footer, a failed page asked
// again, the overlay's cancel, opening unread and read notices with their read mark, the rows'
// look, and the detail of a long notice.

#include <gtest/gtest.h>

#include <utility>

#include "app/services/TQSysNotiCell.h"
#include "app/services/TQSysNotiDetail.h"
#include "app/services/TQSysNotiList.h"
#include "app/services/tests/ServicesScreenTest.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQTopBar.h"
#include "platform/base/value.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/table_view.h"
#include "tests/support/base/test_environment.h"

namespace {

using servicestest::ServicesScreenTest;

// Runs the list of system notices against a server that cuts a given total into pages, and follows
// paging, a broken page, cancelling and the read mark. serve() installs the handler and has to
// come before openList(), because opening the list asks for page 1 at once. Showing the last row
// asks for the next page, so the tests steer paging by scrolling. The list's pageIndex is the page
// to ask for next and moves on only when a page has arrived.
constexpr const char* kNoticesPath = "/wdx/v14/Notice/GetSystemNotice.ashx";
constexpr const char* kReadPath = "/wdx/v14/Notice/SetNoticeReadSate.ashx";

// Notice i of `total`, unread when i is in `unread`.
base::Json noticeAt(int i, std::initializer_list<int> unread = {}) {
  // Ids start at 500, so the msgid of a read mark leads back to the row. State 0 is unread and 1
  // is read. The day is 1 + i % 9, which stays one digit behind the fixed "0": notice 8 gets 09
  // and notice 9 gets 01.
  return {{"id", 500 + i},
          {"categoryname", "审核通知" + std::to_string(i)},
          {"sysmessages", "<p>您的车源<b>已通过</b>审核</p>"},
          {"state", std::find(unread.begin(), unread.end(), i) != unread.end() ? 0 : 1},
          {"sentdate", "2026-12-0" + std::to_string(1 + i % 9) + " 09:30:00"}};
}

class SysNotiListTest : public ServicesScreenTest {
 protected:
  // The server holds `total` notices and answers every page of them; the first request of
  // `failingPage` is cut off half-way.
  void serve(int total, std::initializer_list<int> unread = {}, int failingPage = 0,
             const std::string& gate = {}) {
    // An initializer_list does not own its elements, and the handler runs long after this call, so
    // the rows are copied into a vector that the lambda can keep.
    std::vector<int> unreadRows(unread);
    // Shared, because the lambda captures by value and the flag must last from one request to the
    // next.
    auto failed = std::make_shared<bool>(false);
    server.on("GET", kNoticesPath, [=](const qvtest::ReceivedRequest& request) {
      const int page = std::stoi(request.queryValue("pageindex").value_or("1"));
      const int size = std::stoi(request.queryValue("pagesize").value_or("24"));
      qvtest::Reply reply;
      // Set before the branch below, so a page that is cut off waits at the gate like the others.
      reply.gate = gate;
      // exchange returns the old value: false on the first request of the failing page, which is
      // cut off, and true afterwards, so the retry is answered. Pages count from 1, so a
      // failingPage of 0 never matches.
      if (page == failingPage && !std::exchange(*failed, true)) {
        // Cut off half-way: an answer that never completes.
        reply.body = R"({"returncode": 0, "result": {"notices": []}})";
        reply.drop = qvtest::Reply::Drop::AfterPartialBody;
        reply.dropAfterBytes = 10;
        return reply;
      }
      base::Json notices = base::Json::array();
      // With 30 notices and pages of 24, page 2 runs from 24 to 29. Past the end the loop does not
      // run, and the page is empty.
      for (int i = (page - 1) * size; i < std::min(total, page * size); ++i) {
        base::Json notice = noticeAt(i);
        if (std::find(unreadRows.begin(), unreadRows.end(), i) != unreadRows.end())
          notice["state"] = 0;
        notices.push_back(notice);
      }
      // noticecount is the total over all pages; the list compares it with what it holds to decide
      // whether to ask again.
      reply.body = base::dumpJson(
          {{"returncode", 0}, {"result", {{"notices", notices}, {"noticecount", total}}}});
      return reply;
    });
  }
  TQSysNotiList& openList() {
    list = TQSysNotiList::create(navigator->vMain()->bounds());
    open(list);
    return *list;
  }
  // Showing the row is what may start the next page, so the main loop settles before the caller
  // looks at the requests.
  void scrollToRow(int row) {
    list->tableView()->scrollToRowAtIndexPath(ui::IndexPath::forRow(row, 0),
                                              ui::TableViewScrollPosition::Bottom, false);
    harness->settle();
  }
  // In the order asked and with repeats, so a page asked twice appears twice.
  std::vector<std::string> pagesAsked() {
    std::vector<std::string> pages;
    for (const auto& request : server.requestsFor(kNoticesPath))
      pages.push_back(request.queryValue("pageindex").value_or("?"));
    return pages;
  }
  // Scrolls the row into view first, since the table has no cell for a row out of sight.
  std::shared_ptr<TQSysNotiCell> cellAt(int row) {
    scrollToRow(row);
    return std::dynamic_pointer_cast<TQSysNotiCell>(
        list->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
  }
  void tapRow(int row) { driver().tap(cellAt(row)); }
  // Serves the list and the detail alike, as both are TQTabPageViews; it presses back on whichever
  // is on top.
  void tapBackOfTopScreen() {
    auto top = std::dynamic_pointer_cast<TQTabPageView>(navigator->vMain()->subviews().back());
    driver().tap(top->topBar()->btnLeft());
    qvtest::advance(1);
  }
  void closeList() {
    std::shared_ptr<TQView> screen = std::move(list);
    closeAndCheckFreed(std::move(screen));
  }

  std::shared_ptr<TQSysNotiList> list;
};

TEST_F(SysNotiListTest, PagesWhileTheServersTotalExceedsWhatIsHeld) {
  struct Case {
    int total;
    std::vector<std::string> pages;  // asked once every row was shown
    size_t rows;
    int nextPage;
  };
  // 24 notices fill page 1 exactly and must not lead to a second request, while the 25th does. The
  // next page is one past the last answered, even when that answer was empty: a total of 0 gives
  // 2.
  const Case cases[] = {
      {24, {"1"}, 24, 2},
      {25, {"1", "2"}, 25, 3},
      {0, {"1"}, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.total);
    server.clearRequests();
    serve(c.total);
    openList();
    ASSERT_TRUE(waitForRequests(kNoticesPath, 1));
    // Waits on the page index and not on the rows, since with a total of 0 no row ever comes.
    ASSERT_TRUE(qvtest::runUntil([&] { return list->pageIndex() == 2; }));
    // The size is read again on each pass, so rows added by page 2 during the loop are shown as
    // well.
    for (int row = 0; row < int(list->dataSource().size()); ++row) scrollToRow(row);
    qvtest::runUntil([&] { return list->pageIndex() == c.nextPage; }, 2);
    // Shows the last row once more, to bring out a request too many. The max keeps the row from
    // being -1 for an empty list.
    scrollToRow(std::max(0, int(list->dataSource().size()) - 1));
    qvtest::drainMainLoop();
    EXPECT_EQ(pagesAsked(), c.pages);
    EXPECT_EQ(list->dataSource().size(), c.rows);
    EXPECT_EQ(list->pageIndex(), c.nextPage);
    EXPECT_FALSE(list->canLoadMore());
    const auto first = server.requestsFor(kNoticesPath).front();
    EXPECT_EQ(first.queryValue("pagesize"), "24");
    EXPECT_EQ(first.queryValue("userkey"), "UK-1");
    EXPECT_TRUE(first.queryValue("_sign"));
    // The plain footer is 20 high; the one shown while loading is 40.
    EXPECT_EQ(list->tableView()->tableFooterView()->frame().height(), 20);
    closeList();
  }
}

TEST_F(SysNotiListTest, TheNextPageLoadsUnderItsFooterAndAFailedOneIsAskedAgain) {
  serve(30, {}, 2, "page");
  openList();
  server.openGate("page");
  ASSERT_TRUE(qvtest::runUntil([&] { return list->dataSource().size() == 24; }));
  settleToast();
  EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 24);
  // Closed again after page 1, so that page 2 hangs and its footer can be looked at.
  server.closeGate("page");

  // Index 23 is the last of the 24 rows, and showing it asks for page 2.
  scrollToRow(23);
  ASSERT_TRUE(waitForRequests(kNoticesPath, 2));
  EXPECT_EQ(list->tableView()->tableFooterView(), list->vLoadMore());
  EXPECT_EQ(list->vLoadMore()->frame().height(), 40);
  // Showing the last row again while the page loads asks nothing more.
  scrollToRow(22);
  scrollToRow(23);
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2"}));

  // Lets out the answer to page 2, which breaks off after 10 bytes.
  server.openGate("page");
  ASSERT_TRUE(qvtest::runUntil([&] { return toast().has_value(); }));
  EXPECT_FALSE(toast()->empty());
  EXPECT_NE(list->tableView()->tableFooterView(), list->vLoadMore());
  // The index has not moved, so the next attempt asks for page 2 again and skips nothing.
  EXPECT_EQ(list->pageIndex(), 2);
  EXPECT_TRUE(list->canLoadMore());
  // Row 23 (the 23rd notice, index 22) sits at the bottom of the table.
  qvtest::advance(1);
  const auto& table = *list->tableView();
  const double bottom = table.contentOffset().y + table.bounds().height();
  // The last row now lies just below the visible part, so scrolling to it shows it anew and starts
  // the retry.
  EXPECT_DOUBLE_EQ(bottom, table.rectForRowAtIndexPath(ui::IndexPath::forRow(22, 0)).maxY());
  settleToast();

  scrollToRow(23);
  // The retry brings the six notices of page 2 to the 24 already held.
  ASSERT_TRUE(qvtest::runUntil([&] { return list->dataSource().size() == 30; }));
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "2"}));
  EXPECT_EQ(list->pageIndex(), 3);
  EXPECT_FALSE(list->canLoadMore());
  closeList();
}

TEST_F(SysNotiListTest, TheOverlaysTapCancelsTheFirstLoadSilently) {
  serve(30, {}, 0, "page");
  openList();
  ASSERT_TRUE(waitForRequests(kNoticesPath, 1));
  EXPECT_EQ(toast(), "正在加载...");
  AMToastView::toastView()->onClickCancle();
  qvtest::advance(1);
  harness->settle();
  EXPECT_EQ(toast(), std::nullopt) << "no message";
  // The answer is let out only after the cancel, and must neither fill the list nor move the page
  // index.
  server.openGate("page");
  qvtest::drainMainLoop();
  EXPECT_TRUE(list->dataSource().empty());
  EXPECT_EQ(list->pageIndex(), 1);
  EXPECT_EQ(server.requestsFor(kNoticesPath).size(), 1u);
  closeList();
}

TEST_F(SysNotiListTest, AnUnreadNoticeOpensGreysAtOnceAndIsMarkedReadOnce) {
  serve(3, {0});
  // The server fails the mark on purpose: the row must turn grey and count as read without a good
  // answer.
  server.on("POST", kReadPath, qvtest::Reply::withStatus(500));
  openList();
  ASSERT_TRUE(qvtest::runUntil([&] { return list->dataSource().size() == 3; }));
  settleToast();
  EXPECT_EQ(takeAnalytics(), (std::vector<std::string>{"mineNoticeView"}));

  auto unread = cellAt(0);
  EXPECT_EQ(unread->titleLbl()->textColor(), ui::Color::black());
  EXPECT_EQ(unread->dateLbl()->textColor(), ui::Color::black());
  tapRow(0);
  qvtest::advance(1);
  EXPECT_EQ(stack().back(), "TQSysNotiDetail");
  ASSERT_TRUE(waitForRequests(kReadPath, 1));
  const auto mark = server.requestsFor(kReadPath).front();
  EXPECT_EQ(mark.formValue("msgid"), "500");
  EXPECT_EQ(mark.formValue("userkey"), "UK-1");
  EXPECT_TRUE(mark.formValue("_sign"));
  // The notice held by the list changes too, not just the cell, so the row stays grey when it is
  // drawn again.
  EXPECT_EQ(base::integerValue(base::member(list->dataSource()[0], "state")), 1);
  EXPECT_EQ(cellAt(0)->titleLbl()->textColor(), ui::Color::fromRGB(141, 142, 144));
  // Lets the failed mark finish, so that its outcome could still undo something before the checks
  // below.
  EXPECT_TRUE(waitForExchanges());

  auto detail = std::dynamic_pointer_cast<TQTabPageView>(navigator->vMain()->subviews().back());
  driver().tap(detail->topBar()->btnLeft());
  qvtest::advance(1);
  harness->settle();
  std::weak_ptr<TQView> weakDetail = detail;
  // The test's own reference has to go, or the weak one could not expire.
  detail.reset();
  EXPECT_TRUE(weakDetail.expired()) << "the closed detail is freed";

  // A read notice, also the one just read, opens without a mark.
  for (int row : {0, 1}) {
    settleToast();
    tapRow(row);
    qvtest::advance(1);
    tapBackOfTopScreen();
  }
  qvtest::drainMainLoop();
  EXPECT_EQ(server.requestsFor(kReadPath).size(), 1u);
  // One click for the first opening and two from the loop; nothing was taken in between.
  EXPECT_EQ(takeAnalytics(),
            (std::vector<std::string>{"mineNoticeClick", "mineNoticeClick", "mineNoticeClick"}));

  settleToast();
  tapBackOfTopScreen();
  EXPECT_EQ(takeAnalytics(), (std::vector<std::string>{"mineNoticeBack"}));
  EXPECT_EQ(stack(), (std::vector<std::string>{"TQView"}));
  std::weak_ptr<TQSysNotiList> weakList = list;
  list.reset();
  harness->settle();
  EXPECT_TRUE(weakList.expired()) << "the closed list is freed";
}

TEST_F(SysNotiListTest, ARowShowsItsNoticeInTheGivenPlaces) {
  serve(2);
  openList();
  ASSERT_TRUE(qvtest::runUntil([&] { return list->dataSource().size() == 2; }));
  auto cell = cellAt(0);
  const double width = list->tableView()->bounds().width();
  // The label starts at 20 and is 30 narrower than the table, which leaves 10 free on the right.
  EXPECT_EQ(cell->titleLbl()->frame(), ui::Rect(20, 10, width - 30, 20));
  EXPECT_EQ(cell->titleLbl()->text(), "审核通知0");
  EXPECT_EQ(cell->titleLbl()->font().pointSize(), 15);
  EXPECT_EQ(cell->contentLbl()->text(), "您的车源已通过审核") << "markup removed";
  EXPECT_EQ(cell->contentLbl()->numberOfLines(), 2);
  EXPECT_EQ(cell->contentLbl()->frame().minY(), 30);
  // The text may take two lines in the 40 points between 30 and the date at 70, but a single line
  // shrinks the label to fit.
  EXPECT_LT(cell->contentLbl()->frame().height(), 40) << "one line of text, fitted";
  EXPECT_EQ(cell->dateLbl()->frame(), ui::Rect(20, 70, width - 30, 20));
  EXPECT_EQ(cell->dateLbl()->textAlignment(), ui::TextAlignment::Right);
  EXPECT_EQ(cell->frame().height(), 100);
  closeList();
}

TEST_F(SysNotiListTest, ALongDetailScrollsToTheEndOfItsBody) {
  base::Json notice = noticeAt(0);
  std::string body;
  // Eighty paragraphs are far more than one screen holds, so the body has to scroll.
  for (int i = 0; i < 80; ++i) body += "<p>第" + std::to_string(i) + "条：车源信息须真实有效。</p>";
  notice["sysmessages"] = body;
  // Created directly, without the list and without asking for a read mark, so opening it sends
  // none.
  auto detail = TQSysNotiDetail::create(navigator->vMain()->bounds(), notice);
  open(detail);
  const auto& scroll = *detail->svText();
  EXPECT_GT(scroll.contentSize().height, scroll.bounds().height());
  EXPECT_TRUE(driver().findByText("审核通知0"));
  EXPECT_TRUE(server.requestsFor(kReadPath).empty()) << "made without the flag";
  closeAndCheckFreed(std::move(detail));
}

}  // namespace
