// The share history: pages of thirty, page 1 replacing and later pages appending, a failed page
// asked again, the empty history, both cards' layout, a car share's list of its cars, and the
// record's archive and description.

#include <gtest/gtest.h>

#include "app/distribution/ShareHistoryViewCarCell.h"
#include "app/distribution/ShareHistoryViewStoreCell.h"
#include "app/distribution/TQDealerShareHistory.h"
#include "app/distribution/TQShareCarListView.h"
#include "app/distribution/TQShareHistoryModel.h"
#include "app/distribution/tests/ShareScreenTest.h"
#include "app/market/TQCarListView.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/keyed_archive.h"
#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"
#include "tests/support/base/test_environment.h"

namespace sharetest {
namespace {

// Drives the history screen against a fake server that generates shares by index, so the expected
// rows, pages and ids follow from the total alone. The screen tests install their answers, open
// the screen, scroll or tap it through the fixture's helpers, and compare the requests received
// with the records held. Answers must be in place before openHistory(), because opening already
// asks for page 1. The card and record tests need no screen and build cells or models straight
// from JSON.
constexpr const char* kHistoryPath = "/wdx/v1/dealer/getsharehistory.ashx";
constexpr const char* kShareCarsPath = "/phone/v41/dealer/getsharecarlist.ashx";

// Even indexes give shop shares (type 10) and odd ones car shares (type 20), so row 0 is shop
// share 900 and row 1 is car share 901. The date's last digit comes from i % 9 and stays a single
// digit: index 0 reads "12-01", index 1 reads "12-11".
base::Json shareAt(int i) {
  if (i % 2 == 0)
    return {{"shareid", 900 + i}, {"type", 10}, {"createtimeshow", "12-0" + std::to_string(1 + i % 9)},
            {"dealername", "粤A车行"}, {"content", "粤A车行，Marlento推荐商家"}, {"channeltype", 4},
            {"dealerlogo", "http://img/logo.jpg"}};
  // A car share carries no dealer name, content or logo, which the description test relies on to
  // see absent fields.
  return {{"shareid", 900 + i}, {"type", 20}, {"createtimeshow", "12-1" + std::to_string(i % 9)},
          {"carcount", 45}, {"thumbnailurls", "http://img/1.jpg,http://img/2.jpg"},
          {"channeltype", 1}};
}

class ShareHistoryTest : public ShareScreenTest {
 protected:
  // `total` shares, newest first, the first request of `failingPage` cut off.
  void serve(int total, int failingPage = 0) {
    // The flag sits behind a shared pointer because the lambda is not mutable, and so that copies
    // of the handler would still share one state.
    server.on("GET", kHistoryPath, [total, failingPage, failed = std::make_shared<bool>(false)](
                                       const qvtest::ReceivedRequest& request) {
      const int page = std::stoi(request.queryValue("pageindex").value_or("1"));
      // The exchange runs only when the page matches, so another page does not use up the failure.
      // The first request for that page finds false and is cut off, and later ones find true and
      // get the real answer. Pages count from 1, so the default 0 fails nothing.
      if (page == failingPage && !std::exchange(*failed, true))
        return qvtest::Reply{.body = R"({"returncode": 0})",
                             .drop = qvtest::Reply::Drop::AfterPartialBody,
                             .dropAfterBytes = 5};
      base::Json list = base::Json::array();
      // Page p holds indexes (p - 1) * 30 up to p * 30 - 1, cut at the total. With 45 shares page
      // 2 runs from 30 to 44, which is 15 records; a page past the end is an empty list in a
      // successful answer.
      for (int i = (page - 1) * 30; i < std::min(total, page * 30); ++i) list.push_back(shareAt(i));
      return qvtest::Reply::json(
          base::dumpJson({{"returncode", 0}, {"result", {{"sharelist", list}}}}));
    });
  }
  std::shared_ptr<TQDealerShareHistory> openHistory() {
    auto history = TQDealerShareHistory::create(navigator->vMain()->bounds());
    open(history);
    return history;
  }
  // Scrolls before asking for the cell, so that the row is on screen. The scroll is also how the
  // tests page: bringing the last row of a full page into view makes the screen ask for the next
  // page, and the short wait lets the answer arrive.
  std::shared_ptr<ui::TableViewCell> cellAt(TQDealerShareHistory& history, int row) {
    history.tvHistory()->scrollToRowAtIndexPath(ui::IndexPath::forRow(row, 0),
                                                ui::TableViewScrollPosition::Bottom, false);
    idle(0.1);
    return history.tvHistory()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
  }
  // A request without a page index is listed as "?", so it cannot pass for page 1 here although
  // the handler answers it as such.
  std::vector<std::string> pagesAsked() {
    std::vector<std::string> pages;
    for (const auto& request : server.requestsFor(kHistoryPath))
      pages.push_back(request.queryValue("pageindex").value_or("?"));
    return pages;
  }
};

TEST_F(ShareHistoryTest, PagesOfThirtyAppendAndAPullReplacesFromTheTop) {
  struct Case {
    int total;
    std::vector<std::string> pages;
  };
  // 29 records are a short page, so nothing more is asked. 30 fill the page and leave open whether
  // more follow, so page 2 is asked and comes back empty. With 45, page 2 brings 15 and ends the
  // paging.
  const Case cases[] = {{29, {"1"}}, {30, {"1", "2"}}, {45, {"1", "2"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.total);
    // The server keeps its requests across the loop, and those of the previous total would
    // otherwise show up in pagesAsked().
    server.clearRequests();
    serve(c.total);
    auto history = openHistory();
    EXPECT_EQ(server.requestsFor(kHistoryPath).at(0).queryValue("pagesize"), "30");
    cellAt(*history, std::min(c.total, 30) - 1);
    // Row 44 exists only once page 2 has been appended. Reaching it must not ask for page 3, as
    // the page list below confirms.
    if (c.total > 30) cellAt(*history, c.total - 1);
    EXPECT_EQ(pagesAsked(), c.pages);
    EXPECT_EQ(history->mShareHistories().size(), std::size_t(c.total));
    EXPECT_EQ(history->tvHistory()->tableFooterView(), history->vFooter());
    EXPECT_FALSE(history->vTimeLine()->isHidden());
    // A reload replaces the records and shows the first again.
    history->refreshCarList();
    idle();
    // After a reload of 45 records, 30 remain: page 1 takes the place of both loaded pages instead
    // of being added to them.
    EXPECT_EQ(history->mShareHistories().size(), std::size_t(std::min(c.total, 30)));
    // With a top inset, the resting position at the top is minus that inset, not zero.
    EXPECT_EQ(history->tvHistory()->contentOffset().y, -history->tvHistory()->contentInset().top);
    closeAndCheckFreed(std::move(history));
  }
}

TEST_F(ShareHistoryTest, AFailedPageKeepsTheRowsAndIsAskedAgain) {
  serve(40, 2);
  auto history = openHistory();
  cellAt(*history, 29);
  EXPECT_EQ(history->mShareHistories().size(), 30u);
  EXPECT_TRUE(toast());
  EXPECT_EQ(history->tvHistory()->tableFooterView(), history->vFooter());
  settleToast();
  // Page 2 is asked when row 29 comes into view, so the test leaves the row and returns to it to
  // trigger the request again.
  cellAt(*history, 0);
  cellAt(*history, 29);
  // The failure does not advance the page number: the retry asks for 2 again, and its ten records
  // bring the total to 40.
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "2"}));
  EXPECT_EQ(history->mShareHistories().size(), 40u);
  closeAndCheckFreed(std::move(history));
}

