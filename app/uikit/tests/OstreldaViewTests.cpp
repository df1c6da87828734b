// The month calendar with the clock in March 2024 (zh_CN, Monday first): ranges by two taps, a
// two-finger touch, cell states, paging and its notices, the height per rows, the weekday labels
// against the columns, and drag mode paging to the next month.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/uikit/OstreldaView.h"
#include "platform/base/locale.h"
#include "platform/base/time_zone.h"
#include "platform/device/device_profile.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"

namespace {

// Drives the calendar with touches and compares the lines its delegate writes to a log.
// OstreldaShown pins zone, locale and clock, puts a calendar on a simulated screen and settles it;
// taps and drags then reach the cells through the harness's driver, and StatsScreen turns each
// notice into a line such as "range 3.5-3.9". Taking the log also empties it, so a comparison
// covers just what happened since the one before.
std::string text(const OstreldaDay& day) {
  return std::to_string(day.month) + "." + std::to_string(day.day);
}

class StatsScreen : public OstreldaViewDelegate {
 public:
  explicit StatsScreen(qvtest::EventLog& log) : log_(log) {}
  void calendarViewDidSelectRange(OstreldaView&,
                                  const std::shared_ptr<OstreldaRange>& range) override {
    log_.add("stats", "range " + text(range->startDay()) + "-" + text(range->endDay()));
  }
  void calendarViewWillChangeToVisibleMonth(OstreldaView&, const OstreldaDay& month,
                                            double duration) override {
    // std::to_string writes a double with six decimals, so half a second reads as 0.500000 in the
    // expected lines.
    log_.add("stats", "will " + std::to_string(month.month) + " in " + std::to_string(duration));
  }
  void calendarViewDidChangeToVisibleMonth(OstreldaView&, const OstreldaDay& month) override {
    log_.add("stats", "did " + std::to_string(month.month));
  }

 private:
  // Held by reference, so the log must outlive this delegate; OstreldaShown declares the screen it
  // comes from before stats.
  qvtest::EventLog& log_;
};

// Pins the device's zone and locale, and the clock to 10 March 2024, 12:00 in Beijing.
struct PinnedMarch {
  explicit PinnedMarch(const std::string& locale = "zh_CN") {
    base::TimeZone::setSystem(base::TimeZone::named("Asia/Shanghai"));
    base::setCurrentLocale(locale);
    qvtest::clock().set(1710043200);
  }
  ~PinnedMarch() {
    base::setCurrentLocale("");
    base::TimeZone::setSystem(std::nullopt);
  }
};

// The order of the members matters: pinned comes first so that zone, locale and clock stand before
// the harness and the calendar exist, and it is destroyed last. The screen has to precede stats,
// whose constructor needs its log.
struct OstreldaShown {
  PinnedMarch pinned;
  qvtest::ScreenHarness screen;
  std::shared_ptr<ui::View> root = ui::View::create({0, 0, 375, 667});
  std::shared_ptr<StatsScreen> stats = std::make_shared<StatsScreen>(screen.log());
  std::shared_ptr<OstreldaView> calendar;

