/*
 * Drives a table view through scrolling, selection, editing, batched updates, reloads and layout,
 * and compares the result with worked-out geometry and recorded calls. Rows is both data source
 * and delegate: its fields hold the answers a test wants given, and its logs what the table asked
 * for or reported. TableScreen attaches it and shows the table. Tests that delete, insert or
 * reload change the data in Rows first and tell the table second, since the table reads the new
 * counts from there. Unless a test sets a height, rows are 44 points and titled headers 22.
 */
#include "platform/ui/table_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/table_view_header_footer_view.h"
#include "platform/ui/table_view_index.h"
#include "platform/ui/window.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/scroll_driver.h"
#include "tests/support/ui/view_driver.h"

namespace ui {
namespace {

// Sections of text rows; counts the cells it had to make and keeps an eye on them.
class Rows : public TableViewDataSource, public TableViewDelegate {
 public:
  std::vector<std::vector<std::string>> sections;
  // Weak, so keeping the record doesn't keep a cell alive; aliveCells() counts those still held
  // elsewhere.
  std::vector<std::weak_ptr<TableViewCell>> made;
  std::vector<std::string> log;
  // This flag and the next are read through the respondsTo methods, so a test can switch an
  // ability on while the table is showing.
  bool commitsEdits = false;
  bool movesRows = false;
  // Unset, the delegate gives no height and the table's own row height applies.
  std::optional<double> height;
  // One title for each section from the first; sections past the end have none.
  std::vector<std::string> headerTitles;
  std::map<int, std::string> footerTitles;
  std::map<int, std::shared_ptr<View>> footerViews;
  std::map<int, double> footerHeights;
  // Every path a cell was requested for, in order and with repeats, which shows exactly what a
  // reload remade.
  std::vector<IndexPath> cellsAsked;
  std::vector<std::string> indexTitles;
  // willSelect: absent unless set; an empty inner optional refuses.
  std::optional<std::optional<IndexPath>> willSelect;

  int tableViewNumberOfRowsInSection(TableView&, int section) override {
    return int(sections[size_t(section)].size());
  }
  std::optional<int> numberOfSectionsInTableView(TableView&) override {
    return int(sections.size());
  }
  std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& table,
                                                                IndexPath p) override {
    cellsAsked.push_back(p);
    auto cell = table.dequeueReusableCell("row");
    if (!cell) {
      cell = TableViewCell::create(TableViewCellStyle::Default, "row");
      made.push_back(cell);
    }
    // Set on new and reused cells alike, as a reused one still carries another row's text.
    cell->textLabel()->setText(sections[size_t(p.section)][size_t(p.row)]);
    return cell;
  }
  std::optional<std::string> tableViewTitleForHeaderInSection(TableView&, int s) override {
    if (size_t(s) < headerTitles.size()) return headerTitles[size_t(s)];
    return std::nullopt;
  }
  std::optional<std::string> tableViewTitleForFooterInSection(TableView&, int s) override {
    auto it = footerTitles.find(s);
    return it == footerTitles.end() ? std::nullopt : std::optional(it->second);
  }
  bool respondsToCommitEditingStyle() const override { return commitsEdits; }
  void tableViewCommitEditingStyle(TableView&, TableViewCellEditingStyle, IndexPath p) override {
    log.push_back("commit " + toString(p));
  }
  bool respondsToMoveRow() const override { return movesRows; }
  void tableViewMoveRowAtIndexPath(TableView&, IndexPath from, IndexPath to) override {
    auto& rows = sections[size_t(from.section)];
    // A copy, since the erase destroys the original. The destination counts positions after the
    // removal: moving {0, 0} to {0, 2} in 0 1 2 3 4 erases to 1 2 3 4 and then gives 1 2 0 3 4.
    auto text = rows[size_t(from.row)];
    rows.erase(rows.begin() + from.row);
    auto& target = sections[size_t(to.section)];
    target.insert(target.begin() + to.row, text);
    log.push_back("move " + toString(from) + " " + toString(to));
  }
  std::optional<std::vector<std::string>> sectionIndexTitlesForTableView(TableView&) override {
    if (indexTitles.empty()) return std::nullopt;
    return indexTitles;
  }

