// The application's text fields: no edit menu unless the screen switches it on for the field.

#include <gtest/gtest.h>

#include "app/uikit/TextFieldKZKit.h"
#include "platform/ui/menu_controller.h"
#include "platform/ui/pasteboard.h"
#include "platform/ui/text_field.h"
#include "tests/support/ui/screen_harness.h"

namespace {

// Long-presses two text fields on a shown screen and checks that the edit menu appears just for
// the one switched on through TextFieldKZKit. Form puts both fields into one root view and shows
// it; menuShowsAfterLongPress then works against the process-wide menu controller, so its answer
// depends on the state that controller is left in.
struct Form {
  qvtest::ScreenHarness screen;
  std::shared_ptr<ui::View> root = ui::View::create({0, 0, 375, 667});
  std::shared_ptr<ui::TextField> account = ui::TextField::create({15, 100, 345, 40});
  std::shared_ptr<ui::TextField> password = ui::TextField::create({15, 200, 345, 40});
  Form() {
    root->addSubview(account);
    root->addSubview(password);
    screen.show(root);
    // Something to paste, so that a refused Paste cannot be put down to an empty pasteboard.
    ui::Pasteboard::general().setString("13912345678");
  }
  bool menuShowsAfterLongPress(const std::shared_ptr<ui::TextField>& field) {
    // A menu left open by an earlier press would otherwise be counted as shown by this one.
    ui::MenuController::shared().hideMenu();
    screen.driver().longPress(field, 0.6);
    return ui::MenuController::shared().isMenuVisible();
  }
};

TEST(TextFieldKZKitTest, OnlyAFieldSwitchedOnShowsTheEditMenu) {
  Form form;
  EXPECT_FALSE(TextFieldKZKit::enableEditMenu(*form.account));
  EXPECT_FALSE(form.menuShowsAfterLongPress(form.account));

  TextFieldKZKit::setEnableEditMenu(*form.account, true);
  EXPECT_TRUE(TextFieldKZKit::enableEditMenu(*form.account));
  EXPECT_TRUE(form.menuShowsAfterLongPress(form.account));
  EXPECT_TRUE(form.account->canPerformAction(ui::EditAction::Paste));
  // The account's switch must not carry over to its neighbour, which was never switched on.
  EXPECT_FALSE(form.menuShowsAfterLongPress(form.password));
  EXPECT_FALSE(form.password->canPerformAction(ui::EditAction::Paste));

  TextFieldKZKit::setEnableEditMenu(*form.account, false);
  EXPECT_FALSE(form.account->canPerformAction(ui::EditAction::Copy));
  EXPECT_FALSE(form.menuShowsAfterLongPress(form.account));
  ui::MenuController::shared().hideMenu();
}

}  // namespace
