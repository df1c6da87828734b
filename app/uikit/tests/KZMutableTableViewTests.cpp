// The multi-level sliding table driven like the region picker: pushes and their debounce, pops and
// the close, the parts of each level, the index bar, and every table call answered for the level
// of the table that asks.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/uikit/KZMutableTableView.h"
#include "app/uikit/KZTopBar.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view_cell.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"
#include "tests/support/ui/scroll_driver.h"

namespace {

using Child = KZMutableTableChildView;
// Handed to each show and push here, so the levels differ by their view type and not by their
// lines.
constexpr auto kNoLines = ui::TableViewCellSeparatorStyle::None;

// A region-picker-like client: level 0 lists 30 places in three titled sections with an index
// bar, level 1 five, level 2 three (and level 3 two, for deeper stacks). Its answers index
// per-level arrays, as the pickers do, and every table question is logged with the level it came
// with.
class RegionClient : public KZMutableTableViewDataSource,
                     public KZMutableTableViewDelegate,
                     public KZMutableTableChildViewDelegate {
 public:
  // The client keeps a reference to the log, so the log must outlive it.
  explicit RegionClient(qvtest::EventLog& log) : log_(log) {}
  // Sections of each level, each section a list of rows.
  std::vector<std::vector<std::vector<std::string>>> levels = {
      {rows("热", 10), rows("A", 10), rows("B", 10)},
      {rows("省", 5)},
      {rows("市", 3)},
      {rows("县", 2)}};
  // Serves both the section headers of level 0 and the index bar, so it needs one title for each
  // of that level's three sections.
  std::vector<std::string> sectionTitles{"热", "A", "B"};
  std::vector<int64_t> asked;  // the level of every table question

  // The one place where asked grows. The level is noted before the lookup, so a wrong one is on
  // record even when at() throws; a negative level turns into a huge size_t and throws too.
  const std::vector<std::vector<std::string>>& at(int64_t level) {
    asked.push_back(level);
    return levels.at(size_t(level));
  }
  std::optional<int> numberOfSectionsInTableView(KZMutableTableView&, int64_t level) override {
    return int(at(level).size());
  }
  std::optional<int> KZMutableTableViewNumberOfRowsInSection(KZMutableTableView&, int section,
                                                             int64_t level) override {
    return int(at(level).at(size_t(section)).size());
  }
  std::shared_ptr<ui::TableViewCell> KZMutableTableViewCellForRowAtIndexPath(
      KZMutableTableView&, ui::IndexPath path, int64_t level) override {
    auto cell = ui::TableViewCell::create();
    cell->textLabel()->setText(at(level).at(size_t(path.section)).at(size_t(path.row)));
    return cell;
  }
  std::optional<std::string> KZMutableTableViewTitleForHeaderInSection(KZMutableTableView&,
                                                                       int section,
                                                                       int64_t level) override {
    // Null leaves the levels above 0 without header titles, and it keeps their sections away from
    // sectionTitles, which describes level 0 alone.
    if (level != 0) return std::nullopt;
    return sectionTitles.at(size_t(section));
  }
  std::optional<double> KZMutableTableViewHeightForHeaderInSection(KZMutableTableView&, int section,
                                                                   int64_t level) override {
    // The result is dropped on purpose: the call records the level and throws for a section that
    // level does not have, such as section 2 asked of level 2.
    at(level).at(size_t(section));
    return level == 0 ? 27 : 9;
  }
  void KZMutableTableViewDidClosed(KZMutableTableView&, uint64_t type) override {
    log_.add("client", "closed " + std::to_string(type));
  }
  // Mode 1 goes with a table that allows multiple selection, as the first test checks.
  int64_t KZMutableTableViewSeletionMode(KZMutableTableView&, int64_t) override { return 1; }
  void KZMutableTableViewDidSelectRowAtIndexPath(KZMutableTableView& table, ui::IndexPath path,
                                                 int64_t level) override {
    // closeType is read at the moment of the tap, so the log shows that a selection comes before
    // any close has changed it from 1 to 2.
    log_.add("client", "select " + at(level).at(size_t(path.section)).at(size_t(path.row)) +
                           " closeType " + std::to_string(table.closeType()));
  }

  // Says yes for each level, even one pushed as kCustomViewNoTopBar; there the view type wins and
  // the bar is hidden.
  bool KZMutableTableViewHasTopBarAtLevel(KZMutableTableView&, int64_t) override { return true; }
  std::optional<std::string> KZMutableTableViewTopBarTitleAtLevel(KZMutableTableView&,
                                                                  int64_t level) override {
    // Four titles cover levels 0 to 3; a fifth level would make at() throw.
    return std::vector<std::string>{"选择省份", "选择城市", "选择区县", "搜索"}.at(size_t(level));
  }
  std::optional<std::string> KZMutableTableViewTopBarLeftButtonTitleAtLevel(
      KZMutableTableView&, int64_t level) override {
    // Level 0 has nothing to go back to, so the back button appears from level 1 on.
    if (level == 0) return std::nullopt;
    return "返回";
  }
  void KZMutableTableViewTopBarLeftButtonClickedLeftButton(KZMutableTableView& table, ui::Button&,
                                                           int64_t level) override {
    log_.add("client", "back at " + std::to_string(level));
    // The pop is the client's job: the bar just reports the click. It is asked for from inside the
    // button's own callback, while that button's level is still on the stack.
    table.popView();
  }
  std::optional<bool> KZMutableTableViewHasIndexBarAtLevel(KZMutableTableView&,
                                                           int64_t level) override {
    return level == 0;
  }
  std::optional<std::vector<std::string>> KZMutableTableViewIndexBarDataSourceAtLevel(
      KZMutableTableView&, int64_t) override {
    // The level is ignored because level 0 is the one level that says it has an index bar.
    return sectionTitles;
  }
  std::optional<ui::Font> KZMutableTableViewIndexBarFontAtLevel(KZMutableTableView&,
                                                                int64_t) override {
    return ui::Font::systemFont(12);
  }
  void KZMutableTableViewIndexBarSectionForSectionVelkIndexTitle(KZMutableTableView& table,
                                                                 const std::string& title,
                                                                 int index,
                                                                 int64_t level) override {
    log_.add("client",
             "index " + title + " " + std::to_string(index) + " at " + std::to_string(level));
    // A touch on the index bar scrolls nothing by itself, so the client does it here. The title's
    // index is used as the section, with row 0, and without animation the offset is final as soon
    // as the call returns.
    table.scrollChildViewToRowAtIndexPath(ui::IndexPath::forRow(0, index), level,
                                          ui::TableViewScrollPosition::Top, false);
  }
  std::shared_ptr<ui::View> KZMutableTableViewCustomViewFrame(KZMutableTableView&,
                                                              const ui::Rect& frame,
                                                              int64_t) override {
    auto view = ui::View::create(frame);
    // The identifier lets a test find this view through the driver and compare its frame with the
    // one the level handed out.
    view->setAccessibilityIdentifier("search overlay");
    return view;
  }

 private:
  // rows("省", 3) gives 省0, 省1 and 省2. Each list has its own prefix, so a row's text names its
  // level and section.
  static std::vector<std::string> rows(const std::string& prefix, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(prefix + std::to_string(i));
    return out;
  }
  qvtest::EventLog& log_;
};

// A host with a shown table at level 0, ready for taps. The member order matters: the client is
// built from the screen's log, so the screen must come first, and it is destroyed last.
struct Picker {
  qvtest::ScreenHarness screen{qvtest::Phone::Small};
  std::shared_ptr<ui::View> root = ui::View::create({0, 0, 320, 568});
  std::shared_ptr<RegionClient> client = std::make_shared<RegionClient>(screen.log());
  std::shared_ptr<KZMutableTableView> table;

