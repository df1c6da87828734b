#include <gtest/gtest.h>

#include "platform/ui/label.h"
#include "platform/ui/pull_refresh_control.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"
#include "tests/support/ui/scroll_driver.h"
#include "tests/support/ui/view_driver.h"

namespace ui {
namespace {

struct PullFixture {
  qvtest::ScreenHarness screen;  // first: closes after the members below let go
  std::shared_ptr<ScrollView> list = ScrollView::create({0, 0, 375, 667});
  std::shared_ptr<PullRefreshControl> pull;
  qvtest::ViewDriver& driver = screen.driver();
  int refreshes = 0;

  PullFixture() {
    list->setContentSize({375, 2000});
    list->setContentInset({64, 0, 0, 0});
    list->setContentOffset({0, -64});
    pull = PullRefreshControl::create(list);
    pull->setTitle("下拉即可刷新", PullRefreshState::Pulling);
    pull->setTitle("松开立即刷新", PullRefreshState::Ready);
    pull->setTitle("正在加载中…", PullRefreshState::Refreshing);
    pull->addTarget(
        this, [this](Control&, const Event*) { ++refreshes; }, ControlEvent::ValueChanged);
    screen.show(list);
  }
};

TEST(PullRefreshControlTest, PullingFarEnoughAndLettingGoRefreshesAndKeepsTheControlOpen) {
  PullFixture f;
  // A short pull says "pull" and springs back without refreshing.
  qvtest::dragFrom(f.driver, {187, 200}, {0, 60}, qvtest::Release::Hold);
  EXPECT_EQ(f.pull->titleLabel()->text(), "下拉即可刷新");
  ASSERT_TRUE(qvtest::waitForScrollToSettle(f.driver, *f.list));
  EXPECT_EQ(f.list->contentOffset().y, -64);
  EXPECT_EQ(f.refreshes, 0);

  // Rubber-banding gives less than the finger, so pull well past the control's height.
  qvtest::dragFrom(f.driver, {187, 200}, {0, 250}, qvtest::Release::Hold);
  EXPECT_TRUE(f.pull->isRefreshing());
  EXPECT_EQ(f.refreshes, 1);
  EXPECT_EQ(f.pull->titleLabel()->text(), "正在加载中…");
  ASSERT_TRUE(qvtest::waitForScrollToSettle(f.driver, *f.list));
  EXPECT_EQ(f.list->contentInset().top, 64 + PullRefreshControl::kHeight);
  EXPECT_EQ(f.list->contentOffset().y, -64 - PullRefreshControl::kHeight);

  f.pull->endRefreshing();
  ASSERT_TRUE(qvtest::waitForScrollToSettle(f.driver, *f.list));
  EXPECT_EQ(f.list->contentInset().top, 64);
  EXPECT_EQ(f.list->contentOffset().y, -64);
  EXPECT_EQ(f.pull->titleLabel()->text(), "下拉即可刷新");
}

TEST(PullRefreshControlTest, DisabledControlIgnoresPullsButStillShowsProgrammaticRefreshing) {
  PullFixture f;
  f.pull->setEnabled(false);
  qvtest::dragFrom(f.driver, {187, 200}, {0, 250}, qvtest::Release::Hold);
  ASSERT_TRUE(qvtest::waitForScrollToSettle(f.driver, *f.list));
  EXPECT_EQ(f.refreshes, 0);
  EXPECT_FALSE(f.pull->isRefreshing());

  f.pull->beginRefreshing();
  EXPECT_TRUE(f.pull->isRefreshing());
  ASSERT_TRUE(qvtest::waitForScrollToSettle(f.driver, *f.list));
  EXPECT_EQ(f.list->contentOffset().y, -64 - PullRefreshControl::kHeight);
  EXPECT_EQ(f.refreshes, 0);  // only a person's pull sends the action
}

// An answer can come before the slide-in has finished, or before it has drawn a frame: either way
// the content goes back to rest and stays there.
TEST(PullRefreshControlTest, EndingWhileTheControlSlidesInReturnsTheContentToRest) {
  for (double elapsed : {0.0, ScrollView::kScrollAnimationDuration / 3}) {
    SCOPED_TRACE(elapsed);
    PullFixture f;
    f.pull->beginRefreshing();
    f.driver.wait(elapsed);
    ASSERT_TRUE(f.list->isAnimatingScroll());
    f.pull->endRefreshing();
    ASSERT_TRUE(qvtest::waitForScrollToSettle(f.driver, *f.list));
    EXPECT_EQ(f.list->contentInset().top, 64);
    EXPECT_EQ(f.list->contentOffset().y, -64);
    EXPECT_FALSE(f.pull->isRefreshing());
  }
}

}  // namespace
}  // namespace ui
