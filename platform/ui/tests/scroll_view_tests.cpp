#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/display_link.h"
#include "platform/ui/scroll_view.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_frames.h"
#include "tests/support/ui/screen_harness.h"
#include "tests/support/ui/scroll_driver.h"
#include "tests/support/ui/view_driver.h"

namespace ui {
namespace {

// Writes what the scroll view tells it as lines; consecutive did-scrolls count as one line.
class RecordingDelegate : public ScrollViewDelegate {
 public:
  std::vector<std::string> log;
  int scrolls = 0;
  std::shared_ptr<View> zoomView;

  void scrollViewDidScroll(ScrollView&) override {
    ++scrolls;
    if (log.empty() || log.back() != "scroll") log.push_back("scroll");
  }
  void scrollViewWillBeginDragging(ScrollView&) override { log.push_back("willBeginDragging"); }
  void scrollViewWillEndDragging(ScrollView&, Point, Point&) override {
    log.push_back("willEndDragging");
  }
  void scrollViewDidEndDragging(ScrollView&, bool decelerate) override {
    log.push_back(decelerate ? "didEndDragging(decelerate)" : "didEndDragging");
  }
  void scrollViewWillBeginDecelerating(ScrollView&) override {
    log.push_back("willBeginDecelerating");
  }
  void scrollViewDidEndDecelerating(ScrollView&) override { log.push_back("didEndDecelerating"); }
  void scrollViewDidEndScrollingAnimation(ScrollView&) override {
    log.push_back("didEndScrollingAnimation");
  }
  std::shared_ptr<View> viewForZoomingInScrollView(ScrollView&) override { return zoomView; }
  void scrollViewDidZoom(ScrollView&) override {
    if (log.empty() || log.back() != "zoom") log.push_back("zoom");
  }
  void scrollViewDidEndZooming(ScrollView&, View*, double scale) override {
    log.push_back("didEndZooming " + toString(scale));
  }
};

struct ScrollFixture {
  qvtest::ScreenHarness screen;  // first: closes after the members below let go
  std::shared_ptr<View> root = View::create();
  std::shared_ptr<ScrollView> scroll = ScrollView::create({0, 0, 375, 600});
  std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
  qvtest::ViewDriver& driver = screen.driver();

