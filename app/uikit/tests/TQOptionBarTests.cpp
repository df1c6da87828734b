// The option bar: cell layout for few and many options, hiding, selection with the slider and the
// previous index, cancelling, badges, insertion and indexes past the end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/uikit/TQOptionBar.h"
#include "platform/ui/badge_view.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_view.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"

namespace {

// Shows an option bar on a small phone and checks its cells, slider, badges and delegate calls.
// OptionBarShown puts the bar, its slider and a delegate on screen; the delegate writes every
// selection to the screen's event log, and the tests take the log to compare order and content.
// Options share 310 of the bar's 320 points, which is where the fractions in the expected frames
// come from. A selection made by code can report or stay quiet, depending on its second argument.
class ListScreen : public TQOptionBarDelegate {
 public:
  explicit ListScreen(qvtest::EventLog& log) : log_(log) {}
  std::shared_ptr<TQOptionBar> bar;
  void optionBarDidSelectAtIndex(TQOptionBar& b, uint64_t index) override {
    // Asked during the callback, the bar still gives the index selected before this one; once the
    // selection is over it gives the new index.
    auto last = b.lastSelectedItemIndex();
    log_.add("list", std::to_string(index) + " from " +
                         (last == TQOptionBar::kNotFound ? "none" : std::to_string(last)));
  }

 private:
  qvtest::EventLog& log_;
};

// Titles count from 选项0, so a test can find a button by its text. Each call makes new item
// objects.
std::vector<std::shared_ptr<TQOptionBarItem>> items(int count) {
  std::vector<std::shared_ptr<TQOptionBarItem>> out;
  for (int i = 0; i < count; ++i) {
    auto item = std::make_shared<TQOptionBarItem>();
    item->title = "选项" + std::to_string(i);
    item->titleFont = ui::Font::systemFont(14);
    item->titleColor = ui::Color::fromRGB(20, 24, 35);
    item->titleColorSelected = ui::Color::fromRGB(11, 149, 255);
    out.push_back(item);
  }
  return out;
}

// Members are initialised in the order they are declared: screen must precede list, which takes
// its log, and slider must precede bar, which takes the slider.
struct OptionBarShown {
  qvtest::ScreenHarness screen{qvtest::Phone::Small};
  std::shared_ptr<ui::View> root = ui::View::create({0, 0, 320, 568});
  std::shared_ptr<ListScreen> list = std::make_shared<ListScreen>(screen.log());
  std::shared_ptr<ui::View> slider = ui::View::create({0, 38, 40, 2});
  std::shared_ptr<TQOptionBar> bar = TQOptionBar::create({0, 64, 320, 40}, slider);

