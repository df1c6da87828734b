// The car share: paging by the server's total, batch mode with its bar and ticks, a selection
// that survives reloads without doubling, the share of the ticked cars to the silent reload with
// the new counts, a failed next page asked again, and a car's detail outside batch mode.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "app/distribution/ShareCarInfoCell.h"
#include "app/distribution/TQDealerShareCarView.h"
#include "app/distribution/TQSNSHelper.h"
#include "app/distribution/tests/ShareScreenTest.h"
#include "app/records/TQCarInfoModel.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/table_view.h"
#include "tests/support/base/test_environment.h"

namespace sharetest {
namespace {

constexpr const char* kCarsPath = "/wdx/v1/car/getcarinfolist_new.ashx";

// Car i has id 7000 + i and stands in row i, so ids and rows convert directly throughout the
// tests.
class ShareCarViewTest : public ShareScreenTest {
 protected:
  // The dealer's `total` cars on sale, car i shared `shares[i]` times (0 when not listed); the
  // first request of `failingPage` is cut off.
  void serveCars(int total, int failingPage = 0) {
    // The flag lives behind a shared pointer because the lambda is not mutable and the value must
    // outlast a single request. `shares` is read through `this` on every request, so a test can
    // change the counts between two loads.
    server.on("GET", kCarsPath, [this, total, failingPage,
                                 failed = std::make_shared<bool>(false)](
                                    const qvtest::ReceivedRequest& request) {
      const int page = std::stoi(request.queryValue("pageindex").value_or("1"));
      const int size = std::stoi(request.queryValue("pagesize").value_or("30"));
      // std::exchange returns the old value: false on the first request of the failing page, which
      // is cut off, and true from then on, so a retry is served. Other pages do not use up the
      // flag, and the default 0 matches no page, as they count from 1.
      if (page == failingPage && !std::exchange(*failed, true))
        return qvtest::Reply{.body = R"({"returncode": 0, "result": {}})",
                             .drop = qvtest::Reply::Drop::AfterPartialBody,
                             .dropAfterBytes = 10};
      base::Json cars = base::Json::array();
      // Page 2 of 31 cars with size 30 runs from i = 30 to below 31, a single car. A page past the
      // end gives an empty list.
      for (int i = (page - 1) * size; i < std::min(total, page * size); ++i) {
        const int id = 7000 + i;
        cars.push_back({{"carid", id},
                        {"carname", "车" + std::to_string(i)},
                        {"imgurls", "http://img/" + std::to_string(id) + "a.jpg,http://img/b.jpg"},
                        {"sharetimes", shares.count(id) ? shares[id] : 0},
                        {"state", 1}});
      }
      // `rowcount` is the total of all pages, not the length of this one; the view compares
      // against it to decide whether to ask for more.
      return qvtest::Reply::json(base::dumpJson(
          {{"returncode", 0}, {"result", {{"rowcount", total}, {"carlist", cars}}}}));
    });
  }
  std::shared_ptr<TQDealerShareCarView> openCars() {
    auto view = TQDealerShareCarView::create(navigator->vMain()->bounds());
    open(view);
    return view;
  }
  // Scrolls the row to the bottom edge before looking its cell up. The scrolling has an effect of
  // its own: bringing the last loaded row into view is what asks for the next page.
  std::shared_ptr<ShareCarInfoCell> cellAt(TQDealerShareCarView& view, int row) {
    view.vTable()->scrollToRowAtIndexPath(ui::IndexPath::forRow(row, 0),
                                          ui::TableViewScrollPosition::Bottom, false);
    idle(0.1);
    return std::dynamic_pointer_cast<ShareCarInfoCell>(
        view.vTable()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
  }
  void tapRow(TQDealerShareCarView& view, int row) {
    driver().tap(cellAt(view, row));
    idle(0.4);
  }
  // Page numbers in the order the server received them, so repeated requests show as repeated
  // entries.
  std::vector<std::string> pagesAsked() {
    std::vector<std::string> pages;
    for (const auto& request : server.requestsFor(kCarsPath))
      pages.push_back(request.queryValue("pageindex").value_or("?"));
    return pages;
  }

  // Car id to share count; a car that is not listed counts as 0.
  std::map<int, int> shares;
};

TEST_F(ShareCarViewTest, PagesOfThirtyWhileTheTotalIsNotReached) {
  struct Case {
    int total;
    std::vector<std::string> pages;  // once every row has shown
    double footer;                   // the footer's height then
    bool hint;
  };
  // 30 cars fill the first page exactly, so no second request follows and the footer has no
  // height. One more car brings page 2. 12 cars also need just one page but keep a footer of 40,
  // and an empty list shows the hint, with its footer left unchecked.
  const Case cases[] = {
      {30, {"1"}, 0, false},
      {31, {"1", "2"}, 40, false},
      {12, {"1"}, 40, false},
      {0, {"1"}, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.total);
    // Drops the requests of the case before, so that .at(0) is the first one of this view.
    server.clearRequests();
    serveCars(c.total);
    auto view = openCars();
    const auto first = server.requestsFor(kCarsPath).at(0);
    EXPECT_EQ(first.queryValue("pagesize"), "30");
    EXPECT_EQ(first.queryValue("liststate"), "1");
    EXPECT_EQ(first.queryValue("isshare"), "1");
    // Goes down in steps of ten rows as a user would. For 31 cars it visits 9, 19, 29 and 30: row
    // 29 has to show first, since row 30 exists only once page 2 has arrived.
    for (int row = 0; row < c.total; row += 10) cellAt(*view, std::min(row + 9, c.total - 1));
    if (c.total > 0) cellAt(*view, c.total - 1);
    EXPECT_EQ(pagesAsked(), c.pages);
    EXPECT_EQ(view->arrTable().size(), std::size_t(c.total));
    EXPECT_EQ(!view->hintLabel()->isHidden(), c.hint);
    if (c.total > 0) {
      EXPECT_EQ(view->vTable()->tableFooterView()->frame().height(), c.footer);
    }
    closeAndCheckFreed(std::move(view));
  }
}

TEST_F(ShareCarViewTest, AFailedNextPageIsAskedAgainWhenTheLastRowShowsAgain) {
  // 45 cars make a full page and one of 15; the first request for the second is cut off.
  serveCars(45, 2);
  auto view = openCars();
  cellAt(*view, 29);
  EXPECT_EQ(toast(), "链接失败，请稍后重试");
  // The index moves on only with a page that arrived. It stays at 1 here, so the next attempt asks
  // for 2 again and skips nothing.
  EXPECT_EQ(view->pageIndex(), 1);
  EXPECT_EQ(view->vTable()->tableFooterView(), view->vFooter());
  settleToast();
  // Row 29 must leave the screen and come back, because its showing is what triggers the request.
  cellAt(*view, 0);
  cellAt(*view, 29);
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "2"}));
  EXPECT_EQ(view->arrTable().size(), 45u);
  closeAndCheckFreed(std::move(view));
}