TEST_F(ShareHistoryTest, AnEmptyHistorySaysSoWithoutTheTimeLine) {
  // The answer is still a success with an empty list, so this covers "no results" and not a failed
  // request.
  serve(0);
  auto history = openHistory();
  EXPECT_FALSE(history->labNoData()->isHidden());
  EXPECT_EQ(history->labNoData()->text(), "没有查到相关的结果");
  EXPECT_TRUE(history->vTimeLine()->isHidden());
  closeAndCheckFreed(std::move(history));
}

TEST_F(ShareHistoryTest, CardsShowTheirShareAndTheCountBesideTheLastPicture) {
  struct Case {
    std::string thumbnails;
    int shown;
    double countX;
  };
  // Each further picture moves the count 49 to the right: 76, 125, 174. Without a picture it
  // stands where it does with one, and of five addresses only three are shown.
  const Case cases[] = {
      {"", 0, 76},
      {"http://img/1.jpg", 1, 76},
      {"http://img/1.jpg,http://img/2.jpg", 2, 125},
      {"a,b,c,d,e", 3, 174},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.thumbnails);
    auto cell = ShareHistoryViewCarCell::create(ui::TableViewCellStyle::Default, "c", 375);
    auto share = TQShareHistoryModel::initWithJson(
        {{"type", 20}, {"createtimeshow", "12-01"}, {"thumbnailurls", c.thumbnails},
         {"carcount", 12}});
    cell->makeViewWithModel(*share);
    int visible = 0;
    // Hidden image views are left out of the sum, since the cell may hold more views than the
    // share has pictures.
    for (const auto& view : cell->thumbnails()) visible += view->isHidden() ? 0 : 1;
    EXPECT_EQ(visible, c.shown);
    EXPECT_EQ(cell->labCount()->text(), "本次共分享12辆");
    EXPECT_EQ(cell->labCount()->frame().minX(), c.countX);
    EXPECT_EQ(cell->vBox()->frame(), (ui::Rect{25, 48, 337, 54}));
    EXPECT_EQ(cell->labBadge()->text(), "车源分享");
    // The badge follows the measured width of the time text, so its place is checked relative to
    // the label and not as a fixed number.
    EXPECT_EQ(cell->labBadge()->frame().minX(), cell->labTime()->frame().maxX() + 10);
  }
  auto store = ShareHistoryViewStoreCell::create(ui::TableViewCellStyle::Default, "s", 375);
  store->makeViewWithModel(*TQShareHistoryModel::initWithJson(shareAt(0)));
  EXPECT_EQ(store->labBadge()->text(), "店铺分享");
  EXPECT_EQ(store->labTitle()->text(), "粤A车行");
  EXPECT_EQ(store->labContent()->text(), "粤A车行，Marlento推荐商家");
  EXPECT_EQ(store->labTitle()->frame(), (ui::Rect{54, 10, 278, 15}));
  EXPECT_EQ(store->labContent()->frame().minY(), 31);
}