  explicit Picker(int64_t direction = 1) {
    // 40 + 280 = 320, so the container ends at the right edge of the host and leaves a strip of 40
    // on the left.
    table = KZMutableTableView::create({40, 0, 280, 568}, direction);
    // One client plays all three roles. They are set before showInView, which builds level 0 from
    // the client's answers.
    table->setDataSource(client);
    table->setDelegate(client);
    table->setChildDelegate(client);
    screen.show(root);
    table->showInView(root, Child::kPlainTable, kNoLines,
                      [this](bool done, const std::shared_ptr<void>& object) {
                        // YES needs both a finished show and a null object, so one log line checks
                        // the two arguments.
                        screen.log().add("show", done && !object ? "YES" : "NO");
                      });
    screen.settle();
    wait(1);  // past the tap debounce
  }
  qvtest::ViewDriver& driver() { return screen.driver(); }
  void wait(double seconds) { driver().wait(seconds); }
  // The completion captures this, so the Picker must stay alive and in place until the slide has
  // ended.
  void push(uint64_t type = Child::kPlainTable, bool animated = true) {
    table->pushNewViewWithType(type, kNoLines, animated, [this](bool finished) {
      screen.log().add("push", finished ? "done" : "cut");
    });
  }
  // Pushes and lets the slide end and the debounce pass.
  void pushAndSettle(uint64_t type = Child::kPlainTable) {
    push(type);
    // settle() runs the push that was put off to the next turn of the main loop. The 0.35 s then
    // cover the 0.2 s slide and the debounce, which still holds at 0.29 s; without them the next
    // push would be dropped.
    screen.settle();
    wait(0.35);
  }
  // The row's text; a tap on it reaches its cell.
  std::shared_ptr<ui::Label> row(const std::string& text) {
    return driver().findOne<ui::Label>(text);
  }
};

TEST(KZMutableTableViewTest, ShowBuildsLevelZeroWithItsBarTableAndIndexBar) {
  Picker p;
  EXPECT_EQ(p.screen.log().take(), qvtest::EventLog::Lines{"show: YES"});
  EXPECT_EQ(p.table->level(), 0);
  EXPECT_EQ(p.table->nextLevel(), 1);
  EXPECT_EQ(p.table->closeType(), 1u);
  auto level0 = p.table->childViewAtLevel(0);
  ASSERT_TRUE(level0);
  EXPECT_EQ(level0->frame(), (ui::Rect{0, 0, 280, 568}));
  EXPECT_EQ(level0->topBar()->frame(), (ui::Rect{0, 0, 280, 64}));
  // The table takes what the top bar leaves: 568 - 64 = 504. The bottom bar's empty frame takes
  // nothing.
  EXPECT_EQ(level0->tableView()->frame(), (ui::Rect{0, 64, 280, 504}));
  EXPECT_EQ(level0->bottomBar()->frame(), ui::Rect{});
  EXPECT_TRUE(level0->tableView()->allowsMultipleSelection());
  ASSERT_TRUE(level0->indexBar());
  EXPECT_EQ(level0->indexBar()->frame(), level0->tableView()->frame());
  EXPECT_EQ(level0->indexBar()->titles(), p.client->sectionTitles);
  EXPECT_TRUE(p.driver().findOne<ui::Button>("选择省份"));
  EXPECT_FALSE(p.table->childViewAtLevel(1));
  // A level not yet pushed and a negative one both give null, so callers can ask without checking
  // the range first.
  EXPECT_FALSE(p.table->childViewAtLevel(-1));
}

TEST(KZMutableTableViewTest, APushSlidesInOverTwoTenthsWithTouchesOffThenCompletes) {
  Picker p;
  p.screen.log().clear();
  p.push();
  EXPECT_EQ(p.table->nextLevel(), 1);  // the work waits for the next turn of the main loop
  p.screen.settle();
  EXPECT_EQ(p.table->level(), 1);
  EXPECT_EQ(p.table->nextLevel(), 2);
  ASSERT_EQ(p.table->childViews().size(), 2u);
  // The frame already reads its end value while the slide is still running, so it cannot tell
  // whether the push is over; the completion does.
  EXPECT_EQ(p.table->childViews()[1]->frame(), (ui::Rect{0, 0, 280, 568}));
  EXPECT_EQ(p.table->childViews()[1]->level(), 1);
  // Until the slide ends, a tap on a row of the new level reaches nothing.
  p.driver().tap(p.row("省1"));
  EXPECT_TRUE(p.screen.log().take().empty());
  // Waits of 0.19 and then 0.02 put the checks on either side of the 0.2 s slide.
  p.wait(0.19);
  EXPECT_TRUE(p.screen.log().take().empty());
  p.wait(0.02);
  EXPECT_EQ(p.screen.log().take(), qvtest::EventLog::Lines{"push: done"});
  p.driver().tap(p.row("省1"));
  EXPECT_EQ(p.screen.log().take(), qvtest::EventLog::Lines{"client: select 省1 closeType 1"});
  // The tapped row does not stay selected, although the table allows multiple selection.
  EXPECT_TRUE(p.table->childViews()[1]->tableView()->indexPathsForSelectedRows().empty());
  EXPECT_FALSE(p.table->childViews()[1]->indexBar());
  EXPECT_TRUE(p.driver().findOne<ui::Button>("选择城市"));
}

// Two pushes 0.29 s apart give one new level and one completion. Code that relies on the
// completion must allow for its never being called when the push is dropped.
TEST(KZMutableTableViewTest, ASecondAnimatedPushWithinTheDebounceIsDroppedWithItsCompletion) {
  Picker p;
  p.screen.log().clear();
  p.push();
  p.wait(0.29);
  p.push();
  p.wait(1);
  EXPECT_EQ(p.screen.log().take(), qvtest::EventLog::Lines{"push: done"});
  EXPECT_EQ(p.table->childViews().size(), 2u);
  EXPECT_EQ(p.table->nextLevel(), 2);
  // Right after an accepted animated push, one without animation is not debounced; its
  // completion runs before its level is listed.
  p.push();
  // Before these two pushes the table has level 1, two listed views and next level 2. The animated
  // one makes that 2, 3 and 3. This one raises the level to 3 and calls back while the list and
  // the next level still read 3. Its line comes first because the other completion waits for the
  // slide.
  p.table->pushNewViewWithType(Child::kPlainTable, kNoLines, false, [&p](bool finished) {
    p.screen.log().add("push", std::string(finished ? "YES" : "NO") + " level " +
                                   std::to_string(p.table->level()) + " listed " +
                                   std::to_string(p.table->childViews().size()) + " next " +
                                   std::to_string(p.table->nextLevel()));
  });
  p.screen.settle();
  p.wait(0.5);
  EXPECT_EQ(p.screen.log().take(),
            (qvtest::EventLog::Lines{"push: YES level 3 listed 3 next 3", "push: done"}));
}

TEST(KZMutableTableViewTest, PoppingAtLevelOneOfFourLeavesOnlyLevelZero) {
  Picker p;
  p.pushAndSettle();
  p.pushAndSettle();
  p.pushAndSettle();
  ASSERT_EQ(p.table->childViews().size(), 4u);
  // Held here because the table drops these views from its list, and the checks after the pop
  // still need them.
  auto level1 = p.table->childViews()[1], level2 = p.table->childViews()[2],
       level3 = p.table->childViews()[3];
  p.screen.log().clear();
  // Level 1 is the special case that clears the whole stack above level 0. The completion gets the
  // level asked for, 1, and not that of the view that slid out, 3.
  p.table->popViewAtLevel(1, [&p](bool finished, int64_t level) {
    p.screen.log().add("pop", (finished ? "done " : "cut ") + std::to_string(level));
  });
  p.screen.settle();
  // Levels 1 and 2 go at once, level 3 slides out to the right.
  EXPECT_FALSE(level1->superview());
  EXPECT_FALSE(level2->superview());
  EXPECT_TRUE(level3->superview());
  EXPECT_EQ(level3->frame().origin, (ui::Point{280, 0}));
  // The counters fall back as soon as the pop starts, before the slide has ended and level 3 has
  // left its superview.
  EXPECT_EQ(p.table->level(), 0);
  EXPECT_EQ(p.table->nextLevel(), 1);
  p.wait(0.21);
  EXPECT_EQ(p.screen.log().take(), qvtest::EventLog::Lines{"pop: done 1"});
  EXPECT_FALSE(level3->superview());
  ASSERT_EQ(p.table->childViews().size(), 1u);
  EXPECT_EQ(p.table->childViews()[0]->level(), 0);
}

TEST(KZMutableTableViewTest, AnyOtherLevelPopsOnlyTheTopOne) {
  // With levels 0 to 2 on the stack, 2 is the top itself while 7 and -1 do not exist. All three
  // remove just level 2, so a wrong level is not ignored: it still costs the user one level.
  for (int64_t asked : {2, 7, -1}) {
    SCOPED_TRACE(asked);
    Picker p(0);
    p.pushAndSettle();
    p.pushAndSettle();
    auto top = p.table->childViews()[2];
    // An empty completion is allowed.
    p.table->popViewAtLevel(asked, {});
    p.screen.settle();
    EXPECT_EQ(top->frame().origin, (ui::Point{-280, 0}));  // direction 0 leaves to the left
    EXPECT_EQ(p.table->level(), 1);
    EXPECT_EQ(p.table->nextLevel(), 2);
    p.wait(0.21);
    EXPECT_EQ(p.table->childViews().size(), 2u);
    EXPECT_FALSE(top->superview());
  }
}

TEST(KZMutableTableViewTest, TheBackButtonPopsAndTheLevelsBelowAnswerAgain) {
  Picker p;
  p.pushAndSettle();
  p.screen.log().clear();
  EXPECT_TRUE(p.driver().tap(p.driver().findOne<ui::Button>("返回")));
  p.wait(0.21);
  // No "closed" line appears: popView closes the container at level 0 alone, and above that it
  // removes one level.
  EXPECT_EQ(p.screen.log().take(), qvtest::EventLog::Lines{"client: back at 1"});
  EXPECT_EQ(p.table->childViews().size(), 1u);
  p.driver().tap(p.row("热2"));
  EXPECT_EQ(p.screen.log().take(), qvtest::EventLog::Lines{"client: select 热2 closeType 1"});
}

TEST(KZMutableTableViewTest, ClosingAtLevelZeroSlidesTheContainerOutAndTellsTheClientOnce) {
  Picker p;
  p.screen.log().clear();
  p.table->popView();
  p.screen.settle();
  // The frame goes from 40 to 280, the container's own width, and reads so before the slide has
  // ended.
  EXPECT_EQ(p.table->frame().origin, (ui::Point{280, 0}));
  EXPECT_TRUE(p.table->superview());
  p.wait(0.19);
  EXPECT_TRUE(p.table->superview());
  p.wait(0.02);
  EXPECT_FALSE(p.table->superview());
  // Leaving the host also reports a close, as the last test shows, yet the slide and the removal
  // at its end together give one line.
  EXPECT_EQ(p.screen.log().take(), qvtest::EventLog::Lines{"client: closed 2"});
  EXPECT_EQ(p.table->closeType(), 2u);
  // A closed container keeps its levels and counters.
  EXPECT_EQ(p.table->childViews().size(), 1u);
  EXPECT_EQ(p.table->nextLevel(), 1);
}

TEST(KZMutableTableViewTest, ACustomViewLevelWithoutTopBarStartsAtTheTop) {
  Picker p;
  p.pushAndSettle(Child::kCustomViewNoTopBar);
  auto level = p.table->childViewAtLevel(1);
  ASSERT_TRUE(level);
  // The bar still exists and is merely hidden, so topBar() can be used at this level, whereas
  // tableView() is null.
  EXPECT_TRUE(level->topBar()->isHidden());
  EXPECT_FALSE(level->tableView());
  EXPECT_EQ(level->customView()->frame(), (ui::Rect{0, 0, 280, 568}));
  auto overlay = p.driver().findByAccessibilityIdentifier("search overlay");
  ASSERT_TRUE(overlay);
  EXPECT_EQ(overlay->frame(), (ui::Rect{0, 0, 280, 568}));
  // Type 2 keeps the top bar above its custom view.
  p.pushAndSettle(Child::kCustomView);
  EXPECT_EQ(p.table->childViewAtLevel(2)->customView()->frame(), (ui::Rect{0, 64, 280, 504}));
}

TEST(KZMutableTableViewTest, EachTableIsAnsweredForItsOwnLevel) {
  Picker p;
  p.pushAndSettle();
  p.pushAndSettle();
  ASSERT_EQ(p.table->level(), 2);
  auto level0 = p.table->childViewAtLevel(0)->tableView();
  // Drops the questions asked during the pushes, so that the count below covers the scroll and the
  // reload alone.
  p.client->asked.clear();
  // Level 0's table scrolls under a finger and reloads while level 2 is the deepest; asked for
  // level 2 it would read sections level 2 does not have. The levels above step aside for the
  // finger.
  p.table->childViewAtLevel(1)->setHidden(true);
  p.table->childViewAtLevel(2)->setHidden(true);
  qvtest::scrollBy(p.driver(), *level0, {0, 600});
  p.table->childViewAtLevel(1)->setHidden(false);
  p.table->childViewAtLevel(2)->setHidden(false);
  EXPECT_EQ(level0->contentOffset().y, 600);
  level0->reloadData();
  p.screen.settle();
  // Without this check an empty list would pass the next one, since 0 equals 0.
  ASSERT_FALSE(p.client->asked.empty());
  EXPECT_EQ(std::count(p.client->asked.begin(), p.client->asked.end(), 0),
            std::ptrdiff_t(p.client->asked.size()));
  // B3 lies in section 2, which levels 1 and 2 do not have, so it can show only if level 0 was
  // asked.
  EXPECT_TRUE(p.driver().findOne<ui::Label>("B3", true));
  EXPECT_EQ(level0->numberOfSections(), 3);
  EXPECT_EQ(level0->numberOfRowsInSection(2), 10);
  EXPECT_TRUE(p.table->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 2), 0));
  EXPECT_FALSE(p.table->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0), 5));
  // Answering for level 0 leaves the current level untouched.
  EXPECT_EQ(p.table->level(), 2);
}

