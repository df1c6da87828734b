// The statistics' detail list and date-range screen: the detail's order, date titles and
// toggling buttons, the rows' columns, and the calendar's taps, answer and events.

#include <gtest/gtest.h>

#include "app/services/TQCalendarView.h"
#include "app/services/TQDataDetail.h"
#include "app/services/TQDataDetailCell.h"
#include "app/services/tests/StatisticsScreenTest.h"
#include "app/uikit/OstreldaMonthView.h"
#include "app/uikit/TQTopBar.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"
#include "tests/support/base/test_environment.h"

namespace {

using statisticstest::expectFreed;
using statisticstest::flowItem;
using statisticstest::title;
using Names = std::vector<std::string>;

// Hears the calendar's answer.
class RangeListener : public TQCalendarDelegate {
 public:
  // Writes both days into one string without padding the numbers, so 4 to 20 November 2016 reads
  // "2016-11-4 2016-11-20". A day that isn't given becomes "none".
  void calendarViewDidSelectedStartDate(TQCalendarView&,
                                        const std::optional<base::DateComponents>& start,
                                        const std::optional<base::DateComponents>& end) override {
    const auto text = [](const std::optional<base::DateComponents>& day) {
      return day ? std::to_string(day->year) + "-" + std::to_string(day->month) + "-" +
                       std::to_string(day->day)
                 : std::string("none");
    };
    answers.push_back(text(start) + " " + text(end));
  }
  // Answers pile up over the calendars that share a listener, so the newest is always the last.
  Names answers;
};

class StatisticsDetailTest : public statisticstest::StatisticsScreenTest {
 protected:
  // Looks in the month visible at the moment of the call. The grid can also hold days of the
  // neighbouring months, so the number alone isn't enough and the view has to belong to the
  // current month. A missing day is reported as a failure and gives null.
  std::shared_ptr<OstreldaDayView> dayView(const TQCalendarView& screen, int day) {
    const auto& calendar = screen.calendar();
    const auto month = calendar->monthViews().at(
        OstreldaView::monthViewKeyForMonth(calendar->visibleMonth()));
    for (const auto& view : month->dayViews())
      if (view->isInCurrentMonth() && view->day().day == day) return view;
    ADD_FAILURE() << "no day " << day;
    return nullptr;
  }
};

TEST_F(StatisticsDetailTest, DetailListsNewestFirstUnderTheDaysAsHandedOver) {
  auto detail = TQDataDetail::create(navigator->vMain()->bounds());
  open(detail);
  EXPECT_EQ(title(detail->dateBar().start), "") << "no placeholder days";
  // An empty list must be accepted too and leave the titles empty.
  detail->setDataSource({});
  EXPECT_EQ(title(detail->dateBar().end), "");

  std::vector<base::Json> items;
  // The days go in oldest first, with counts of three times the day and the day itself, so a row's
  // numbers tell which day it shows.
  for (int day = 1; day <= 31; ++day) {
    char text[16];
    std::snprintf(text, sizeof text, "2016-10-%02d", day);
    items.push_back(flowItem(text, day * 3, day));
  }
  detail->setDataSource(items);
  harness->settle();
  // The titles follow the order handed over, first item to last, while the table turns it round:
  // row 0 is 31 October with 31 × 3 = 93 and 31.
  EXPECT_EQ(title(detail->dateBar().start), "2016-10-01");
  EXPECT_EQ(title(detail->dateBar().end), "2016-10-31");
  ASSERT_EQ(detail->tableView()->numberOfRowsInSection(0), 31);
  auto first = std::dynamic_pointer_cast<TQDataDetailCell>(
      detail->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->dateLbl()->text(), "2016-10-31");
  EXPECT_EQ(first->lookCountLbl()->text(), "93");
  EXPECT_EQ(first->customerCountLbl()->text(), "31");

  // The buttons only toggle, one at a time.
  struct Step {
    std::shared_ptr<ui::Button> tapped;
    bool start, end;
  };
  // The steps build on each other: start is selected, end then takes the selection over, and a
  // second tap on end leaves neither selected.
  const Step steps[] = {{detail->dateBar().start, true, false},
                        {detail->dateBar().end, false, true},
                        {detail->dateBar().end, false, false}};
  for (const Step& step : steps) {
    tapAndSettle(step.tapped);
    EXPECT_EQ(detail->dateBar().start->isSelected(), step.start);
    EXPECT_EQ(detail->dateBar().end->isSelected(), step.end);
  }
  // Tapping the buttons has changed only the selection; the days in the titles are still those of
  // the data.
  EXPECT_EQ(title(detail->dateBar().start), "2016-10-01");
  tapAndSettle(detail->topBar()->btnLeft());
  EXPECT_EQ(stack(), (Names{"TQView"}));
  expectFreed(std::move(detail));
}

TEST_F(StatisticsDetailTest, RowsShareTheWidthInTheirColumns) {
  struct Case {
    bool custom;
    double width;
    std::vector<std::pair<double, double>> columns;  // x and width
  };
  // In the custom style, 10 is left free and the date column gets 10 more than the others: (320 -
  // 20) / 4 = 75 with a first column of 85, and (375 - 20) / 4 = 88.75 with one of 98.75. The
  // plain style divides the width evenly, 375 / 3 = 125.
  const Case cases[] = {
      {true, 320, {{10, 85}, {95, 75}, {170, 75}, {245, 75}}},
      {true, 375, {{10, 98.75}, {108.75, 88.75}, {197.5, 88.75}, {286.25, 88.75}}},
      {false, 375, {{0, 125}, {125, 125}, {250, 125}}},
  };
  for (const Case& c : cases) {
    auto cell = c.custom ? TQDataDetailCell::initWithCustomStyle("cell", c.width)
                         : TQDataDetailCell::initWithStyle("cell", c.width);
    cell->layoutIfNeeded();
    std::vector<std::shared_ptr<ui::Label>> labels{cell->dateLbl(), cell->lookCountLbl(),
                                                   cell->customerCountLbl()};
    if (c.custom) labels.push_back(cell->tuijianLbl());
    // The fourth label exists only in the custom style and is null in the plain one.
    EXPECT_EQ(cell->tuijianLbl() != nullptr, c.custom);
    // Must stop the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(labels.size(), c.columns.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
      EXPECT_DOUBLE_EQ(labels[i]->frame().minX(), c.columns[i].first) << c.width << " " << i;
      EXPECT_DOUBLE_EQ(labels[i]->frame().width(), c.columns[i].second) << c.width << " " << i;
      EXPECT_EQ(labels[i]->frame().height(), TQDataDetailCell::kRowHeight);
    }
  }
}