  std::optional<double> tableViewHeightForRowAtIndexPath(TableView&, IndexPath) override {
    return height;
  }
  std::optional<double> tableViewHeightForFooterInSection(TableView&, int s) override {
    auto it = footerHeights.find(s);
    return it == footerHeights.end() ? std::nullopt : std::optional(it->second);
  }
  std::shared_ptr<View> tableViewViewForFooterInSection(TableView&, int s) override {
    auto it = footerViews.find(s);
    return it == footerViews.end() ? nullptr : it->second;
  }
  std::optional<std::optional<IndexPath>> tableViewWillSelectRowAtIndexPath(TableView&,
                                                                            IndexPath) override {
    return willSelect;
  }
  void tableViewDidSelectRowAtIndexPath(TableView&, IndexPath p) override {
    log.push_back("select " + toString(p));
  }
  void tableViewDidDeselectRowAtIndexPath(TableView&, IndexPath p) override {
    log.push_back("deselect " + toString(p));
  }
  void tableViewAccessoryButtonTappedForRowWithIndexPath(TableView&, IndexPath p) override {
    log.push_back("accessory " + toString(p));
  }
  void tableViewWillDisplayCell(TableView&, TableViewCell&, IndexPath p) override {
    lastDisplayed = p;
  }
  IndexPath lastDisplayed{-1, -1};

  size_t aliveCells() const {
    size_t alive = 0;
    for (auto& weak : made) alive += !weak.expired();
    return alive;
  }
};

// Texts are the prefix and an index, so different prefixes keep sections apart when a cell is
// looked up by text.
std::vector<std::string> numbered(int count, const std::string& prefix = "行") {
  std::vector<std::string> rows;
  for (int i = 0; i < count; ++i) rows.push_back(prefix + std::to_string(i));
  return rows;
}

struct TableScreen {
  std::shared_ptr<View> root = View::create();
  std::shared_ptr<TableView> table;
  std::shared_ptr<Rows> rows = std::make_shared<Rows>();
  std::shared_ptr<Window> window;
  qvtest::ViewDriver driver;

  explicit TableScreen(std::vector<std::vector<std::string>> sections,
                  TableViewStyle style = TableViewStyle::Plain) {
    // The sections go in before the data source is attached, because the table may ask for counts
    // from then on.
    rows->sections = std::move(sections);
    table = TableView::create({0, 0, 375, 667}, style);
    table->setDataSource(rows);
    table->setDelegate(rows);
    root->addSubview(table);
    window = qvtest::showInWindow(root);
    driver.settle();
  }

  std::shared_ptr<View> cellWithText(const std::string& text) {
    auto label = driver.findByText(text);
    // The label sits in the content view and that in the cell, hence two steps up. Null when the
    // text isn't found, so callers that dereference the result need the row on screen.
    return label ? label->superview()->superview() : nullptr;
  }
};

TEST(TableViewTest, TenThousandRowsKeepOnlyTheVisibleCellsWhileScrolling) {
  TableScreen s({numbered(10000)});
  // 667 points of 44-point rows: 16 rows show (the last one in part).
  EXPECT_EQ(s.table->visibleCells().size(), 16u);
  EXPECT_EQ(s.table->contentSize(), Size(375, 440000));
  for (int i = 0; i < 5; ++i) {
    qvtest::scrollBy(s.driver, *s.table, {0, 250}, qvtest::Release::Flick);
    ASSERT_TRUE(qvtest::waitForScrollToSettle(s.driver, *s.table));
  }
  // Jumps this long share no visible row with the position before, so every cell on screen has to
  // be replaced. The last, 439333, is 440000 - 667, the very end.
  for (double y : {100000.0, 250000.0, 439333.0}) s.table->setContentOffset({0, y});
  s.driver.settle();
  // Up to 17 rows can touch the 667 points when the offset cuts a row at each end.
  EXPECT_LE(s.table->visibleCells().size(), 17u);
  // Cells were made only while a screenful and one more were needed; the rest were reused.
  EXPECT_LE(s.rows->made.size(), 18u);
  EXPECT_LE(s.rows->aliveCells(), 18u);
  // Each living cell is either showing or waiting for reuse; one held anywhere else would break
  // the sum.
  EXPECT_EQ(s.table->visibleCells().size() + s.table->reusableCellCount(), s.rows->aliveCells());
  auto last = s.table->cellForRowAtIndexPath({0, 9999});
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->textLabel()->text(), "行9999");
  // The last cell displayed is the bottom one, so the final pass filled in downwards.
  EXPECT_EQ(s.rows->lastDisplayed, (IndexPath{0, 9999}));
}

