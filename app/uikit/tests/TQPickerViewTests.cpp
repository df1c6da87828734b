// The table picker with four columns (value, "~", value, unit): its build, which columns scroll,
// snapping after a drag, taps, selection by code, rebuilding, and columns that do not exist.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/uikit/TQPickerView.h"
#include "platform/base/timer.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"
#include "tests/support/ui/scroll_driver.h"

namespace {

// Shows a four-column picker at the bottom of a small phone and checks how drags, taps and code
// choose rows. PickerShown sets the delegate and the columns before the picker goes on screen; the
// delegate writes each reported row to the event log. Every column is a table found by its tag,
// and the chosen row is the one resting in the band, so the tests compare the table's offset with
// the row the picker has stored. User gestures are reported, while selection by code and
// rebuilding are not.
class RangeScreen : public TQPickerViewDelegate {
 public:
  explicit RangeScreen(qvtest::EventLog& log) : log_(log) {}
  void pickerViewDidSelectedRow(TQPickerView&, int row, int component) override {
    log_.add("range", "row " + std::to_string(row) + " in " + std::to_string(component));
  }

 private:
  qvtest::EventLog& log_;
};

// Both value columns hold the twenty texts 0, 5 and so on up to 95; the "~" and unit columns have
// a single row each.
std::shared_ptr<wheel::Columns> priceColumns() {
  std::vector<std::string> values;
  for (int i = 0; i < 20; ++i) values.push_back(std::to_string(i * 5));
  return std::make_shared<wheel::Columns>(wheel::Columns{values, {"~"}, values, {"万"}});
}

// The order of the members matters: range takes the log of screen, so screen must be built first.
struct PickerShown {
  qvtest::ScreenHarness screen{qvtest::Phone::Small};
  std::shared_ptr<ui::View> root = ui::View::create({0, 0, 320, 568});
  std::shared_ptr<RangeScreen> range = std::make_shared<RangeScreen>(screen.log());
  std::shared_ptr<TQPickerView> picker = TQPickerView::create({0, 352, 320, 216});

  PickerShown() {
    picker->setPickerDelegate(range);
    picker->setDataSource(priceColumns());
    root->addSubview(picker);
    screen.show(root);
    screen.driver().wait(1);
  }
  // Only for columns 0 to 3: the result of viewWithTag is used without a null check and cast
  // without a type check.
  ui::TableView& table(int column) {
    return static_cast<ui::TableView&>(*picker->viewWithTag(wheel::kTableTag + column));
  }
  // Gives null when the table has no cell for the row at that moment, so call it for rows that are
  // on screen.
  std::shared_ptr<ui::Label> label(int column, int row) {
    auto cell = table(column).cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
    return cell ? std::dynamic_pointer_cast<ui::Label>(cell->viewWithTag(TQPickerView::kLabelTag))
                : nullptr;
  }
  // The row whose cell lies exactly in the band of the column.
  double bandRowOffset(int row) { return row * 30.0 - 93; }
};

TEST(TQPickerViewTest, FourColumnsOfAQuarterWidthWithTheBandAt93And122) {
  PickerShown s;
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s.table(i).frame(), (ui::Rect{80.0 * i, 0, 80, 216}));
    // Columns 0 and 2 hold the values and scroll; 1 and 3 are fixed.
    EXPECT_EQ(s.table(i).isScrollEnabled(), i % 2 == 0);
    // Insets of 93 above and below leave 216 - 186 = 30 points, one row, so the first and the last
    // row can both reach the band.
    EXPECT_EQ(s.table(i).contentInset().top, 93);
    EXPECT_EQ(s.table(i).contentInset().bottom, 93);
    EXPECT_EQ(s.table(i).contentOffset().y, -93);
  }
  // The two band lines are found by their colour alone, so another visible view in this grey would
  // break the count.
  auto rules = s.screen.driver().findAll(
      [](const ui::View& v) { return v.backgroundColor() == ui::Color::fromRGB(204, 204, 204); });
  ASSERT_EQ(rules.size(), 2u);
  // The lines at 93 and 122 are one point thick and enclose 93 to 123, the height of one row.
  EXPECT_EQ(rules[0]->frame(), (ui::Rect{15, 93, 290, 1}));
  EXPECT_EQ(rules[1]->frame(), (ui::Rect{15, 122, 290, 1}));
  // The chosen row of a value column is black in 15 points; fixed columns are grey in 13.
  EXPECT_EQ(s.label(0, 0)->textColor(), ui::Color::black());
  EXPECT_EQ(s.label(0, 0)->font(), ui::Font::systemFont(15));
  EXPECT_EQ(s.label(0, 1)->textColor(), ui::Color::fromRGB(119, 119, 119));
  EXPECT_EQ(s.label(1, 0)->text(), "~");
  EXPECT_EQ(s.label(1, 0)->font(), ui::Font::systemFont(13));
  EXPECT_EQ(s.label(1, 0)->textColor(), ui::Color::fromRGB(119, 119, 119));
}