  explicit OptionBarShown(int count) {
    bar->setDelegate(list);
    bar->setItems(items(count));
    root->addSubview(bar);
    screen.show(root);
    screen.driver().wait(1);  // past the tap debounce of earlier tests
  }
  // Use it for existing indexes only: past the end itemViewAtIndex gives null, and the frame is
  // read through it.
  ui::Rect cell(uint64_t index) { return bar->itemViewAtIndex(index)->frame(); }
};

TEST(TQOptionBarTest, CellsShareTheWidthUpToFiveThenTheBarScrolls) {
  struct Case {
    int count;
    double width;
    double contentWidth;
  };
  // Up to five options divide 310 evenly: 310 / 3 for three, 62 for five, with the content no
  // wider than the bar. Seven keep the 62 of five, so the content grows to 7 × 62 = 434 and
  // scrolls.
  for (auto c : {Case{3, 310.0 / 3, 320}, Case{5, 62, 320}, Case{7, 62, 434}}) {
    SCOPED_TRACE(c.count);
    OptionBarShown s(c.count);
    for (int i = 0; i < c.count; ++i) {
      EXPECT_DOUBLE_EQ(s.cell(uint64_t(i)).minX(), c.width * i);
      EXPECT_DOUBLE_EQ(s.cell(uint64_t(i)).width(), c.width);
      EXPECT_EQ(s.bar->itemViewAtIndex(uint64_t(i))->tag(), i);
    }
    EXPECT_DOUBLE_EQ(s.bar->scrollView()->contentSize().width, c.contentWidth);
  }
}

TEST(TQOptionBarTest, AHiddenButtonLeavesItsShareToTheOthersAndKeepsItsTag) {
  OptionBarShown s(4);
  s.bar->hiddenWithIndex(1, true);
  // A hidden button collapses to an empty frame but stays in the list, so the indexes of the
  // others do not shift.
  EXPECT_EQ(s.cell(1), ui::Rect{});
  EXPECT_EQ(s.bar->itemViewAtIndex(1)->tag(), 1);
  // Three visible buttons now share 310: button 2 takes the second place at 103.33 and button 3
  // the third at 206.67.
  EXPECT_DOUBLE_EQ(s.cell(2).minX(), 310.0 / 3);
  EXPECT_DOUBLE_EQ(s.cell(3).minX(), 2 * 310.0 / 3);
}

TEST(TQOptionBarTest, TapsMoveTheSliderAndTheDelegateStillSeesThePreviousIndex) {
  OptionBarShown s(3);
  EXPECT_EQ(s.bar->selectedItemIndex(), TQOptionBar::kNotFound);
  EXPECT_FALSE(s.slider->superview());
  s.bar->selectItemAtIndex(0);
  // The first placement is immediate, centred under the button.
  EXPECT_EQ(s.slider->superview(), s.bar);
  // Half of what the 40 point slider leaves free in a 103.33 wide cell: about 31.67.
  EXPECT_DOUBLE_EQ(s.slider->frame().minX(), (310.0 / 3 - 40) / 2);
  EXPECT_EQ(s.slider->frame().minY(), 38);
  EXPECT_TRUE(s.screen.driver().tap(s.screen.driver().findOne<ui::Button>("选项2")));
  EXPECT_TRUE(s.bar->itemViewAtIndex(2)->isSelected());
  EXPECT_FALSE(s.bar->itemViewAtIndex(0)->isSelected());
  EXPECT_EQ(s.bar->itemViewAtIndex(2)->currentTitleColor(), ui::Color::fromRGB(11, 149, 255));
  // The third cell starts at 206.67 and the centring adds 31.67, so the slider ends at about
  // 238.33.
  EXPECT_DOUBLE_EQ(s.slider->frame().minX(), 2 * 310.0 / 3 + (310.0 / 3 - 40) / 2);
  // Again on the same option: the delegate hears it again.
  s.screen.driver().wait(0.5);
  s.screen.driver().tap(s.screen.driver().findOne<ui::Button>("选项2"));
  // With false the option is selected without telling the delegate, so the log below has no line
  // for index 1.
  s.bar->selectItemAtIndex(1, false);
  // After the selection has finished, the last index has caught up with the current one.
  EXPECT_EQ(s.bar->lastSelectedItemIndex(), 1u);
  EXPECT_EQ(s.screen.log().take(),
            (qvtest::EventLog::Lines{"list: 0 from none", "list: 2 from 0", "list: 2 from 2"}));
}

TEST(TQOptionBarTest, AfterCancellingTheNextSliderPlacementIsNotAnimated) {
  OptionBarShown s(3);
  s.bar->selectItemAtIndex(0);
  s.screen.driver().wait(0.5);
  // Cancelling clears both indexes and takes the slider off the bar, which makes the next
  // placement a first one again.
  s.bar->cancelSelected();
  EXPECT_EQ(s.bar->selectedItemIndex(), TQOptionBar::kNotFound);
  EXPECT_EQ(s.bar->lastSelectedItemIndex(), TQOptionBar::kNotFound);
  EXPECT_FALSE(s.slider->superview());
  EXPECT_FALSE(s.bar->itemViewAtIndex(0)->isSelected());
  s.bar->selectItemAtIndex(1);
  // The interaction block serves as the sign of a running animation: absent for a first placement,
  // present for a move.
  EXPECT_FALSE(s.slider->isInteractionBlockedByAnimation());
  // A move while the slider is on the bar is animated.
  s.bar->selectItemAtIndex(2);
  EXPECT_TRUE(s.slider->isInteractionBlockedByAnimation());
}

TEST(TQOptionBarTest, ABadgeShowsNinetyNinePlusAndIsReplacedNotAdded) {
  OptionBarShown s(3);
  auto button = s.bar->itemViewAtIndex(1);
  // Searches the tree anew on every call, so each use sees the badges present at that moment.
  auto badges = [&] {
    return s.screen.driver().findAll(
        [](const ui::View& v) { return v.tag() == TQOptionBar::kBadgeTag; }, true);
  };
  // The same count set twice must still leave one badge.
  s.bar->setBadgeAtIndex(1, 100);
  s.bar->setBadgeAtIndex(1, 100);
  ASSERT_EQ(badges().size(), 1u);
  auto badge = std::dynamic_pointer_cast<ui::BadgeView>(badges().front());
  ASSERT_TRUE(badge);
  EXPECT_EQ(badge->superview(), button);
  EXPECT_EQ(badge->badgeText(), "99+");
  s.bar->setBadgeAtIndex(1, 7);
  EXPECT_EQ(std::dynamic_pointer_cast<ui::BadgeView>(badges().front())->badgeText(), "7");
  // A count of zero removes the badge rather than showing 0.
  s.bar->setBadgeAtIndex(1, 0);
  EXPECT_TRUE(badges().empty());
}

TEST(TQOptionBarTest, IndexesAtOrPastTheCountChangeNothing) {
  OptionBarShown s(3);
  // With three options, index 3 is the first one that does not exist. Insertion is tried at 4, one
  // past the count.
  s.bar->selectItemAtIndex(3);
  s.bar->hiddenWithIndex(3, true);
  s.bar->enabledWithIndex(7, false);
  s.bar->setBadgeAtIndex(3, 5);
  s.bar->insertItem(items(1).front(), 4);
  EXPECT_EQ(s.bar->selectedItemIndex(), TQOptionBar::kNotFound);
  EXPECT_TRUE(s.screen.log().take().empty());
  EXPECT_EQ(s.bar->items().size(), 3u);
  EXPECT_FALSE(s.bar->itemAtIndex(3));
  EXPECT_FALSE(s.bar->itemViewAtIndex(3));
}

TEST(TQOptionBarTest, AnInsertedOptionFadesInAfterTheOthersMakeRoom) {
  OptionBarShown s(3);
  auto added = items(1).front();
  added->title = "新增";
  s.bar->insertItem(added, 1);
  auto button = s.bar->itemViewAtIndex(1);
  EXPECT_EQ(button->currentTitle(), "新增");
  // Four options now share 310, so the second starts at 77.5.
  EXPECT_DOUBLE_EQ(s.cell(1).minX(), 310.0 / 4);
  // The buttons behind the new one are tagged again: the former button 2 now answers as 3.
  EXPECT_EQ(s.bar->itemViewAtIndex(3)->tag(), 3);
  EXPECT_EQ(button->alpha(), 1);  // the fade's end state
  // Removal goes by the item's address, and the remaining three return to thirds of 310.
  s.bar->removeItem(added.get());
  EXPECT_EQ(s.bar->items().size(), 3u);
  EXPECT_DOUBLE_EQ(s.cell(2).minX(), 2 * 310.0 / 3);
}

}  // namespace