TEST(TableViewTest, GeometryFollowsHeightsTitlesAndTheTableHeader) {
  TableScreen s({numbered(3), numbered(2, "乙")});
  s.rows->headerTitles = {"A", "B"};
  s.rows->height = 50;
  auto header = View::create({0, 0, 375, 100});
  s.table->setTableHeaderView(header);
  s.table->reloadData();
  struct Case {
    IndexPath path;
    Rect rect;
  };
  const Case cases[] = {
      {{0, 0}, {0, 122, 375, 50}},  // table header 100, section header 22
      {{0, 2}, {0, 222, 375, 50}},
      {{1, 0}, {0, 294, 375, 50}},  // 272 + the second section's header
      {{1, 2}, Rect::null()},       // no such row
  };
  for (const auto& c : cases) {
    EXPECT_EQ(s.table->rectForRowAtIndexPath(c.path), c.rect) << toString(c.path);
  }
  // Row {0, 1} covers 172 to 222, {0, 2} 222 to 272, the second header 272 to 294 and {1, 0} 294
  // to 344. So 180 falls in a row, 280 on the header, and the band from 200 to 300 touches three
  // rows.
  EXPECT_EQ(s.table->indexPathForRowAtPoint({10, 180}), (IndexPath{0, 1}));
  EXPECT_EQ(s.table->indexPathForRowAtPoint({10, 280}), std::nullopt);  // on a header
  EXPECT_EQ(s.table->indexPathsForRowsInRect({0, 200, 375, 100}),
            (std::vector<IndexPath>{{0, 1}, {0, 2}, {1, 0}}));
  EXPECT_EQ(s.table->contentSize().height, 394);

  // Without a height the table's row height holds; a header view change moves the rows only.
  s.rows->height.reset();
  s.table->setRowHeight(30);
  header->setFrame({0, 0, 375, 40});
  s.table->setTableHeaderView(header);
  // Comes to 204. No reloadData() runs after the height is cleared, so the setters alone must make
  // the table measure its rows again.
  EXPECT_EQ(s.table->rectForRowAtIndexPath({1, 1}), Rect(0, 40 + 22 + 90 + 22 + 30, 375, 30));
}

TEST(TableViewTest, PlainSectionHeaderStaysAtTheTopWhileItsSectionShows) {
  TableScreen s({numbered(30), numbered(30, "乙")});
  s.rows->headerTitles = {"A", "B"};
  s.table->reloadData();
  s.table->setContentOffset({0, 300});
  s.driver.settle();
  auto a = s.table->headerViewForSection(0);
  ASSERT_NE(a, nullptr);
  // In content coordinates the header's natural place is 0; staying at the visible top means its y
  // follows the offset of 300.
  EXPECT_EQ(a->frame().origin.y, 300);
  // The next section pushes it up as its own header arrives.
  s.table->setContentOffset({0, 22 + 30 * 44 - 10});
  s.driver.settle();
  // The section ends at 22 + 1320 = 1342 and the offset is 1332. Pinned, the 22-point header would
  // reach down to 1354, so it is pushed up to 1320, leaving 10 points of it in view.
  EXPECT_EQ(s.table->headerViewForSection(0)->frame().maxY(), 22 + 30 * 44);
  EXPECT_EQ(s.table->headerViewForSection(1)->frame().origin.y, 22 + 30 * 44);
}

