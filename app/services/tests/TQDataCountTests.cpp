// The statistics dashboard: the screen of each tier, the chart's scale and drawing, the tabs and
// their caches, the ranges of "上周", "上月" and the calendar on fixed days, and failed answers.

#include <gtest/gtest.h>

#include "app/services/TQCalendarView.h"
#include "app/services/TQDataCount.h"
#include "app/services/TQDataDetail.h"
#include "app/services/tests/StatisticsScreenTest.h"
#include "app/uikit/OstreldaMonthView.h"
#include "app/uikit/TQTopBar.h"
#include "app/web/TQWebViewController.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/table_view.h"
#include "tests/support/base/test_environment.h"

namespace {

using statisticstest::flowItem;
using statisticstest::title;
using statisticstest::kFlowPath;
using statisticstest::kUsagePath;
using statisticstest::reply;
using Names = std::vector<std::string>;

// A label without text reads as "", so it can't be told here from one whose text is empty.
Names texts(const std::vector<std::shared_ptr<ui::Label>>& labels) {
  Names names;
  for (const auto& label : labels) names.push_back(label->text().value_or(""));
  return names;
}

// Fixes the day at 16 November 2016, a Wednesday, and answers both routes with an empty list, so a
// test need only replace the answer it is about. The default range then runs from 17 October, 30
// days earlier.
class DataCountTest : public statisticstest::StatisticsScreenTest {
 protected:
  void SetUp() override {
    StatisticsScreenTest::SetUp();
    setToday(2016, 11, 16);
    answer("GET", kFlowPath, reply({}));
    answer("GET", kUsagePath, reply({}));
  }
  void TearDown() override {
    // The exchange empties the member and passes on the fixture's hold, as the freed check needs.
    // Tests that closed the dashboard themselves leave null here and skip it.
    if (dashboard) closeAndCheckFreed(std::exchange(dashboard, nullptr));
    StatisticsScreenTest::TearDown();
  }
};

// Tiers absent, negative or 0 get the unpaid web page and send no statistics request; 1 and 10 get
// the usage table alone; 11 gets the flow charts first, with the detail button. The cases stand on
// both sides of the steps from 0 to 1 and from 10 to 11.
TEST_F(DataCountTest, TheTierChoosesTheScreenItsFirstRequestAndItsEvent) {
  struct Case {
    std::optional<long long> apa;
    const char* title;
    Names flowAsked;
    Names usageAsked;
    Names events;
    bool detailButton;
  };
  const Names none;
  const Case cases[] = {
      {std::nullopt, "未付费", none, none, none, false},
      {-1, "未付费", none, none, none, false},
      {0, "未付费", none, none, none, false},
      {1, "数据统计", none, {"- 2016-10-17 2016-11-16"}, {R"(mineAnalyticsView {"cate":"营销用量"})"}, false},
      {10, "数据统计", none, {"- 2016-10-17 2016-11-16"}, {R"(mineAnalyticsView {"cate":"营销用量"})"}, false},
      {11, "数据统计", {"20 2016-10-17 2016-11-16"}, none, {R"(mineAnalyticsView {"cate":"车源用量"})"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.apa ? std::to_string(*c.apa) : "absent");
    // Requests and events are cleared for each case, so the full lists can be compared and not
    // just their last entries.
    server.clearRequests();
    takeAnalytics();
    setTier(c.apa);
    TQDataCount& screen = openDashboard();
    EXPECT_EQ(title(screen.topBar()->btnTitle()), c.title);
    EXPECT_EQ(asked(kFlowPath), c.flowAsked);
    EXPECT_EQ(asked(kUsagePath), c.usageAsked);
    EXPECT_EQ(takeAnalytics(), c.events);
    EXPECT_EQ(screen.topBar()->btnRight()->currentTitle() == "明细", c.detailButton);
    if (std::string(c.title) == "未付费") {
      auto page = driver().findByClass("TQWebViewController");
      ASSERT_TRUE(page);
      // The dashboard shows its own bar with the title, so the web page inside it goes without
      // one.
      EXPECT_TRUE(std::static_pointer_cast<TQWebViewController>(page)->hiddenTopBar());
    } else {
      EXPECT_EQ(title(screen.dateBar().start), "    10月17日");
      EXPECT_EQ(title(screen.dateBar().end), "    11月16日");
    }
    if (c.usageAsked.size()) {
      ASSERT_TRUE(screen.dealerTableView());
      // With the flow tabs present the same table is the third page and starts at 750.
      EXPECT_EQ(screen.dealerTableView()->frame().minX(), 0) << "the usage alone is page 0";
    }
    closeAndCheckFreed(std::exchange(dashboard, nullptr));
  }
  // Because of the clearing in the loop, these are the requests of the last case. Tier 11 has to
  // stay last, or there would be no flow request left to check.
  for (const auto& request : server.requestsFor(kFlowPath)) {
    EXPECT_TRUE(request.queryValue("_sign")) << "signed";
    EXPECT_EQ(request.queryValue("userkey"), "UK-1");
  }
}

// Up to 12, the scale has a row per unit; above that it has 12 rows and the step is the greatest
// value divided by 12, rounded up: 13 gives step 2 and top 24, 250 gives step 21 and top 252. The
// height is rows times the row pitch plus 40, and the pitch is the grid spacing plus 1. On the 480
// screen the pitch drops from 28 to 21 from 10 rows on, while 9 rows keep 28.
TEST_F(DataCountTest, ScaleRowsAndGridFollowTheGreatestValueAndTheScreen) {
  struct Case {
    long long greatest;
    double screenHeight;
    double top, step;
    int rows;
    double height, grid;
  };
  const Case cases[] = {
      {11, 667, 11, 1, 11, 11 * 28 + 40, 27},  {12, 667, 12, 1, 12, 12 * 28 + 40, 27},
      {13, 667, 24, 2, 12, 12 * 28 + 40, 27},  {0, 667, 0, 1, 0, 40, 27},
      {250, 667, 252, 21, 12, 12 * 28 + 40, 27}, {10, 480, 10, 1, 10, 10 * 21 + 40, 20},
      {9, 480, 9, 1, 9, 9 * 28 + 40, 27},      {13, 480, 24, 2, 12, 12 * 21 + 40, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.greatest) + " on " + std::to_string(c.screenHeight));
    const auto layout = TQDataCount::chartLayout(c.greatest, c.screenHeight);
    EXPECT_EQ(layout.scale.top, c.top);
    EXPECT_EQ(layout.scale.step, c.step);
    EXPECT_EQ(layout.scale.rows, c.rows);
    EXPECT_EQ(layout.height, c.height);
    EXPECT_EQ(layout.gridSpacing, c.grid);
    // There is a label at both ends of the scale, so one more than rows; with a greatest value of
    // 0 the single "0" is both first and last.
    ASSERT_EQ(layout.scale.labels.size(), std::size_t(c.rows + 1));
    EXPECT_EQ(layout.scale.labels.front(), "0");
    char top[32];
    std::snprintf(top, sizeof top, "%.f", c.top);
    EXPECT_EQ(layout.scale.labels.back(), top);
  }
}

// Type 0 is yesterday, 1 today, 2 and 3 the Monday and Saturday of last week, 4 the first of last
// month and 5 the first of this one. An unknown type, here 9, gives today. The time of day is
// kept, hence 12:00 throughout.
TEST_F(DataCountTest, DateTypesResolveAcrossMonthsAndYears) {
  const base::Calendar calendar = base::Calendar::gregorian();
  const auto resolved = [&](int type, int year, int month, int day) {
    // The clock is moved first, because the moment handed to getDate is read from it.
    setToday(year, month, day);
    // The components are turned into a date and back, so the comparison is made on the calendar
    // day they stand for.
    const base::DateComponents got =
        calendar.components(calendar.date(TQDataCount::getDate(type, base::Date::now(), calendar)));
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", got.year, got.month, got.day,
                  got.hour, got.minute);
    return std::string(text);
  };
  struct Case {
    int type, year, month, day;
    const char* expected;
  };
  // The days are picked for their edges: 1 January steps back into the old year, the weeks cross a
  // month and a year, and 31 March has no counterpart in February.
  const Case cases[] = {
      {0, 2017, 1, 1, "2016-12-31 12:00"},  {1, 2016, 11, 16, "2016-11-16 12:00"},
      {2, 2016, 11, 2, "2016-10-24 12:00"}, {3, 2016, 11, 2, "2016-10-29 12:00"},
      {2, 2017, 1, 3, "2016-12-26 12:00"},  {3, 2017, 1, 3, "2016-12-31 12:00"},
      {4, 2017, 1, 18, "2016-12-01 12:00"}, {5, 2017, 1, 18, "2017-01-01 12:00"},
      {4, 2016, 3, 31, "2016-02-01 12:00"}, {9, 2016, 11, 16, "2016-11-16 12:00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(resolved(c.type, c.year, c.month, c.day), c.expected)
        << "type " << c.type << " on " << c.year << "-" << c.month << "-" << c.day;
}

// The reply runs from newest to oldest; the chart turns it round while the detail keeps it. One
// item has a date without a day, to show that such a date neither breaks the label nor the order.
TEST_F(DataCountTest, NewestFirstReplyIsDrawnOldestAtTheLeftAndHandedToTheDetailSo) {
  setTier(11);
  answer("GET", kFlowPath,
         reply({flowItem("2016-11-03", 30, 13), flowItem("2016-11-02", 8, 3),
                flowItem("2016-11-01", 12, 5), flowItem("2016-10", 1, 1)}));
  TQDataCount& screen = openDashboard();
  auto chart = screen.carChart();
  ASSERT_TRUE(chart);
  // A label is the third part of the date without its leading zero, so "2016-11-03" gives "3".
  EXPECT_EQ(texts(chart->xLabelViews()), (Names{"", "1", "2", "3"}))
      << "a day without a third part has an empty label";
  ASSERT_EQ(chart->lines().size(), 2u);
  // The first line holds pv and the second uv, both from oldest to newest.
  EXPECT_EQ(chart->lines()[0].values, (std::vector<double>{1, 12, 8, 30}));
  EXPECT_EQ(chart->lines()[1].values, (std::vector<double>{1, 5, 3, 13}));
  EXPECT_EQ(chart->lines()[0].color, ui::Color::fromRGB(24, 127, 255));
  EXPECT_EQ(chart->lines()[0].width, 0.5);
  EXPECT_EQ(chart->lines()[1].color, ui::Color::fromRGB(248, 124, 16));
  EXPECT_EQ(chart->lines()[1].width, 1);
  EXPECT_EQ(chart->frame(), ui::Rect(0, 40, 375, 12 * 28 + 40));
  // The greatest value is 30, which is above 12, so the step is 3 and 12 rows reach 36.
  EXPECT_EQ(chart->scale().top, 36);
  EXPECT_EQ(texts(chart->yLabelViews()).back(), "36");
  EXPECT_LT(chart->pointAt(0, 1).x, chart->pointAt(3, 30).x);
  // The y axis grows downwards on screen, so the larger value has the smaller y.
  EXPECT_LT(chart->pointAt(3, 30).y, chart->pointAt(0, 1).y) << "larger values higher";

  tapAndSettle(screen.topBar()->btnRight());
  auto detail = std::dynamic_pointer_cast<TQDataDetail>(navigator->vMain()->subviews().back());
  ASSERT_TRUE(detail);
  // The detail takes its dates from the oldest and the newest item, written as they came, and not
  // from the range that was asked for.
  EXPECT_EQ(title(detail->dateBar().start), "2016-10");
  EXPECT_EQ(title(detail->dateBar().end), "2016-11-03");
  ASSERT_EQ(detail->dataSource().size(), 4u);
  EXPECT_EQ(detail->dataSource().front()["datetimes"], "2016-11-03") << "newest first";
  EXPECT_EQ(takeAnalytics().back(), R"(mineAnalyticsDetail {"cate":"车源流量"})");
  closeAndCheckFreed(std::move(detail));
}

// A month of days at 20 apart needs about 600, more than the 375 of the page, so the plot has to
// scroll and should start at its right end.
TEST_F(DataCountTest, AChartWiderThanItsPageOpensOnTheNewestDay) {
  setTier(11);
  std::vector<base::Json> days;
  for (int day = 31; day >= 1; --day) {
    char text[16];
    std::snprintf(text, sizeof text, "2016-10-%02d", day);
    days.push_back(flowItem(text, day, 1));
  }
  answer("GET", kFlowPath, reply(days));
  TQDataCount& screen = openDashboard();
  const auto& scroll = screen.carChart()->plotScroll();
  // Without this, a chart that fits would have nothing to scroll and the offset check would say
  // little.
  ASSERT_GT(scroll->contentSize().width, scroll->frame().width());
  // Content width less visible width is the furthest the plot can scroll.
  EXPECT_EQ(scroll->contentOffset().x, scroll->contentSize().width - scroll->frame().width());
  const auto& last = screen.carChart()->xLabelViews().back();
  EXPECT_EQ(last->text(), "31");
  EXPECT_LE(last->frame().maxX() - scroll->contentOffset().x, scroll->frame().width())
      << "the newest day shows";
  EXPECT_EQ(screen.carChart()->pointAt(1, 0).x - screen.carChart()->pointAt(0, 0).x, 20);
}

// Follows requests, page position and events across the three tabs. A tab asks when it has no
// items yet; coming back to a loaded one sends no request but still reports its view event.
TEST_F(DataCountTest, TabsAskOnlyForWhatIsNotLoaded) {
  setTier(11);
  answer("GET", kFlowPath, reply({flowItem("2016-11-01", 3, 1)}));
  answer("GET", kUsagePath,
         reply({base::Json{{"datetimes", "2016-11-01"}, {"used", 2}, {"surplus", "8"}, {"cars", 5}}}));
  TQDataCount& screen = openDashboard();
  takeAnalytics();
  tapText("车源流量");
  EXPECT_EQ(asked(kFlowPath).size(), 1u) << "the selected tab sends nothing";
  EXPECT_EQ(takeAnalytics(), Names{});

  tapText("店铺流量");
  EXPECT_EQ(asked(kFlowPath).back(), "10 2016-10-17 2016-11-16");
  EXPECT_EQ(screen.dataType(), TQDataCount::kShopFlow);
  // The pages lie side by side, 375 wide, so the shop's begins at 375 and the usage's at 750.
  EXPECT_EQ(screen.chartArea()->contentOffset().x, 375);
  // Three tabs share 375, so one is 125 wide, and the underline is inset by 20 on both sides: it
  // starts at 145 and is 85 wide.
  EXPECT_EQ(screen.underline()->frame().minX(), 125 + 20);
  EXPECT_EQ(screen.underline()->frame().width(), 125 - 40);
  ASSERT_TRUE(screen.shopChart());
  EXPECT_EQ(screen.shopChart()->frame().minX(), 375);

  tapText("营销用量");
  EXPECT_EQ(asked(kUsagePath).size(), 1u);
  // The usage tab shows a table, so it has neither a detail nor lines for a legend to explain.
  EXPECT_TRUE(screen.topBar()->btnRight()->isHidden());
  EXPECT_TRUE(screen.legend()->isHidden());
  ASSERT_TRUE(screen.dealerTableView());
  EXPECT_EQ(screen.dealerTableView()->frame().minX(), 750);
  EXPECT_NE(driver().dump().find("使用推荐数"), std::string::npos);

  tapText("车源流量");
  tapText("店铺流量");
  EXPECT_EQ(asked(kFlowPath).size(), 2u) << "loaded tabs are not asked again";
  EXPECT_FALSE(screen.legend()->isHidden());
  // Four views are reported for the four changes of tab, though just two of them sent a request.
  EXPECT_EQ(takeAnalytics(), (Names{R"(mineAnalyticsView {"cate":"店铺用量"})",
                                    R"(mineAnalyticsView {"cate":"营销用量"})",
                                    R"(mineAnalyticsView {"cate":"车源用量"})",
                                    R"(mineAnalyticsView {"cate":"店铺用量"})"}));
}

// "上周" runs from Monday to Saturday of the week before, and weeks turn on Sunday: on Sunday 20
// November it is already 14 to 19, while on Saturday 19 it is still 7 to 12. "上月" ends on the
// first day of the current month, so on 18 January it is 1 December to 1 January.
TEST_F(DataCountTest, LastWeekAndLastMonthOnFixedDays) {
  struct Case {
    int year, month, day;
    const char* choice;
    const char* asked;
    const char* startTitle;
    const char* endTitle;
  };
  const Case cases[] = {
      {2016, 11, 16, "上周", "20 2016-11-07 2016-11-12", "    11月7日", "    11月12日"},
      {2016, 11, 20, "上周", "20 2016-11-14 2016-11-19", "    11月14日", "    11月19日"},
      {2016, 11, 19, "上周", "20 2016-11-07 2016-11-12", "    11月7日", "    11月12日"},
      {2016, 11, 2, "上周", "20 2016-10-24 2016-10-29", "    10月24日", "    10月29日"},
      {2017, 1, 18, "上月", "20 2016-12-01 2017-01-01", "    12月1日", "    1月1日"},
      {2016, 11, 16, "上月", "20 2016-10-01 2016-11-01", "    10月1日", "    11月1日"},
  };
  setTier(11);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.day) + " " + c.choice);
    setToday(c.year, c.month, c.day);
    TQDataCount& screen = openDashboard();
    takeAnalytics();
    chooseRange(c.choice);
    // Requests pile up over the cases, so only the newest one is compared; it is the one the
    // choice sent, after the dashboard's first.
    EXPECT_EQ(asked(kFlowPath).back(), c.asked);
    EXPECT_EQ(title(screen.dateBar().start), c.startTitle);
    EXPECT_EQ(title(screen.dateBar().end), c.endTitle);
    // The first event comes from tapping the start button, the second from the choice in the
    // sheet.
    EXPECT_EQ(takeAnalytics(),
              (Names{"mineAnalyticsDateBegin", std::string(c.choice) == "上周"
                                                   ? "mineAnalyticsDateWeek"
                                                   : "mineAnalyticsDateMonth"}));
    closeAndCheckFreed(std::exchange(dashboard, nullptr));
  }
}