TEST_F(StatisticsDetailTest, CalendarHandsOverTheTappedDaysInOrder) {
  // Fixes today, as the calendar opens on the current month and shows today in both titles until a
  // day is tapped.
  setToday(2016, 11, 16);
  struct Case {
    std::vector<int> taps;
    const char* answer;
    bool startSelected;
    const char* startTitle;
    const char* endTitle;
  };
  // One tap makes a range of a single day. A second tap completes it, and the earlier day becomes
  // the start whatever the order, so 20 then 4 gives 4 to 20. A third tap drops the range and
  // begins a new one, so 3, 8, 25 leaves only 25. Day 28 lies after today and is accepted too.
  const Case cases[] = {
      {{}, "none none", false, "    11月16日", "    11月16日"},
      {{9}, "2016-11-9 2016-11-9", true, "    11月9日", "    11月9日"},
      {{20, 4}, "2016-11-4 2016-11-20", false, "    11月4日", "    11月20日"},
      {{3, 8, 25}, "2016-11-25 2016-11-25", true, "    11月25日", "    11月25日"},
      {{28}, "2016-11-28 2016-11-28", true, "    11月28日", "    11月28日"},
  };
  auto listener = std::make_shared<RangeListener>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // Drops the events of the previous case, so the list compared below begins with this
    // calendar's own opening.
    takeAnalytics();
    auto screen = TQCalendarView::create(navigator->vMain()->bounds());
    screen->setDelegate(listener);
    open(screen);
    for (int day : c.taps) tapAndSettle(dayView(*screen, day));
    EXPECT_EQ(screen->dateBar().start->isSelected(), c.startSelected);
    // End is selected only once a range is complete: never without taps, not after the lone 9, but
    // after 20 and 4. After 3, 8 and 25 a new range has begun and start is selected again.
    EXPECT_EQ(screen->dateBar().end->isSelected(), !c.taps.empty() && !c.startSelected);
    EXPECT_EQ(title(screen->dateBar().start), c.startTitle);
    EXPECT_EQ(title(screen->dateBar().end), c.endTitle);
    tapAndSettle(screen->topBar()->btnRight());
    ASSERT_FALSE(listener->answers.empty());
    EXPECT_EQ(listener->answers.back(), c.answer);
    // One event for opening, one for each tap and one for handing over: the taps 3, 8 and 25 make
    // five events in all.
    Names events{"changeDateView"};
    events.insert(events.end(), c.taps.size(), "changeDateDayClick");
    events.push_back("changeDateDone");
    EXPECT_EQ(takeAnalytics(), events);
    EXPECT_EQ(stack(), (Names{"TQView"}));
    expectFreed(std::move(screen));
  }
}

TEST_F(StatisticsDetailTest, CalendarBackAndMonthChangeSayOnlyTheirEvents) {
  auto listener = std::make_shared<RangeListener>();
  auto screen = TQCalendarView::create(navigator->vMain()->bounds());
  screen->setDelegate(listener);
  open(screen);
  // Called after opening, so the event for showing the calendar is not part of the list checked
  // below.
  takeAnalytics();
  tapAndSettle(screen->calendar()->monthSelectorView()->forwardButton());
  // The day is looked up after the month has changed, so it is the third of the following month.
  // Every month has that day, so the test needs no fixed date.
  tapAndSettle(dayView(*screen, 3));
  tapAndSettle(screen->topBar()->btnLeft());
  EXPECT_EQ(takeAnalytics(),
            (Names{"changeDateMonthClick", "changeDateDayClick", "changeDateBack"}));
  EXPECT_TRUE(listener->answers.empty()) << "back hands nothing over";
  EXPECT_EQ(stack(), (Names{"TQView"}));
  expectFreed(std::move(screen));
}

}  // namespace
