// The tab bar as a person uses it: taps select through the bar's recogniser and tell the delegate,
// drags scroll a wide filter bar, badges move the items after them; and a bar without items.

#include <gtest/gtest.h>

#include <vector>

#include "app/uikit/TQTabBar.h"
#include "platform/ui/window.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/view_driver.h"

namespace {

// Records the tag of each item the bar reports, in the order of the reports. The tests compare
// these tags with indexes, which holds because the bar numbers its items by position.
class TabBarEvents : public TQTabBarDelegate {
 public:
  std::vector<int> selected;
  void tabBarDidSelectItem(TQTabBar&, TQTabBarItem& item) override {
    selected.push_back(item.tag());
  }
};

// Each item starts at x 0, since placing the items side by side is left to the bar. The width is a
// minimum: an item whose caption and padding need more room comes out wider.
std::vector<std::shared_ptr<TQTabBarItem>> textItems(int count, double width = 75) {
  std::vector<std::shared_ptr<TQTabBarItem>> items;
  for (int i = 0; i < count; ++i) {
    items.push_back(TQTabBarItem::create({0, 0, width, 44}, "筛选" + std::to_string(i)));
  }
  return items;
}

// A bar in a shown window, so that taps run through real hit testing. The bar refers to its
// delegate weakly, so this struct has to own the recorder for as long as events are expected.
struct TabsShown {
  std::shared_ptr<ui::View> root = ui::View::create({0, 0, 375, 667});
  std::shared_ptr<TQTabBar> bar;
  std::shared_ptr<TabBarEvents> delegate = std::make_shared<TabBarEvents>();
  std::shared_ptr<ui::Window> window;
  qvtest::ViewDriver driver;