TEST_F(ShareHistoryTest, ACarShareOpensItsCarsAndAShopShareNothing) {
  serve(2);
  // The handler answers whatever share id it is asked for, so the id is checked on the recorded
  // request further down.
  server.on("GET", kShareCarsPath, [](const qvtest::ReceivedRequest& request) {
    const int page = std::stoi(request.queryValue("pageindex").value_or("1"));
    base::Json cars = base::Json::array();
    for (int i = (page - 1) * 30; i < std::min(45, page * 30); ++i)
      cars.push_back({{"carid", 5000 + i}, {"carname", "车" + std::to_string(i)}});
    return qvtest::Reply::json(base::dumpJson(
        {{"returncode", 0}, {"result", {{"rowcount", 45}, {"pagecount", 2}, {"carlist", cars}}}}));
  });
  auto history = openHistory();
  // Taking the events also empties the list, so the later check sees only what the two taps
  // recorded.
  takeAnalytics();
  driver().tap(cellAt(*history, 0));
  idle();
  // The history is still the topmost view, so the tap on the shop share opened nothing.
  EXPECT_TRUE(navigator->vMain()->subviews().back() == history);
  driver().tap(cellAt(*history, 1));
  idle();
  auto list = std::dynamic_pointer_cast<TQShareCarListView>(navigator->vMain()->subviews().back());
  ASSERT_TRUE(list);
  EXPECT_EQ(takeAnalytics(), std::vector<std::string>{"mineShareHistoryClick"});
  EXPECT_EQ(list->mShareCar(), history->mShareHistories()[1]);
  const auto asked = server.requestsFor(kShareCarsPath);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].queryValue("shareid"), "901");
  EXPECT_EQ(asked[0].queryValue("pagesize"), "30");
  EXPECT_EQ(list->vCarList()->mCarLists().size(), 30u);
  auto table = list->vCarList()->tvCarList();
  table->scrollToRowAtIndexPath(ui::IndexPath::forRow(29, 0), ui::TableViewScrollPosition::Bottom,
                                false);
  idle();
  EXPECT_EQ(list->vCarList()->mCarLists().size(), 45u);
  driver().tap(list->tbTop()->btnLeft());
  std::weak_ptr<TQView> weak = list;
  // The test gives up its own references first; a strong one to the list would keep the weak
  // pointer from expiring.
  list.reset();
  table.reset();
  idle(1);
  EXPECT_TRUE(weak.expired());
  closeAndCheckFreed(std::move(history));
}

TEST_F(ShareHistoryTest, TheRecordKeepsItsChannelInItsArchiveAndDescribesTwelveFields) {
  auto share = TQShareHistoryModel::initWithJson(shareAt(1));
  auto decoded = base::unarchive<std::shared_ptr<TQShareHistoryModel>>(base::archivedData(share));
  ASSERT_TRUE(decoded && *decoded);
  EXPECT_TRUE((*decoded)->isEqualToModel(*share));
  // Checked on its own, so the result does not depend on which fields isEqualToModel() compares.
  EXPECT_EQ((*decoded)->channeltype, 1);
  EXPECT_EQ(share->description(),
            "dealerid : (null)\ncontent : (null)\nappid : (null)\ncreatetimeshow : 12-11\n"
            "channeltype : 1\nthumbnailurls : http://img/1.jpg,http://img/2.jpg\n"
            "dealername : (null)\ntype : 20\ncreatetime : (null)\nshareid : 901\n"
            "dealerlogo : (null)\ncarcount : 45\n");
  // A null JSON value still gives a usable record, one without any fields set.
  EXPECT_TRUE(TQShareHistoryModel::initWithJson(base::Json())->dictionary().empty());
}

}  // namespace
}  // namespace sharetest
