/*
 * Checks when a text view's placeholder label is hidden or shown as text comes and goes by typing,
 * composing, edit actions and setText. Each step is followed by a look at the label's hidden flag.
 * The caption is tapped before any keys are sent, so that the typing goes to it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "platform/ui/placeholder_text_view.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/keyboard_driver.h"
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
  // A reference to the label itself, read after every later step, so it relies on the view keeping
  // this one label while text and placeholder change.
  auto& hint = *caption->placeholderLabel();
  EXPECT_FALSE(hint.isHidden());
  EXPECT_EQ(hint.text(), "请输入标签内容");
  EXPECT_EQ(hint.textColor(), Color::fromRGB(240, 240, 240));
  EXPECT_EQ(hint.font().pointSize(), 15);
  // The x is the left inset 45 plus the line padding, the y is the top inset 8.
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
  // The view is empty here, yet the hint hides: it needs both an empty view and a placeholder with
  // text.
  caption->setPlaceholder("");
  EXPECT_TRUE(hint.isHidden());
}

// A caption on screen with the keyboard up for it, as the title tag editor shows one.
struct ShownCaption {
  qvtest::ScreenHarness screen;
  std::shared_ptr<View> root = View::create();
  std::shared_ptr<PlaceholderTextView> caption = PlaceholderTextView::create({0, 64, 320, 95});
  // Leaves the caption already tapped, so a test can type or compose straight away.
  ShownCaption() {
    caption->setPlaceholder("提高真实交易机会");
    root->addSubview(caption);
    screen.show(root);
    screen.driver().tap(caption);
  }
  bool hintShown() const { return !caption->placeholderLabel()->isHidden(); }
};

TEST(PlaceholderTextView, HintStaysAwayWhileAWordIsBeingComposed) {
  ShownCaption shown;
  auto& driver = shown.screen.driver();
  // With an empty last argument the composition stays open, which the marked range confirms.
  ASSERT_TRUE(qvtest::composeText(driver, {"zh"}, ""));
  EXPECT_TRUE(shown.caption->markedTextRange().has_value());
  EXPECT_FALSE(shown.hintShown()) << "pinyin still being composed is text on screen";
  // The composition goes on from "zh" and is then committed. The result must replace the pinyin,
  // so the text is the one character alone.
  ASSERT_TRUE(qvtest::composeText(driver, {"zhen"}, "真"));
  EXPECT_EQ(shown.caption->text(), "真");
  EXPECT_FALSE(shown.hintShown());

  // A composition given up on an empty view brings the hint back.
  shown.caption->setText("");
  ASSERT_TRUE(qvtest::composeText(driver, {"j", "ji"}, ""));
  EXPECT_FALSE(shown.hintShown());
  // Empty marked text takes the place of "ji", which leaves the view without any text.
  shown.caption->setMarkedText("", {0, 0});
  EXPECT_TRUE(shown.caption->text().empty());
  EXPECT_TRUE(shown.hintShown());
}

TEST(PlaceholderTextView, HintReturnsHoweverTheTextIsCleared) {
  // Each entry pairs a name for the trace with an action that must empty a caption holding "好车".
  // Every action gets a fresh caption, so none depends on the one before.
  const std::vector<std::pair<std::string, std::function<void(ShownCaption&)>>> clearings = {
      {"deleted key by key",
       [](ShownCaption& s) {
         // The text is two characters but six bytes in UTF-8; deletion has to go by character for
         // two key presses to clear it.
         s.screen.driver().deleteBackward();
         EXPECT_FALSE(s.hintShown()) << "one character is left";
         s.screen.driver().deleteBackward();
       }},
      {"selected and cut",
       [](ShownCaption& s) {
         // Cut works on the selection, so selecting everything has to come first.
         s.caption->performAction(EditAction::SelectAll);
         s.caption->performAction(EditAction::Cut);
       }},
      {"set empty by the program", [](ShownCaption& s) { s.caption->setText(""); }},
  };
  for (const auto& [how, clear] : clearings) {
    SCOPED_TRACE(how);
    ShownCaption shown;
    shown.screen.driver().typeText("好车");
    // Stops the case here if the hint never went away; otherwise the last check would pass without
    // the hint having returned.
    ASSERT_FALSE(shown.hintShown());
    clear(shown);
    EXPECT_TRUE(shown.caption->text().empty());
    EXPECT_TRUE(shown.hintShown());
  }
}

}  // namespace
}  // namespace ui
