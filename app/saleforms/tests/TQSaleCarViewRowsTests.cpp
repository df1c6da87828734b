// The full form's price and other rows: radio pairs that write on a change and open their rows,
// the steppers' whole and decimal steps, and the colour buttons.

#include <gtest/gtest.h>

#include "app/saleforms/tests/SaleCarFormStage.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

namespace {

using saleformtest::SaleCarFormStage;

TEST(TQSaleCarViewRows, RadioPairsWriteOnAChangeAndOpenOrCloseTheirRows) {
  SaleCarFormStage screen;
  auto& form = *screen.form;
  auto& car = screen.car();

  // A tap on the chosen button writes nothing.
  car.isincludetransferfee = 7;
  screen.tap(form.transferFeePair()[0]);
  EXPECT_EQ(base::integerValue(car.isincludetransferfee), 7);
  screen.tap(form.transferFeePair()[1]);
  EXPECT_EQ(base::integerValue(car.isincludetransferfee), 1);
  EXPECT_TRUE(form.transferFeePair()[1]->isSelected());
  EXPECT_FALSE(form.transferFeePair()[0]->isSelected());

  // "允许" opens the wholesale row and moves what lies below; "不允许" closes it keeping the price.
  const double otherTop = form.otherSection()->frame().minY();
  EXPECT_EQ(form.tradeView()->frame().height(), 0);
  screen.tap(form.sellDealerPair()[1]);
  EXPECT_EQ(base::integerValue(car.isSellDealer), 1);
  const double open = form.tradeView()->frame().height();
  EXPECT_GT(open, 40);
  EXPECT_EQ(form.otherSection()->frame().minY(), otherTop + open);
  screen.type(TQSaleCarView::kTagWholesale, "5.5");
  screen.tap(form.sellDealerPair()[0]);
  EXPECT_EQ(base::integerValue(car.isSellDealer), 0);
  EXPECT_EQ(form.tradeView()->frame().height(), 0);
  EXPECT_EQ(form.otherSection()->frame().minY(), otherTop);
  // Closing the row hides the price without discarding it: the field and the car both keep 5.5.
  EXPECT_EQ(form.tradeTagTextField()->text(), "5.5");
  EXPECT_EQ(base::doubleValue(car.pifaprice), 5.5);

  // "是" starts the term at one month and 10,000 km; "否" keeps the term.
  EXPECT_TRUE(form.qualityArrow()->isHidden());
  screen.tap(form.warrantyPair()[1]);
  EXPECT_EQ(form.qualityTextField()->text(), "1个月/1万公里");
  EXPECT_EQ(car.qualityassdate, base::Json(1));
  EXPECT_EQ(car.qualityassmile, base::Json(1.0));
  EXPECT_TRUE(base::boolValue(car.isExtendedrepair));
  EXPECT_FALSE(form.qualityArrow()->isHidden());
  // A term other than the starting one shows the difference between the buttons: "否" leaves the 12
  // months alone, while choosing "是" again starts over at 1.
  car.qualityassdate = 12;
  screen.tap(form.warrantyPair()[0]);
  EXPECT_FALSE(base::boolValue(car.isExtendedrepair));
  EXPECT_EQ(car.qualityassdate, base::Json(12));
  EXPECT_EQ(form.qualityView()->frame().height(), 0);
  screen.tap(form.warrantyPair()[1]);
  EXPECT_EQ(car.qualityassdate, base::Json(1));
}

TEST(TQSaleCarViewRows, StepsKeepTheTypedDecimalsAndTheirBounds) {
  // A step changes the last decimal that was typed and keeps the number of decimals: "1234.57"
  // goes to "1234.58", "0.01" to "0.00", and "12." steps as a whole number but keeps its point. An
  // empty text counts up to "1". nullopt means that no step is possible, as with minus at zero or
  // plus at "9999".
  const struct {
    const char* text;
    bool plus;
    std::optional<std::string> next;
  } cases[] = {
      {"", true, "1"},
      {"", false, std::nullopt},
      {"0", false, std::nullopt},
      {"9999", true, std::nullopt},
      {"9998", true, "9999"},
      {"12.", true, "13."},
      {"0.5", false, "0.4"},
      {"0.05", false, "0.04"},
      {"0.0", false, std::nullopt},
      {"0.01", false, "0.00"},
      {"9999.9", true, "10000.0"},
      {"99.99", false, "99.98"},
      {"1234.57", true, "1234.58"},
      {"1234.57", false, "1234.56"},
      {"0.99", true, "1.00"},
  };
  for (const auto& c : cases) {
    // The text and the sign are streamed into the failure, since the loop has no trace to name the
    // case.
    EXPECT_EQ(TQSaleCarView::stepText(c.text, c.plus), c.next) << c.text << (c.plus ? " +" : " -");
  }
}

TEST(TQSaleCarViewRows, StepperTapsWriteTheFieldsValueIntoTheCar) {
  SaleCarFormStage screen;
  auto& form = *screen.form;
  auto& car = screen.car();
  // The wholesale stepper sits in a row that is closed until dealers are allowed.
  screen.tap(form.sellDealerPair()[1]);
  screen.tap(form.tradeStepper().plus);
  EXPECT_EQ(form.tradeTagTextField()->text(), "1");
  EXPECT_EQ(base::doubleValue(car.pifaprice), 1);
  // Only the field is changed here, so the 99.98 that reaches the car shows that the stepper works
  // from the field's text and not from the car's earlier value of 1.
  form.tradeTagTextField()->setText("99.99");
  screen.tap(form.tradeStepper().minus);
  EXPECT_EQ(form.tradeTagTextField()->text(), "99.98");
  EXPECT_EQ(base::doubleValue(car.pifaprice), 99.98);

  EXPECT_EQ(form.numTextField()->text(), "1");
  screen.tap(form.numStepper().minus);
  EXPECT_EQ(form.numTextField()->text(), "0");
  EXPECT_EQ(car.transfercount, base::Json(0));
  // At zero a further minus does nothing, so the two taps on plus that follow count from 0 and end
  // at 2.
  screen.tap(form.numStepper().minus);
  EXPECT_EQ(form.numTextField()->text(), "0");
  screen.tap(form.numStepper().plus);
  screen.tap(form.numStepper().plus);
  EXPECT_EQ(car.transfercount, base::Json(2));
}

TEST(TQSaleCarViewRows, OneColourAtMostAndASecondTapClearsIt) {
  SaleCarFormStage screen;
  auto& form = *screen.form;
  const auto& colours = form.colourButtons();
  // The taps below use buttons 0 and 2, so going on with fewer than three would read past the end.
  ASSERT_GE(colours.size(), 3u);
  EXPECT_EQ(colours.back().label->text(), base::stringValue(form.arrCarColor().back()));
  auto selected = [&] {
    // isSelected() adds 1 for a selected button and 0 otherwise.
    int count = 0;
    for (const auto& colour : colours) count += colour.button->isSelected();
    return count;
  };
  form.leftTitle("颜色")->setTextColor(ui::Color::fromRGB(255, 74, 74));
  screen.tap(colours[0].button);
  EXPECT_EQ(form.leftTitle("颜色")->textColor(), ui::Color::fromRGB(141, 142, 144));
  // Colour ids count from 1, so button 0 stores 1 and button 2 stores 3.
  EXPECT_EQ(base::integerValue(screen.car().colorid), 1);
  EXPECT_EQ(colours[0].label->textColor(), ui::Color::white());
  screen.tap(colours[2].button);
  EXPECT_EQ(base::integerValue(screen.car().colorid), 3);
  EXPECT_EQ(selected(), 1);
  // Choosing another colour must also restore the dark label of the one given up, not just its
  // button's state.
  EXPECT_EQ(colours[0].label->textColor(), ui::Color::fromRGB(51, 51, 51));
  // Tapping the chosen colour again takes it back, unlike the radio pairs, where such a tap
  // changes nothing.
  screen.tap(colours[2].button);
  EXPECT_TRUE(base::isAbsentOrNull(screen.car().colorid));
  EXPECT_EQ(selected(), 0);
}

}  // namespace