TEST(TableViewTest, TappingSelectsAsTheDelegateAllows) {
  TableScreen s({numbered(5)});
  EXPECT_TRUE(s.driver.tap(s.cellWithText("行1")));
  EXPECT_TRUE(s.driver.tap(s.cellWithText("行3")));
  EXPECT_EQ(s.rows->log,
            (std::vector<std::string>{"select {0, 1}", "deselect {0, 1}", "select {0, 3}"}));
  EXPECT_EQ(s.table->indexPathForSelectedRow(), (IndexPath{0, 3}));
  EXPECT_TRUE(s.table->cellForRowAtIndexPath({0, 3})->isSelected());

  // A will-select that answers "none" refuses; one that names another row redirects.
  s.rows->log.clear();
  // Makes the outer optional present with an empty inner one. A plain nullopt would clear the
  // outer, which means the delegate has no say.
  s.rows->willSelect = std::optional<IndexPath>{};
  s.driver.tap(s.cellWithText("行0"));
  s.rows->willSelect = std::optional<IndexPath>{IndexPath{0, 4}};
  s.driver.tap(s.cellWithText("行2"));
  // The refused tap left row 3 selected, so its deselection is reported with the redirected one;
  // row 2 appears nowhere.
  EXPECT_EQ(s.rows->log, (std::vector<std::string>{"deselect {0, 3}", "select {0, 4}"}));

  // Programmatic selection tells nobody.
  s.rows->log.clear();
  s.table->selectRowAtIndexPath(IndexPath{0, 0}, false, TableViewScrollPosition::None);
  s.table->deselectRowAtIndexPath({0, 0}, false);
  // Row 4 was still selected before this, and losing it goes unreported too.
  EXPECT_TRUE(s.rows->log.empty());
  EXPECT_EQ(s.table->indexPathForSelectedRow(), std::nullopt);
}

TEST(TableViewTest, MultipleSelectionTogglesAndDisabledSelectionIgnoresTaps) {
  TableScreen s({numbered(5)});
  s.table->setAllowsMultipleSelection(true);
  s.driver.tap(s.cellWithText("行1"));
  s.driver.tap(s.cellWithText("行2"));
  s.driver.tap(s.cellWithText("行1"));
  // The second tap on row 1 takes it out again and leaves row 2 alone, unlike single selection,
  // where one tap replaces the other.
  EXPECT_EQ(s.table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{0, 2}}));
  EXPECT_EQ(s.rows->log.back(), "deselect {0, 1}");

  s.table->setAllowsSelection(false);
  s.rows->log.clear();
  EXPECT_TRUE(s.driver.tap(s.cellWithText("行4")));  // the cell takes the touch, and no more
  EXPECT_TRUE(s.rows->log.empty());
}

TEST(TableViewTest, DragOverRowsScrollsWithoutSelecting) {
  TableScreen s({numbered(50)});
  // The touch begins on a cell, so the scroll has to take it over and leave no highlight behind.
  // Release by Hold adds no further travel, and the offset ends at exactly 200.
  qvtest::scrollBy(s.driver, *s.table, {0, 200}, qvtest::Release::Hold);
  EXPECT_EQ(s.table->contentOffset().y, 200);
  EXPECT_TRUE(s.rows->log.empty());
  for (auto& cell : s.table->visibleCells()) EXPECT_FALSE(cell->isHighlighted());
}

TEST(TableViewTest, SwipeToDeleteExistsOnlyWhenTheDataSourceCommitsEdits) {
  TableScreen s({numbered(5)});
  auto swipeRow = [&](const std::string& text) {
    Point p = s.driver.screenPointOf(*s.cellWithText(text));
    qvtest::dragFrom(s.driver, p, {-120, 0}, qvtest::Release::Flick, 0.2);
  };
  swipeRow("行2");
  EXPECT_EQ(s.table->rowShowingDeleteConfirmation(), std::nullopt);

  // No reload follows: the table has to ask at the time of the swipe.
  s.rows->commitsEdits = true;
  swipeRow("行2");
  ASSERT_EQ(s.table->rowShowingDeleteConfirmation(), (IndexPath{0, 2}));
  // A tap elsewhere only closes it.
  s.driver.tap(s.cellWithText("行0"));
  EXPECT_EQ(s.table->rowShowingDeleteConfirmation(), std::nullopt);
  EXPECT_TRUE(s.rows->log.empty());

  swipeRow("行2");
  ASSERT_TRUE(s.driver.tap(s.driver.findByText("删除")));
  // The table reports the commit and removes nothing itself; the steps below do that.
  EXPECT_EQ(s.rows->log, (std::vector<std::string>{"commit {0, 2}"}));
  // The application removes the row from its data and from the table.
  auto kept = s.table->cellForRowAtIndexPath({0, 3});
  // Data first, then the table, whose new count must match what it is told was removed.
  s.rows->sections[0].erase(s.rows->sections[0].begin() + 2);
  s.table->deleteRowsAtIndexPaths({{0, 2}}, TableViewRowAnimation::Fade);
  s.driver.wait(TableView::kRowAnimationDuration);
  EXPECT_EQ(s.table->numberOfRowsInSection(0), 4);
  EXPECT_EQ(s.table->cellForRowAtIndexPath({0, 2}), kept);  // the same cell moved up
  EXPECT_EQ(kept->frame().origin.y, 88);
}

