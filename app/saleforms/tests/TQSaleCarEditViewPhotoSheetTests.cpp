// The camera-or-album sheet of the edit form: its heights per strip, the foldable example of the
// car photos that the device remembers, the events of a car-photo choice and the quiet close.

#include <gtest/gtest.h>

#include "app/saleforms/tests/SaleCarEditScreen.h"
#include "platform/base/user_defaults.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/button.h"
#include "tests/support/base/test_environment.h"

namespace {

using saleedittest::Account;
using saleedittest::SaleCarEditScreen;

// Puts a dealer's form with a complete car on screen. Both the strip's request and the choices in
// the sheet are made by calling the form's handlers directly, and the frames are read only after
// the clock has moved on.
struct SheetScreen : SaleCarEditScreen {
  SheetScreen() : SaleCarEditScreen(Account::Dealer) { open(saleedittest::fullCar()); }
  void ask(TQUploadPhotosView& strip) {
    form->onClickChoosePhotoButton(strip);
    qvtest::advance(0.4);
  }
  double sheetHeight() { return form->vChoosePhoto()->frame().height(); }
  double panelTop() { return form->vChoosePhotoBtn()->frame().minY(); }
  // Judged by the backdrop alone: closing has to take it out of the form's view tree, since a
  // backdrop that was merely hidden would still be found by its tag.
  bool showing() { return form->viewWithTag(TQSaleCarEditView::kTagChooseBackdrop) != nullptr; }
};

TEST(TQSaleCarEditViewPhotoSheet, EachStripGetsItsHeightAndTheFoldIsRemembered) {
  SheetScreen screen;
  screen.ask(*screen.form->vUploadDrivingLicense());
  EXPECT_EQ(screen.sheetHeight(), 140);
  EXPECT_EQ(screen.panelTop(), 0);
  // The sheet stands on the form's bottom edge, so a larger height moves its top up and leaves the
  // bottom where it is.
  EXPECT_EQ(screen.form->vChoosePhoto()->frame().maxY(), screen.form->bounds().height());
  screen.form->onClickCancelUploadBtn();
  qvtest::advance(0.3);
  EXPECT_FALSE(screen.showing());

  screen.ask(*screen.form->vUploadPhotos());
  EXPECT_EQ(screen.sheetHeight(), 365);
  // The button panel keeps the 140 points it has for the licence: 365 - 225 = 140 here and 200 -
  // 60 = 140 once folded. Only the part above the panel changes, from 225 to 60.
  EXPECT_EQ(screen.panelTop(), 225);
  EXPECT_TRUE(base::UserDefaults::standardUserDefaults().boolForKey("isShowExamplePhoto"));
  screen.form->onClickSetShowExamplePhotoBtn();
  qvtest::advance(0.3);
  EXPECT_EQ(screen.sheetHeight(), 200);
  EXPECT_EQ(screen.panelTop(), 60);
  EXPECT_FALSE(base::UserDefaults::standardUserDefaults().boolForKey("isShowExamplePhoto"));
  screen.form->onClickCancelUploadBtn();
  qvtest::advance(0.3);

  // A new form of a later start opens folded.
  SheetScreen later;
  // This form never had its example folded, so 200 and 60 can come only from the stored flag. The
  // first screen is still alive here.
  later.ask(*later.form->vUploadPhotos());
  EXPECT_EQ(later.sheetHeight(), 200);
  EXPECT_EQ(later.panelTop(), 60);
  later.form->onClickCancelUploadBtn();
  qvtest::advance(0.3);
}

TEST(TQSaleCarEditViewPhotoSheet, TheAlbumForCarPhotosIsCountedAndTheBackdropClosesQuietly) {
  SheetScreen screen;
  screen.ask(*screen.form->vUploadPhotos());
  // Drops what building the form and opening the sheet may have recorded, so the empty log below
  // speaks for the closing alone.
  device::StandIns::analytics().clear();
  auto backdrop = std::dynamic_pointer_cast<ui::Control>(
      screen.form->viewWithTag(TQSaleCarEditView::kTagChooseBackdrop));
  ASSERT_TRUE(backdrop);
  backdrop->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
  qvtest::advance(0.3);
  EXPECT_FALSE(screen.showing());
  EXPECT_TRUE(device::StandIns::analytics().events().empty());

  screen.ask(*screen.form->vUploadPhotos());
  auto album =
      std::dynamic_pointer_cast<ui::Button>(screen.form->vChoosePhotoBtn()->viewWithTag(1));
  ASSERT_TRUE(album);
  screen.form->onClickGetPhotoBtn(*album);
  // Taken before the clock moves: both events must be recorded by the time the handler returns,
  // not when the sheet has gone. Further events may follow them, hence the check for at least two.
  const auto events = device::StandIns::analytics().events();
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[0].id, "shootCarView");
  EXPECT_EQ(events[1].id, "addCarPhotoClick");
  EXPECT_EQ(events[1].attributes, (base::Json{{"type", "相册"}}));
  qvtest::advance(0.3);
  EXPECT_FALSE(screen.showing());
}

}  // namespace
