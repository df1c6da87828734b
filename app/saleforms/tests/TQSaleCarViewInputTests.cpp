// The full form while it is filled in: keystrokes of the typed rows, the VIN's way on to the first
// registration, mileage and price, the wholesale check, the pickers with the due dates they fill.

#include <gtest/gtest.h>

#include "app/saleforms/tests/SaleCarFormStage.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/progress_view.h"

namespace {

using saleformtest::SaleCarFormStage;
using Json = base::Json;

// The row of `text` in column `component` of the selector; -1 when it is not there.
int rowOf(const UISelectorView& selector, int component, const std::string& text) {
  // An index beyond the columns throws from at(), while a text that is not found gives -1, which
  // callers here hand on to selectRow unchecked; the cases therefore name rows the wheel offers.
  const auto& column = selector.dataSource()->at(size_t(component));
  for (size_t row = 0; row < column.size(); ++row) {
    if (column[row] == text) return int(row);
  }
  return -1;
}

// Reads what the wheel shows, one text per column from left to right. It needs a selected index
// path for every column, since at() throws otherwise.
std::vector<std::string> selectedTexts(const UISelectorView& selector) {
  std::vector<std::string> texts;
  const auto& columns = *selector.dataSource();
  for (size_t n = 0; n < columns.size(); ++n) {
    texts.push_back(columns[n].at(size_t(selector.selectedIndexPaths().at(n).row)));
  }
  return texts;
}

TEST(TQSaleCarViewInput, TypedRowsTakeTheirKeystrokesAndWriteTheCar) {
  // Refused keystrokes are skipped and the later ones still count. "05.5" loses the 5 after the
  // leading zero and ends as "0.5"; ".12.345" loses its leading point, its second point and the
  // third decimal, ending as "12.34". "100000" stops at four digits for a price, and "100" at two
  // for a mileage. The VIN field keeps its lower case while incomplete, though the car already
  // gets capitals.
  const struct {
    int tag;
    const char* typed;
    const char* shown;
    Json value;
  } cases[] = {
      {TQSaleCarView::kTagWholesale, "12.5", "12.5", 12.5},
      {TQSaleCarView::kTagPrice, "1234.56", "1234.56", 1234.56},
      {TQSaleCarView::kTagPrice, "100000", "1000", 1000},
      {TQSaleCarView::kTagPrice, "05.5", "0.5", 0.5},
      {TQSaleCarView::kTagPrice, ".12.345", "12.34", 12.34},
      {TQSaleCarView::kTagPrice, "8 ", "8", 8},
      {TQSaleCarView::kTagMileage, "99.99", "99.99", 99.99},
      {TQSaleCarView::kTagMileage, "100", "10", 10},
      {TQSaleCarView::kTagMileage, "1.2345", "1.23", 1.23},
      {TQSaleCarView::kTagTransfers, "0.3.0", "30", 30},
      {TQSaleCarView::kTagVin, "ab-c中1 ", "abc1", "ABC1"},
  };
  SaleCarFormStage screen;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Several cases share a row, so the text of the case before has to go or the new keystrokes
    // would be added to it.
    screen.field(c.tag)->setText("");
    screen.type(c.tag, c.typed);
    EXPECT_EQ(screen.field(c.tag)->text(), c.shown);
    const auto& car = screen.car();
    switch (c.tag) {
      case TQSaleCarView::kTagPrice:
        EXPECT_EQ(car.bookprice, c.value);
        break;
      case TQSaleCarView::kTagMileage:
        EXPECT_EQ(car.drivemileage, c.value);
        break;
      case TQSaleCarView::kTagWholesale:
        EXPECT_EQ(car.pifaprice, c.value);
        break;
      case TQSaleCarView::kTagTransfers:
        EXPECT_EQ(car.transfercount, c.value);
        break;
      default:
        // The VIN is the one tag in the table without its own label above. Its value is unwrapped
        // to a string because vincode is compared as text, not as a number.
        EXPECT_EQ(car.vincode, c.value.get<std::string>());
        EXPECT_EQ(screen.form->vinNumLb()->text(), "4/17");
    }
  }
}