TEST(TableViewTest, UpdatesKeepSurvivingCellsAndSelectionAndFallBackToReloadWhenCountsDisagree) {
  TableScreen s({numbered(4), numbered(2, "乙")});
  auto second = s.table->cellForRowAtIndexPath({0, 1});
  s.table->selectRowAtIndexPath(IndexPath{1, 1}, false, TableViewScrollPosition::None);
  s.rows->sections[0].insert(s.rows->sections[0].begin(), "新");
  s.rows->sections.insert(s.rows->sections.begin(), std::vector<std::string>{"首"});
  s.table->beginUpdates();
  // Insertions use positions in the finished layout: the new section is 0, so the row added to the
  // old first section is {1, 0}. Old {0, 1} thus becomes {1, 2}, and the selected {1, 1} becomes
  // {2, 1}.
  s.table->insertSections({0}, TableViewRowAnimation::Top);
  s.table->insertRowsAtIndexPaths({{1, 0}}, TableViewRowAnimation::Top);
  s.table->endUpdates();
  EXPECT_EQ(s.table->numberOfSections(), 3);
  EXPECT_EQ(s.table->cellForRowAtIndexPath({1, 2}), second);
  EXPECT_EQ(s.table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{2, 1}}));
  EXPECT_EQ(s.table->cellForRowAtIndexPath({1, 0})->textLabel()->text(), "新");

  // The data changed by two rows but only one deletion is announced: the table reloads rather
  // than failing, and shows what the data holds.
  s.rows->sections[1].resize(3);
  // Five rows less the one announced would be 4, but the data holds 3.
  s.table->deleteRowsAtIndexPaths({{1, 4}}, TableViewRowAnimation::Fade);
  EXPECT_EQ(s.table->numberOfRowsInSection(1), 3);
  EXPECT_EQ(s.table->cellForRowAtIndexPath({1, 2})->textLabel()->text(), "行1");
}

TEST(TableViewTest, ReloadingRowsOrSectionsRemakesOnlyTheirCells) {
  struct Case {
    const char* name;
    std::function<void(TableView&)> reload;
    bool addsRowToSecondSection;
    // In ascending order, because the requests are sorted before they are compared.
    std::vector<IndexPath> remade;
  };
  const Case cases[] = {
      {"one row",
       [](TableView& t) {
         t.reloadRowsAtIndexPaths({{0, 1}}, TableViewRowAnimation::None);
       },
       false,
       {{0, 1}}},
      {"rows of two sections",
       [](TableView& t) {
         t.reloadRowsAtIndexPaths({{1, 0}, {0, 2}}, TableViewRowAnimation::Fade);
       },
       false,
       {{0, 2}, {1, 0}}},
      {"a section, which may change its row count",
       [](TableView& t) { t.reloadSections({1}, TableViewRowAnimation::Fade); },
       true,
       {{1, 0}, {1, 1}, {1, 2}}},
  };
  for (const auto& c : cases) {
    TableScreen s({numbered(3), numbered(2, "乙")});
    // The data changes everywhere; only what is reloaded may show it.
    for (auto& rows : s.rows->sections) {
      for (auto& text : rows) text += "新";
    }
    // Has to come before the next line, which writes to {1, 2} too.
    if (c.addsRowToSecondSection) s.rows->sections[1].push_back("乙2新");
    for (const auto& p : c.remade) s.rows->sections[size_t(p.section)][size_t(p.row)] += "!";
    // Discards the requests from the first fill.
    s.rows->cellsAsked.clear();
    c.reload(*s.table);
    s.driver.wait(TableView::kRowAnimationDuration);
    auto asked = s.rows->cellsAsked;
    std::sort(asked.begin(), asked.end());
    // Equality also catches a row asked for twice.
    EXPECT_EQ(asked, c.remade) << c.name;
    for (const auto& p : c.remade) {
      auto cell = s.table->cellForRowAtIndexPath(p);
      ASSERT_NE(cell, nullptr) << c.name << " " << toString(p);
      EXPECT_EQ(cell->textLabel()->text(), s.rows->sections[size_t(p.section)][size_t(p.row)])
          << c.name;
    }
    // Row {0, 0} is in no case's list, so it must still show the old text.
    EXPECT_EQ(s.table->cellForRowAtIndexPath({0, 0})->textLabel()->text(), "行0") << c.name;
  }
}

