// The carousel: three cells around the current one, swipes either way past the ends, the
// advance every 2.5 s that a drag postpones, and lists of no or one image.

#include <gtest/gtest.h>

#include "app/uikit/InfiniteScrollView.h"
#include "app/uikit/UIIndexControl.h"
#include "platform/ui/image_view.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"
#include "tests/support/ui/scroll_driver.h"

namespace {

// Shows a carousel on a simulated screen and follows it through swipes, timed advances and changes
// of page. Banner builds it from image names, and placed and shown read the result back from the
// cells' tags, where a tag is the image's index in the list. Cells stand in the order previous,
// current, next, and the list wraps, so three images at page 0 give 2, 0, 1. The listener collects
// the pages that the carousel reports to it.
class CarouselListener : public InfiniteScrollViewDelegate {
 public:
  std::vector<long> pages;
  void infiniteScrollViewDidScrollToPage(InfiniteScrollView&, long page) override {
    pages.push_back(page);
  }
};

struct Banner {
  qvtest::ScreenHarness harness;
  std::shared_ptr<ui::View> root = ui::View::create({0, 0, 375, 667});
  std::shared_ptr<InfiniteScrollView> carousel;
  std::shared_ptr<CarouselListener> listener = std::make_shared<CarouselListener>();
  explicit Banner(std::vector<std::string> names) {
    carousel = InfiniteScrollView::createWithLocalImageNames({0, 64, 375, 200}, names);
    // Attached before the carousel goes on screen, so a report made while it is being shown would
    // be recorded too; the tests expect none.
    carousel->setDelegate(listener);
    root->addSubview(carousel);
    harness.show(root);
  }
  // The tags of the placed cells, left to right, and the one in view.
  std::vector<int> placed() const {
    std::vector<int> tags;
    for (const auto& cell : carousel->arrCurrentViews()) tags.push_back(cell->tag());
    return tags;
  }
  int shown() const {
    const double x = carousel->vScroll()->contentOffset().x;
    for (const auto& cell : carousel->arrCurrentViews()) {
      // The cell in view has its left edge exactly at the scroll offset, so this finds one once
      // scrolling has settled on a page. Between two pages, or without cells, the answer is −1. A
      // cell that has left its superview does not count.
      if (cell->frame().minX() == x && cell->superview()) return cell->tag();
    }
    return -1;
  }
  void swipe(double distance) {
    auto& driver = harness.driver();
    // A positive distance leads to the next page, a negative one to the previous. The wait that
    // follows matters because shown needs an offset that lies exactly on a cell.
    qvtest::scrollBy(driver, *carousel->vScroll(), {distance, 0}, qvtest::Release::Flick);
    qvtest::waitForScrollToSettle(driver, *carousel->vScroll());
  }
};

TEST(InfiniteScrollViewTest, StartsWithTheLastFirstAndSecondAndSwipesWrapBothWays) {
  Banner banner({"A", "B", "C"});
  EXPECT_EQ(banner.placed(), (std::vector<int>{2, 0, 1}));
  EXPECT_EQ(banner.shown(), 0);

  banner.swipe(200);
  EXPECT_EQ(banner.listener->pages, std::vector<long>{1});
  EXPECT_EQ(banner.shown(), 1);

  // A new banner, so that the backward swipe also starts from page 0.
  Banner fromStart({"A", "B", "C"});
  fromStart.swipe(-200);
  EXPECT_EQ(fromStart.listener->pages, std::vector<long>{2});
  EXPECT_EQ(fromStart.shown(), 2);
  // Page 2 is current now, with 1 before it and 0, reached by wrapping, after it.
  EXPECT_EQ(fromStart.placed(), (std::vector<int>{1, 2, 0}));
}

TEST(InfiniteScrollViewTest, SetCurrentPageShowsTheCellBetweenTheCurrentPagesNeighbours) {
  Banner banner({"A", "B", "C", "D", "E"});
  banner.carousel->setPageControlEnabled(true);
  banner.carousel->setCurrentPage(2);
  // The middle cell alone has changed: 4 and 1 are still the neighbours of page 0, and currentPage
  // and the page control stay at 0 too.
  EXPECT_EQ(banner.placed(), (std::vector<int>{4, 2, 1}));
  EXPECT_EQ(banner.carousel->currentPage(), 0);
  EXPECT_EQ(banner.carousel->ctrlPage()->currentPage(), 0);
  // Enabling twice keeps one page control; disabling takes it away.
  const auto control = banner.carousel->ctrlPage();
  banner.carousel->setPageControlEnabled(true);
  EXPECT_EQ(banner.carousel->ctrlPage(), control);
  EXPECT_EQ(control->numberOfPages(), 5);
  banner.carousel->setPageControlEnabled(false);
  banner.carousel->setPageControlEnabled(false);
  EXPECT_FALSE(banner.carousel->ctrlPage());
  // The local pointer keeps the control alive after the carousel has let go of it, so its missing
  // superview can still be checked.
  EXPECT_FALSE(control->superview());
}

TEST(InfiniteScrollViewTest, AdvancesEveryTwoAndAHalfSecondsAndADragPostponesByThree) {
  Banner banner({"A", "B", "C"});
  banner.carousel->setAutoScrollEnabled(true);
  // Enabling again replaces the timer instead of running two.
  banner.carousel->setAutoScrollEnabled(true);
  auto& driver = banner.harness.driver();
  driver.wait(2.5);
  qvtest::waitForScrollToSettle(driver, *banner.carousel->vScroll());
  EXPECT_EQ(banner.listener->pages, std::vector<long>{1});
  EXPECT_EQ(banner.shown(), 1);

  // Due at 5.0; a drag that ends at 4.0 moves it to 8.0.
  driver.wait(1.2);
  // The drag is played by calling the scroll delegate methods directly, which touches the timer
  // without a swipe that would change the page.
  banner.carousel->scrollViewWillBeginDragging(*banner.carousel->vScroll());
  banner.carousel->scrollViewDidEndDragging(*banner.carousel->vScroll(), false);
  // This runs to about 7.5, past the old due time and short of the new one, so no further page may
  // be reported yet.
  driver.wait(3.5);
  EXPECT_EQ(banner.listener->pages, std::vector<long>{1});
  // Now at about 8.1, just after the postponed advance is due.
  driver.wait(0.6);
  qvtest::waitForScrollToSettle(driver, *banner.carousel->vScroll());
  EXPECT_EQ(banner.listener->pages, (std::vector<long>{1, 2}));
}

TEST(InfiniteScrollViewTest, NoImagesMakeNoPagesAndOneImageStaysStill) {
  Banner empty({});
  empty.carousel->setAutoScrollEnabled(true);
  // Longer than the 2.5 s interval, so an advance would have happened by now if there were
  // anything to show.
  empty.harness.driver().wait(3);
  EXPECT_TRUE(empty.placed().empty());
  EXPECT_TRUE(empty.listener->pages.empty());

  Banner single({"A"});
  single.carousel->setAutoScrollEnabled(true);
  EXPECT_EQ(single.placed(), std::vector<int>{0});
  EXPECT_EQ(single.shown(), 0);
  // A single image has no neighbour to move to, so it gets one cell, and swiping is switched off
  // along with the timed advance.
  EXPECT_FALSE(single.carousel->vScroll()->isScrollEnabled());
  single.harness.driver().wait(3);
  EXPECT_TRUE(single.listener->pages.empty());
  EXPECT_EQ(single.shown(), 0);
}

TEST(InfiniteScrollViewTest, TheTimerDoesNotKeepTheCarouselAlive) {
  // A weak pointer does not own the carousel, so it expires at the end of the block unless
  // something else, such as the timer, still holds a shared pointer.
  std::weak_ptr<InfiniteScrollView> watch;
  {
    auto carousel = InfiniteScrollView::createWithLocalImageNames({0, 0, 320, 100}, {"A", "B"});
    carousel->setAutoScrollEnabled(true);
    watch = carousel;
  }
  EXPECT_TRUE(watch.expired());
  // Runs the clock past the 2.5 s interval, so a tick still pending would come now, with the
  // carousel already gone.
  qvtest::advance(3);
}

}  // namespace
