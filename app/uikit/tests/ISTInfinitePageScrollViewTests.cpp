// The endless pager: its geometry, crossing the end of the list either way, eased moves on the
// clock, and a pager without pages or without width.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/uikit/ISTInfinitePageScrollView.h"
#include "tests/support/base/test_environment.h"

namespace {

// Moves a pager by index, raw index, content offset or timed step, and compares its offsets, page
// frames and delegate reports. Pager builds plain views as pages, and PageListener records what
// the pager tells its delegate. At the usual width of 320, page i rests at (i + 1) × 320, which
// leaves a spare slot at each end of the list. Crossing into a spare slot moves the offset to the
// other end, where the same pages are laid out around it.
class PageListener : public ISTInfinitePageScrollViewDelegate {
 public:
  std::vector<std::size_t> indices;
  std::vector<double> rawIndices;
  std::vector<std::string> scrolling;
  void infiniteScrollViewDidScrollToIndex(ISTInfinitePageScrollView&, std::size_t i) override {
    indices.push_back(i);
  }
  void infiniteScrollViewDidScrollToRawIndex(ISTInfinitePageScrollView&, double raw) override {
    rawIndices.push_back(raw);
  }
  void infiniteScrollViewDidBeginScrolling(ISTInfinitePageScrollView&) override {
    scrolling.push_back("begin");
  }
  void infiniteScrollViewDidEndScrolling(ISTInfinitePageScrollView&) override {
    scrolling.push_back("end");
  }
};

struct Pager {
  std::vector<std::shared_ptr<ui::View>> pages;
  std::shared_ptr<ISTInfinitePageScrollView> view;
  std::shared_ptr<PageListener> listener = std::make_shared<PageListener>();
  explicit Pager(int count, ui::Rect frame = {0, 0, 320, 480}) {
    for (int i = 0; i < count; ++i) pages.push_back(ui::View::create());
    // The view is made before it has a frame, and the listener is attached last, so reports caused
    // by the set-up are not recorded.
    view = ISTInfinitePageScrollView::initWithScrollViews(pages);
    view->setFrame(frame);
    view->setInfiniteDelegate(listener);
  }
  double x(int page) const { return pages[page]->frame().minX(); }
};

TEST(ISTInfinitePageScrollViewTest, PagesSitOneWidthRightOfTheirIndexAndASetIndexIsNotReported) {
  Pager pager(5);
  // Five pages and two spare slots make 7 × 320 = 2,240.
  EXPECT_EQ(pager.view->contentSize(), ui::Size(2240, 480));
  pager.view->setCurrentPageIndex(2);
  EXPECT_EQ(pager.view->contentOffset().x, 960);
  EXPECT_EQ(pager.pages[2]->frame(), ui::Rect(960, 0, 320, 480));
  EXPECT_EQ(pager.x(1), 640);
  EXPECT_EQ(pager.x(3), 1280);
  // Index 9 is past the end and is held to the last page, 4, which rests at (4 + 1) × 320 = 1,600.
  pager.view->setCurrentPageIndex(9);
  EXPECT_EQ(pager.view->currentIndex(), 4u);
  EXPECT_EQ(pager.view->contentOffset().x, 1600);
  EXPECT_TRUE(pager.listener->indices.empty());
}

TEST(ISTInfinitePageScrollViewTest, CrossingTheEndOfTheListJumpsByAListKeepingThePicture) {
  struct Case {
    const char* swipe;
    std::size_t from;
    double offset;
    std::size_t index;
    double newOffset;
    std::vector<std::pair<int, double>> places;  // page, x
  };
  // Forward, 1,770 is past 1,760, the midpoint between page 4 at 1,600 and the spare slot at
  // 1,920, so page 0 becomes current. Backward, 150 is below the midpoint 160, so page 4 does. The
  // list is 5 × 320 = 1,600 long, and the expected offsets are one point lower than that shift
  // alone gives: 1,770 − 1,600 − 1 = 169 and 150 + 1,600 − 1 = 1,749.
  const Case cases[] = {
      {"forward past the last", 4, 1770, 0, 169, {{4, 0}, {0, 320}, {1, 640}}},
      {"backward past the first", 0, 150, 4, 1749, {{3, 1280}, {4, 1600}, {0, 1920}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.swipe);
    Pager pager(5);
    pager.view->setCurrentPageIndex(c.from);
    pager.view->setContentOffset({c.offset, 0});
    EXPECT_EQ(pager.view->currentIndex(), c.index);
    // Exactly one report is expected, from the change of offset; setting the starting index adds
    // none.
    EXPECT_EQ(pager.listener->indices, std::vector<std::size_t>{c.index});
    EXPECT_DOUBLE_EQ(pager.view->contentOffset().x, c.newOffset);
    // The neighbour from the other end of the list fills the spare slot: page 4 at 0 after the
    // forward crossing, page 0 at 1,920 after the backward one.
    for (const auto& [page, x] : c.places) EXPECT_EQ(pager.x(page), x) << "page " << page;
  }
}

TEST(ISTInfinitePageScrollViewTest, ReportsTheFractionalPositionOfEveryScroll) {
  Pager pager(5);
  pager.view->setCurrentPageIndex(1);
  // The argument is a position and not a distance: from page 1 the pager ends at 1.5, not at 2.5.
  pager.view->scrollByRawIndex(1.5);
  ASSERT_FALSE(pager.listener->rawIndices.empty());
  EXPECT_DOUBLE_EQ(pager.listener->rawIndices.back(), 1.5);
  // Halves round away from zero.
  EXPECT_EQ(pager.view->currentIndex(), 2u);
}

TEST(ISTInfinitePageScrollViewTest, ATimedMoveLastsTwoThirdsOfASecondAndEndsOnAPage) {
  Pager pager(5);
  pager.view->setCurrentPageIndex(4);
  // Cleared so that the log holds just the timed move's own begin and end.
  pager.listener->scrolling.clear();
  pager.view->nextPage();
  EXPECT_TRUE(pager.view->isScrolling());
  qvtest::advance(0.3);
  const double halfway = pager.view->contentOffset().x;
  // A remainder other than 0 means that the offset lies between two pages.
  EXPECT_NE(std::fmod(halfway, 320.0), 0);
  // This makes 0.6 s, still short of two thirds of a second; the further 0.1 s below passes it.
  qvtest::advance(0.3);
  EXPECT_TRUE(pager.view->isScrolling());
  // Through the spare slot beyond the last page onto the first.
  qvtest::advance(0.1);
  EXPECT_FALSE(pager.view->isScrolling());
  EXPECT_EQ(pager.view->currentIndex(), 0u);
  // The move set out from page 4 at 1,600 towards the spare slot at 1,920, and comes to rest at
  // 320, page 0's own place.
  EXPECT_EQ(pager.view->contentOffset().x, 320);
  EXPECT_EQ(pager.listener->indices, std::vector<std::size_t>{0});
  EXPECT_EQ(pager.listener->scrolling, (std::vector<std::string>{"begin", "end"}));
}

TEST(ISTInfinitePageScrollViewTest, WithoutPagesOrWidthScrollingDoesNothing) {
  Pager empty(0);
  empty.view->setCurrentPageIndex(3);
  empty.view->setContentOffset({500, 0});
  empty.view->nextPage();
  // Longer than a timed move takes, so one started by nextPage would have left its reports by now.
  qvtest::advance(1);
  EXPECT_EQ(empty.view->currentIndex(), 0u);
  EXPECT_TRUE(empty.listener->indices.empty());
  EXPECT_TRUE(empty.listener->rawIndices.empty());

  // Made with a zero frame, as the pager always is at first: no index from 0 ÷ 0.
  Pager narrow(3, {});
  // This pager has three pages but no width, while the one above had a width but no pages, so the
  // two conditions are tested apart.
  narrow.view->setContentOffset({100, 0});
  EXPECT_EQ(narrow.view->currentIndex(), 0u);
  EXPECT_TRUE(narrow.listener->rawIndices.empty());
}

}  // namespace