TEST(TableViewTest, DelegateFooterViewsTakeTheirPlaceBelowTheirSection) {
  enum class Shows { DelegatesView, Title, Nothing };
  struct Case {
    const char* name;
    bool view;
    std::optional<std::string> title;
    // Absent means the delegate doesn't answer, which differs from an answer of 0.
    std::optional<double> height;
    double expectedHeight;
    Shows shows;
  };
  const Case cases[] = {
      {"a view at the delegate's height", true, {}, 30, 30, Shows::DelegatesView},
      {"a view in the place of the title", true, "合计", 30, 30, Shows::DelegatesView},
      {"a view without a height: the table's", true, {}, {}, 22, Shows::DelegatesView},
      {"a title alone", false, "合计", {}, 22, Shows::Title},
      {"a zero height hides the view", true, {}, 0, 0, Shows::Nothing},
      {"none", false, {}, {}, 0, Shows::Nothing},
  };
  for (const auto& c : cases) {
    TableScreen s({numbered(2), numbered(3, "乙")});
    auto footer = View::create();
    if (c.view) s.rows->footerViews[0] = footer;
    if (c.title) s.rows->footerTitles[0] = *c.title;
    // Tests whether a height is present, so the 0 of the hidden case is passed on.
    if (c.height) s.rows->footerHeights[0] = *c.height;
    s.table->reloadData();
    s.driver.settle();
    // The footer follows the first section's two rows; the next section follows the footer.
    EXPECT_EQ(s.table->rectForRowAtIndexPath({1, 0}).minY(), 88 + c.expectedHeight) << c.name;
    // Two rows make 88 and the three of the second section 132.
    EXPECT_EQ(s.table->contentSize().height, 88 + c.expectedHeight + 132) << c.name;
    auto shown = s.table->footerViewForSection(0);
    switch (c.shows) {
      case Shows::DelegatesView:
        // The delegate's own object is shown, not a wrapper round it.
        EXPECT_EQ(shown, footer) << c.name;
        EXPECT_EQ(footer->frame(), Rect(0, 88, 375, c.expectedHeight)) << c.name;
        break;
      case Shows::Title: {
        auto titled = std::dynamic_pointer_cast<TableViewHeaderFooterView>(shown);
        ASSERT_NE(titled, nullptr) << c.name;
        EXPECT_EQ(titled->textLabel()->text(), c.title) << c.name;
        EXPECT_EQ(titled->frame(), Rect(0, 88, 375, c.expectedHeight)) << c.name;
        break;
      }
      case Shows::Nothing:
        EXPECT_EQ(shown, nullptr) << c.name;
        break;
    }
    EXPECT_EQ(s.table->footerViewForSection(1), nullptr) << c.name;
  }
}

