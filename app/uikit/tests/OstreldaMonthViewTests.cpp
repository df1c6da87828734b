// The month grid: column widths for a width and count, rows per month, the cells' columns and
// positions in the week, and selection states for ranges.

#include <gtest/gtest.h>

#include <vector>

#include "app/uikit/OstreldaMonthView.h"
#include "platform/base/time_zone.h"

namespace {

// Checks the geometry of the month grid and the selection states of its cells against values
// worked out by hand. The shared calendar made here fixes the zone and the Monday-first week;
// monthOf and dayOf build days with it, and grid turns a month into a view with rows 60 high. The
// tests then look cells up by day and read frames or states from them. The range test at the end
// needs no view.
const base::Calendar& mondayFirst() {
  static const base::Calendar calendar(*base::TimeZone::named("Asia/Shanghai"), "zh_CN");
  return calendar;
}

OstreldaDay monthOf(int year, int month) { return {mondayFirst(), year, month, 1, 0}; }

std::shared_ptr<OstreldaMonthView> grid(int year, int month, double width = 320) {
  return OstreldaMonthView::create(monthOf(year, month), width, &OstreldaDayView::create, 60);
}

OstreldaDay dayOf(int year, int month, int day) {
  OstreldaDay plain{mondayFirst(), year, month, day, 0};
  return OstreldaDay::dayWithCalendar(plain.date(), mondayFirst());
}

TEST(OstreldaMonthViewTest, ColumnsShareTheWidthInWholePointsWithoutOverflow) {
  struct Case {
    double width;
    // 320 over 7 is 45 with 5 left over, so the first five columns take 46 and the last two 45;
    // 375 is 53 with 4 left over.
    std::vector<double> widths;
  };
  // The extra point goes only while a remainder is left, so 350 is seven columns of 50.
  for (auto c : {Case{320, {46, 46, 46, 46, 46, 45, 45}}, Case{350, {50, 50, 50, 50, 50, 50, 50}},
                 Case{375, {54, 54, 54, 54, 53, 53, 53}}}) {
    SCOPED_TRACE(c.width);
    auto view = grid(2024, 3, c.width);
    EXPECT_EQ(view->calculateColumnWidthsForColumnCount(7), c.widths);
    EXPECT_EQ(view->frame().width(), c.width);
  }
}

TEST(OstreldaMonthViewTest, RowsFollowTheFirstDaysColumn) {
  struct Case {
    // firstColumnX sums the columns before the first day. Six columns before a Sunday are five of
    // 46 and one of 45, hence 6 * 46 - 1 = 275. Rows count the empty places ahead too: December
    // 2024 needs 6 + 31 = 37, so six rows, while March needs 4 + 31 = 35 and fits five.
    int year, month, rows, firstColumnX;
  };
  // February 2021 begins on a Monday (the first column); December 2024 on a Sunday (the last).
  for (auto c : {Case{2021, 2, 4, 0}, Case{2024, 12, 6, 6 * 46 - 1}, Case{2024, 3, 5, 4 * 46}}) {
    SCOPED_TRACE(std::to_string(c.year) + "." + std::to_string(c.month));
    auto view = grid(c.year, c.month);
    EXPECT_EQ(view->frame().height(), c.rows * 60);
    auto first = view->dayViewForDay(dayOf(c.year, c.month, 1));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->frame().minX(), c.firstColumnX);
    EXPECT_EQ(first->frame().minY(), 0);
    EXPECT_EQ(first->displayedText(), "1");
  }
  auto march = grid(2024, 3);
  EXPECT_EQ(march->dayViews().size(), 31u);
  EXPECT_EQ(march->dayViewForDay(dayOf(2024, 3, 4))->positionInWeek(), 0);  // Monday
  EXPECT_EQ(march->dayViewForDay(dayOf(2024, 3, 6))->positionInWeek(), 1);
  EXPECT_EQ(march->dayViewForDay(dayOf(2024, 3, 10))->positionInWeek(), 2);  // Sunday
  EXPECT_FALSE(march->dayViewForDay(dayOf(2024, 4, 1)));
}

TEST(OstreldaMonthViewTest, SelectionStatesMarkTheRangeEnds) {
  auto march = grid(2024, 3);
  // The states read here: 0 outside the range, 1 a range of one day, 2 its first day, 3 a day
  // between, 4 its last day.
  auto states = [&](int from, int to) {
    std::vector<int> out;
    for (int d = from; d <= to; ++d) {
      out.push_back(march->dayViewForDay(dayOf(2024, 3, d))->selectionState());
    }
    return out;
  };
  OstreldaRange single(dayOf(2024, 3, 5), dayOf(2024, 3, 5));
  march->updateDaySelectionStatesForRange(&single);
  EXPECT_EQ(states(4, 6), (std::vector<int>{0, 1, 0}));
  OstreldaRange week(dayOf(2024, 3, 5), dayOf(2024, 3, 9));
  march->updateDaySelectionStatesForRange(&week);
  EXPECT_EQ(states(4, 10), (std::vector<int>{0, 2, 3, 3, 3, 4, 0}));
  // The first end lies outside this grid, so March shows just the last day as 4 and no cell with
  // 2.
  OstreldaRange fromFebruary(dayOf(2024, 2, 27), dayOf(2024, 3, 1));
  march->updateDaySelectionStatesForRange(&fromFebruary);
  EXPECT_EQ(states(1, 2), (std::vector<int>{4, 0}));
  march->updateDaySelectionStatesForRange(nullptr);
  EXPECT_EQ(states(1, 31), std::vector<int>(31, 0));
}

TEST(OstreldaRangeTest, ContainsTheDaysBetweenItsDatesTakenAtCreation) {
  OstreldaRange range(dayOf(2024, 3, 5), dayOf(2024, 3, 9));
  struct Case {
    int day;
    bool inside;
  };
  for (auto c : {Case{4, false}, Case{5, true}, Case{7, true}, Case{9, true}, Case{10, false}}) {
    EXPECT_EQ(range.containsDay(dayOf(2024, 3, c.day)), c.inside) << c.day;
  }
  // Replacing an end keeps the dates that decide what the range contains.
  range.setStartDay(dayOf(2024, 3, 1));
  // The 1st is now reported as the start, yet the 2nd stays outside, because containment still
  // runs from the 5th to the 9th.
  EXPECT_EQ(range.startDay(), dayOf(2024, 3, 1));
  EXPECT_FALSE(range.containsDay(dayOf(2024, 3, 2)));
  EXPECT_FALSE(dayOf(2024, 3, 1) == dayOf(2024, 3, 2));
}

}  // namespace