  explicit OstreldaShown(bool drag = false, const std::string& locale = "zh_CN",
                         std::optional<device::DeviceProfile> profile = std::nullopt)
      : pinned(locale), screen(profile.value_or(qvtest::phoneProfile(qvtest::Phone::Standard))) {
    calendar = drag ? OstreldaView::create({0, 64, 375, 400})
                    : OstreldaView::createNotDrag({0, 64, 375, 400});
    calendar->setDelegate(stats);
    root->addSubview(calendar);
    screen.show(root);
    screen.settle();
  }
  std::shared_ptr<OstreldaDayView> cell(int month, int day) {
    return screen.driver().findOne<OstreldaDayView>([=](const OstreldaDayView& cell) {
      return cell.day().month == month && cell.day().day == day;
    });
  }
  // The day comes first here and the month second, the reverse of cell: tap(10, 4) touches 10
  // April. The cell has to be on the screen, since the search result is dereferenced at once.
  void tap(int day, int month = 3) {
    screen.driver().tapAt(screen.driver().screenPointOf(*cell(month, day)));
  }
  std::vector<int> states(int from, int to) {
    std::vector<int> out;
    for (int d = from; d <= to; ++d) out.push_back(cell(3, d)->selectionState());
    return out;
  }
};

TEST(OstreldaViewTest, TwoTapsInEitherOrderSelectTheDaysBetween) {
  struct Case {
    std::vector<int> taps;
    qvtest::EventLog::Lines reports;
  };
  // A first tap reports a one-day range at once and the second completes it, ordered by date and
  // not by tap. A third tap opens a new range, which is why 12 after 5 and 9 reports 3.12-3.12.
  const std::vector<Case> cases = {
      {{5, 9}, {"stats: range 3.5-3.5", "stats: range 3.5-3.9"}},
      {{9, 5}, {"stats: range 3.9-3.9", "stats: range 3.5-3.9"}},
      {{7, 7}, {"stats: range 3.7-3.7", "stats: range 3.7-3.7"}},
      {{5, 9, 12}, {"stats: range 3.5-3.5", "stats: range 3.5-3.9", "stats: range 3.12-3.12"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.taps));
    OstreldaShown s;
    for (int day : c.taps) s.tap(day);
    EXPECT_EQ(s.screen.log().take(), c.reports);
  }
}

TEST(OstreldaViewTest, CellsOfARangeAreFirstInnerAndLast) {
  OstreldaShown s;
  s.tap(5);
  EXPECT_EQ(s.states(4, 6), (std::vector<int>{0, 1, 0}));
  s.tap(9);
  EXPECT_EQ(s.states(4, 10), (std::vector<int>{0, 2, 3, 3, 3, 4, 0}));
  // A range from February into March marks the first of March as inside.
  OstreldaDay start = s.cell(3, 1)->day(), end = s.cell(3, 2)->day();
  // Three days before 1 March 2024 is 27 February, as that year has a 29th. The range runs to 2
  // March, so the 1st is an inner day (3) and the 2nd the last (4).
  start = OstreldaDay::dayWithCalendar(start.calendar.addingDays(start.date(), -3), start.calendar);
  s.calendar->setSelectedRange(OstreldaRange::create(start, end));
  EXPECT_EQ(s.states(1, 3), (std::vector<int>{3, 4, 0}));
  EXPECT_EQ(s.screen.log().take().size(), 2u);  // the taps; setting a range tells nobody
}

TEST(OstreldaViewTest, ATwoFingerTouchOrATouchOffTheDaysStartsTheNextRangeAfresh) {
  OstreldaShown s;
  s.tap(5);
  auto seven = s.cell(3, 7), eight = s.cell(3, 8);
  s.screen.driver().twoFingerTapAt(s.screen.driver().screenPointOf(*seven),
                                   s.screen.driver().screenPointOf(*eight));
  // The touch with two fingers drops the pending first tap on the 5th. Without that, the tap on
  // the 9th would report 3.5-3.9 and not a range of its own.
  EXPECT_FALSE(s.calendar->selectedFirstDay());
  s.tap(9);
  EXPECT_EQ(s.screen.log().take(),
            (qvtest::EventLog::Lines{"stats: range 3.5-3.5", "stats: range 3.9-3.9"}));
  // The range stays while the touch on the header clears the taps.
  s.screen.driver().tap(s.calendar->monthSelectorView()->titleLabel());
  EXPECT_EQ(s.states(9, 9), std::vector<int>{1});
  s.tap(12);
  s.tap(20);
  EXPECT_EQ(s.screen.log().take(),
            (qvtest::EventLog::Lines{"stats: range 3.12-3.12", "stats: range 3.12-3.20"}));
}

TEST(OstreldaViewTest, PagingTakesHalfASecondWithTouchesOffAndKeepsFiveMonths) {
  OstreldaShown s;
  EXPECT_EQ(s.calendar->monthSelectorView()->titleLabel()->text(), "2024 三月");
  EXPECT_TRUE(s.screen.driver().tap(s.calendar->monthSelectorView()->forwardButton()));
  EXPECT_EQ(s.screen.log().take(), qvtest::EventLog::Lines{"stats: will 4 in 0.500000"});
  EXPECT_EQ(s.calendar->monthSelectorView()->titleLabel()->text(), "2024 四月");
  // This tap falls into the running animation and must leave no line in the log; the same day is
  // tapped again further down, once touches count.
  s.screen.driver().tapAt(s.screen.driver().screenPointOf(*s.cell(4, 10)));
  // 0.49 and then 0.02 put the clock just before and just after the half second, which pins the
  // moment of the "did" notice.
  s.screen.driver().wait(0.49);
  EXPECT_TRUE(s.screen.log().take().empty());
  s.screen.driver().wait(0.02);
  EXPECT_EQ(s.screen.log().take(), qvtest::EventLog::Lines{"stats: did 4"});
  s.tap(10, 4);
  EXPECT_EQ(s.screen.log().take(), qvtest::EventLog::Lines{"stats: range 4.10-4.10"});

  // The visible month keeps two neighbours on each side: April gives February to June. The keys
  // are compared in the order in which monthViews yields them.
  std::vector<std::string> keys;
  for (auto& [key, view] : s.calendar->monthViews()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"2024.2", "2024.3", "2024.4", "2024.5", "2024.6"}));
  EXPECT_TRUE(s.cell(4, 10)->isInCurrentMonth());
  EXPECT_FALSE(s.cell(3, 31)->isInCurrentMonth());
  // The month already shown: no notice at all.
  s.calendar->setVisibleMonth(s.calendar->visibleMonth(), true);
  // Longer than the half second of paging, so a late "did" notice would show up as well.
  s.screen.driver().wait(1);
  EXPECT_TRUE(s.screen.log().take().empty());
}