TEST(TableViewTest, ScrollToRowPlacesItWithinTheInsets) {
  struct Case {
    int row;
    TableViewScrollPosition position;
    double offset;
  };
  // The insets of 64 and 49 leave 554 points in view. Row 20 covers 880 to 924, giving 816 for
  // Top, 306 for Bottom and 902 - 64 - 277 = 561 for Middle. Row 99 would want 4292, but the end
  // is at 3782.
  const Case cases[] = {
      {20, TableViewScrollPosition::Top, 20 * 44 - 64},
      {20, TableViewScrollPosition::Bottom, 21 * 44 - 667 + 49},
      {20, TableViewScrollPosition::Middle, 20 * 44 + 22 - 64 - (667 - 64 - 49) / 2.0},
      {0, TableViewScrollPosition::Top, -64},  // the content's top stays below the inset
      {99, TableViewScrollPosition::Top, 4400 + 49 - 667},      // no further than the end
      {3, TableViewScrollPosition::None, 0},                    // already showing: no move
      {40, TableViewScrollPosition::None, 41 * 44 - 667 + 49},  // below: to the bottom
  };
  TableScreen s({numbered(100)});
  s.table->setContentInset({64, 0, 49, 0});
  for (const auto& c : cases) {
    // None depends on what is already showing, so each case starts from the same place.
    s.table->setContentOffset({0, 0});
    s.table->scrollToRowAtIndexPath({0, c.row}, c.position, false);
    EXPECT_EQ(s.table->contentOffset().y, c.offset) << c.row;
  }
  s.table->scrollToRowAtIndexPath({0, 50}, TableViewScrollPosition::Top, true);
  ASSERT_TRUE(qvtest::waitForScrollToSettle(s.driver, *s.table));
  EXPECT_EQ(s.table->contentOffset().y, 50 * 44 - 64);
}

TEST(TableViewTest, IndexBarTouchScrollsToTheTitlesSection) {
  std::vector<std::vector<std::string>> sections;
  for (int i = 0; i < 6; ++i) sections.push_back(numbered(10, std::string(1, char('A' + i))));
  TableScreen s(sections);
  s.rows->indexTitles = {"A", "B", "C", "D", "E", "F"};
  s.table->reloadData();
  s.driver.settle();
  auto bar = s.table->indexBar();
  ASSERT_NE(bar, nullptr);
  // "D" is the bar's title, since the rows read "D0" to "D9". tapAt() returning the bar shows that
  // it, not a cell beneath, took the touch.
  EXPECT_EQ(s.driver.tapAt(s.driver.screenPointOf(*s.driver.findByText("D"))), bar);
  // Without headers this is 3 * 10 * 44 = 1320, short of the largest offset 2640 - 667 = 1973, so
  // no clamping interferes.
  EXPECT_EQ(s.table->contentOffset().y, s.table->rectForSection(3).minY());
}

TEST(TableViewTest, DetailButtonTellsTheDelegateWithoutSelecting) {
  TableScreen s({numbered(3)});
  s.table->cellForRowAtIndexPath({0, 1})->setAccessoryType(
      TableViewCellAccessoryType::DetailButton);
  s.driver.settle();
  auto accessory = s.driver.findByClass("TableViewCellAccessory");
  ASSERT_NE(accessory, nullptr);
  EXPECT_TRUE(s.driver.tap(accessory));
  EXPECT_EQ(s.rows->log, (std::vector<std::string>{"accessory {0, 1}"}));
}

TEST(TableViewTest, EditingShowsReorderControlsOnlyWhenTheDataSourceMovesRows) {
  TableScreen s({numbered(5)});
  for (auto& cell : s.table->visibleCells()) cell->setShowsReorderControl(true);
  s.table->setEditing(true);
  EXPECT_EQ(s.table->cellForRowAtIndexPath({0, 0})->reorderControl(), nullptr);
  // Editing goes off and on again so that the changed flag is asked for anew.
  s.table->setEditing(false);

  s.rows->movesRows = true;
  s.table->setEditing(true);
  s.driver.settle();
  auto control = s.table->cellForRowAtIndexPath({0, 0})->reorderControl();
  ASSERT_NE(control, nullptr);
  // Drag the first row's handle down past two rows.
  qvtest::dragFrom(s.driver, s.driver.screenPointOf(*control), {0, 100}, qvtest::Release::Hold);
  // 100 points is a little over two 44-point rows, so the row lands at 2. Rows has moved the text
  // in its data by then, which keeps data and table in step.
  EXPECT_EQ(s.rows->log, (std::vector<std::string>{"move {0, 0} {0, 2}"}));
  EXPECT_EQ(s.table->cellForRowAtIndexPath({0, 2})->textLabel()->text(), "行0");
  EXPECT_EQ(s.table->cellForRowAtIndexPath({0, 2})->frame().origin.y, 88);
}