// A new range empties the kinds that are not on screen at once, but the kind on screen keeps its
// items and chart until a good answer replaces them.
TEST_F(DataCountTest, NewRangeEmptiesTheOtherKindsAndAFailedReloadKeepsTheChart) {
  setTier(11);
  answer("GET", kFlowPath, reply({flowItem("2016-11-01", 3, 1), flowItem("2016-10-31", 2, 1)}));
  TQDataCount& screen = openDashboard();
  tapText("店铺流量");
  tapText("车源流量");
  // The shop has to hold items here, or finding it empty later would prove nothing.
  ASSERT_EQ(screen.shopCounts().size(), 2u);
  auto chart = screen.carChart();

  answer("GET", kFlowPath,
         base::dumpJson({{"returncode", 1}, {"message", "查询失败"}, {"result", nullptr}}));
  // The end button opens the same sheet as the start button.
  tapAndSettle(screen.dateBar().end);
  // A plain tap, because tapAndSettle would let the toast go before its text is read.
  driver().tap(driver().findOne<ui::Button>("上周"));
  waitForExchanges();
  EXPECT_EQ(toast(), "查询失败");
  settleToast();
  EXPECT_EQ(asked(kFlowPath).back(), "20 2016-11-07 2016-11-12");
  EXPECT_EQ(title(screen.dateBar().start), "    11月7日");
  EXPECT_EQ(screen.carCounts().size(), 2u) << "the old items stay";
  // The same chart object is expected, not merely an equal one built anew.
  EXPECT_EQ(screen.carChart(), chart) << "and so does their chart";
  EXPECT_TRUE(screen.shopCounts().empty());
  EXPECT_TRUE(screen.dealerCounts().empty());

  tapText("店铺流量");
  // The failed answer did not undo the range, and the emptied shop has to ask for its items again.
  EXPECT_EQ(asked(kFlowPath).back(), "10 2016-11-07 2016-11-12") << "asked for the new range";
}

