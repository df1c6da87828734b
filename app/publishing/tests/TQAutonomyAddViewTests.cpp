/*
 * Drives the screen on which a dealer enters a car's name, gearbox and displacement by hand,
 * through real taps and typing on a phone with a manual clock. The phone opens a plain screen and
 * then the entry screen above it, with a delegate that records what it hears. Typed values stay in
 * the fields until confirm, which checks them, writes them to the car model, tells the delegate
 * and opens the album. Back and a refused confirm leave the delegate untold.
 */
#include <gtest/gtest.h>

#include "app/photos/TQAllPhotosView.h"
#include "app/publishing/TQAutonomyAddView.h"
#include "app/publishing/tests/PublishingPhone.h"
#include "app/records/TQAutonomyViewDelegate.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/uikit/TQTopBar.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_hud.h"

namespace publishingtest {
namespace {

// Keeps what the screen reports in order of arrival, so an empty list proves that nothing was
// reported.
struct Entries : TQAutonomyViewDelegate {
  std::vector<base::Json> heard;
  void TQAutonomyAddViewDidFinishEditCarInfo(TQAutonomyAddView&, const base::Json& info) override {
    heard.push_back(info);
  }
};

// The opener and the delegate are set before the entry screen is opened. The opener matters later,
// as the album is handed it in turn.
struct EntryPhone : PublishingPhone {
  std::shared_ptr<TQView> opener = TQView::create(bounds());
  std::shared_ptr<TQAutonomyAddView> entry = TQAutonomyAddView::create(bounds());
  std::shared_ptr<Entries> entries = std::make_shared<Entries>();
  EntryPhone() {
    open(opener, 1, 0);
    entry->setPreView(opener);
    entry->setDelegate(entries);
    open(entry, 4, 0);
  }
  // Runs before the base's harness checks for leaks: the toast is dismissed, its remaining time is
  // run off on the manual clock, and the last reference held here is dropped.
  ~EntryPhone() {
    ui::ProgressHUD::dismiss();
    qvtest::advance(3);
    entry.reset();
  }
  // The second that passes first keeps this tap clear of an earlier one; the right button confirms
  // and the left one goes back.
  void tapTopBar(bool confirm) {
    qvtest::advance(1);
    driver().tap(confirm ? entry->tbTop()->btnRight() : entry->tbTop()->btnLeft());
    settle();
  }
};

// The toast gives the number of missing rows and the title colours say which. Choosing a gearbox
// restores that title alone, without another confirm.
TEST(TQAutonomyAddViewTest, UntouchedConfirmNamesThreeRowsAndEditingClearsThem) {
  EntryPhone phone;
  auto& entry = *phone.entry;
  EXPECT_TRUE(entry.tfName()->isFirstResponder());
  phone.tapTopBar(true);
  EXPECT_EQ(ui::ProgressHUD::status(), "还有3项未填写");
  for (int tag : {TQAutonomyAddView::kNameTag, TQAutonomyAddView::kGearboxTag,
                  TQAutonomyAddView::kDisplacementTag})
    EXPECT_EQ(entry.title(tag)->textColor(), TQAutonomyAddView::kMissingColor) << tag;
  phone.driver().tap(entry.gearboxButton(TQAutonomyAddView::kAutomaticTag));
  EXPECT_EQ(entry.title(TQAutonomyAddView::kGearboxTag)->textColor(),
            TQAutonomyAddView::kTitleColor);
  EXPECT_EQ(entry.title(TQAutonomyAddView::kNameTag)->textColor(),
            TQAutonomyAddView::kMissingColor);
  EXPECT_TRUE(phone.entries->heard.empty());
  EXPECT_EQ(phone.stack(), (std::vector<std::string>{"TQView", "TQView", "TQAutonomyAddView"}));
}

// Wheel column 0 is the whole digit and column 2 the tenth. Row 2 in column 0 gives "2.0", then
// row 5 in column 2 gives "2.5"; with both back at row 0 the field is emptied instead of reading
// "0.0".
TEST(TQAutonomyAddViewTest, WheelWritesOneDigitAPointAndOneDigitButNotZero) {
  EntryPhone phone;
  auto& entry = *phone.entry;
  entry.vSelector()->selectRow(2, 0, false);
  EXPECT_EQ(entry.tfDisplacement()->text(), "2.0");
  entry.vSelector()->selectRow(5, 2, false);
  EXPECT_EQ(entry.tfDisplacement()->text(), "2.5");
  entry.vSelector()->selectRow(0, 0, false);
  entry.vSelector()->selectRow(0, 2, false);
  EXPECT_EQ(entry.tfDisplacement()->text(), "");
}

// The name field already has the focus, so typing needs no tap. The screen is gone from the stack,
// but the reference held by the phone still lets its car model be read.
TEST(TQAutonomyAddViewTest, BackClosesDownwardWritingNothing) {
  EntryPhone phone;
  phone.driver().typeText("马自达6");
  phone.tapTopBar(false);
  EXPECT_EQ(phone.stack(), (std::vector<std::string>{"TQView", "TQView"}));
  EXPECT_EQ(phone.entry->mCarInfoEdit()->carname, std::nullopt);
  EXPECT_TRUE(phone.entries->heard.empty());
}

TEST(TQAutonomyAddViewTest, ConfirmWritesTheCarTellsTheDelegateAndOpensTheAlbum) {
  EntryPhone phone;
  auto& entry = *phone.entry;
  phone.driver().typeText("马自达6 2007款");
  EXPECT_TRUE(entry.tfName()->viewWithTag(TQAutonomyAddView::kHintTag)->isHidden());
  phone.driver().tap(entry.gearboxButton(TQAutonomyAddView::kManualTag));
  // The second choice replaces the first, which is why "自动" is expected below and the manual
  // button must be unselected.
  phone.driver().tap(entry.gearboxButton(TQAutonomyAddView::kAutomaticTag));
  EXPECT_FALSE(entry.gearboxButton(TQAutonomyAddView::kManualTag)->isSelected());
  entry.vSelector()->selectRow(1, 0, false);
  // Row 1 in the first column and row 6 in the third make "1.6".
  entry.vSelector()->selectRow(6, 2, false);
  phone.tapTopBar(true);
  const base::Json expected = {
      {"CarName", "马自达6 2007款"}, {"Gearbox", "自动"}, {"Displacement", "1.6"}};
  EXPECT_EQ(phone.entries->heard, std::vector<base::Json>{expected});
  const auto& car = *entry.mCarInfoEdit();
  EXPECT_EQ(car.carname, "马自达6 2007款");
  EXPECT_EQ(car.gearbox, "自动");
  EXPECT_EQ(car.displacement, "1.6");
  ASSERT_EQ(phone.stack(),
            (std::vector<std::string>{"TQView", "TQView", "TQAutonomyAddView", "TQAllPhotosView"}));
  auto album =
      std::dynamic_pointer_cast<TQAllPhotosView>(phone.navigator->vMain()->subviews().back());
  // Compares the objects themselves: the album has to work on the very model that was filled in
  // here, and its way back leads to the opener, not to the entry screen.
  EXPECT_EQ(album->carInfo(), entry.mCarInfoEdit());
  EXPECT_EQ(album->preView(), phone.opener);
}

}  // namespace
}  // namespace publishingtest