TEST(KZMutableTableViewTest, ATouchOnTheIndexBarReachesTheClientWithTitleIndexAndLevel) {
  Picker p;
  p.screen.log().clear();
  // The section header of level 0 has the same title, so the text alone could find the wrong
  // label; the superview settles it. It is checked for null first, before its class is asked.
  auto hot = p.driver().findOne<ui::Label>([](const ui::Label& label) {
    return label.text() == "热" && label.superview() &&
           label.superview()->isKindOfClass("IndexBar");
  });
  ASSERT_TRUE(hot);
  p.driver().tap(hot);
  auto a = p.driver().findOne<ui::Label>([](const ui::Label& label) {
    return label.text() == "A" && label.superview() && label.superview()->isKindOfClass("IndexBar");
  });
  p.driver().tap(a);
  EXPECT_EQ(p.screen.log().take(),
            (qvtest::EventLog::Lines{"client: index 热 0 at 0", "client: index A 1 at 0"}));
  // The client scrolled the first row of section 1 to the top.
  auto table = p.table->childViewAtLevel(0)->tableView();
  // The row's top is compared, not the header's, because the client scrolls to row 0 of the
  // section.
  EXPECT_DOUBLE_EQ(table->contentOffset().y,
                   table->rectForRowAtIndexPath(ui::IndexPath::forRow(0, 1)).minY());
}

