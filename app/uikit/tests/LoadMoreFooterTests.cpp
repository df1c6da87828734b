// The load-more footer: the text across the width, the spinner turning at its place, whichever
// the look, at any list width.

#include <gtest/gtest.h>

#include "app/uikit/LoadMoreFooter.h"
#include "platform/ui/activity_indicator_view.h"
#include "platform/ui/label.h"

namespace {

// Runs one set of checks over four cases, two widths by two looks, so each footer is held to the
// same rules. A case builds its own footer, then takes the text and the spinner by their order
// among the subviews: the text comes first and fills the bounds, the spinner second.
TEST(LoadMoreFooterTest, SpinnerStandsAtItsPlaceAndTurns) {
  const ui::Color dark = ui::Color::fromRGB(85, 85, 85);
  const struct {
    double width;
    uikit::LoadMoreLook look;
    ui::Color textColor;
    bool besideText;  // else at the fixed place on the left
  } cases[] = {
      {320, {}, ui::Color::fromRGB(141, 142, 144), false},
      {414, {}, ui::Color::fromRGB(141, 142, 144), false},
      {320, {.textColor = dark, .spinnerGap = 10}, dark, true},
      {414, {.textColor = dark, .spinnerGap = 10}, dark, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + (c.besideText ? " beside" : " fixed"));
    auto footer = uikit::makeLoadMoreFooter(c.width, c.look);
    EXPECT_EQ(footer->frame(), ui::Rect(0, 0, c.width, uikit::kLoadMoreHeight));
    ASSERT_EQ(footer->subviews().size(), 2u);
    auto text = std::dynamic_pointer_cast<ui::Label>(footer->subviews()[0]);
    auto spinner = std::dynamic_pointer_cast<ui::ActivityIndicatorView>(footer->subviews()[1]);
    ASSERT_TRUE(text && spinner);
    EXPECT_EQ(text->text(), "正在加载更多…");
    EXPECT_EQ(text->frame(), footer->bounds());
    EXPECT_EQ(text->textColor(), c.textColor);
    EXPECT_TRUE(spinner->isAnimating());
    EXPECT_DOUBLE_EQ(spinner->center().y, uikit::kLoadMoreHeight / 2);
    if (c.besideText) {
      // The text counts as centred, so half of the unused width lies on its left: a text 100 wide
      // in 320 starts at 110, and with the look's gap of 10 the spinner must end at 100.
      const double textLeft = (c.width - text->sizeThatFits(footer->bounds().size).width) / 2;
      EXPECT_DOUBLE_EQ(spinner->frame().maxX(), textLeft - 10);
    } else {
      EXPECT_DOUBLE_EQ(spinner->center().x, 60);
    }
  }
}

}  // namespace
