#include <gtest/gtest.h>

#include "platform/ui/placeholder_text_view.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"
#include "tests/support/ui/view_driver.h"

namespace ui {
namespace {

TEST(PlaceholderTextView, HintShowsOnlyWhileTheViewHoldsNoText) {
  qvtest::ScreenHarness screen;
  auto root = View::create();
  auto caption = PlaceholderTextView::create({0, 64, 320, 95});
  caption->setFont(Font::systemFont(15));
  caption->setTextContainerInset({8, 45, 8, 10});
  caption->setPlaceholder("请输入标签内容");
  caption->setPlaceholderColor(Color::fromRGB(240, 240, 240));
  root->addSubview(caption);
  screen.show(root);
  auto& hint = *caption->placeholderLabel();
  EXPECT_FALSE(hint.isHidden());
  EXPECT_EQ(hint.text(), "请输入标签内容");
  EXPECT_EQ(hint.textColor(), Color::fromRGB(240, 240, 240));
  EXPECT_EQ(hint.font().pointSize(), 15);
  EXPECT_EQ(hint.frame().origin, Point(45 + TextView::kLineFragmentPadding, 8))
      << "where typed text starts";

  screen.driver().tap(caption);
  screen.driver().typeText("车");
  EXPECT_TRUE(hint.isHidden());
  screen.driver().deleteBackward();
  EXPECT_FALSE(hint.isHidden());
  caption->setText("前脸");
  EXPECT_TRUE(hint.isHidden());
  caption->setText("");
  EXPECT_FALSE(hint.isHidden());
  caption->setPlaceholder("");
  EXPECT_TRUE(hint.isHidden());
}

}  // namespace
}  // namespace ui