TEST(KZMutableTableViewTest, TitleSettersAndLookupsIgnoreMissingLevels) {
  Picker p;
  p.table->setChildViewTitle("选择地区", 0);
  // The client offers no title for a right button, so finding 确定 later shows that the setter alone
  // is enough to bring it up.
  p.table->setChildViewRightButtonTitle("确定", 0);
  p.table->setChildViewTitle("无", 3);
  p.table->scrollChildViewToRowAtIndexPath({0, 0}, 3, ui::TableViewScrollPosition::Top, false);
  EXPECT_TRUE(p.driver().findOne<ui::Button>("选择地区"));
  EXPECT_TRUE(p.driver().findOne<ui::Button>("确定"));
  // For a missing level this gives null, so a client must be ready to create the cell itself.
  EXPECT_FALSE(p.table->dequeueReusableCellWithIdentifier("cell", 3));
}

TEST(KZMutableTableViewTest, ARemovalFromTheHostRecordsTypeTwoAndTheContainerIsFreed) {
  // Declared outside the block because the client writes to it while the views are being taken
  // down, and it is read after they are gone.
  qvtest::EventLog log;
  std::weak_ptr<KZMutableTableView> gone;
  {
    auto root = ui::View::create({0, 0, 320, 568});
    auto client = std::make_shared<RegionClient>(log);
    auto table = KZMutableTableView::create({0, 0, 320, 568}, 1);
    table->setDataSource(client);
    table->setDelegate(client);
    table->setChildDelegate(client);
    table->showInView(root, Child::kToolBarAndTable, kNoLines, {});
    // Read without settle(): showInView builds level 0 at once, whereas a push waits for the main
    // loop. The client supplies no tool bar, so its view sits under the top bar at 64 with height
    // 0.
    EXPECT_EQ(table->childViewAtLevel(0)->customToolBarView()->frame(), (ui::Rect{0, 64, 320, 0}));
    // Removed from outside, without popView, the table still records type 2 and tells its client
    // at once, with no slide to wait for.
    table->removeFromSuperview();
    EXPECT_EQ(table->closeType(), 2u);
    gone = table;
  }
  // The teardown at the end of the block adds no second line.
  EXPECT_EQ(log.take(), qvtest::EventLog::Lines{"client: closed 2"});
  // Nothing else may own the table once the block's pointers are gone; a callback or client that
  // kept a strong pointer to it would fail here.
  EXPECT_TRUE(gone.expired());
}

}  // namespace