TEST(TQPickerViewTest, ADragSnapsToTheRowOverTheBandsTopEdgeAndTheLaterRowOnATie) {
  struct Case {
    double distance;
    int row;
  };
  // 29.5: rows 0 and 1 meet in the middle of the one-point edge; the later row wins.
  for (auto c : {Case{10, 0}, Case{29.5, 1}, Case{31, 1}, Case{95, 3}}) {
    SCOPED_TRACE(c.distance);
    PickerShown s;
    qvtest::scrollBy(s.screen.driver(), s.table(0), {0, c.distance});
    qvtest::waitForScrollToSettle(s.screen.driver(), s.table(0));
    // A drag of 95 leaves the offset at 2; the band's top edge is then inside row 3, which covers
    // 90 to 120, so the table settles at -3.
    EXPECT_DOUBLE_EQ(s.table(0).contentOffset().y, s.bandRowOffset(c.row));
    EXPECT_EQ(s.picker->selectedTQPickerRowInComponent(0), c.row);
    // The whole log is compared, so a second report for the same drag would fail here.
    EXPECT_EQ(s.screen.log().take(),
              qvtest::EventLog::Lines{"range: row " + std::to_string(c.row) + " in 0"});
    EXPECT_EQ(s.label(0, c.row)->textColor(), ui::Color::black());
  }
}

TEST(TQPickerViewTest, WhileOneColumnIsDraggedTheOtherValueColumnIsFrozen) {
  PickerShown s;
  std::vector<bool> secondScrollsDuringDrag;
  auto owner = std::make_shared<int>(0);
  // Scheduled before the drag begins, so that it looks at column 2 while column 0 is still being
  // moved.
  base::performAfterDelay(owner, 0.15,
                          [&] { secondScrollsDuringDrag.push_back(s.table(2).isScrollEnabled()); });
  qvtest::scrollBy(s.screen.driver(), s.table(0), {0, 60});
  qvtest::waitForScrollToSettle(s.screen.driver(), s.table(0));
  // One entry also proves that the delayed look ran exactly once.
  EXPECT_EQ(secondScrollsDuringDrag, std::vector<bool>{false});
  EXPECT_TRUE(s.table(2).isScrollEnabled());
  // Ending the drag must free only the other value column; the fixed ones stay locked.
  EXPECT_FALSE(s.table(1).isScrollEnabled());
  EXPECT_FALSE(s.table(3).isScrollEnabled());
  EXPECT_DOUBLE_EQ(s.table(2).contentOffset().y, -93);
}

// The tap's height adds the picker's top 352, the band's 93, two rows of 30 and half a row; 160 +
// 40 is the middle of column 2.
TEST(TQPickerViewTest, ATappedRowTurnsIntoTheBandAndIsReported) {
  PickerShown s;
  // Row 2 of column 2 shows two rows below the band.
  s.screen.driver().tapAt({160 + 40, 352 + 93 + 60 + 15});
  qvtest::waitForScrollToSettle(s.screen.driver(), s.table(2));
  EXPECT_EQ(s.screen.log().take(), qvtest::EventLog::Lines{"range: row 2 in 2"});
  EXPECT_DOUBLE_EQ(s.table(2).contentOffset().y, s.bandRowOffset(2));
  EXPECT_EQ(s.picker->selectedTQPickerRowInComponent(2), 2);
}

TEST(TQPickerViewTest, SelectionByCodeIsStoredAndReportsNothing) {
  PickerShown s;
  s.picker->selectTQPickerRow(4, 2, false);
  EXPECT_EQ(s.picker->selectedTQPickerRowInComponent(2), 4);
  // Row 4 rests at 120 - 93 = 27, reached at once because the move is not animated.
  EXPECT_DOUBLE_EQ(s.table(2).contentOffset().y, s.bandRowOffset(4));
  // Settling first gives a late report the chance to appear before the log is checked.
  s.screen.driver().settle();
  EXPECT_TRUE(s.screen.log().take().empty());
  // Columns that do not exist change nothing and read as row 0.
  s.picker->selectTQPickerRow(1, 9, false);
  s.picker->selectTQPickerRow(1, -1, false);
  s.picker->reloadComponent(9);
  EXPECT_EQ(s.picker->selectedTQPickerRowInComponent(9), 0);
  EXPECT_EQ(s.picker->selectedIndexPaths().size(), 4u);
}

TEST(TQPickerViewTest, TheSameListAgainDoesNotRebuildButAnotherOrAReloadDoes) {
  PickerShown s;
  auto columns = s.picker->dataSource();
  s.picker->selectTQPickerRow(4, 0, false);
  // Holding the old table keeps its address in use, so a rebuilt table cannot compare equal to it
  // by chance.
  auto before = s.picker->viewWithTag(wheel::kTableTag);
  (*columns)[0][0] = "不限";
  // The list is recognised by its address: a changed text inside the same list does not rebuild
  // the tables or lose row 4.
  s.picker->setDataSource(columns);
  EXPECT_EQ(s.picker->viewWithTag(wheel::kTableTag), before);
  EXPECT_EQ(s.picker->selectedTQPickerRowInComponent(0), 4);
  // An explicit reload makes new tables, picks up the changed text and returns the selection to
  // row 0.
  s.picker->reloadAllComponents();
  EXPECT_NE(s.picker->viewWithTag(wheel::kTableTag), before);
  EXPECT_EQ(s.picker->selectedTQPickerRowInComponent(0), 0);
  s.screen.settle();
  EXPECT_EQ(s.label(0, 0)->text(), "不限");
  // A copy has equal texts but another address, so it counts as a new list.
  s.picker->setDataSource(std::make_shared<wheel::Columns>(*columns));
  EXPECT_NE(s.picker->viewWithTag(wheel::kTableTag), before);
  EXPECT_TRUE(s.screen.log().take().empty());
}

}  // namespace
