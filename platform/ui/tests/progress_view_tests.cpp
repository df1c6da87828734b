/*
 * Checks that a progress bar stays one point high, keeps its value within 0 to 1 and makes its
 * filled part as wide as its own width times that value. The bar is used on its own, without a
 * screen.
 */
#include <gtest/gtest.h>

#include "platform/ui/progress_view.h"

namespace ui {
namespace {

TEST(ProgressViewTest, StaysOnePointHighAndFillsItsShareAtOnce) {
  auto bar = ProgressView::create({10, 30, 200, 2});
  // The height of 2 asked for above becomes 1; the rest of the frame is kept.
  EXPECT_EQ(bar->frame(), Rect(10, 30, 200, 1));
  EXPECT_FALSE(bar->isUserInteractionEnabled());
  bar->setProgress(0.31f);
  // No animation: the filled part has its width before any frame is drawn.
  EXPECT_DOUBLE_EQ(bar->progressBar()->frame().width(), 200 * double(0.31f));
  EXPECT_EQ(bar->progressBar()->frame().height(), 1);
  bar->setFrame({0, 0, 100, 20});
  // The fill gets its new width from layout: 100 × 0.31 is about 31, down from 62. The expected
  // value goes through float as well, because 0.31f differs slightly from 0.31.
  bar->layoutIfNeeded();
  EXPECT_EQ(bar->frame().height(), 1);
  EXPECT_DOUBLE_EQ(bar->progressBar()->frame().width(), 100 * double(0.31f));
}

TEST(ProgressViewTest, ClampsItsValueAndKeepsItsTints) {
  auto bar = ProgressView::create({0, 0, 100, 1});
  for (auto [given, kept] : {std::pair{-0.5f, 0.0f}, {1.7f, 1.0f}, {0.5f, 0.5f}}) {
    bar->setProgress(given);
    EXPECT_EQ(bar->progress(), kept) << given;
    EXPECT_DOUBLE_EQ(bar->progressBar()->frame().width(), 100 * double(kept)) << given;
  }
  bar->setProgressTintColor(Color::fromRGB(255, 132, 0));
  bar->setTrackTintColor(Color::fromRGB(236, 238, 240));
  EXPECT_EQ(bar->progressTintColor(), Color::fromRGB(255, 132, 0));
  EXPECT_EQ(bar->trackTintColor(), Color::fromRGB(236, 238, 240));
  // The track has no view of its own to ask: its tint shows up as the bar's background colour.
  EXPECT_EQ(bar->backgroundColor(), Color::fromRGB(236, 238, 240));
}

}  // namespace
}  // namespace ui
