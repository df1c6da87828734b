// The selector wheel: column and band geometry, snapping after a drag (the lower row on a tie),
// one column moving at a time, one report per snap, selection by code and rebuilding.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/uikit/UISelectorView.h"
#include "platform/base/timer.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view_cell.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"
#include "tests/support/ui/scroll_driver.h"

namespace {

// Drives a UISelectorView on a shown screen by scripted drags and by code, then compares table
// offsets, selected index paths and delegate reports. FieldScreen is the delegate and writes its
// reports into the screen's event log; the tests compare that log with exact lines, so an extra
// report fails as much as a missing one. The offsets follow from 30-point rows and a 93-point
// inset: row r rests in the band at r * 30 - 93.
class FieldScreen : public UISelectorViewDelegate {
 public:
  explicit FieldScreen(qvtest::EventLog& log) : log_(log) {}
  void selectorViewDidSelectRow(UISelectorView&, int row, int component) override {
    log_.add("field", "row " + std::to_string(row) + " in " + std::to_string(component));
  }

 private:
  qvtest::EventLog& log_;
};

// 24 rows a column leave room for a flick well past row 10. The months wrap round, i = 12 giving
// 12 % 12 + 1 = 1 again, while the days run on to 24.
std::shared_ptr<wheel::Columns> dateColumns() {
  wheel::Columns columns(3);
  for (int i = 0; i < 24; ++i) {
    columns[0].push_back(std::to_string(2000 + i) + "年");
    columns[1].push_back(std::to_string(i % 12 + 1) + "月");
    columns[2].push_back(std::to_string(i + 1) + "日");
  }
  return std::make_shared<wheel::Columns>(columns);
}

// A small phone with a three-column selector at its bottom: 352 + 216 = 568. The member order
// matters: field is built from screen.log() and keeps a reference to it, so screen must stay
// declared before it.
struct SelectorShown {
  qvtest::ScreenHarness screen{qvtest::Phone::Small};
  std::shared_ptr<ui::View> root = ui::View::create({0, 0, 320, 568});
  std::shared_ptr<FieldScreen> field = std::make_shared<FieldScreen>(screen.log());
  std::shared_ptr<UISelectorView> selector = UISelectorView::create({0, 352, 320, 216});

  SelectorShown() {
    selector->setDelegate(field);
    // Filling the columns must not report anything, although the delegate is already set: the
    // tests expect just their own selections in the log.
    selector->setDataSource(dateColumns());
    root->addSubview(selector);
    screen.show(root);
  }
  ui::TableView& table(int column) {
    // Looks the table up by tag on each call, because a rebuild replaces the tables and a kept
    // reference would be to an old one. The result is dereferenced unchecked, so column must be 0
    // to 2.
    return static_cast<ui::TableView&>(*selector->viewWithTag(wheel::kTableTag + column));
  }
  // Reads the colour from the row's own cell, so the row must be one the table currently has a
  // cell for.
  ui::Color colorOf(int column, int row) {
    return table(column)
        .cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0))
        ->textLabel()
        ->textColor();
  }
};

TEST(UISelectorViewTest, ThreeColumnsWithMarginsAndABandUnderEachTable) {
  SelectorShown s;
  // Four margins of 3 surround the three columns. Dividing by 3.0 keeps the fraction; 308 / 3 in
  // integers would give 102.
  const double width = (320 - 4 * 3) / 3.0;  // 102.67
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    auto& table = s.table(i);
    EXPECT_DOUBLE_EQ(table.frame().minX(), i * width + (i + 1) * 3);
    EXPECT_DOUBLE_EQ(table.frame().width(), width);
    // (216 - 30) / 2 = 93: insets of this size let the first and the last row reach the band in
    // the middle.
    EXPECT_EQ(table.contentInset().top, 93);
    EXPECT_EQ(table.contentInset().bottom, 93);
    auto band = s.selector->viewWithTag(table.tag() + wheel::kBandTagOffset);
    ASSERT_TRUE(band);
    EXPECT_EQ(band->frame(), (ui::Rect{table.frame().minX(), 93, width, 30}));
    EXPECT_EQ(band->backgroundColor(), ui::Color::fromWhite(51.0 / 255));
    // The band lies under its table.
    auto& views = s.selector->subviews();
    EXPECT_LT(std::find(views.begin(), views.end(), band),
              std::find_if(views.begin(), views.end(), [&](auto& v) { return v.get() == &table; }));
  }
  // The same positions as plain numbers, to check the formula above: 102.67 + 2 * 3 = 108.67 and
  // 205.33 + 3 * 3 = 214.33.
  EXPECT_DOUBLE_EQ(s.table(1).frame().minX(), 108.0 + 2.0 / 3);
  EXPECT_DOUBLE_EQ(s.table(2).frame().minX(), 214.0 + 1.0 / 3);
  EXPECT_EQ(s.colorOf(0, 0), ui::Color::white());
  EXPECT_EQ(s.colorOf(0, 1), ui::Color::fromWhite(199.0 / 255));
}