TEST_F(ShareCarViewTest, BatchModeTicksCarsByTheSelectionAloneAcrossReloads) {
  shares = {{7001, 3}};
  serveCars(5);
  auto view = openCars();
  // Outside batch mode the cells stand at 0 and show their count when shared.
  EXPECT_TRUE(cellAt(*view, 0)->vShareCount()->isHidden());
  EXPECT_FALSE(cellAt(*view, 1)->vShareCount()->isHidden());
  EXPECT_EQ(cellAt(*view, 1)->labCount()->text(), "3");
  EXPECT_EQ(cellAt(*view, 1)->vCellMain()->frame().minX(), 0);

  // The same button enters and leaves batch mode; its title tells which of the two comes next.
  driver().tap(view->tbTop()->btnRight());
  idle(0.4);
  EXPECT_EQ(view->tbTop()->btnRight()->titleForState(ui::ControlState::Normal), "取消分享");
  // The bar takes the lowest 44 points of a 667 high screen, from 623 down, and the table shrinks
  // by as much so that its last rows are not covered.
  EXPECT_EQ(view->vShareBar()->frame(), (ui::Rect{0, 623, 375, 44}));
  EXPECT_EQ(view->vTable()->frame().height(), 667 - 64 - 44);
  EXPECT_FALSE(view->btnBarShare()->isEnabled());
  auto cell = cellAt(*view, 2);
  EXPECT_EQ(cell->vCellMain()->frame().minX(), 46);
  EXPECT_FALSE(cell->ivChecked()->isHidden());
  EXPECT_EQ(cell->ivChecked()->frame().origin, (ui::Point{-34, 37}));

  tapRow(*view, 3);
  tapRow(*view, 1);
  // The selection keeps the order of the taps, not of the rows: row 3 was ticked before row 1.
  EXPECT_EQ(view->arrCarIDs(), (std::vector<base::Json>{7003, 7001}));
  EXPECT_TRUE(view->btnBarShare()->isEnabled());
  EXPECT_TRUE(cellAt(*view, 3)->checked());
  EXPECT_FALSE(cellAt(*view, 3)->vMask()->isHidden());
  // After a reload the ticks stand and a tap on a ticked car takes it out, once.
  view->refreshTableList();
  idle();
  EXPECT_TRUE(cellAt(*view, 3)->checked());
  tapRow(*view, 3);
  EXPECT_EQ(view->arrCarIDs(), (std::vector<base::Json>{7001}));
  EXPECT_FALSE(cellAt(*view, 3)->checked());
  tapRow(*view, 1);
  EXPECT_TRUE(view->arrCarIDs().empty());
  // The ids and the selected cars are two lists that have to empty together, and the share button
  // follows them.
  EXPECT_TRUE(view->arrSelected().empty());
  EXPECT_FALSE(view->btnBarShare()->isEnabled());

  // Leaving batch mode unticks and empties the selection.
  tapRow(*view, 0);
  driver().tap(view->tbTop()->btnRight());
  idle(0.4);
  EXPECT_EQ(view->tbTop()->btnRight()->titleForState(ui::ControlState::Normal), "批量分享");
  EXPECT_TRUE(view->arrCarIDs().empty());
  EXPECT_FALSE(cellAt(*view, 0)->checked());
  // At 667 the bar lies just below the visible screen.
  EXPECT_EQ(view->vShareBar()->frame().minY(), 667);
  EXPECT_EQ(cellAt(*view, 0)->vCellMain()->frame().minX(), 0);
  closeAndCheckFreed(std::move(view));
}

