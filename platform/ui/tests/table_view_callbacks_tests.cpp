/*
 * Runs tables whose data source and delegate are one TableViewCallbacks object, its operations
 * being function slots. List fills the basic slots from its rows and attaches them to a table; a
 * test may fill more before show(), which reloads, opens the window and settles. The checks
 * compare geometry, cell texts and the selection log, and see what the table does when slots stay
 * empty.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/label.h"
#include "platform/ui/table_view_callbacks.h"
#include "platform/ui/window.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/view_driver.h"

namespace ui {
namespace {

// A two-section list made only of callbacks, shown in a window.
struct List {
  std::vector<std::vector<std::string>> rows = {{"奥迪", "宝马", "奔驰"}, {"大众", "丰田"}};
  std::vector<std::string> log;
  std::shared_ptr<TableViewCallbacks> callbacks = std::make_shared<TableViewCallbacks>();
  std::shared_ptr<TableView> table = TableView::create({0, 0, 375, 667});
  std::shared_ptr<Window> window;
  qvtest::ViewDriver driver;

  List() {
    // These lambdas hold this, so a List must stay where it was built: a copy or move would leave
    // them reading the old object.
    callbacks->numberOfSections = [this](TableView&) { return int(rows.size()); };
    callbacks->numberOfRowsInSection = [this](TableView&, int s) {
      return int(rows[size_t(s)].size());
    };
    callbacks->cellForRow = [this](TableView& t, IndexPath p) {
      auto cell = t.dequeueReusableCell("car", p);
      cell->textLabel()->setText(rows[size_t(p.section)][size_t(p.row)]);
      return cell;
    };
    callbacks->didSelectRow = [this](TableView&, IndexPath p) {
      log.push_back("select " + rows[size_t(p.section)][size_t(p.row)]);
    };
    table->setRowHeight(50);
    table->setDataSource(callbacks);
    table->setDelegate(callbacks);
  }
  void show() {
    // Takes in slots that a test filled after the constructor attached the callbacks.
    table->reloadData();
    window = qvtest::showInWindow(table);
    driver.settle();
  }
};

TEST(TableViewCallbacks, DriveATableAndATapReachesTheSelectionCallback) {
  List list;
  list.show();
  ASSERT_EQ(list.table->numberOfSections(), 2);
  EXPECT_EQ(list.table->numberOfRowsInSection(0), 3);
  EXPECT_EQ(list.table->numberOfRowsInSection(1), 2);
  // No height callback: the table's row height.
  EXPECT_EQ(list.table->rectForRowAtIndexPath({0, 2}), Rect(0, 100, 375, 50));
  // Three rows of 50 and no header title: 3 * 50 = 150.
  EXPECT_EQ(list.table->rectForSection(1).minY(), 150);

  auto cell = list.table->cellForRowAtIndexPath({1, 1});
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->textLabel()->text(), "丰田");
  ASSERT_TRUE(list.driver.tap(cell));
  EXPECT_EQ(list.log, std::vector<std::string>{"select 丰田"});
  EXPECT_EQ(list.table->indexPathForSelectedRow(), (IndexPath{1, 1}));
}

TEST(TableViewCallbacks, FilledSlotsAnswerForTheirOperations) {
  List list;
  // Takes precedence over the row height of 50 set in the constructor.
  list.callbacks->heightForRow = [](TableView&, IndexPath p) { return p.section == 0 ? 30 : 60; };
  list.callbacks->titleForHeader = [](TableView&, int s) {
    return s == 0 ? std::optional<std::string>("进口") : std::nullopt;
  };
  list.show();
  // A titled header takes the table's header height; the untitled one none.
  double header = list.table->sectionHeaderHeight();
  EXPECT_EQ(list.table->rectForHeaderInSection(0).height(), header);
  EXPECT_EQ(list.table->rectForHeaderInSection(1).height(), 0);
  EXPECT_EQ(list.table->rectForRowAtIndexPath({0, 1}), Rect(0, header + 30, 375, 30));
  // The first section's header and its three rows, 3 * 30 = 90; the second header adds nothing.
  EXPECT_EQ(list.table->rectForRowAtIndexPath({1, 0}), Rect(0, header + 90, 375, 60));
  EXPECT_NE(list.driver.findByText("进口"), nullptr);
}

// Empty slots are operations not implemented: one section, no rows, empty rows for missing cells.
TEST(TableViewCallbacks, EmptySlotsBehaveAsOperationsNotImplemented) {
  auto callbacks = std::make_shared<TableViewCallbacks>();
  auto table = TableView::create({0, 0, 375, 667});
  table->setDataSource(callbacks);
  table->setDelegate(callbacks);
  EXPECT_EQ(table->numberOfSections(), 1);
  EXPECT_EQ(table->numberOfRowsInSection(0), 0);

  // Filled while already attached, so the table has to be told to reload. cellForRow stays empty,
  // and both rows must still get a cell.
  callbacks->numberOfRowsInSection = [](TableView&, int) { return 2; };
  table->reloadData();
  // No window or driver runs layout in this test, so it is requested directly.
  table->layoutIfNeeded();
  EXPECT_EQ(table->visibleCells().size(), 2u);
  EXPECT_FALSE(callbacks->respondsToCommitEditingStyle());
}

}  // namespace
}  // namespace ui
