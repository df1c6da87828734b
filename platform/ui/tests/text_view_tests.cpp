/*
 * Types into a text view through a simulated keyboard and checks which edits its delegate lets in,
 * how its content grows and scrolls, and when it takes focus. The tests share one screen with a
 * single text view, and those that type tap it first to give it the keyboard. Text set in code
 * leaves the delegate's change counter alone, so that counter measures typing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/keyboard.h"
#include "platform/ui/text_view.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/keyboard_driver.h"
#include "tests/support/ui/screen_harness.h"
#include "tests/support/ui/view_driver.h"

namespace ui {
namespace {

// A title editor's rule: at most 20 characters, no line breaks.
class TitleRules : public TextViewDelegate {
 public:
  int changes = 0;
  std::optional<bool> textViewShouldChangeTextInRange(TextView& view, Range range,
                                                      const std::string& text) override {
    if (text == "\n") return false;
    // The length the text would have after the edit, in UTF-16 units: the replaced range goes out,
    // the new text comes in. With 8 units present, 12 more digits and letters pass one by one; the
    // next would make 21 and is refused.
    return utf16Length(view.text()) - range.length + utf16Length(text) <= 20;
  }
  void textViewDidChange(TextView&) override { ++changes; }
};

struct TextScreen {
  qvtest::ScreenHarness screen;  // first: closes after the members below let go
  std::shared_ptr<View> root = View::create();
  std::shared_ptr<TextView> notes = TextView::create({15, 80, 345, 60});
  std::shared_ptr<TitleRules> rules = std::make_shared<TitleRules>();
  qvtest::ViewDriver& driver = screen.driver();

  TextScreen() {
    notes->setFont(Font::systemFont(14));
    root->addSubview(notes);
    screen.show(root);
  }
};

TEST(TextViewTest, DelegateRulesHoldForTypingButNotForProgrammaticText) {
  TextScreen s;
  s.notes->setDelegate(s.rules);
  s.notes->setText("车况良好");
  EXPECT_EQ(s.rules->changes, 0);
  s.driver.tap(s.notes);
  s.driver.typeText("，无事故");
  qvtest::pressReturn(s.driver);
  s.driver.typeText("0123456789ABCDEF");
  EXPECT_EQ(s.notes->text(), "车况良好，无事故0123456789AB");
  // One change per accepted character: 4 for the words typed after setText, then 12 of the 16 that
  // follow. The refused return and the last 4 letters add none.
  EXPECT_EQ(s.rules->changes, 4 + 12);
}

TEST(TextViewTest, ContentGrowsWithTheTextAndFollowsTheCaret) {
  TextScreen s;
  s.driver.tap(s.notes);
  for (int i = 0; i < 6; ++i) {
    s.driver.typeText("第" + std::to_string(i) + "行");
    qvtest::pressReturn(s.driver);
  }
  // Seven lines (the last one empty) and the insets.
  EXPECT_GE(s.notes->contentSize().height, 7 * std::ceil(s.notes->font().lineHeight()) + 16);
  // The caret's line shows: the content has scrolled to its end.
  EXPECT_EQ(s.notes->contentOffset().y, s.notes->maximumContentOffset().y);
}

TEST(TextViewTest, ReadOnlyTextViewTakesNoKeyboard) {
  TextScreen s;
  s.notes->setEditable(false);
  s.driver.tap(s.notes);
  EXPECT_FALSE(s.notes->isFirstResponder());
  EXPECT_FALSE(Keyboard::shared().isVisible());
  EXPECT_FALSE(s.notes->canPerformAction(EditAction::Paste));
}

}  // namespace
}  // namespace ui
