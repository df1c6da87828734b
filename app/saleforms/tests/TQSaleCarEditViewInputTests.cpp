// The edit form at work: what a tapped, typed, picked, switched or pressed row writes into the
// working copy and sends, the comment's counter, the due dates a first registration fills, the
// keyboard's margins and leaving the form.

#include <gtest/gtest.h>

#include "app/records/TQSaleCarEditViewDelegate.h"
#include "app/saleforms/tests/SaleCarEditScreen.h"
#include "app/uikit/AMRadioButton.h"
#include "platform/base/text.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/button.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/switch_control.h"
#include "platform/ui/text_view.h"
#include "tests/support/base/test_environment.h"

namespace {

using saleedittest::Account;
using saleedittest::SaleCarEditScreen;
using Json = base::Json;

// Noon UTC on 15 June 2026. Being mid-month, it gives the same year and month in every time zone,
// and the expected dates below depend on both.
constexpr double kJune2026 = 1781524800;

// A car with an id and nothing filled in, so whatever a test later finds in it was written by the
// form.
std::shared_ptr<TQCarInfoEditModel> bareCar() {
  auto car = TQCarInfoEditModel::create();
  car->carid = 6001;
  return car;
}

// Adds to the edit screen a fixed date, an empty event log and helpers that act on a row by its
// tag. Building a second one clears the log again, so events of the first must be read before
// that.
struct InputScreen : SaleCarEditScreen {
  explicit InputScreen(Account account = Account::Dealer, int reportState = 1)
      : SaleCarEditScreen(account, reportState) {
    qvtest::clock().set(kJune2026);
    device::StandIns::analytics().clear();
  }
  // Focuses the row as a tap does; false when the form refuses it.
  bool focus(int tag) { return tagged(tag)->becomeFirstResponder(); }
  // Types one code point at a time, so the form judges each character against the text so far, as
  // with a keyboard. Tests that need a paste call typeText with the whole string instead.
  void type(int tag, const std::string& text) {
    ASSERT_TRUE(focus(tag)) << tag;
    for (const auto& character : base::codePoints(text)) harness.driver().typeText(character);
  }
  void flip(int tag, bool on) {
    auto toggle = tagged<ui::Switch>(tag);
    ASSERT_TRUE(toggle) << tag;
    // The switch is moved first and the event sent after it, so a handler that reads the switch
    // finds the new position.
    toggle->setOn(on);
    toggle->sendActionsForControlEvents(ui::ControlEvent::ValueChanged);
  }
  std::vector<std::string> events() { return device::StandIns::analytics().eventIds(); }
  TQCarInfoEditModel& car() { return *form->mCarInfoEdit(); }
};

TEST(TQSaleCarEditViewInput, AColourRowWithoutAColourSelectsTheFirstAtOnce) {
  InputScreen screen;
  screen.open(bareCar());
  // Focusing is enough: no wheel is turned, yet the first colour is shown, stored and reported.
  ASSERT_TRUE(screen.focus(TQSaleCarEditView::kTagColour));
  EXPECT_EQ(screen.textOf(TQSaleCarEditView::kTagColour), "黑色");
  EXPECT_EQ(base::integerValue(screen.car().colorid), 1);
  const auto events = device::StandIns::analytics().events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().id, "addCarColor");
  EXPECT_EQ(events.back().attributes, (Json{{"color", "黑色"}}));
}

TEST(TQSaleCarEditViewInput, ADealerWithoutSalespeopleIsToldSoAndTheRowStaysShut) {
  InputScreen screen;
  auto user = saleedittest::user(Account::Dealer);
  user->salespersonlist.clear();
  // Saved before the form opens, so the form meets a signed-in dealer whose list of salespeople is
  // empty.
  ASSERT_TRUE(UserInfoModel::saveModel(user));
  screen.open(bareCar());
  EXPECT_FALSE(screen.focus(TQSaleCarEditView::kTagContactName));
  EXPECT_EQ(ui::ProgressHUD::status(), "暂无销售代表");
  // The notice is shared by the whole program, so it is dismissed and given time to go before the
  // next test.
  ui::ProgressHUD::dismiss();
  qvtest::advance(3);
}

