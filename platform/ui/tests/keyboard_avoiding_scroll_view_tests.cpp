#include <gtest/gtest.h>

#include "platform/ui/keyboard.h"
#include "platform/ui/keyboard_avoiding_scroll_view.h"
#include "platform/ui/text_field.h"
#include "platform/ui/window.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/view_driver.h"

namespace ui {
namespace {

// A form below a 64-point bar, filling the 667-point screen: fields at the top and near the bottom
// of 900 points of content, with a top inset of its own.
struct Form {
  std::shared_ptr<View> root = View::create({0, 0, 375, 667});
  std::shared_ptr<KeyboardAvoidingScrollView> scroll =
      KeyboardAvoidingScrollView::create({0, 64, 375, 603});
  std::shared_ptr<TextField> top = TextField::create({20, 20, 335, 50});
  std::shared_ptr<TextField> low = TextField::create({20, 520, 335, 50});
  std::shared_ptr<TextField> last = TextField::create({20, 840, 335, 50});
  std::shared_ptr<Window> window;
  qvtest::ViewDriver driver;

  Form() {
    scroll->setContentSize({375, 900});
    scroll->setContentInset({10, 0, 0, 0});
    scroll->addSubview(top);
    scroll->addSubview(low);
    scroll->addSubview(last);
    root->addSubview(scroll);
    window = qvtest::showInWindow(root);
  }
};

TEST(KeyboardAvoidingScrollViewTest, InsetsByTheOverlapAndShowsTheEditingField) {
  Form form;
  // The letter keyboard covers 258 points of the screen's bottom, all of it over the view.
  ASSERT_TRUE(form.driver.tap(form.top));
  EXPECT_EQ(form.scroll->keyboardOverlap(), Keyboard::kLetterKeyboardHeight);
  EXPECT_EQ(form.scroll->contentInset(), (EdgeInsets{10, 0, 258, 0}));
  // Visible already: nothing moves.
  EXPECT_EQ(form.scroll->contentOffset(), Point(0, 0));

  // The low field (content 520–570) lies under the keyboard; moving to it (as the return key
  // does) must end it at the keyboard's top: 603 − 258 = 345 visible.
  EXPECT_FALSE(form.driver.tap(form.low));
  form.low->becomeFirstResponder();
  form.driver.settle();
  EXPECT_EQ(form.scroll->contentOffset(), Point(0, 570 - 345));

  // The last field can now scroll above the keyboard only thanks to the inset.
  form.last->becomeFirstResponder();
  form.driver.settle();
  EXPECT_EQ(form.scroll->contentOffset(), Point(0, 890 - 345));
  EXPECT_TRUE(form.driver.tap(form.last));

  // Back up: the view's own insets return and the offset falls back within the content.
  form.last->resignFirstResponder();
  form.driver.wait(Keyboard::kAnimationDuration);
  EXPECT_EQ(form.scroll->keyboardOverlap(), 0);
  EXPECT_EQ(form.scroll->contentInset(), (EdgeInsets{10, 0, 0, 0}));
  EXPECT_EQ(form.scroll->contentOffset(), Point(0, 900 - 603));
}

TEST(KeyboardAvoidingScrollViewTest, OnlyTheCoveredPartCountsAndNumberPadsAreLower) {
  Form form;
  // A view ending 300 points above the screen's bottom is not covered by a 258-point keyboard.
  form.scroll->setFrame({0, 64, 375, 303});
  ASSERT_TRUE(form.driver.tap(form.top));
  EXPECT_EQ(form.scroll->keyboardOverlap(), 0);
  EXPECT_EQ(form.scroll->contentInset(), (EdgeInsets{10, 0, 0, 0}));
  form.top->resignFirstResponder();
  form.driver.wait(Keyboard::kAnimationDuration);

  // Ending 100 points above the bottom: the number pad (216) covers 116 of it.
  form.scroll->setFrame({0, 64, 375, 503});
  form.low->setKeyboardType(KeyboardType::NumberPad);
  ASSERT_TRUE(form.driver.tap(form.top));
  form.low->becomeFirstResponder();
  form.driver.settle();
  EXPECT_EQ(form.scroll->keyboardOverlap(), Keyboard::kPadKeyboardHeight - 100);
  EXPECT_EQ(form.scroll->contentInset(), (EdgeInsets{10, 0, 116, 0}));
  EXPECT_EQ(form.scroll->contentOffset(), Point(0, 570 - (503 - 116)));
}

TEST(KeyboardAvoidingScrollViewTest, AViewOutsideAnyWindowIgnoresTheKeyboard) {
  Form form;
  auto detached = KeyboardAvoidingScrollView::create({0, 0, 375, 667});
  ASSERT_TRUE(form.driver.tap(form.top));
  EXPECT_EQ(detached->keyboardOverlap(), 0);
  EXPECT_EQ(detached->contentInset(), EdgeInsets{});
}

}  // namespace
}  // namespace ui