TEST(TQSaleCarViewInput, APriceTypedOverAllOfItAndDeletedAwayMovesTheBarOnce) {
  SaleCarFormStage screen;
  // The event count at the end covers this test's edits alone, so events logged earlier, building
  // the form included, are thrown away here.
  device::StandIns::analytics().clear();
  auto& bar = *screen.check->mInfoProgress();
  const float start = bar.progress();
  screen.type(TQSaleCarView::kTagPrice, "1234.57");
  // Seven keystrokes fill one item, so the bar moves by 0.02 once and not once per character. The
  // tolerance absorbs float rounding.
  EXPECT_NEAR(bar.progress(), start + 0.02, 1e-6);
  EXPECT_EQ(screen.check->mPercentageLabel()->text(),
            std::to_string(int(bar.progress() * 100)) + "%");
  // The whole text selected and one digit typed over it.
  auto& field = *screen.field(TQSaleCarView::kTagPrice);
  // The range {0, 7} spans "1234.57". Asking the delegate directly writes 8 to the car but does
  // not change the field's text, which is why the next step sets the text by hand.
  EXPECT_TRUE(screen.form->textFieldShouldChangeCharactersInRange(field, {0, 7}, "8").value());
  EXPECT_EQ(screen.car().bookprice, Json(8.0));
  field.setText("12");
  screen.driver().deleteBackward(2);
  EXPECT_TRUE(base::isAbsentOrNull(screen.car().bookprice));
  EXPECT_NEAR(bar.progress(), start, 1e-6);
  const auto events = device::StandIns::analytics().eventIds();
  // Seven typed characters, one replacement and two deletions make ten events; setText adds none.
  EXPECT_EQ(std::count(events.begin(), events.end(), "addCarPrice"), 7 + 1 + 2);
}

TEST(TQSaleCarViewInput, TheSeventeenthVinCharacterShowsItInCapitalsAndGoesOnToTheDates) {
  SaleCarFormStage screen;
  auto& form = *screen.form;
  // Painted red beforehand, so that the grey checked below proves the completed VIN reset the
  // title.
  form.leftTitle("VIN码")->setTextColor(ui::Color::fromRGB(255, 74, 74));
  screen.type(TQSaleCarView::kTagVin, "lsvam4187c2184032");
  EXPECT_EQ(form.vinTextField()->text(), "LSVAM4187C2184032");
  EXPECT_EQ(screen.car().vincode, "LSVAM4187C2184032");
  EXPECT_EQ(form.vinNumLb()->text(), "17/17");
  EXPECT_EQ(form.leftTitle("VIN码")->textColor(), ui::Color::fromRGB(141, 142, 144));
  // An insertion at the end of a full VIN is refused, which keeps the length at 17.
  EXPECT_FALSE(
      form.textFieldShouldChangeCharactersInRange(*form.vinTextField(), {17, 0}, "A").value());
  // The first registration opened on six years back, month 1, and stored it.
  EXPECT_TRUE(form.firstTextField()->isFirstResponder());
  // The pickers share one selector, and its tag tells which row it is serving at the moment.
  EXPECT_EQ(form.vSelector()->tag(), TQSaleCarView::kTagFirstReg);
  EXPECT_EQ(selectedTexts(*form.vSelector()), (std::vector<std::string>{"2020", "1"}));
  EXPECT_EQ(screen.car().firstregtime, "2020-1");
  // Leaving it goes to the mileage, leaving that to the price.
  form.firstTextField()->resignFirstResponder();
  EXPECT_TRUE(form.mileageTextField()->isFirstResponder());
  form.mileageTextField()->resignFirstResponder();
  EXPECT_TRUE(form.priceTextField()->isFirstResponder());

  // A VIN field holding "0" takes a deletion only.
  form.vinTextField()->setText("0");
  EXPECT_FALSE(
      form.textFieldShouldChangeCharactersInRange(*form.vinTextField(), {1, 0}, "A").value());
  EXPECT_TRUE(
      form.textFieldShouldChangeCharactersInRange(*form.vinTextField(), {0, 1}, "").value());
}

