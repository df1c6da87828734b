// The full form's panels: the salesperson picker, the licence photo's source chooser, the keyboard
// and the pull that slides the form away.

#include <gtest/gtest.h>

#include "app/saleforms/tests/SaleCarFormStage.h"
#include "platform/base/notification_center.h"
#include "platform/ui/button.h"
#include "platform/ui/control.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/screen.h"
#include "platform/ui/view_controller.h"
#include "tests/support/ui/scroll_driver.h"

namespace {

using saleformtest::Phone;
using saleformtest::SaleCarFormStage;

TEST(TQSaleCarViewPanels, OneSalespersonHasNoPanel) {
  SaleCarFormStage screen;
  auto& form = *screen.form;
  EXPECT_EQ(form.salesPicker()->frame().height(), 0);
  // The field refuses the focus even when there is nobody to choose from, and the refused attempt
  // must not open an empty panel.
  EXPECT_FALSE(screen.focus(TQSaleCarView::kTagSales));
  EXPECT_EQ(form.salesPicker()->frame().height(), 0);
}

TEST(TQSaleCarViewPanels, ThreeSalespeopleToggleThePanelWhichOpensOnTheCarsOwn) {
  Phone phone;
  // Set before the stage is built, because the phone is handed to its constructor.
  phone.salespersons = 3;
  SaleCarFormStage screen(phone);
  auto& form = *screen.form;
  auto& picker = *form.salesPickerView();
  EXPECT_EQ(form.salesPicker()->frame().height(), TQSaleCarView::kSalesPanelHeight);
  EXPECT_EQ(picker.numberOfRowsInComponent(0), 3);
  // Taken while the panel is open, as it is from the start with three salespeople, so closing it
  // must move the comment up by exactly the panel's height.
  const double below = form.mCommentView()->frame().minY();

  // An attempt to focus the field toggles the panel and is then refused, so false is the expected
  // answer both when it closes and when it opens.
  EXPECT_FALSE(screen.focus(TQSaleCarView::kTagSales));
  EXPECT_EQ(form.salesPicker()->frame().height(), 0);
  EXPECT_EQ(form.mCommentView()->frame().minY(), below - TQSaleCarView::kSalesPanelHeight);

  // Changed while the panel is closed: opening has to look the car's salesperson up again, and
  // entry 2 of the list becomes row 2.
  screen.car().salesPerson = form.salesPersonList()[2];
  EXPECT_FALSE(screen.focus(TQSaleCarView::kTagSales));
  EXPECT_EQ(form.salesPicker()->frame().height(), TQSaleCarView::kSalesPanelHeight);
  EXPECT_EQ(picker.selectedRowInComponent(0), 2);

  form.pickerViewDidSelectRow(picker, 1, 0);
  EXPECT_EQ(screen.car().salesPerson, form.salesPersonList()[1]);
  EXPECT_EQ(form.salesTextField()->text(), "李娜 13900002221");
  // Its "完成" closes it.
  screen.tap(screen.driver().find<ui::Button>("完成"));
  EXPECT_EQ(form.salesPicker()->frame().height(), 0);
}

TEST(TQSaleCarViewPanels, TheLicenceChooserDimsClosesOnATapOutsideAndHandsTheCameraToTheStrip) {
  SaleCarFormStage screen;
  auto& form = *screen.form;
  auto& strip = *form.vUploadDrivingLicense();
  EXPECT_EQ(strip.tag(), TQSaleCarView::kTagLicenceStrip);
  // Looked up anew on each call, so it gives null once the backdrop has left the form; a pointer
  // kept from the first lookup could not show that.
  auto backdrop = [&] {
    return std::dynamic_pointer_cast<ui::Control>(
        form.viewWithTag(TQSaleCarView::kTagChooseBackdrop));
  };

  form.onClickChoosePhotoButton(strip);
  ASSERT_TRUE(backdrop());
  EXPECT_TRUE(form.isShowChooseView());
  // The dimming and the panel's rise are animated, so their end values are read after the frames
  // have run.
  qvtest::advanceFrameByFrame(0.4);
  EXPECT_EQ(backdrop()->backgroundColor(), ui::Color::black().withAlpha(0.6));
  EXPECT_EQ(form.vChoosePhoto()->frame().height(), 140);
  EXPECT_EQ(form.vChoosePhoto()->frame().maxY(), backdrop()->bounds().height());
  // A tap above the panel closes it.
  screen.driver().tapAt({20, 200});
  qvtest::advanceFrameByFrame(0.3);
  EXPECT_FALSE(backdrop());
  EXPECT_FALSE(form.isShowChooseView());

  form.onClickChoosePhotoButton(strip);
  qvtest::advanceFrameByFrame(0.4);
  // Choosing the camera must both close the chooser and present a controller from the stage's
  // navigator.
  ASSERT_TRUE(screen.driver().tap(screen.driver().find<ui::Button>("拍照")));
  qvtest::advanceFrameByFrame(0.5);
  EXPECT_FALSE(backdrop());
  EXPECT_FALSE(form.isShowChooseView());
  auto navigator = screen.stage.navigator;
  ASSERT_TRUE(navigator->presentedViewController());
  // Dismissed so that the stage is not torn down with a controller still presented.
  navigator->dismissViewController(false);
  qvtest::advanceFrameByFrame(0.5);
}

TEST(TQSaleCarViewPanels, TheKeyboardLiftsTheFieldAboveItOnceForAHeight) {
  SaleCarFormStage screen;
  auto& form = *screen.form;
  auto& scroll = *form.svMain();
  ASSERT_TRUE(screen.focus(TQSaleCarView::kTagTransfers));
  qvtest::advanceFrameByFrame(0.5);
  const double keyboard = form.keyboardHeight();
  ASSERT_GT(keyboard, 0);
  EXPECT_EQ(scroll.contentInset().bottom, keyboard);
  EXPECT_EQ(form.btnCloseKeyboard()->alpha(), 1);
  // The close button's lower edge lies 5 points below the keyboard's top edge.
  EXPECT_EQ(form.btnCloseKeyboard()->frame().maxY(), form.bounds().height() - keyboard + 5);
  // The field ends above the keyboard.
  const ui::Rect field =
      form.numTextField()->convertRectToView(form.numTextField()->bounds(), &scroll);
  // Subtracting the scroll offset turns the field's place in the content into its place on screen.
  // At least 88 points must remain between it and the keyboard, with one point of tolerance.
  EXPECT_LE(field.maxY() - scroll.contentOffset().y + 88, scroll.bounds().height() - keyboard + 1);

  // A change to the same height moves nothing.
  scroll.setContentOffset({0, 0});
  base::NotificationCenter::defaultCenter().post(
      ui::kKeyboardWillChangeFrameNotification, nullptr,
      base::Json{{ui::kKeyboardFrameEndUserInfoKey,
                  {{"x", 0}, {"y", 400}, {"width", 375}, {"height", keyboard}}}});
  EXPECT_EQ(scroll.contentOffset().y, 0);

  // Closing has to undo what the keyboard's arrival set: the stored height, the inset and the
  // button's visibility. A height left behind would make the next keyboard look unchanged.
  form.onClickCloseKeyboard();
  qvtest::advanceFrameByFrame(0.5);
  EXPECT_EQ(form.keyboardHeight(), 0);
  EXPECT_EQ(scroll.contentInset().bottom, 0);
  EXPECT_EQ(form.btnCloseKeyboard()->alpha(), 0);
}

TEST(TQSaleCarViewPanels, APullBelowTenPointsSlidesTheFormOut) {
  SaleCarFormStage screen;
  auto& form = *screen.form;
  const double top = form.frame().minY();
  // From the car's name, a plain part of the form.
  const ui::Point name{20, top + 30};
  // A drag of 15 points is too short and the form rests at its old top; one of 60 takes it down
  // until its top meets the screen's lower edge, wholly out of sight.
  qvtest::dragFrom(screen.driver(), name, {0, 15});
  qvtest::advanceFrameByFrame(0.5);
  EXPECT_EQ(form.frame().minY(), top);
  qvtest::dragFrom(screen.driver(), name, {0, 60});
  qvtest::advanceFrameByFrame(0.5);
  EXPECT_EQ(form.frame().minY(), ui::Screen::main().bounds().height());
}

}  // namespace