TEST(OstreldaViewTest, TheHeightIsTheHeaderAndTheWeekRowsShown) {
  struct Case {
    std::string locale;
    bool smallPhone;
    double height;
  };
  device::DeviceProfile old320;
  old320.screenSize = {320, 480};
  // March 2024 begins on a Friday: five rows of its own and, Monday first, April's first week;
  // Sunday first, six rows of its own.
  for (auto c : {Case{"zh_CN", false, 62 + 6 * 60}, Case{"en_US", false, 62 + 6 * 60},
                 Case{"zh_CN", true, 62 + 6 * 44}}) {
    SCOPED_TRACE(c.locale + (c.smallPhone ? " 320x480" : ""));
    OstreldaShown s(false, c.locale, c.smallPhone ? std::optional(old320) : std::nullopt);
    EXPECT_EQ(s.calendar->dayHeight(), c.smallPhone ? 44 : 60);
    // Six rows under a header of 62 give 422 with rows of 60 and 326 with rows of 44. Monday
    // first, March fills 4 + 31 = 35 places, exactly five rows; Sunday first, 5 + 31 = 36 places
    // spill into a sixth.
    EXPECT_EQ(s.calendar->frame().height(), c.height);
    EXPECT_EQ(s.calendar->monthContainerView()->frame().height(), c.height - 62);
  }
}