  ScrollFixture() {
    scroll->setContentSize({375, 3000});
    scroll->setDelegate(delegate);
    root->addSubview(scroll);
    screen.show(root);
  }
};

TEST(ScrollViewTest, DragThatStopsBeforeLiftingFollowsTheFingerWithoutDecelerating) {
  ScrollFixture f;
  qvtest::scrollBy(f.driver, *f.scroll, {0, 200}, qvtest::Release::Hold);
  EXPECT_EQ(f.scroll->contentOffset(), Point(0, 200));
  EXPECT_FALSE(f.scroll->isDecelerating());
  EXPECT_FALSE(f.scroll->isDragging());
  EXPECT_EQ(f.delegate->log, (std::vector<std::string>{"willBeginDragging", "scroll",
                                                       "willEndDragging", "didEndDragging"}));
  EXPECT_GT(f.delegate->scrolls, 1);  // one did-scroll per move
}

TEST(ScrollViewTest, FlickDeceleratesFrameByFrameAndEndsOnce) {
  ScrollFixture f;
  qvtest::scrollBy(f.driver, *f.scroll, {0, 200}, qvtest::Release::Flick);
  EXPECT_TRUE(f.scroll->isDecelerating());
  double released = f.scroll->contentOffset().y;
  EXPECT_EQ(released, 200);
  f.driver.wait(ScrollView::kFrameInterval);
  EXPECT_GT(f.scroll->contentOffset().y, released);
  ASSERT_TRUE(qvtest::waitForScrollToSettle(f.driver, *f.scroll));
  // 200 points in 0.3 s leave the finger at about 667 points a second; the content runs on for
  // about half a second's worth of that.
  EXPECT_NEAR(f.scroll->contentOffset().y, 200 + 667 * 0.4995, 5);
  EXPECT_EQ(f.delegate->log,
            (std::vector<std::string>{"willBeginDragging", "scroll", "willEndDragging",
                                      "didEndDragging(decelerate)", "willBeginDecelerating",
                                      "scroll", "didEndDecelerating"}));
}

TEST(ScrollViewTest, AGlideStepsOnTheHostsFramesAndRestsWhereItWouldWithout) {
  ScrollFixture f;
  qvtest::FrameClockHost host;
  qvtest::scrollBy(f.driver, *f.scroll, {0, 200}, qvtest::Release::Flick);
  ASSERT_TRUE(f.scroll->isDecelerating());
  const double released = f.scroll->contentOffset().y;

  // The clock moves and the loop runs, but no frame comes: the glide waits for one, and wants
  // the host's frames meanwhile.
  f.driver.wait(0.1);
  EXPECT_EQ(f.scroll->contentOffset().y, released);
  EXPECT_TRUE(displayLinksActive());

  // A frame puts the content where the glide is at that moment, however late the frame is; a
  // second frame at the same moment moves nothing.
  stepDisplayLinks();
  const double atFrame = f.scroll->contentOffset().y;
  EXPECT_GT(atFrame, released);
  stepDisplayLinks();
  EXPECT_EQ(f.scroll->contentOffset().y, atFrame);

  // Frame by frame to rest, where the same flick comes to rest without a host, and no link is
  // left asking for frames.
  for (int frame = 0; frame < 600 && f.scroll->isDecelerating(); ++frame) {
    qvtest::advance(ScrollView::kFrameInterval);
    stepDisplayLinks();
  }
  EXPECT_FALSE(f.scroll->isDecelerating());
  EXPECT_NEAR(f.scroll->contentOffset().y, 200 + 667 * 0.4995, 5);
  EXPECT_FALSE(displayLinksActive());
  EXPECT_EQ(f.delegate->log.back(), "didEndDecelerating");
}

TEST(ScrollViewTest, PullPastTheTopGivesLessThanTheFingerAndSpringsBack) {
  ScrollFixture f;
  qvtest::scrollBy(f.driver, *f.scroll, {0, -150}, qvtest::Release::Hold);
  double pulled = f.scroll->contentOffset().y;
  EXPECT_LT(pulled, 0);
  EXPECT_GT(pulled, -150);
  EXPECT_TRUE(f.scroll->isDecelerating());  // springing back counts as decelerating
  ASSERT_TRUE(qvtest::waitForScrollToSettle(f.driver, *f.scroll));
  EXPECT_EQ(f.scroll->contentOffset(), Point(0, 0));
  EXPECT_EQ(f.delegate->log.back(), "didEndDecelerating");

  f.scroll->setBounces(false);
  qvtest::scrollBy(f.driver, *f.scroll, {0, -150}, qvtest::Release::Hold);
  EXPECT_EQ(f.scroll->contentOffset(), Point(0, 0));
}

TEST(ScrollViewTest, PagingRestsOnWholePages) {
  struct Case {
    double drag;
    qvtest::Release release;
    double page;
  };
  const Case cases[] = {
      {100, qvtest::Release::Hold, 0},   // less than half a page, held: back
      {220, qvtest::Release::Hold, 1},   // more than half: on
      {60, qvtest::Release::Flick, 2},   // a short flick turns the page
      {-60, qvtest::Release::Flick, 1},  // and back
  };
  ScrollFixture f;
  f.scroll->setPagingEnabled(true);
  f.scroll->setContentSize({375 * 3, 600});
  for (const auto& c : cases) {
    qvtest::scrollBy(f.driver, *f.scroll, {c.drag, 0}, c.release);
    ASSERT_TRUE(qvtest::waitForScrollToSettle(f.driver, *f.scroll));
    EXPECT_EQ(f.scroll->contentOffset(), Point(375 * c.page, 0)) << c.drag;
  }
}

TEST(ScrollViewTest, AnimatedOffsetEasesThereAndSaysSo) {
  ScrollFixture f;
  f.scroll->setContentOffset({0, 500}, true);
  EXPECT_TRUE(f.scroll->isAnimatingScroll());
  ASSERT_TRUE(qvtest::waitForScrollToSettle(f.driver, *f.scroll));
  EXPECT_EQ(f.scroll->contentOffset(), Point(0, 500));
  EXPECT_EQ(f.delegate->log, (std::vector<std::string>{"scroll", "didEndScrollingAnimation"}));

  f.delegate->log.clear();
  f.scroll->setContentOffset({0, 500}, true);  // already there
  f.scroll->setContentOffset({0, 40}, false);
  f.driver.wait(1);
  EXPECT_EQ(f.delegate->log, (std::vector<std::string>{"scroll"}));

  // A plain offset change ends an animation without its end call.
  f.delegate->log.clear();
  f.scroll->setContentOffset({0, 900}, true);
  f.driver.wait(ScrollView::kFrameInterval);
  f.scroll->setContentOffset({0, 10});
  f.driver.wait(1);
  EXPECT_EQ(f.scroll->contentOffset(), Point(0, 10));
  EXPECT_EQ(f.delegate->log, (std::vector<std::string>{"scroll"}));
}

TEST(ScrollViewTest, FastDecelerationComesToRestSoonerAndShorter) {
  struct Case {
    double rate;
    double travel;  // after the release: the finger's speed times -1 / (1000 ln rate)
  };
  const Case cases[] = {
      {ScrollView::kDecelerationRateNormal, 667 * 0.4995},
      {ScrollView::kDecelerationRateFast, 667 * 0.0995},
  };
  std::vector<double> restingTimes;
  for (const auto& c : cases) {
    ScrollFixture f;
    f.scroll->setDecelerationRate(c.rate);
    qvtest::scrollBy(f.driver, *f.scroll, {0, 200}, qvtest::Release::Flick);
    double released = qvtest::clock().monotonic();
    ASSERT_TRUE(qvtest::waitForScrollToSettle(f.driver, *f.scroll));
    restingTimes.push_back(qvtest::clock().monotonic() - released);
    EXPECT_NEAR(f.scroll->contentOffset().y, 200 + c.travel, 5) << c.rate;
  }
  EXPECT_LT(restingTimes[1], restingTimes[0] / 2);
}

TEST(ScrollViewTest, IndicatorKeepsWithinItsInsets) {
  // The vertical bar in the visible area's coordinates, just after a drag to the top or the end.
  auto bar = [](const EdgeInsets& insets, bool atEnd) {
    ScrollFixture f;
    f.scroll->setScrollIndicatorInsets(insets);
    f.scroll->setContentOffset({0, atEnd ? 2380.0 : 20.0});
    qvtest::scrollBy(f.driver, *f.scroll, {0, atEnd ? 20.0 : -20.0}, qvtest::Release::Hold);
    auto view = qvtest::ViewDriver(f.scroll).findByClass("ScrollIndicatorView");
    if (!view) return Rect::null();
    return view->frame().offsetBy(0, -f.scroll->contentOffset().y);
  };
  const EdgeInsets insets{64, 0, 49, 6};
  Rect plainTop = bar({}, false), insetTop = bar(insets, false);
  Rect plainEnd = bar({}, true), insetEnd = bar(insets, true);
  ASSERT_FALSE(plainTop.isNull() || insetTop.isNull() || plainEnd.isNull() || insetEnd.isNull());
  EXPECT_NEAR(insetTop.minY() - plainTop.minY(), 64, 1e-9);
  EXPECT_NEAR(plainEnd.maxY() - insetEnd.maxY(), 49, 1e-9);
  EXPECT_NEAR(plainTop.maxX() - insetTop.maxX(), 6, 1e-9);
  // The track is shorter by the insets, and the bar with it: 600 of 3000 points show.
  EXPECT_NEAR(plainTop.height() - insetTop.height(), (64 + 49) * 0.2, 1e-9);
}

TEST(ScrollViewTest, ScrollRectToVisibleMovesJustEnoughWithinTheInsets) {
  struct Case {
    Rect rect;
    Point expected;
  };
  const Case cases[] = {
      {{0, 100, 375, 44}, {0, 0}},      // already showing
      {{0, 900, 375, 44}, {0, 344}},    // below: its bottom meets the bottom edge
      {{0, 2990, 375, 44}, {0, 2434}},  // reaching into the bottom inset
      {{0, 3100, 375, 44}, {0, 2450}},  // past the end: as far as the content and inset go
      {{0, -80, 375, 44}, {0, -50}},    // above the content: as far as the top inset
  };
  ScrollFixture f;
  f.scroll->setContentInset({50, 0, 50, 0});
  for (const auto& c : cases) {
    f.scroll->setContentOffset({0, 0});
    f.scroll->scrollRectToVisible(c.rect, false);
    EXPECT_EQ(f.scroll->contentOffset(), c.expected) << toString(c.rect);
  }
}

TEST(ScrollViewTest, TouchOnMovingContentStopsItAndReachesNoContentView) {
  ScrollFixture f;
  auto button = Button::create({0, 800, 375, 1000});
  int taps = 0;
  button->addTarget(
      nullptr, [&](Control&, const Event*) { ++taps; }, ControlEvent::TouchUpInside);
  f.scroll->addSubview(button);
  qvtest::scrollBy(f.driver, *f.scroll, {0, 300}, qvtest::Release::Flick);
  ASSERT_TRUE(f.scroll->isDecelerating());
  f.driver.wait(0.1);
  f.delegate->log.clear();
  f.driver.tapAt({187, 500});
  double stopped = f.scroll->contentOffset().y;
  EXPECT_FALSE(f.scroll->isDecelerating());
  EXPECT_EQ(taps, 0);
  f.driver.wait(2);
  EXPECT_EQ(f.scroll->contentOffset().y, stopped);
  EXPECT_TRUE(f.delegate->log.empty());  // no did-end for a stopped deceleration
  f.driver.tapAt({187, 500});
  EXPECT_EQ(taps, 1);  // at rest, content takes touches again
}

// A flick's glide runs on for seconds in a tail too slow to see: there the list looks still, and a
// tap reaches the content (ending the glide where it is); during the visible glide it only stops it.
TEST(ScrollViewTest, TapAfterTheGlideLooksStillReachesTheContent) {
  // 300 points in 0.3 s: about 1000 points a second at release, 50 after 1.5 s, 7 after 2.5 s.
  struct Case {
    double after;
    int taps;
  } cases[] = {{0.1, 0}, {1.5, 0}, {2.5, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.after);
    ScrollFixture f;
    auto button = Button::create({0, 0, 375, 3000});
    int taps = 0;
    button->addTarget(
        nullptr, [&](Control&, const Event*) { ++taps; }, ControlEvent::TouchUpInside);
    f.scroll->addSubview(button);
    qvtest::scrollBy(f.driver, *f.scroll, {0, 300}, qvtest::Release::Flick);
    f.driver.wait(c.after);
    ASSERT_TRUE(f.scroll->isDecelerating());
    f.driver.tapAt({187, 300});
    EXPECT_EQ(taps, c.taps);
    EXPECT_FALSE(f.scroll->isDecelerating());
  }
}

TEST(ScrollViewTest, SidewaysDragInAVerticalListMovesTheHorizontalPagerAroundIt) {
  ScrollFixture f;
  auto pager = ScrollView::create({0, 0, 375, 600});
  pager->setContentSize({375 * 2, 600});
  pager->setPagingEnabled(true);
  f.scroll->removeFromSuperview();
  pager->addSubview(f.scroll);
  f.root->addSubview(pager);
  f.driver.settle();

  qvtest::scrollBy(f.driver, *f.scroll, {200, 0}, qvtest::Release::Hold);
  EXPECT_EQ(f.scroll->contentOffset(), Point(0, 0));
  ASSERT_TRUE(qvtest::waitForScrollToSettle(f.driver, *pager));
  EXPECT_EQ(pager->contentOffset(), Point(375, 0));

  qvtest::scrollBy(f.driver, *pager, {-200, 0}, qvtest::Release::Hold);
  ASSERT_TRUE(qvtest::waitForScrollToSettle(f.driver, *pager));
  qvtest::scrollBy(f.driver, *f.scroll, {0, 120}, qvtest::Release::Hold);
  EXPECT_EQ(f.scroll->contentOffset(), Point(0, 120));
  EXPECT_EQ(pager->contentOffset(), Point(0, 0));

  f.scroll->setScrollEnabled(false);
  qvtest::scrollBy(f.driver, *f.scroll, {0, 120}, qvtest::Release::Hold);
  EXPECT_EQ(f.scroll->contentOffset(), Point(0, 120));
}

TEST(ScrollViewTest, ZoomScalesTheDelegatesViewWithinItsLimits) {
  ScrollFixture f;
  auto image = View::create({0, 0, 375, 600});
  f.scroll->setContentSize({375, 600});
  f.scroll->addSubview(image);
  f.scroll->setMaximumZoomScale(3);

  f.scroll->setZoomScale(2);  // no view for zooming yet: nothing happens
  EXPECT_EQ(f.scroll->zoomScale(), 1);

  f.delegate->zoomView = image;
  f.scroll->setZoomScale(2, true);
  ASSERT_TRUE(qvtest::waitForScrollToSettle(f.driver, *f.scroll));
  EXPECT_EQ(f.scroll->zoomScale(), 2);
  EXPECT_EQ(f.scroll->contentSize(), Size(750, 1200));
  EXPECT_EQ(image->frame(), Rect(0, 0, 750, 1200));
  // Zoomed about the visible centre.
  EXPECT_EQ(f.scroll->contentOffset(), Point(187.5, 300));
  EXPECT_EQ(f.delegate->log.back(), "didEndZooming 2");

  f.scroll->setZoomScale(10);
  EXPECT_EQ(f.scroll->zoomScale(), 3);
  f.scroll->zoomToRect({0, 0, 375, 600}, false);
  EXPECT_EQ(f.scroll->zoomScale(), 1);
  EXPECT_EQ(f.scroll->contentOffset(), Point(0, 0));
}

TEST(ScrollViewTest, ObserversHearContentSizeAndFrameChangesWhileTheyKeepTheirToken) {
  ScrollFixture f;
  std::vector<ScrollEvent> heard;
  auto token = f.scroll->observeScrollEvents([&](ScrollView&, ScrollEvent e) {
    if (e != ScrollEvent::DidScroll) heard.push_back(e);
  });
  f.scroll->setContentSize({375, 100});
  f.scroll->setContentSize({375, 100});  // unchanged: nothing
  f.scroll->setFrame({0, 10, 375, 300});
  f.scroll->setContentInset({10, 0, 0, 0});
  EXPECT_EQ(heard,
            (std::vector<ScrollEvent>{ScrollEvent::ContentSizeChanged, ScrollEvent::FrameChanged,
                                      ScrollEvent::ContentInsetChanged}));
  token.reset();
  f.scroll->setContentSize({375, 200});
  EXPECT_EQ(heard.size(), 3u);
}

TEST(ScrollViewTest, ReleasedDelegateIsNotCalled) {
  ScrollFixture f;
  std::weak_ptr<RecordingDelegate> weak = f.delegate;
  f.delegate.reset();
  EXPECT_TRUE(weak.expired());
  qvtest::scrollBy(f.driver, *f.scroll, {0, 100}, qvtest::Release::Flick);
  EXPECT_TRUE(qvtest::waitForScrollToSettle(f.driver, *f.scroll));
  EXPECT_GT(f.scroll->contentOffset().y, 100);
}

}  // namespace
}  // namespace ui