  explicit TabsShown(std::vector<std::shared_ptr<TQTabBarItem>> items) {
    bar = TQTabBar::create(items);
    // Keeps the height the bar took from its items and changes only position and width. With items
    // 44 high the bar covers y 100 to 144, which is why the drag below runs at y 122.
    bar->setFrame({0, 100, 375, bar->frame().height()});
    bar->setTabBarDelegate(delegate);
    root->addSubview(bar);
    window = qvtest::showInWindow(root);
  }
  // Taps the middle of the item, as it shows on the screen.
  void tapItem(size_t index) { driver.tap(bar->itemAtIndex(index)); }
};

TEST(TQTabBarTest, ATapOnAnotherItemTellsTheDelegateOnceAndOnTheSelectedOneNothing) {
  TabsShown s(textItems(5));
  s.tapItem(2);
  s.tapItem(2);
  EXPECT_EQ(s.delegate->selected, (std::vector<int>{2}));
  EXPECT_EQ(s.bar->selectedIndex(), 2u);
  EXPECT_TRUE(s.bar->itemAtIndex(2)->isSelected());
  s.tapItem(4);
  EXPECT_EQ(s.delegate->selected, (std::vector<int>{2, 4}));
  EXPECT_FALSE(s.bar->itemAtIndex(2)->isSelected());
}

TEST(TQTabBarTest, AfterAnUnselectionATapOnTheItemStillDrawnSelectedTellsTheDelegate) {
  TabsShown s(textItems(3));
  s.bar->itemAtIndex(1)->setFilterType(7);
  s.tapItem(0);
  s.bar->unSelectItemWithFilterType(7);  // another item: the bar forgets its selection all the same
  EXPECT_EQ(s.bar->selectedIndex(), TQTabBar::kNoneSelected);
  // Pins the number itself: the check above would still pass if the constant changed.
  EXPECT_EQ(s.bar->selectedIndex(), 19881u);
  EXPECT_TRUE(s.bar->itemAtIndex(0)->isSelected());
  // The item and the index disagree here: the index is already cleared while the item is still
  // found, so neither can stand in for the other.
  EXPECT_EQ(s.bar->selectedItem(), s.bar->itemAtIndex(0));
  s.tapItem(0);
  EXPECT_EQ(s.delegate->selected, (std::vector<int>{0, 0}));
}

TEST(TQTabBarTest, ABadgeThatWidensAnItemMovesTheItemsAfterIt) {
  TabsShown s(textItems(3, 60));
  const double before = s.bar->itemAtIndex(2)->frame().minX();
  s.bar->setBadgeValue("150", 1);
  // The growth is measured, not written as a number, because it depends on how wide the font draws
  // the caption.
  const double grown = s.bar->itemAtIndex(1)->frame().width() - 60;
  EXPECT_GT(grown, 0);
  EXPECT_DOUBLE_EQ(s.bar->itemAtIndex(2)->frame().minX(), before + grown);
  // Three items of 60 make 180, and the content grows by exactly what the one item gained.
  EXPECT_DOUBLE_EQ(s.bar->contentSize().width, 180 + grown);
  // The items given at creation also lay the bar out by themselves.
  s.bar->itemAtIndex(0)->setTitle("一个长得多的筛选标题");
  EXPECT_DOUBLE_EQ(s.bar->itemAtIndex(1)->frame().minX(), s.bar->itemAtIndex(0)->frame().width());
}

TEST(TQTabBarTest, AWideFilterBarScrollsUnderADragAndStillSelectsOnATap) {
  TabsShown s(textItems(10, 80));
  EXPECT_DOUBLE_EQ(s.bar->contentSize().width, 800);
  // Ten items of 80 fill 800 points in a bar 375 wide, so the content can move by at most 425. The
  // finger travels 240 points to the left.
  s.driver.drag({{300, 122}, {60, 122}}, 0.3);
  s.driver.wait(3);
  EXPECT_GT(s.bar->contentOffset().x, 100);
  EXPECT_TRUE(s.delegate->selected.empty());  // a drag is no tap
  // Item 7 spans 560 to 640 in the content, outside the 375 points visible before the drag, so
  // this tap lands only if the scroll offset is taken into account.
  s.tapItem(7);
  EXPECT_EQ(s.delegate->selected, (std::vector<int>{7}));
}

TEST(TQTabBarTest, IsAsHighAsItsTallestItem) {
  auto items = textItems(2);
  items[0]->setFrame({0, 0, 75, 30});
  items[1]->setFrame({0, 0, 75, 40});
  // The height comes from the frames the items have when the bar is made: of 30 and 40 it takes
  // 40, although both items were created 44 high.
  EXPECT_EQ(TQTabBar::create(items)->frame().height(), 40);
}

TEST(TQTabBarTest, ABarWithoutItemsIsEmptyAndEveryOperationWorks) {
  auto bar = TQTabBar::create({});
  EXPECT_EQ(bar->frame(), (ui::Rect{0, 0, 375, 44}));
  EXPECT_EQ(bar->itemCount(), 0u);
  EXPECT_EQ(bar->selectedIndex(), TQTabBar::kNoneSelected);
  // Index 0 is already out of range in an empty bar, so these calls have to be harmless without an
  // item to act on.
  bar->selectItemAtIndex(0);
  bar->unSelectAllItems();
  bar->setBadgeValue("3", 0);
  bar->removeAllItems();
  bar->updateItems({});
  EXPECT_EQ(bar->getIndexWithTabBarItemTitle("首页"), TQTabBar::kNotFound);
  bar->addItem(TQTabBarItem::create({0, 0, 80, 44}, "首页"));
  bar->addItem(TQTabBarItem::create({0, 0, 80, 44}, "我的"));
  EXPECT_EQ(bar->getIndexWithTabBarItemTitle("我的"), 1u);
  EXPECT_EQ(bar->itemAtIndex(1)->frame().minX(), 80);
  EXPECT_DOUBLE_EQ(bar->contentSize().width, 160);
  // The item that was last now shows its line, whatever the flag says.
  EXPECT_FALSE(bar->itemAtIndex(0)->viewWithTag(TQTabBarItem::kDividingLineTag)->isHidden());
  // The last item hides its line, so adding an item must also show the line of the one that was
  // last before.
  EXPECT_TRUE(bar->itemAtIndex(1)->viewWithTag(TQTabBarItem::kDividingLineTag)->isHidden());
}

TEST(TQTabBarTest, UpdatingItemsLaysTheNewOnesOutFromTheLeftKeepingTheSelectionIndex) {
  auto bar = TQTabBar::create(textItems(3));
  bar->selectItemAtIndex(2);
  bar->removeItemAtIndex(0);
  // The remaining items are renumbered and moved up: the item first tagged 2 now has tag 1 and
  // starts at 75.
  EXPECT_EQ(bar->itemAtIndex(1)->tag(), 1);
  EXPECT_EQ(bar->itemAtIndex(1)->frame().minX(), 75);
  EXPECT_EQ(bar->selectedIndex(), 2u);  // removal leaves the selection as it was
  auto fresh = textItems(2, 90);
  bar->updateItems(fresh);
  ASSERT_EQ(bar->itemCount(), 2u);
  EXPECT_EQ(bar->itemAtIndex(0), fresh[0]);
  EXPECT_EQ(fresh[0]->frame().minX(), 0);
  EXPECT_EQ(fresh[1]->frame().minX(), 90);
  EXPECT_EQ(fresh[1]->tag(), 1);
  bar->insertItem(TQTabBarItem::create({0, 0, 50, 44}, "新"), 0);
  // Inserting at the front moves and renumbers all later items: the first starts after the new 50
  // points, the second gets tag 2.
  EXPECT_EQ(fresh[0]->frame().minX(), 50);
  EXPECT_EQ(fresh[1]->tag(), 2);
  EXPECT_TRUE(fresh[1]->viewWithTag(TQTabBarItem::kDividingLineTag)->isHidden());
}

TEST(TQTabBarTest, HoldsItsDelegateWeaklyAndIsFreedWithItsScreen) {
  std::weak_ptr<TQTabBar> weakBar;
  {
    TabsShown s(textItems(2));
    weakBar = s.bar;
    s.delegate.reset();
    s.tapItem(1);  // no delegate any more: nothing to tell
    EXPECT_EQ(s.bar->selectedIndex(), 1u);
    // The view tree and this struct both own the bar, so both references must go before it can be
    // freed.
    s.bar->removeFromSuperview();
    s.bar.reset();
  }
  qvtest::drainMainLoop();
  EXPECT_TRUE(weakBar.expired());
}

}  // namespace