TEST(OstreldaViewTest, TheWeekdayLabelsStandOverTheirColumns) {
  for (std::string locale : {"zh_CN", "en_US"}) {
    SCOPED_TRACE(locale);
    OstreldaShown s(false, locale);
    auto& labels = s.calendar->monthSelectorView()->dayLabels();
    std::string row;
    for (auto& label : labels) row += label->text().value_or("");
    EXPECT_EQ(row, locale == "zh_CN" ? "一二三四五六日" : "日一二三四五六");
    // 4 March 2024 is a Monday, 10 March a Sunday: each under its weekday's label.
    for (auto [day, name] : {std::pair{4, "一"}, std::pair{10, "日"}}) {
      // The cell's centre is looked up in the labels' half-open spans, so a point on a shared edge
      // belongs to one label. Both frames are compared as they are, without conversion, by x
      // alone.
      const double x = s.cell(3, day)->frame().midX();
      auto under = std::find_if(labels.begin(), labels.end(), [x](auto& label) {
        return label->frame().minX() <= x && x < label->frame().maxX();
      });
      ASSERT_NE(under, labels.end());
      EXPECT_EQ((*under)->text(), name) << day;
    }
  }
}

TEST(OstreldaViewTest, DragModeLiftingOnADayOfTheNextMonthPagesForward) {
  OstreldaShown s(true);
  auto& driver = s.screen.driver();
  // 2 April can be touched while March is shown, because the grid carries April's first week as
  // its last row.
  driver.drag({driver.screenPointOf(*s.cell(3, 28)), driver.screenPointOf(*s.cell(4, 2))}, 0.3);
  EXPECT_EQ(s.screen.log().take(),
            (qvtest::EventLog::Lines{"stats: will 4 in 0.500000", "stats: range 3.28-4.2"}));
  // The visible month changes as soon as paging starts, ahead of the "did" notice that comes half
  // a second later.
  EXPECT_EQ(s.calendar->visibleMonth().month, 4);
  driver.wait(0.6);
  EXPECT_EQ(s.screen.log().take(), qvtest::EventLog::Lines{"stats: did 4"});
  // A touch down and up on one end of the range selects just that day.
  s.tap(2, 4);
  EXPECT_EQ(s.screen.log().take(), qvtest::EventLog::Lines{"stats: range 4.2-4.2"});
}

TEST(OstreldaViewTest, DragModeMovesTheTouchedEndOrStartsANewRangeInside) {
  OstreldaShown s(true);
  auto& driver = s.screen.driver();
  s.calendar->setSelectedRange(OstreldaRange::create(s.cell(3, 5)->day(), s.cell(3, 9)->day()));
  // Down on the last day and over to the 12th: the 5th stays put.
  driver.drag({driver.screenPointOf(*s.cell(3, 9)), driver.screenPointOf(*s.cell(3, 12))}, 0.3);
  EXPECT_EQ(s.screen.log().take(), qvtest::EventLog::Lines{"stats: range 3.5-3.12"});
  // Down inside the range starts anew there; dragged back before it, the ends swap.
  driver.drag({driver.screenPointOf(*s.cell(3, 7)), driver.screenPointOf(*s.cell(3, 4))}, 0.3);
  EXPECT_EQ(s.screen.log().take(), qvtest::EventLog::Lines{"stats: range 3.4-3.7"});
  EXPECT_EQ(s.calendar->visibleMonth().month, 3);
}

TEST(OstreldaViewTest, TheBackArrowCrossesIntoTheYearBefore) {
  OstreldaShown s;
  OstreldaDay january = s.calendar->visibleMonth();
  january.month = 1;
  s.calendar->setVisibleMonth(january);
  // Whatever the jump to January logged is cleared away after a short wait, so that the log then
  // holds just the notices of the back arrow.
  s.screen.driver().wait(0.1);
  s.screen.log().clear();
  EXPECT_TRUE(s.screen.driver().tap(s.calendar->monthSelectorView()->backButton()));
  s.screen.driver().wait(0.6);
  EXPECT_EQ(s.calendar->monthSelectorView()->titleLabel()->text(), "2023 十二月");
  EXPECT_EQ(s.calendar->visibleMonth().year, 2023);
  EXPECT_EQ(s.screen.log().take(),
            (qvtest::EventLog::Lines{"stats: will 12 in 0.500000", "stats: did 12"}));
}

}  // namespace