TEST(TableViewTest, StandardCellStylesLayOutTheirTexts) {
  auto value1 = TableViewCell::create(TableViewCellStyle::Value1, "v");
  value1->setFrame({0, 0, 375, 44});
  value1->textLabel()->setText("颜色");
  value1->detailTextLabel()->setText("白色");
  value1->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
  value1->layoutIfNeeded();
  // The chevron takes 15 + 8 + 10 points at the right; the detail ends 15 points before that.
  EXPECT_EQ(value1->contentView()->frame().width(), 375 - 33);
  EXPECT_EQ(value1->detailTextLabel()->frame().maxX(), 375 - 33 - 15);
  EXPECT_EQ(value1->textLabel()->frame().origin.x, 15);

  auto subtitle = TableViewCell::create(TableViewCellStyle::Subtitle, "s");
  subtitle->textLabel()->setText("标题");
  subtitle->detailTextLabel()->setText("说明");
  // Laid out without a table or a set frame; the check below compares the order of the two texts,
  // not positions that hang on the font.
  subtitle->layoutIfNeeded();
  EXPECT_LT(subtitle->textLabel()->frame().maxY(), subtitle->detailTextLabel()->frame().maxY());
  // A cell created with the defaults has no detail label, so callers have to expect null.
  EXPECT_EQ(TableViewCell::create()->detailTextLabel(), nullptr);
}

// Paging as the lists do it: when the last row is about to show, a load-more footer goes up and
// (here at once) the next page is added and the table reloaded.
class PagedRows : public Rows {
 public:
  std::shared_ptr<View> footer = View::create({0, 0, 375, 40});
  void tableViewWillDisplayCell(TableView& table, TableViewCell&, IndexPath p) override {
    // Loads when the last row displays and stops at 60, so 20 grows to 40 and then 60. Without the
    // limit, each visit to the end would add another page.
    if (p.row + 1 != int(sections[0].size()) || sections[0].size() >= 60) return;
    table.setTableFooterView(footer);
    auto more = numbered(20, "新");
    sections[0].insert(sections[0].end(), more.begin(), more.end());
    // Runs inside the table's own filling of cells, so the table has to cope with its rows
    // changing midway. The data grows before the reload that counts it.
    table.reloadData();
  }
};

TEST(TableViewTest, WillDisplayMayChangeTheTableItIsFillingIn) {
  auto paged = std::make_shared<PagedRows>();
  paged->sections = {numbered(20)};
  auto table = TableView::create({0, 0, 375, 667});
  table->setDataSource(paged);
  table->setDelegate(paged);
  auto window = qvtest::showInWindow(table);
  qvtest::ViewDriver driver;
  for (int i = 0; i < 12; ++i) {
    // Read afresh each time, since every added page moves the end. Two visits to the end load
    // everything; the rest show that nothing more is added.
    table->setContentOffset({0, table->maximumContentOffset().y});
    driver.settle();
  }
  EXPECT_EQ(table->numberOfRowsInSection(0), 60);
  EXPECT_EQ(table->tableFooterView(), paged->footer);
  EXPECT_EQ(paged->footer->frame().origin.y, 60 * 44);
  for (auto& path : table->indexPathsForVisibleRows()) {
    // A cell left over from a fill that the reload interrupted would sit at a stale place.
    EXPECT_EQ(table->cellForRowAtIndexPath(path)->frame(), table->rectForRowAtIndexPath(path));
  }
}

TEST(TableViewTest, MissingDataSourceOrCellGivesAnEmptyTableOrRow) {
  auto table = TableView::create({0, 0, 375, 667});
  table->layoutIfNeeded();
  EXPECT_EQ(table->numberOfSections(), 0);

  class NoCells : public TableViewDataSource {
   public:
    int tableViewNumberOfRowsInSection(TableView&, int) override { return 2; }
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView&, IndexPath) override {
      return nullptr;
    }
  };
  auto source = std::make_shared<NoCells>();
  table->setDataSource(source);
  // The source gives no section count, so one section is assumed, and each null cell is replaced:
  // two rows, two cells.
  EXPECT_EQ(table->visibleCells().size(), 2u);
}

}  // namespace
}  // namespace ui