TEST_F(ShareCarViewTest, TheTickedCarsAreSharedAndTheListReloadsSilentlyWithTheirNewCounts) {
  serveCars(4);
  answer("POST", kAddSharePath,
         {{"returncode", 0}, {"result", {{"shareurl", "http://m.example/s/77"}, {"shareid", 77}}}});
  // The new counts are in place before the report is answered, so the reload that follows it
  // already fetches them.
  server.on("POST", kUpdateSharePath, [this](const qvtest::ReceivedRequest&) {
    shares = {{7002, 1}, {7000, 1}};
    return qvtest::Reply::json(R"({"returncode": 0, "result": {}})");
  });
  auto view = openCars();
  driver().tap(view->tbTop()->btnRight());
  idle(0.4);
  // Row 2 goes first on purpose: the order shows in the ids sent, 7002 before 7000, and in whose
  // photo is shared.
  tapRow(*view, 2);
  tapRow(*view, 0);
  driver().tap(view->btnBarShare());
  idle();
  const auto records = server.requestsFor(kAddSharePath);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].formValue("type"), "20");
  EXPECT_EQ(records[0].formValue("carids"), "7002,7000");
  EXPECT_EQ(records[0].formValue("title"), "粤A车行最新优质车源");
  EXPECT_EQ(records[0].formValue("content"), "粤A车行最新优质车源，Marlento推荐商家 #Marlento# ");
  auto helper = view->snsHelper();
  ASSERT_TRUE(helper && helper->isShareViewOpen());
  EXPECT_EQ(helper->imageURL(), "http://img/7002a.jpg") << "the first ticked car's first photo";

  const auto timeline = shareTo(*helper, "wxtimeline");
  EXPECT_EQ(timeline.messengerTimeline.title, "粤A车行最新优质车源");
  EXPECT_EQ(timeline.messengerTimeline.url, "http://m.example/s/77");
  // The share is reported with the id 77 that the record request returned, so the record has to be
  // made before the share.
  auto reports = server.requestsFor(kUpdateSharePath);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].formValue("channeltype"), "5");
  EXPECT_EQ(reports[0].formValue("shareid"), "77");
  // The silent reload: no loading toast over the success toast, fresh counts, ticks kept.
  EXPECT_EQ(server.requestsFor(kCarsPath).size(), 2u);
  EXPECT_EQ(toast(), "分享成功");
  EXPECT_EQ(cellAt(*view, 2)->labCount()->text(), "1");
  EXPECT_TRUE(cellAt(*view, 2)->checked());
  settleToast();

  // Text message: the chat texts and the link stay out of it.
  const auto sms = [&] {
    driver().tap(view->btnBarShare());
    idle();
    return shareTo(*helper, "sms");
  }();
  EXPECT_EQ(sms.textMessage.text, "粤A车行最新优质车源，Marlento推荐商家 #Marlento# http://m.example/s/77");
  EXPECT_EQ(sms.link, "");
  EXPECT_EQ(server.requestsFor(kAddSharePath).size(), 2u) << "every share makes a record";
  settleToast();
  closeAndCheckFreed(std::move(view));
}

TEST_F(ShareCarViewTest, OutsideBatchModeACarOpensItsDetail) {
  serveCars(3);
  // Opening the detail page loads the car from this path; the answer carries a success code and no
  // data.
  server.on("GET", "/phone/v41/car/getcarinfo.ashx", qvtest::Reply::json(R"({"returncode": 0})"));
  auto view = openCars();
  tapRow(*view, 1);
  auto detail = std::dynamic_pointer_cast<TQView>(navigator->vMain()->subviews().back());
  ASSERT_TRUE(detail && detail->isKindOfClass("TQCarDetailView"));
  // The detail lies on top of the list, so it is closed first; moving the pointers hands over the
  // last holds, which the check for freeing needs.
  closeAndCheckFreed(std::move(detail));
  closeAndCheckFreed(std::move(view));
}

}  // namespace
}  // namespace sharetest
