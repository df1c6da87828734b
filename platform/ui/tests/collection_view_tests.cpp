/*
 * Runs a grid and its flow layout on a simulated screen, with one object acting as both data
 * source and delegate. Tests alter that object's public fields, reload, and then compare frames,
 * cells or the selection log with values worked out by hand. The grid does not watch the fields,
 * so a change to them shows only after a reload.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/collection_view.h"
#include "platform/ui/label.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"
#include "tests/support/ui/scroll_driver.h"
#include "tests/support/ui/view_driver.h"

namespace ui {
namespace {

// Supplies the data and records the callbacks. Its optional fields start empty, which leaves the
// matching decision to the grid or to the layout's own settings.
class Photos : public CollectionViewDataSource, public CollectionViewDelegate {
 public:
  std::vector<int> counts{7};
  std::vector<std::string> log;
  std::optional<bool> shouldSelect;
  std::optional<Size> sizeOfThird;
  Size header;
  int made = 0;
  std::string edition;  // ends every caption: which data a cell was made from

  std::string caption(IndexPath p) const {
    return "图" + std::to_string(p.section) + "-" + std::to_string(p.row) + edition;
  }
  int collectionViewNumberOfItemsInSection(CollectionView&, int s) override {
    return counts[size_t(s)];
  }
  std::optional<int> numberOfSectionsInCollectionView(CollectionView&) override {
    return int(counts.size());
  }
  std::shared_ptr<CollectionViewCell> collectionViewCellForItemAtIndexPath(CollectionView& view,
                                                                           IndexPath p) override {
    auto cell = view.dequeueReusableCell("photo", p);
    // A recycled cell still holds its label under tag 1, so a missing label marks a new cell. That
    // makes the counter a count of cells created, not of cells requested.
    auto label = std::dynamic_pointer_cast<Label>(cell->contentView()->viewWithTag(1));
    if (!label) {
      ++made;
      label = Label::create(cell->contentView()->bounds());
      label->setTag(1);
      cell->contentView()->addSubview(label);
    }
    // The caption is set on recycled cells too, which would otherwise show the item they held
    // before.
    label->setText(caption(p));
    return cell;
  }
  std::shared_ptr<CollectionReusableView> collectionViewViewForSupplementaryElementOfKind(
      CollectionView& view, const std::string& kind, IndexPath p) override {
    return view.dequeueReusableSupplementaryView(kind, "header", p);
  }
  std::optional<bool> collectionViewShouldSelectItemAtIndexPath(CollectionView&,
                                                                IndexPath) override {
    return shouldSelect;
  }
  void collectionViewDidSelectItemAtIndexPath(CollectionView&, IndexPath p) override {
    log.push_back("select " + toString(p));
  }
  void collectionViewDidDeselectItemAtIndexPath(CollectionView&, IndexPath p) override {
    log.push_back("deselect " + toString(p));
  }
  std::optional<Size> collectionViewSizeForItemAtIndexPath(CollectionView&, IndexPath p) override {
    // This applies to row 2 of every section; other items fall back to the layout's item size.
    if (p.row == 2 && sizeOfThird) return sizeOfThird;
    return std::nullopt;
  }
  std::optional<Size> collectionViewReferenceSizeForHeaderInSection(CollectionView&, int) override {
    return header;
  }
};

struct CollectionFixture {
  qvtest::ScreenHarness screen;  // first: closes after the members below let go
  std::shared_ptr<CollectionViewFlowLayout> layout = CollectionViewFlowLayout::create();
  std::shared_ptr<CollectionView> grid;
  std::shared_ptr<Photos> photos = std::make_shared<Photos>();
  // Members are initialised in declaration order, so the screen this refers to already exists.
  qvtest::ViewDriver& driver = screen.driver();

  CollectionFixture() {
    layout->setItemSize({100, 100});
    layout->setSectionInset({10, 15, 10, 15});
    grid = CollectionView::create({0, 0, 375, 667}, layout);
    grid->setDataSource(photos);
    grid->setDelegate(photos);
    screen.show(grid);
    driver.settle();
  }
};

TEST(CollectionViewTest, FlowLayoutFillsLinesAndSharesTheLeftOverSpace) {
  CollectionFixture f;
  // 345 points between the insets: three 100-point items, 22.5 between them.
  struct Case {
    IndexPath item;
    Rect frame;
  };
  const Case cases[] =
      {
          {{0, 0}, {15, 10, 100, 100}},  {{0, 1}, {137.5, 10, 100, 100}},
          {{0, 2}, {260, 10, 100, 100}}, {{0, 3}, {15, 120, 100, 100}},
          {{0, 6}, {15, 230, 100, 100}},  // the last line starts at the inset
          {{0, 7}, Rect::null()},
      };
  for (const auto& c : cases) {
    EXPECT_EQ(f.grid->frameForItemAtIndexPath(c.item), c.frame) << toString(c.item);
  }
  // The height is 10 of inset, three lines of 100 with two gaps of 10, and 10 of inset: 340.
  EXPECT_EQ(f.grid->contentSize(), Size(375, 340));

  // The last line keeps the gaps of the full lines; a taller item sets its line's depth and the
  // others centre across it; headers span the width before the section's inset.
  f.photos->counts = {5, 1};
  f.photos->sizeOfThird = Size{100, 140};
  f.photos->header = {0, 30};
  f.grid->reloadData();
  // The first line starts at 40, after the 30-point header and the inset of 10. The third item
  // makes it 140 deep, so a 100-point item is centred 20 lower, at 60.
  EXPECT_EQ(f.grid->frameForItemAtIndexPath({0, 0}), Rect(15, 60, 100, 100));
  EXPECT_EQ(f.grid->frameForItemAtIndexPath({0, 2}), Rect(260, 40, 100, 140));
  // The second line begins at 40 + 140 + 10 = 190, and its second item keeps the 137.5 of a full
  // line.
  EXPECT_EQ(f.grid->frameForItemAtIndexPath({0, 4}), Rect(137.5, 190, 100, 100));
  // The first section ends at 190 + 100 + 10 = 300, where the next header begins.
  EXPECT_EQ(f.grid->frameForItemAtIndexPath({1, 0}), Rect(15, 300 + 30 + 10, 100, 100));
  EXPECT_EQ(
      f.grid->supplementaryViewForElementKind(kCollectionElementKindSectionHeader, 1)->frame(),
      Rect(0, 300, 375, 30));
}

TEST(CollectionViewTest, HorizontalFlowStacksColumns) {
  CollectionFixture f;
  f.layout->setScrollDirection(CollectionViewScrollDirection::Horizontal);
  f.layout->setSectionInset({});
  f.grid->setFrame({0, 0, 375, 220});
  f.grid->reloadData();
  // Items now fill downwards first: two of 100 in a height of 220 leave 20 between them, so the
  // third opens a new column at 110.
  EXPECT_EQ(f.grid->frameForItemAtIndexPath({0, 1}), Rect(0, 120, 100, 100));
  EXPECT_EQ(f.grid->frameForItemAtIndexPath({0, 2}), Rect(110, 0, 100, 100));
  EXPECT_EQ(f.grid->contentSize(), Size(4 * 100 + 3 * 10, 220));  // seven items, two a column
}

TEST(CollectionViewTest, ManyItemsKeepOnlyTheVisibleCells) {
  CollectionFixture f;
  f.photos->counts = {3000};
  f.grid->reloadData();
  f.driver.settle();
  size_t onScreen = f.grid->visibleCells().size();
  // Lines start every 110 points from 10, so the sixth spans 560 to 660 and the seventh, at 670,
  // is just out of sight.
  EXPECT_EQ(onScreen, 18u);  // six rows of three in 667 points
  for (int i = 0; i < 4; ++i) {
    qvtest::scrollBy(f.driver, *f.grid, {0, 300}, qvtest::Release::Flick);
    ASSERT_TRUE(qvtest::waitForScrollToSettle(f.driver, *f.grid));
  }
  // The jump lands far from every cell on screen, so all of them have to be replaced at once.
  f.grid->setContentOffset({0, 50000});
  f.driver.settle();
  // Part way through a scroll seven lines can show, which is 21 cells, so the limit leaves room
  // for three more.
  EXPECT_LE(f.photos->made, 24);
  // Every cell made is either on screen or waiting for reuse, so none has been lost.
  EXPECT_EQ(f.grid->visibleCells().size() + f.grid->reusableCellCount(), size_t(f.photos->made));
  auto cell = f.grid->cellForItemAtIndexPath(f.grid->indexPathsForVisibleItems().front());
  EXPECT_EQ(std::dynamic_pointer_cast<Label>(cell->contentView()->viewWithTag(1))->text(),
            "图0-" + std::to_string(f.grid->indexPathsForVisibleItems().front().row));
}

TEST(CollectionViewTest, TapsSelectAsTheDelegateAllows) {
  CollectionFixture f;
  f.driver.tap(f.grid->cellForItemAtIndexPath({0, 1}));
  f.driver.tap(f.grid->cellForItemAtIndexPath({0, 4}));
  // With single selection, the earlier item is deselected before the new one is reported as
  // selected.
  EXPECT_EQ(f.photos->log,
            (std::vector<std::string>{"select {0, 1}", "deselect {0, 1}", "select {0, 4}"}));
  EXPECT_TRUE(f.grid->cellForItemAtIndexPath({0, 4})->isSelected());

  f.photos->log.clear();
  f.photos->shouldSelect = false;
  f.driver.tap(f.grid->cellForItemAtIndexPath({0, 0}));
  // A refusal leaves the existing selection alone as well: not even a deselect is logged.
  EXPECT_TRUE(f.photos->log.empty());

  f.photos->shouldSelect.reset();
  f.grid->setAllowsMultipleSelection(true);
  f.driver.tap(f.grid->cellForItemAtIndexPath({0, 0}));
  // In multiple selection a tap on a selected item removes it, so only the item tapped just before
  // remains.
  f.driver.tap(f.grid->cellForItemAtIndexPath({0, 4}));
  EXPECT_EQ(f.grid->indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 0}}));

  // Selection survives a reload for the items that still exist.
  f.photos->counts = {3};
  f.grid->reloadData();
  EXPECT_EQ(f.grid->indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 0}}));
  EXPECT_TRUE(f.grid->cellForItemAtIndexPath({0, 0})->isSelected());
}

// Each case changes the data first and then reloads a part of it. The new caption ending proves
// that the listed cells were filled again rather than kept.
TEST(CollectionViewTest, ReloadedSectionsAndItemsShowTheNewData) {
  struct Case {
    const char* name;
    std::function<void(CollectionView&)> reload;
    std::vector<int> counts;  // after the change
    std::vector<IndexPath> reloaded;
  };
  const Case cases[] = {
      {"a section that gained items",
       [](CollectionView& v) { v.reloadSections({1}); },
       {3, 3},
       {{1, 0}, {1, 1}, {1, 2}}},
      {"one item",
       [](CollectionView& v) {
         v.reloadItemsAtIndexPaths({{0, 1}});
       },
       {3, 2},
       {{0, 1}}},
  };
  for (const auto& c : cases) {
    CollectionFixture f;
    f.photos->counts = {3, 2};
    f.grid->reloadData();
    f.driver.settle();
    // The counts must change before the reload, during which the grid asks for them again.
    f.photos->counts = c.counts;
    f.photos->edition = "新";
    c.reload(*f.grid);
    f.driver.settle();
    EXPECT_EQ(f.grid->numberOfItemsInSection(1), c.counts[1]) << c.name;
    for (const auto& p : c.reloaded) {
      auto cell = f.grid->cellForItemAtIndexPath(p);
      ASSERT_NE(cell, nullptr) << c.name << " " << toString(p);
      EXPECT_EQ(std::dynamic_pointer_cast<Label>(cell->contentView()->viewWithTag(1))->text(),
                f.photos->caption(p))
          << c.name;
      // A reloaded cell must also sit where the layout now puts its item.
      EXPECT_EQ(cell->frame(), f.grid->frameForItemAtIndexPath(p)) << c.name;
    }
  }
}

}  // namespace
}  // namespace ui