// Opens the calendar twice: confirming without a day leaves range and requests as they were, and
// confirming one day makes it both start and end.
TEST_F(DataCountTest, CustomRangeFromTheCalendar) {
  setTier(11);
  TQDataCount& screen = openDashboard();
  takeAnalytics();
  chooseRange("自定义...");
  auto calendar = std::dynamic_pointer_cast<TQCalendarView>(navigator->vMain()->subviews().back());
  ASSERT_TRUE(calendar);
  EXPECT_EQ(takeAnalytics(),
            (Names{"mineAnalyticsDateBegin", "mineAnalyticsDateCustom", "changeDateView"}));

  // "确定" before any day: nothing changes.
  tapAndSettle(calendar->topBar()->btnRight());
  EXPECT_EQ(asked(kFlowPath).size(), 1u);
  EXPECT_EQ(title(screen.dateBar().start), "    10月17日");
  // Lets go of the first calendar, so that the variable does not keep it alive while the second
  // one is opened.
  calendar.reset();

  chooseRange("自定义...");
  calendar = std::dynamic_pointer_cast<TQCalendarView>(navigator->vMain()->subviews().back());
  ASSERT_TRUE(calendar);
  // The selection is handed to the screen directly, without tapping through months to reach March.
  calendar->calendarViewDidSelectRange(
      *calendar->calendar(),
      OstreldaRange::create(OstreldaDay{.year = 2016, .month = 3, .day = 5},
                            OstreldaDay{.year = 2016, .month = 3, .day = 5}));
  tapAndSettle(calendar->topBar()->btnRight());
  // Dates from the calendar go out without leading zeros, unlike those of the fixed ranges such as
  // 2016-11-07.
  EXPECT_EQ(asked(kFlowPath).back(), "20 2016-3-5 2016-3-5");
  EXPECT_EQ(title(screen.dateBar().start), "    3月5日");
  EXPECT_EQ(title(screen.dateBar().end), "    3月5日");
  // Confirming closes the calendar as well, which leaves the dashboard on top.
  EXPECT_EQ(navigator->vMain()->subviews().back(), dashboard);
}

