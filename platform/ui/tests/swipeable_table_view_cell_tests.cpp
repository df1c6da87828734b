/*
 * Swipes, taps and scrolls a five-row list whose cells slide open to show a button, then checks
 * the cells' state and the order of reports. History is at once the table's data source and
 * delegate and the delegate of each cell, so selections, button taps and slides land in one log.
 * SwipeFixture shows the table and lets it settle first, since row() needs cells already in place.
 */
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/swipeable_table_view_cell.h"
#include "platform/ui/table_view.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"
#include "tests/support/ui/scroll_driver.h"
#include "tests/support/ui/view_driver.h"

namespace ui {
namespace {

// A list whose rows show one red "删除" button when swiped left, as the history lists do.
class History : public TableViewDataSource,
                public TableViewDelegate,
                public SwipeableTableViewCellDelegate,
                public std::enable_shared_from_this<History> {
 public:
  std::vector<std::string> log;
  // Unset stands for a delegate with no answer; the last test relies on that leaving other open
  // rows alone.
  std::optional<bool> hideOthers;

  int tableViewNumberOfRowsInSection(TableView&, int) override { return 5; }
  std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& table,
                                                                IndexPath p) override {
    auto cell =
        std::dynamic_pointer_cast<SwipeableTableViewCell>(table.dequeueReusableCell("history"));
    if (!cell) {
      cell = SwipeableTableViewCell::create(TableViewCellStyle::Default, "history");
      cell->setRightUtilityButtons(
          {SwipeableTableViewCell::utilityButton("删除", Color::fromRGB(255, 74, 74))});
      // Buttons and delegate stay with a reused cell, so they are set once at creation, while the
      // text below is set for every row. shared_from_this() needs the object to be owned by a
      // shared_ptr, as the fixture's is.
      cell->setDelegate(shared_from_this());
    }
    cell->textLabel()->setText("记录" + std::to_string(p.row));
    return cell;
  }
  void tableViewDidSelectRowAtIndexPath(TableView&, IndexPath p) override {
    log.push_back("select " + toString(p));
  }
  void swipeableTableViewCellDidTriggerRightUtilityButtonWithIndex(SwipeableTableViewCell& cell,
                                                                   int index) override {
    auto table = cell.tableView();
    log.push_back("button " + std::to_string(index) + " of " +
                  toString(*table->indexPathForCell(cell)));
  }
  void swipeableTableViewCellScrollingToState(SwipeableTableViewCell&,
                                              SwipeableCellState state) override {
    // Every state other than Right is logged as "to centre".
    log.push_back(state == SwipeableCellState::Right ? "to right" : "to centre");
  }
  std::optional<bool> swipeableTableViewCellShouldHideUtilityButtonsOnSwipe(
      SwipeableTableViewCell&) override {
    return hideOthers;
  }
};

struct SwipeFixture {
  qvtest::ScreenHarness screen;  // first: closes after the members below let go
  std::shared_ptr<TableView> table = TableView::create({0, 0, 375, 667});
  std::shared_ptr<History> history = std::make_shared<History>();
  qvtest::ViewDriver& driver = screen.driver();

  SwipeFixture() {
    table->setDataSource(history);
    table->setDelegate(history);
    screen.show(table);
    driver.settle();
  }
  std::shared_ptr<SwipeableTableViewCell> row(int r) {
    return std::static_pointer_cast<SwipeableTableViewCell>(table->cellForRowAtIndexPath({0, r}));
  }
  void swipe(int r, double dx, qvtest::Release release = qvtest::Release::Hold) {
    // Dereferences row(r), so r must be a row that has a cell.
    qvtest::dragFrom(driver, driver.screenPointOf(*row(r)), {dx, 0}, release, 0.2);
    // Lets the slide finish, so that callers read the cell at rest.
    driver.wait(SwipeableTableViewCell::kSlideDuration);
  }
};

TEST(SwipeableTableViewCellTest, OpensPastHalfItsButtonsAndReportsTheTappedButton) {
  SwipeFixture f;
  f.swipe(1, -30);  // a third of the button's width: springs back
  EXPECT_TRUE(f.row(1)->isUtilityButtonsHidden());
  f.swipe(1, -60);
  ASSERT_EQ(f.row(1)->cellState(), SwipeableCellState::Right);
  EXPECT_EQ(f.row(1)->contentView()->frame().origin.x, -90);
  EXPECT_TRUE(f.driver.tap(f.driver.findByText("删除")));
  // The log begins with "to right", so the first swipe, which sprang back, reported no state.
  EXPECT_EQ(f.history->log, (std::vector<std::string>{"to right", "button 0 of {0, 1}"}));
  // The open row stays open for the delegate to close; a tap on it only closes it.
  f.driver.tap(f.row(1));
  f.driver.wait(SwipeableTableViewCell::kSlideDuration);
  EXPECT_TRUE(f.row(1)->isUtilityButtonsHidden());
  // No "select" follows, so the tap that closes a row doesn't also select it.
  EXPECT_EQ(f.history->log.back(), "to centre");
  f.driver.tap(f.row(1));
  EXPECT_EQ(f.history->log.back(), "select {0, 1}");
}

TEST(SwipeableTableViewCellTest, SwipingRightWithoutLeftButtonsAndVerticalDragsLeaveRowsAlone) {
  SwipeFixture f;
  // Farther than the 90 points that open a row the other way, so distance isn't what keeps it
  // shut.
  f.swipe(2, 120);
  EXPECT_TRUE(f.row(2)->isUtilityButtonsHidden());
  qvtest::scrollBy(f.driver, *f.table, {0, -50}, qvtest::Release::Hold);
  EXPECT_TRUE(f.row(2)->isUtilityButtonsHidden());
  // rfind() with position 0 matches just at the start, so this rejects slide reports and lets
  // other lines pass.
  for (auto& line : f.history->log) EXPECT_NE(line.rfind("to ", 0), 0u) << line;
}

TEST(SwipeableTableViewCellTest, OtherOpenRowsCloseOnlyWhenTheDelegateAsks) {
  SwipeFixture f;
  // 80 points is past 45, half the 90-point button, so each of these swipes opens its row.
  f.swipe(0, -80);
  f.swipe(2, -80);
  EXPECT_FALSE(f.row(0)->isUtilityButtonsHidden());  // not asked: both stay open
  f.history->hideOthers = true;
  f.swipe(3, -80);
  EXPECT_TRUE(f.row(0)->isUtilityButtonsHidden());
  EXPECT_TRUE(f.row(2)->isUtilityButtonsHidden());
  EXPECT_FALSE(f.row(3)->isUtilityButtonsHidden());
}

}  // namespace
}  // namespace ui
