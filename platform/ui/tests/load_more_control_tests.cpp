/*
 * Scrolls a list as a finger would and counts the ValueChanged events of the control placed after
 * its content. Reaching the control starts one load, and the test ends that load through
 * endLoading, once the content has grown, before it scrolls to the control again.
 */
#include <gtest/gtest.h>

#include "platform/ui/load_more_control.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"
#include "tests/support/ui/scroll_driver.h"
#include "tests/support/ui/view_driver.h"

namespace ui {
namespace {

TEST(LoadMoreControlTest, LoadsOnceWhenScrolledIntoViewUntilTheListIsComplete) {
  qvtest::ScreenHarness harness;
  auto list = ScrollView::create({0, 0, 375, 600});
  list->setContentSize({375, 1000});
  auto more = LoadMoreControl::create(list);
  int loads = 0;
  more->addTarget(
      nullptr, [&](Control&, const Event*) { ++loads; }, ControlEvent::ValueChanged);
  harness.show(list);
  auto& driver = harness.driver();
  EXPECT_EQ(list->contentInset().bottom, LoadMoreControl::kHeight);
  EXPECT_EQ(more->frame(), Rect(0, 1000, 375, LoadMoreControl::kHeight));

  // The view's lower edge is now at 900, while the control starts at 1000.
  qvtest::scrollBy(driver, *list, {0, 300}, qvtest::Release::Hold);
  EXPECT_EQ(loads, 0);  // the control is not yet in view
  qvtest::scrollBy(driver, *list, {0, 300}, qvtest::Release::Flick);
  qvtest::waitForScrollToSettle(driver, *list);
  EXPECT_EQ(loads, 1);
  EXPECT_TRUE(more->isLoading());

  // The next page arrives: the control follows the content's end and may load again.
  list->setContentSize({375, 2000});
  more->endLoading();
  EXPECT_EQ(more->frame().origin.y, 2000);
  // An offset of 1434 puts the view's lower edge at 2034, already past the control's top at 2000.
  list->setContentOffset({0, 2044 - 600 - 10});
  qvtest::scrollBy(driver, *list, {0, 100}, qvtest::Release::Hold);
  EXPECT_EQ(loads, 2);
  more->endLoadingWithNoMoreData();
  list->setContentOffset({0, 1000});
  qvtest::scrollBy(driver, *list, {0, 200}, qvtest::Release::Hold);
  EXPECT_EQ(loads, 2);

  // A list shorter than the view never loads more.
  more->resetNoMoreData();
  list->setContentSize({375, 300});
  // All 300 points fit in the view's 600, so the end of the content shows without any scroll, and
  // that alone must not start a load.
  list->setContentOffset({0, 0});
  qvtest::scrollBy(driver, *list, {0, 200}, qvtest::Release::Hold);
  EXPECT_EQ(loads, 2);
}

}  // namespace
}  // namespace ui