TEST(TQSaleCarEditViewInput, TypedRowsWriteTheirValuesAndRefuseTheRest) {
  struct Case {
    Account account;
    int tag;
    std::string typed;
    std::string shown;
  };
  // A refused character is dropped and typing goes on. In 12345.678 the 5 would be a fifth whole
  // digit and the 8 a third decimal, which leaves 1234.67. Mileage takes two whole digits, so
  // 123.456 becomes 12.45. The VIN loses its dash and its 18th character. For the warranty time a
  // leading 0 is refused, then 2 is taken and 25 is refused, while 24 passes. The phone number
  // stops at 11 digits.
  const Case cases[] = {
      {Account::Dealer, TQSaleCarEditView::kTagPrice, "12345.678", "1234.67"},
      {Account::Dealer, TQSaleCarEditView::kTagMileage, "123.456", "12.45"},
      {Account::Dealer, TQSaleCarEditView::kTagVin, "lsvam-4187c21840329", "LSVAM4187C2184032"},
      {Account::Dealer, TQSaleCarEditView::kTagWarrantyTime, "025", "2"},
      {Account::Dealer, TQSaleCarEditView::kTagWarrantyTime, "24", "24"},
      {Account::Dealer, TQSaleCarEditView::kTagWarrantyTime, "12", "12"},
      {Account::Dealer, TQSaleCarEditView::kTagWarrantyTime, "0", ""},
      {Account::Personal, TQSaleCarEditView::kTagContactNumber, "138000011112", "13800001111"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // A new screen for each case, because the account differs and each row must start empty.
    InputScreen screen(c.account);
    screen.open(bareCar());
    screen.type(c.tag, c.typed);
    EXPECT_EQ(screen.textOf(c.tag), c.shown);
  }
  InputScreen screen;
  screen.open(bareCar());
  screen.type(TQSaleCarEditView::kTagPrice, "9.5");
  screen.type(TQSaleCarEditView::kTagMileage, "6.3");
  screen.type(TQSaleCarEditView::kTagVin, "lsvam4187c2184032");
  EXPECT_DOUBLE_EQ(base::doubleValue(screen.car().bookprice), 9.5);
  EXPECT_DOUBLE_EQ(base::doubleValue(screen.car().drivemileage), 6.3);
  EXPECT_EQ(screen.car().vincode, "LSVAM4187C2184032");
  const auto events = screen.events();
  // One event goes out per accepted character: three for 9.5 and seventeen for the VIN.
  EXPECT_EQ(std::count(events.begin(), events.end(), "addCarPrice"), 3);
  EXPECT_EQ(std::count(events.begin(), events.end(), "addCarVIN"), 17);
}

TEST(TQSaleCarEditViewInput, AVinPastedInLowerCaseShowsAndStoresCapitals) {
  InputScreen screen;
  screen.open(bareCar());
  auto vin = screen.tagged<ui::TextField>(TQSaleCarEditView::kTagVin);
  EXPECT_EQ(vin->textInputTraits().autocapitalizationType,
            ui::TextAutocapitalizationType::AllCharacters);
  ASSERT_TRUE(screen.focus(TQSaleCarEditView::kTagVin));
  // The whole VIN arrives as one insertion. The keyboard's capitals setting does not touch pasted
  // text, so the form has to raise the letters itself.
  screen.harness.driver().typeText("lsvam4187c2184032");
  EXPECT_EQ(vin->text(), "LSVAM4187C2184032");
  EXPECT_EQ(screen.car().vincode, "LSVAM4187C2184032");
}

TEST(TQSaleCarEditViewInput, SelectingAFullPriceAndTypingADigitLeavesThatDigit) {
  InputScreen screen;
  screen.open(bareCar());
  screen.type(TQSaleCarEditView::kTagPrice, "9999.99");
  auto price = screen.tagged<ui::TextField>(TQSaleCarEditView::kTagPrice);
  // Start 0 and length 7 cover all of 9999.99. The check has to judge the text as it will be after
  // the replacement, 5; judged as an addition, the digit would be a third decimal and be refused.
  price->setSelectedRange({0, 7});
  screen.harness.driver().typeText("5");
  EXPECT_EQ(price->text(), "5");
  EXPECT_DOUBLE_EQ(base::doubleValue(screen.car().bookprice), 5);
}

TEST(TQSaleCarEditViewInput, AnotherAccountsContactNameKeepsTwentyOfAPaste) {
  InputScreen screen(Account::Personal);
  screen.open(bareCar());
  ASSERT_TRUE(screen.focus(TQSaleCarEditView::kTagContactName));
  // Twenty-five characters in one insertion. The paste is cut to its first twenty and not refused
  // as a whole, and the stored name is cut the same way.
  screen.harness.driver().typeText("一二三四五六七八九十一二三四五六七八九十一二三四五");
  EXPECT_EQ(screen.textOf(TQSaleCarEditView::kTagContactName),
            "一二三四五六七八九十一二三四五六七八九十");
  EXPECT_EQ(screen.car().salesPerson->salesname, "一二三四五六七八九十一二三四五六七八九十");
}

TEST(TQSaleCarEditViewInput, WarrantyMileageStartsAt03AndAZeroIsEmptiedOnLeaving) {
  InputScreen screen;
  auto car = bareCar();
  car->isExtendedrepair = true;
  screen.open(car);
  // Focusing the empty row writes a starting value of 0.3 into both the text and the car.
  ASSERT_TRUE(screen.focus(TQSaleCarEditView::kTagWarrantyMileage));
  EXPECT_EQ(screen.textOf(TQSaleCarEditView::kTagWarrantyMileage), "0.3");
  EXPECT_DOUBLE_EQ(base::doubleValue(screen.car().qualityassmile), 0.3);
  // Deleting the 3 leaves "0.", which is tolerated during editing because more digits may follow.
  // Only leaving the row turns a zero into an empty text and an absent value.
  screen.harness.driver().deleteBackward(1);
  EXPECT_EQ(screen.textOf(TQSaleCarEditView::kTagWarrantyMileage), "0.");
  screen.form->endEditing(true);
  EXPECT_EQ(screen.textOf(TQSaleCarEditView::kTagWarrantyMileage), "");
  EXPECT_TRUE(base::isAbsentOrNull(screen.car().qualityassmile));
}

TEST(TQSaleCarEditViewInput, WarrantyOffClearsTheValuesKeepsTheTextsAndRestacks) {
  InputScreen screen;
  auto car = bareCar();
  car->isExtendedrepair = true;
  screen.open(car);
  screen.type(TQSaleCarEditView::kTagWarrantyTime, "12");
  ASSERT_TRUE(screen.focus(TQSaleCarEditView::kTagWarrantyMileage));  // shows "0.3"
  // Turns the starting 0.3 into 0.5, so the value restored later cannot be mistaken for the
  // default.
  screen.harness.driver().deleteBackward(1);
  screen.harness.driver().typeText("5");
  screen.form->endEditing(true);
  auto warranty = screen.form->vCarLicense()->viewWithTag(TQSaleCarEditView::kTagWarrantyRow);
  // Off removes both values from the car but leaves the typed texts in their fields. The row folds
  // from 150 to 50 points and the price section moves up, keeping its gap of 15.
  screen.flip(TQSaleCarEditView::kTagWarrantySwitch, false);
  EXPECT_TRUE(base::isAbsentOrNull(screen.car().qualityassdate));
  EXPECT_TRUE(base::isAbsentOrNull(screen.car().qualityassmile));
  EXPECT_EQ(screen.textOf(TQSaleCarEditView::kTagWarrantyTime), "12");
  EXPECT_EQ(warranty->frame().height(), 50);
  EXPECT_EQ(screen.form->vCarPrice()->frame().minY(),
            screen.form->vCarLicense()->frame().maxY() + 15);
  // On again reads the values back from the kept texts, 12 and 0.5, without any typing.
  screen.flip(TQSaleCarEditView::kTagWarrantySwitch, true);
  EXPECT_EQ(base::integerValue(screen.car().qualityassdate), 12);
  EXPECT_DOUBLE_EQ(base::doubleValue(screen.car().qualityassmile), 0.5);
  EXPECT_EQ(warranty->frame().height(), 150);
}

TEST(TQSaleCarEditViewInput, TheReportSwitchWithoutPhotosAndTheStateButtons) {
  InputScreen screen(Account::Dealer, 1);
  screen.open(bareCar());
  // The switch alone stores type 10; with no photo chosen the picture field stays absent and not
  // an empty text.
  screen.flip(TQSaleCarEditView::kTagReportSwitch, true);
  EXPECT_EQ(base::integerValue(screen.car().certificatetype), 10);
  EXPECT_EQ(screen.car().dctionimg, std::nullopt);

  InputScreen personal(Account::Personal);
  personal.open(bareCar());
  auto group = personal.tagged<AMRadioButton>(1005);
  ASSERT_TRUE(group);
  // The state already tapped is overwritten by the next, and the last tap goes back to code 1, so
  // each code is seen to replace another.
  const std::pair<const char*, long long> taps[] = {{"丢失", 3}, {"补办中", 2}, {"有", 1}};
  for (const auto& [title, code] : taps) {
    auto button = personal.harness.driver().find<ui::Button>(
        [&](const ui::Button& b) {
          // The search is held to this group, since a title as short as 有 could also belong to a
          // button elsewhere on the form.
          return b.isDescendantOf(group.get()) &&
                 b.titleForState(ui::ControlState::Normal) == title;
        },
        true);
    ASSERT_TRUE(button) << title;
    button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(base::integerValue(personal.car().registration), code) << title;
  }
}

TEST(TQSaleCarEditViewInput, TheCommentKeepsAThousandAndSaysSoOnce) {
  InputScreen screen;
  screen.open(bareCar());
  auto comment = screen.tagged<ui::TextView>(TQSaleCarEditView::kTagComment);
  ASSERT_TRUE(comment->becomeFirstResponder());
  // 999 characters and then two more would make 1001, so only the b is kept. The letters are
  // ASCII, which makes the byte size equal to the number of characters.
  screen.harness.driver().typeText(std::string(999, 'a'));
  screen.harness.driver().typeText("bc");
  EXPECT_EQ(comment->text().size(), 1000u);
  EXPECT_EQ(screen.car().usercomment->size(), 1000u);
  auto count = screen.tagged<ui::Label>(TQSaleCarEditView::kTagCommentCount);
  // The label counts what is left, not what is used: at a full thousand it shows 0, in orange.
  EXPECT_EQ(count->text(), "0");
  EXPECT_EQ(count->textColor(), ui::Color::fromRGB(255, 132, 0));
  const auto events = screen.events();
  // Two insertions were made, yet the event is sent once.
  EXPECT_EQ(std::count(events.begin(), events.end(), "addCarNote"), 1);
  // A composition still choosing its characters is never cut.
  comment->setMarkedText("zhong", {5, 0});
  EXPECT_GT(base::utf16Length(comment->text()), 1000u);
}

TEST(TQSaleCarEditViewInput, OpeningTheFirstRegistrationFillsTheDueDatesAndShowsTheirRows) {
  InputScreen screen;
  screen.open(bareCar());
  // Reads the separators of the three due-date rows, at offsets 1 to 3 from the first
  // registration's row.
  const auto hairlinesShown = [&] {
    std::vector<bool> shown;
    for (int row = 1; row <= 3; ++row) {
      shown.push_back(!screen.tagged(TQSaleCarEditView::kTagDateLine + row)->isHidden());
    }
    return shown;
  };
  EXPECT_EQ(hairlinesShown(), (std::vector<bool>{false, false, false}));
  // Focusing the empty row picks 2026-1 by itself, and that one choice fills the rest: inspection
  // 2028-1, insurance 2027-1 and tax 2027, the last as a year only.
  ASSERT_TRUE(screen.focus(TQSaleCarEditView::kTagLicenseRow));
  EXPECT_EQ(hairlinesShown(), (std::vector<bool>{true, true, true}));
  // An empty first registration opens on this year's January.
  EXPECT_EQ(screen.car().firstregtime, "2026-1");
  EXPECT_EQ(screen.car().verifytime, "2028-1");
  EXPECT_EQ(screen.car().insurancedate, "2027-1");
  EXPECT_EQ(screen.car().veticaltaxtime, "2027");
  EXPECT_EQ(screen.textOf(TQSaleCarEditView::kTagLicenseRow + 3), "2027");
  const auto events = screen.events();
  EXPECT_EQ(std::count(events.begin(), events.end(), "addCarDate"), 2);
  EXPECT_EQ(screen.tagged(TQSaleCarEditView::kTagLicenseRow + 1)->alpha(), 1);
  // The licence section grows when the rows appear, so the price section below must have been
  // placed again.
  EXPECT_EQ(screen.form->vCarPrice()->frame().minY(),
            screen.form->vCarLicense()->frame().maxY() + 15);
  // A stored month with a leading zero opens on its own month.
  auto car = bareCar();
  car->firstregtime = "2024-05";
  car->verifytime = "2027-05";
  InputScreen again;
  again.open(car);
  ASSERT_TRUE(again.focus(TQSaleCarEditView::kTagLicenseRow + 1));
  // The stored 05 is matched as month 5, and opening the row writes it back without the zero.
  EXPECT_EQ(again.car().verifytime, "2027-5");
  // An empty tax date opens on "已过期".
  ASSERT_TRUE(again.focus(TQSaleCarEditView::kTagLicenseRow + 3));
  EXPECT_EQ(again.car().veticaltaxtime, "已过期");
  // Besides the expired entry the wheel offers the current year and the next, which the fixed
  // clock makes 2026 and 2027.
  EXPECT_EQ(*again.form->vSelector()->dataSource(), (wheel::Columns{{"已过期", "2026", "2027"}}));
}

TEST(TQSaleCarEditViewInput, TheEditedViewStaysItsMarginAboveTheKeyboard) {
  // A row and the gap it must keep between its lower edge and the top of the keyboard; the gap
  // differs from row to row.
  struct Case {
    int tag;
    double margin;
  };
  const Case cases[] = {{TQSaleCarEditView::kTagComment, 15},
                        {TQSaleCarEditView::kTagLicenseRow, 192},
                        {TQSaleCarEditView::kTagWholesalePrice, 88}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    InputScreen screen;
    screen.open(saleedittest::fullCar());
    auto view = screen.tagged(c.tag);
    ASSERT_TRUE(view->becomeFirstResponder());
    // Lets the keyboard and the scrolling finish before anything is measured.
    qvtest::advance(0.5);
    const double keyboard = screen.form->keyboardHeight();
    // With a height of 0 the comparison below could pass without the form having made room for a
    // keyboard.
    ASSERT_GT(keyboard, 0);
    const auto& scroll = *screen.form->svMain();
    const ui::Rect rect = view->convertRectToView(view->bounds(), &scroll);
    // The rectangle is in the scroll view's content, so the offset is taken off to get the place
    // on screen. The half point allowed below covers rounding.
    const double bottom = rect.maxY() - scroll.contentOffset().y;
    EXPECT_LE(bottom + c.margin, scroll.bounds().height() - keyboard + 0.5);
    EXPECT_EQ(screen.form->btnCloseKeyboard()->alpha(), 1);
    screen.form->endEditing(true);
    qvtest::advance(0.5);
  }
}

TEST(TQSaleCarEditViewInput, MovingToAFieldBelowWithTheKeyboardUpScrollsItIntoViewIn02s) {
  InputScreen screen;
  screen.open(saleedittest::fullCar());
  // The first focus only brings the keyboard up, so the second move happens with no keyboard
  // animation to start the scrolling.
  ASSERT_TRUE(screen.focus(TQSaleCarEditView::kTagMileage));
  qvtest::advance(0.5);
  const double keyboard = screen.form->keyboardHeight();
  ASSERT_GT(keyboard, 0);
  const auto& scroll = *screen.form->svMain();
  auto wholesale = screen.tagged(TQSaleCarEditView::kTagWholesalePrice);
  const auto bottomOnScreen = [&] {
    return wholesale->convertRectToView(wholesale->bounds(), &scroll).maxY() -
           scroll.contentOffset().y;
  };
  // The wholesale row has to start out too low. If it already had its 88 points of room, the test
  // would pass without any scrolling.
  ASSERT_GT(bottomOnScreen() + 88, scroll.bounds().height() - keyboard);
  ASSERT_TRUE(screen.focus(TQSaleCarEditView::kTagWholesalePrice));
  qvtest::advance(0.2);
  // Compared as near and not as at most: the form scrolls just as far as the margin asks, and is
  // there after 0.2 seconds.
  EXPECT_NEAR(bottomOnScreen() + 88, scroll.bounds().height() - keyboard, 0.5);
  screen.form->endEditing(true);
  qvtest::advance(0.5);
}

TEST(TQSaleCarEditViewInput, LeavingStopsEveryStripAndTellsTheDelegate) {
  // Counts the closing calls, so a second call would show as well as a missing one.
  struct Listener : TQSaleCarEditViewDelegate {
    int closed = 0;
    void releaseCarClose(std::shared_ptr<TQCarInfoEditModel>) override { ++closed; }
  };
  auto listener = std::make_shared<Listener>();
  InputScreen screen;
  std::weak_ptr<TQSaleCarEditView> weak;
  {
    screen.open(saleedittest::fullCar());
    screen.form->setDelegate(listener);
    weak = screen.form;
    screen.form->doCancel();
    // Each of the three photo strips must be told to stop, or its requests could outlast the form.
    EXPECT_TRUE(screen.form->vUploadPhotos()->isStopCarPhotoRequest());
    EXPECT_TRUE(screen.form->vUploadDrivingLicense()->isStopCarPhotoRequest());
    EXPECT_TRUE(screen.form->vUploadTextReportPhoto()->isStopCarPhotoRequest());
    EXPECT_EQ(listener->closed, 1);
    EXPECT_EQ(screen.events().back(), "changeDateBack");
    // Gives up the test's own pointer. The harness still shows the view, so it is closed next, and
    // a second passes for delayed work that may hold the form. If the weak pointer has not expired
    // after that, something is still keeping the form alive.
    screen.form.reset();
  }
  screen.harness.close();
  qvtest::advance(1);
  EXPECT_TRUE(weak.expired());
}

}  // namespace
