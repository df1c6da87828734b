// The standalone index bar over a list: which touches it takes, what it reports on touch and slide.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/index_bar.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"
#include "platform/ui/table_view_callbacks.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"

namespace ui {
namespace {

// Checks an index bar laid over a table: the bar takes touches only in a strip at its right edge,
// and lets others through to the rows. The data source here supplies the titles and logs each
// reported touch as text, while the fixture below logs selected rows. Each test sends taps or a
// drag through the screen driver, then compares the two logs to see which view got the touch.
class Titles : public IndexBarDataSource {
 public:
  std::vector<std::string> titles{"热", "A", "B", "C", "D"};
  std::vector<std::string> touched;
  std::vector<std::string> indexBarTitles(IndexBar&) override { return titles; }
  void indexBarDidTouchTitle(IndexBar&, const std::string& title, int index) override {
    // Joins title and index, as in "B@2", so one comparison checks both and their order.
    touched.push_back(title + "@" + std::to_string(index));
  }
};

struct ListWithBar {
  qvtest::ScreenHarness screen;
  std::shared_ptr<View> root = View::create({0, 0, 375, 667});
  std::shared_ptr<TableView> table = TableView::create({0, 0, 300, 600});
  std::shared_ptr<TableViewCallbacks> rows = std::make_shared<TableViewCallbacks>();
  std::shared_ptr<Titles> titles = std::make_shared<Titles>();
  std::shared_ptr<IndexBar> bar = IndexBar::create({0, 0, 300, 600});
  std::vector<int> selected;

  ListWithBar() {
    rows->numberOfRowsInSection = [](TableView&, int) { return 30; };
    // The handler holds this fixture's address, so a fixture must stay where it was built; a
    // copy's table would report to the original.
    rows->didSelectRow = [this](TableView&, IndexPath path) { selected.push_back(path.row); };
    table->setDataSource(rows);
    table->setDelegate(rows);
    bar->setDataSource(titles);
    bar->setFont(Font::systemFont(12));
    bar->setFontColor(Color::fromRGB(113, 120, 134));
    bar->reloadData();
    root->addSubview(table);
    // Added after the table, so the bar lies in front and is offered touches first.
    root->addSubview(bar);
    screen.show(root);
  }
  Point pointOfTitle(int index) {
    // The index must be within the current titles, as nothing checks it; after they are cleared no
    // index is valid.
    auto label = screen.driver().findOne<Label>(titles->titles[size_t(index)]);
    return screen.driver().screenPointOf(*label);
  }
};

TEST(IndexBarTest, TakesOnlyItsRightEdgeStripAndReportsTheTouchedTitle) {
  ListWithBar list;
  EXPECT_EQ(list.bar->stripFrame(), (Rect{280, 0, 20, 600}));
  auto label = list.screen.driver().findOne<Label>("热");
  EXPECT_EQ(label->font(), Font::systemFont(12));
  EXPECT_EQ(label->textColor(), Color::fromRGB(113, 120, 134));

  // A tap beside the strip reaches the row below the bar.
  list.screen.driver().tapAt({100, 22});
  EXPECT_EQ(list.selected, std::vector<int>{0});
  EXPECT_TRUE(list.titles->touched.empty());

  EXPECT_EQ(list.screen.driver().tapAt(list.pointOfTitle(0)), list.bar);
  EXPECT_EQ(list.titles->touched, std::vector<std::string>{"热@0"});
  // Still the one selection from the earlier tap: the touch on the title did not also select a
  // row.
  EXPECT_EQ(list.selected, std::vector<int>{0});
}

TEST(IndexBarTest, ASlideReportsEachNewTitleOnceAndTheFingerMayLeaveTheColumn) {
  ListWithBar list;
  Point first = list.pointOfTitle(1), last = list.pointOfTitle(3);
  // Down on "A", slowly to "C", then far below the column (still the last title), and back.
  list.screen.driver().drag({first, last, {last.x, 590}, last}, 0.6, 6);
  EXPECT_EQ(list.titles->touched, (std::vector<std::string>{"A@1", "B@2", "C@3", "D@4", "C@3"}));
}

TEST(IndexBarTest, WithoutTitlesTheBarTakesNoTouch) {
  ListWithBar list;
  list.titles->titles.clear();
  list.bar->reloadData();
  // x = 290 is inside the strip (280 to 300) that the bar takes when it has titles.
  list.screen.driver().tapAt({290, 300});
  EXPECT_EQ(list.selected.size(), 1u);
  EXPECT_TRUE(list.titles->touched.empty());
}

}  // namespace
}  // namespace ui