TEST(UISelectorViewTest, ADragSnapsToTheRowInTheBandAndTheLowerRowOnATie) {
  struct Case {
    double distance;
    int row;
  };
  // 15: rows 0 and 1 each cover half the band; 30: the band's edge on their border.
  for (auto c : {Case{10, 0}, Case{15, 1}, Case{30, 1}, Case{44, 1}, Case{46, 2}}) {
    SCOPED_TRACE(c.distance);
    // A new selector for each distance, so that every drag starts at row 0 with an empty log.
    SelectorShown s;
    qvtest::scrollBy(s.screen.driver(), s.table(1), {0, c.distance});
    qvtest::waitForScrollToSettle(s.screen.driver(), s.table(1));
    // After 44 points the band covers 44 to 74 of the content, 16 points of row 1 and 14 of row 2,
    // so row 1 settles at 30 - 93 = -63. After 46 it is 14 against 16, and row 2 settles at -33.
    EXPECT_DOUBLE_EQ(s.table(1).contentOffset().y, c.row * 30.0 - 93);
    EXPECT_EQ(s.selector->selectedIndexPaths()[1].row, c.row);
    EXPECT_EQ(s.colorOf(1, c.row), ui::Color::white());
    EXPECT_EQ(s.screen.log().take(),
              qvtest::EventLog::Lines{"field: row " + std::to_string(c.row) + " in 1"});
  }
}

TEST(UISelectorViewTest, OtherColumnsStayPutWhileOneIsDraggedAndEachSnapReportsOnce) {
  SelectorShown s;
  std::vector<bool> othersScroll;
  auto owner = std::make_shared<int>(0);
  // Scheduled ahead of the drag, to look at the neighbours while column 1 is still moving. Once it
  // has settled they scroll again, as checked below.
  base::performAfterDelay(owner, 0.15, [&] {
    othersScroll.push_back(s.table(0).isScrollEnabled());
    othersScroll.push_back(s.table(2).isScrollEnabled());
  });
  qvtest::scrollBy(s.screen.driver(), s.table(1), {0, 300}, qvtest::Release::Flick);
  qvtest::waitForScrollToSettle(s.screen.driver(), s.table(1));
  // Exactly two entries also show that the delayed call ran, and ran once.
  EXPECT_EQ(othersScroll, (std::vector<bool>{false, false}));
  EXPECT_TRUE(s.table(0).isScrollEnabled());
  EXPECT_TRUE(s.table(2).isScrollEnabled());
  EXPECT_EQ(s.table(0).contentOffset().y, -93);
  EXPECT_EQ(s.table(2).contentOffset().y, -93);
  // Where a flick comes to rest depends on its deceleration, so the row is read and the offset and
  // report are checked against it. The 300 points of the drag are 10 rows; a row above 10 shows
  // that the column coasted on.
  const int row = s.selector->selectedIndexPaths()[1].row;
  EXPECT_GT(row, 10);
  EXPECT_DOUBLE_EQ(s.table(1).contentOffset().y, row * 30.0 - 93);
  EXPECT_EQ(s.screen.log().take(),
            qvtest::EventLog::Lines{"field: row " + std::to_string(row) + " in 1"});
}

TEST(UISelectorViewTest, SelectionByCodeReportsAndARebuildStartsEveryColumnAtRowZero) {
  SelectorShown s;
  s.selector->selectRow(5, 2, false);
  s.screen.driver().settle();
  EXPECT_EQ(s.selector->selectedIndexPaths()[2].row, 5);
  EXPECT_DOUBLE_EQ(s.table(2).contentOffset().y, 5 * 30.0 - 93);
  // A column that does not exist changes nothing but is still reported.
  s.selector->selectRow(1, 7, false);
  // take() also empties the log, so the check at the end of the test covers just the calls from
  // here on.
  EXPECT_EQ(s.screen.log().take(),
            (qvtest::EventLog::Lines{"field: row 5 in 2", "field: row 1 in 7"}));

  auto same = s.selector->dataSource();
  // Holding the old table keeps it alive, so a new one cannot get the same address and the
  // comparison after the rebuild means something.
  auto before = s.selector->viewWithTag(wheel::kTableTag);
  s.selector->setDataSource(same);
  EXPECT_EQ(s.selector->viewWithTag(wheel::kTableTag), before);
  // Unlike setting the same data source again, this builds new tables. It puts the selection back
  // to row 0 without a report.
  s.selector->reloadAllComponents();
  EXPECT_NE(s.selector->viewWithTag(wheel::kTableTag), before);
  EXPECT_EQ(s.selector->selectedIndexPaths()[2].row, 0);
  EXPECT_TRUE(s.screen.log().take().empty());
}

}  // namespace