TEST(TQSaleCarViewInput, TheWholesalePriceIsCheckedInWholeHundredthsOnLeaving) {
  // The wholesale price has to lie between 30% of the price and the price itself, both ends
  // included. In hundredths, 2.1 of 7 is 210 against 210 and passes, while 2.09 is 209 and fails.
  // Such edge cases would hang on rounding if they were compared as doubles: 0.3 * 3 comes out
  // just below 0.9.
  const struct {
    const char* wholesale;
    const char* price;
    const char* message;
  } cases[] = {
      {"2.9", "10", "批发价过低，请重新填写"}, {"3", "10", nullptr},  {"10", "10", nullptr},
      {"10.5", "10", "批发价必须小于售价"},    {"0.9", "3", nullptr}, {"2.1", "7", nullptr},
      {"2.09", "7", "批发价过低，请重新填写"},
  };
  SaleCarFormStage screen;
  auto& form = *screen.form;
  // Opens the wholesale row, which is closed at first.
  screen.tap(form.sellDealerPair()[1]);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.wholesale) + " of " + c.price);
    // The HUD is shared, so the message of the case before must be gone or it could be read as
    // this one's.
    ui::ProgressHUD::dismiss();
    qvtest::advance(1);
    form.priceTextField()->setText(c.price);
    form.tradeTagTextField()->setText("");
    screen.type(TQSaleCarView::kTagWholesale, c.wholesale);
    // Typing does not run the check; giving up the focus does. A refused price is then cleared
    // from both the field and the car.
    form.tradeTagTextField()->resignFirstResponder();
    if (c.message) {
      EXPECT_EQ(ui::ProgressHUD::status(), c.message);
      EXPECT_EQ(form.tradeTagTextField()->text(), "");
      EXPECT_TRUE(base::isAbsentOrNull(screen.car().pifaprice));
    } else {
      EXPECT_NE(ui::ProgressHUD::status(), "批发价过低，请重新填写");
      EXPECT_EQ(form.tradeTagTextField()->text(), c.wholesale);
    }
  }
  ui::ProgressHUD::dismiss();
  qvtest::advance(3);
}

TEST(TQSaleCarViewInput, AFirstRegistrationFillsTheDueDatesAndOpensTheirStrip) {
  // Today is June 2026.
  const struct {
    const char* year;
    const char* month;
    const char* inspection;
    const char* insurance;
    const char* tax;
  } cases[] = {
      {"2024", "5", "2028-5", "2027-5", "2027"},
      {"2020", "6", "2026-6", "2026-6", "2026"},
      {"2025", "9", "2027-9", "2026-9", "2026"},
      {"2026", "8", "", "", ""},
  };
  SaleCarFormStage screen;
  auto& form = *screen.form;
  EXPECT_EQ(form.dateView()->frame().height(), 0);
  ASSERT_TRUE(screen.focus(TQSaleCarView::kTagFirstReg));
  EXPECT_EQ(form.dateView()->frame().height(), TQSaleCarView::kDateStripHeight);
  auto& selector = *form.vSelector();
  // Traced against June 2026, inspection falls every second year and insurance every year, on the
  // month of registration, and the first date not yet past is taken. For 2024-5, 2026-5 is over,
  // so they become 2028-5 and 2027-5; for 2020-6 the current month still counts. The tax year
  // equals the insurance year. A registration still to come, 2026-8, leaves the three empty.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.year) + "-" + c.month);
    // Year and month are two selections and each reaches the form by itself, so the car is checked
    // after both.
    selector.selectRow(rowOf(selector, 0, c.year), 0, false);
    selector.selectRow(rowOf(selector, 1, c.month), 1, false);
    const auto& car = screen.car();
    EXPECT_EQ(car.firstregtime, std::string(c.year) + "-" + c.month);
    EXPECT_EQ(form.firstTextField()->text(), std::string(c.year) + "-" + c.month);
    EXPECT_EQ(car.verifytime.value_or(""), c.inspection);
    EXPECT_EQ(car.insurancedate.value_or(""), c.insurance);
    EXPECT_EQ(car.veticaltaxtime.value_or(""), c.tax);
    EXPECT_EQ(form.inspectionTextField()->text(), c.inspection);
    EXPECT_EQ(form.compulsoryTextField()->text(), c.insurance);
    EXPECT_EQ(form.travelTextField()->text(), c.tax);
  }
}

