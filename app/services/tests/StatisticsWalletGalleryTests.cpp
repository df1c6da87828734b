// The gallery of the statistics and the wallet: the dashboard of each tier, both flow charts, the
// usage table, the detail, the calendar with a range, the wallet with amounts in ten-thousands,
// and the points and help pages, written to <build>/gallery/services/<Class>-<state>.png.

#include <gtest/gtest.h>

#include "app/core/network/APIServers.h"
#include "app/services/TQCalendarView.h"
#include "app/services/TQDataDetail.h"
#include "app/services/TQPointsViewController.h"
#include "app/services/TQSaleHelpView.h"
#include "app/services/TQWalletController.h"
#include "app/services/tests/StatisticsScreenTest.h"
#include "app/uikit/TQTopBar.h"
#include "app/web/TQWebViewController.h"
#include "platform/ui/button.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/gallery.h"

namespace {

using statisticstest::flowItem;
using statisticstest::kFlowPath;
using statisticstest::kUsagePath;
using statisticstest::reply;

// Makes the 31 days of October, newest first as the route's replies are in these tests. uv lies
// between 4 and 22, and pv adds 0 to 36 to it, so pv is not below uv. With shift 0, day 31 gives
// uv 4 + 217 % 19 = 12 and pv 12 + 403 % 37 = 45. Another shift gives other curves.
std::vector<base::Json> month(int shift) {
  std::vector<base::Json> items;
  for (int day = 31; day >= 1; --day) {
    char text[16];
    std::snprintf(text, sizeof text, "2016-10-%02d", day);
    const long long uv = 4 + (day * 7 + shift) % 19;
    items.push_back(flowItem(text, uv + (day * 13 + shift) % 37, uv));
  }
  return items;
}

class StatisticsWalletGalleryTest : public statisticstest::StatisticsScreenTest {
 protected:
  // The base set-up comes first, and the two page addresses then point at the test server, so that
  // the web screens load what page() serves.
  void SetUp() override {
    StatisticsScreenTest::SetUp();
    setToday(2016, 11, 16);
    APIServers::setAddress(APIServers::kWebPages, server.baseUrl());
    APIServers::setAddress(APIServers::kMobilePages, server.baseUrl());
  }
  // Closes whatever was added last, so the calls have to match the screens opened. The wait lets
  // the closing end before the next picture is taken.
  void closeTop() {
    navigator->closeView(navigator->vMain()->subviews().back(), 0);
    qvtest::advance(1);
    harness->settle();
  }
  // The title matters beyond looks: titled() waits for it to know that the document has come in.
  void page(const std::string& path, const std::string& title, const std::string& body) {
    server.on("GET", path,
              qvtest::Reply::text("<html><head><meta charset='utf-8'><title>" + title +
                                      "</title></head><body style='font-size:15px'>" + body +
                                      "</body></html>",
                                  "text/html; charset=utf-8"));
  }
  static bool titled(const TQWebViewController& screen, const std::string& title) {
    // The web engine loads in its own time, so this polls the bar's title, up to a limit of 30,
    // instead of advancing the test clock.
    return qvtest::runUntil(
        [&] { return screen.tbTop()->btnTitle()->currentTitle() == title; }, 30);
  }

  qvtest::Gallery gallery{"services"};
};

TEST_F(StatisticsWalletGalleryTest, DashboardDetailCalendarWalletPointsAndHelp) {
  answer("GET", kFlowPath, reply(month(0)));
  std::vector<base::Json> usage;
  // Newest first, with a zero put before days under 10. Day 16 gives used 0, surplus 14 and cars
  // 2.
  for (int day = 16; day >= 1; --day)
    usage.push_back({{"datetimes", "2016-11-" + std::string(day < 10 ? "0" : "") +
                                       std::to_string(day)},
                     {"used", day % 4},
                     {"surplus", 30 - day},
                     {"cars", day % 4 + 2}});
  answer("GET", kUsagePath, reply(usage));
  page("/pages/wdx/hcshelp.html", "未付费", "<h3>数据统计</h3><p>开通付费会员后可查看车源与店铺流量。</p>");

  setTier(-1);
  openDashboard();
  // The condition is never true, so this runs for its whole length and gives the unpaid page time
  // to load and paint.
  qvtest::runUntil([] { return false; }, 1);
  gallery.add("TQDataCount", "unpaid", *dashboard);
  closeTop();
  setTier(5);
  openDashboard();
  gallery.add("TQDataCount", "usage-only", *dashboard);
  closeTop();

  setTier(11);
  TQDataCount& screen = openDashboard();
  gallery.add("TQDataCount", "car-flow", screen);
  // The new answer has to be in place before the tap, because the tab sends its request at once.
  // Shift 11 makes the shop's curves differ from the car's.
  answer("GET", kFlowPath, reply(month(11)));
  tapText("店铺流量");
  gallery.add("TQDataCount", "shop-flow", screen);
  tapText("营销用量");
  gallery.add("TQDataCount", "usage-table", screen);
  // The usage tab hides the bar's right button, so the detail has to be opened from a flow tab.
  tapText("车源流量");
  tapAndSettle(screen.topBar()->btnRight());
  gallery.addScreen("TQDataDetail", "month");
  closeTop();

  chooseRange("自定义...");
  auto calendar = std::dynamic_pointer_cast<TQCalendarView>(navigator->vMain()->subviews().back());
  ASSERT_TRUE(calendar);
  // No day is tapped here: the range is set on the month view and then handed to the screen
  // directly, so both are given 7 to 12 November.
  calendar->calendar()->setSelectedRange(
      OstreldaRange::create(OstreldaDay{.year = 2016, .month = 11, .day = 7},
                            OstreldaDay{.year = 2016, .month = 11, .day = 12}));
  calendar->calendarViewDidSelectRange(*calendar->calendar(), calendar->calendar()->selectedRange());
  harness->settle();
  gallery.addScreen("TQCalendarView", "range");
  // The first call closes the calendar and the second the dashboard beneath it; then the fixture's
  // own hold is dropped.
  closeTop();
  closeTop();
  dashboard.reset();

  // Both amounts are far above 10000, the first being about 123.46 ten-thousands and the second
  // about 1234.57.
  answer("GET", "/wdx/v13/wallet/GetSummaryInfo.ashx",
         R"({"returncode": 0, "result": {"balance": 1234567.89, "totalfreezeamount": 12345678.9}})");
  open(TQWalletController::create(navigator->vMain()->bounds()));
  waitForExchanges();
  gallery.addScreen("TQWalletController", "ten-thousands");
  closeTop();

  page("/integral/myintegral.html", "我的积分", "<h1 style='text-align:center'>12</h1><p>当前可用积分</p>");
  auto points = TQPointsViewController::create(navigator->vMain()->bounds());
  open(points);
  ASSERT_TRUE(titled(*points, "我的积分"));
  // The title can arrive before the body is painted, so the picture waits a little longer.
  qvtest::runUntil([] { return false; }, 0.5);
  gallery.addScreen("TQPointsViewController", "loaded");
  closeTop();
  // The local hold was needed for reading the title and would otherwise keep the closed screen
  // alive to the end of the test.
  points.reset();

  page("/help/dealer/index.html", "帮助中心", "<p><a href='/help/dealer/publish.html'>如何发布车源</a></p>");
  auto help = TQSaleHelpView::create(navigator->vMain()->bounds());
  open(help);
  ASSERT_TRUE(titled(*help->vWebView(), "帮助中心"));
  qvtest::runUntil([] { return false; }, 0.5);
  gallery.addScreen("TQSaleHelpView", "loaded");
  closeTop();
}

}  // namespace