// The shop tab is the one on screen, so its single item has to outlast both failures, while the
// new range may empty the other kinds.
TEST_F(DataCountTest, FailuresShowTheirMessageAndKeepTheCache) {
  setTier(11);
  answer("GET", kFlowPath, reply({flowItem("2016-11-01", 3, 1)}));
  TQDataCount& screen = openDashboard();
  tapText("店铺流量");
  ASSERT_EQ(screen.shopCounts().size(), 1u);

  struct Case {
    qvtest::Reply reply;
    bool message;  // a message shows, else the toast goes
  };
  // An error code with an empty message shows no toast once the loading one has gone; a server
  // error of 500 does show a message.
  const Case cases[] = {
      {qvtest::Reply::json(R"({"returncode": 3, "message": "", "result": null})"), false},
      {qvtest::Reply::json("{}", 500), true},
  };
  for (const Case& c : cases) {
    server.on("GET", kFlowPath, c.reply);
    tapAndSettle(screen.dateBar().start);
    driver().tap(driver().findOne<ui::Button>("上月"));
    waitForExchanges();
    // Gives the loading toast time to leave or be replaced before it is read.
    qvtest::advance(0.5);
    EXPECT_EQ(toast().has_value(), c.message);
    // Holds without a toast too, since an empty optional differs from any text.
    EXPECT_NE(toast(), "正在加载...");
    settleToast();
    EXPECT_EQ(screen.shopCounts().size(), 1u) << "the cache stays";
  }
}

}  // namespace