TEST(TQSaleCarViewInput, DatePickersOpenOnTheStoredDate) {
  SaleCarFormStage screen;
  auto& form = *screen.form;
  auto& car = screen.car();
  auto& selector = *form.vSelector();
  // A month written with a leading zero opens on its own month.
  car.firstregtime = "2019-05";
  ASSERT_TRUE(screen.focus(TQSaleCarView::kTagFirstReg));
  EXPECT_EQ(selectedTexts(selector), (std::vector<std::string>{"2019", "5"}));
  // Opening the picker writes the date back in the wheel's own form, without the leading zero.
  EXPECT_EQ(car.firstregtime, "2019-5");
  form.firstTextField()->resignFirstResponder();

  // Without a tax date the tax picker offers the expired row and two years, and stores the first.
  car.veticaltaxtime.reset();
  ASSERT_TRUE(screen.focus(TQSaleCarView::kTagTax));
  EXPECT_EQ(*selector.dataSource(), (wheel::Columns{{"已过期", "2026", "2027"}}));
  // Opening alone stores the row under the wheel; no pick is needed.
  EXPECT_EQ(car.veticaltaxtime, "已过期");
  EXPECT_EQ(form.travelTextField()->text(), "已过期");

  car.insurancedate = "2027-3";
  ASSERT_TRUE(screen.focus(TQSaleCarView::kTagInsurance));
  EXPECT_EQ(selectedTexts(selector), (std::vector<std::string>{"2027", "3"}));
  // Changing one column leaves the other as it was, so the year 2027 stays.
  selector.selectRow(rowOf(selector, 1, "11"), 1, false);
  EXPECT_EQ(car.insurancedate, "2027-11");
}

TEST(TQSaleCarViewInput, TheWarrantyPickerOpensOnTheStoredTermRounded) {
  SaleCarFormStage screen;
  auto& form = *screen.form;
  auto& car = screen.car();
  auto& selector = *form.vSelector();
  // Turning the warranty on comes first: it opens the row and starts the term at 1 month and 1.0.
  screen.tap(form.warrantyPair()[1]);
  ASSERT_TRUE(screen.focus(TQSaleCarView::kTagWarranty));
  ASSERT_EQ(selector.dataSource()->size(), 2u);
  EXPECT_EQ(selector.dataSource()->at(0).size(), 24u);
  // The mileage wheel runs from 1.0 to 9.9 in tenths, so row r stands for (10 + r) / 10: row 15 is
  // 2.5 and row 89 is 9.9. In the months column row 11 is 12 months.
  EXPECT_EQ(selector.dataSource()->at(1).size(), 90u);
  EXPECT_EQ(selector.dataSource()->at(1).back(), "9.9万公里");
  EXPECT_EQ(car.qualityassdate, Json(1));
  EXPECT_EQ(car.qualityassmile, Json(1.0));
  selector.selectRow(11, 0, false);
  selector.selectRow(15, 1, false);
  EXPECT_EQ(car.qualityassdate, Json(12));
  EXPECT_EQ(car.qualityassmile, Json(2.5));
  EXPECT_EQ(form.qualityTextField()->text(), "12个月/2.5万公里");
  form.qualityTextField()->resignFirstResponder();

  // Finding the row must round, not truncate. (1.4 - 1) * 10 comes out just under 4 in doubles,
  // and truncation would open on row 3, which is 1.3. As opening also stores the row shown, the
  // car's own term would change without a pick.
  for (double mileage : {1.3, 1.4, 1.8, 2.1, 2.6, 4.2}) {
    car.qualityassmile = mileage;
    ASSERT_TRUE(screen.focus(TQSaleCarView::kTagWarranty));
    EXPECT_EQ(base::doubleValue(car.qualityassmile), mileage);
    EXPECT_EQ(selectedTexts(selector).at(1), base::numberText(mileage) + "万公里");
    form.qualityTextField()->resignFirstResponder();
  }
}

TEST(TQSaleCarViewInput, TheUsePickerOpensOnTheCarsUse) {
  SaleCarFormStage screen;
  auto& form = *screen.form;
  ASSERT_TRUE(screen.focus(TQSaleCarView::kTagPurpose));
  EXPECT_EQ(form.useTextField()->text(), "家用");
  EXPECT_EQ(form.vSelector()->selectedIndexPaths().at(0).row, 0);
  form.vSelector()->selectRow(2, 0, false);
  // Purpose ids count from 1 while rows count from 0, so row 2 stores 3 and shows entry 2 of
  // carPurposes().
  EXPECT_EQ(screen.car().purposeid, Json(3));
  EXPECT_EQ(form.useTextField()->text(), base::stringValue(form.carPurposes()[2]));
}

}  // namespace
