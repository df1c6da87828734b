// The full form as the photo check screen hosts it: built once, bound to a copy of the car with the
// rows' start values, the configuration count, the price title and the checklist it opens.

#include <gtest/gtest.h>

#include "app/saleforms/TQConfigView.h"
#include "app/saleforms/tests/SaleCarFormStage.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/ViewUtil.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"

namespace {

using saleformtest::Phone;
using saleformtest::SaleCarFormStage;

TEST(TQSaleCarView, BuildsOnceAndEditsACopyCarryingTheRowsStartValues) {
  SaleCarFormStage screen;
  auto& form = *screen.form;
  const auto sections = form.contentView()->subviews().size();
  // The screen has already built the form, so this second call must add nothing; otherwise the
  // rows would appear twice.
  form.initView();
  EXPECT_EQ(form.contentView()->subviews().size(), sections);
  EXPECT_EQ(form.brandLb()->text(), "速腾 2012款 1.4TSI 自动豪华型");
  EXPECT_EQ(form.locationTextField()->text(), "北京 北京");
  EXPECT_EQ(form.salesTextField()->text(), "王磊 13900002220");

  const auto& car = screen.car();
  // These are the start values the form puts on its copy. The given car keeps purpose 3 and
  // transfer count 4, as checked below, so a form that wrote to the original would be caught.
  EXPECT_EQ(base::integerValue(car.purposeid), 1);
  EXPECT_EQ(base::integerValue(car.isincludetransferfee), 0);
  EXPECT_EQ(base::integerValue(car.isSellDealer), 0);
  EXPECT_EQ(base::integerValue(car.transfercount), 1);
  ASSERT_TRUE(car.salesPerson);
  EXPECT_EQ(car.salesPerson->salesname, "王磊");
  EXPECT_EQ(base::integerValue(car.provinceid), 110000);
  EXPECT_EQ(base::integerValue(car.cityid), 110100);
  // The screen's car stays as it was.
  EXPECT_NE(form.mCarInfoEdit(), screen.given);
  EXPECT_EQ(base::integerValue(screen.given->purposeid), 3);
  EXPECT_EQ(base::integerValue(screen.given->transfercount), 4);
  EXPECT_FALSE(screen.given->salesPerson && screen.given->salesPerson->salesname);
  // The check screen holds the form through its protocol, so the pointer is cast to that type
  // before the two are compared.
  EXPECT_EQ(screen.check->saleCar(), std::dynamic_pointer_cast<TQSaleCarViewProtocol>(screen.form));
}

TEST(TQSaleCarView, AUserWithoutPlaceLeavesThePlaceRowEmptyAndTheCarsIds) {
  Phone phone;
  phone.region = false;
  auto car = saleformtest::handEnteredCar();
  // With no region for the user, the form has nothing to put over this id, so 31 must still be
  // there while the row shows no text.
  car->provinceid = 31;
  SaleCarFormStage screen(phone, car);
  EXPECT_EQ(screen.form->locationTextField()->text(), "");
  EXPECT_EQ(base::integerValue(screen.car().provinceid), 31);
}

TEST(TQSaleCarView, CountsThePresentOptionsByTheirIntegerValue) {
  const struct {
    std::string answer;
    std::string count;
    size_t options;
  } cases[] = {
      {saleformtest::fiveOptions(), "3/5", 5},
      {R"({"returncode":0,"message":"","result":[]})", "0/0", 0},
      {R"({"returncode":1,"message":"无配置"})", "", 0},
      {"not json", "", 0},
  };
  // An empty list that arrives properly shows 0/0, while a refusal or unreadable text leaves the
  // label blank. The dealer can thus tell no options from no answer. Each case also expects
  // exactly one request, so a failure is not retried.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    Phone phone;
    phone.configAnswer = c.answer;
    SaleCarFormStage screen(phone);
    EXPECT_EQ(screen.form->configLb()->text().value_or(""), c.count);
    EXPECT_EQ(screen.form->configArr()->size(), c.options);
    const auto requests = screen.server.requestsFor(saleformtest::kConfigPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].queryValue("specid"), "19871");
  }
}

TEST(TQSaleCarView, ThePriceTitleNamesThePricesTheScreenWasGiven) {
  const struct {
    std::string result;
    std::string title;
  } cases[] = {
      {R"({"sellprice":"11.35","selledprice":"15.98"})", "售价\n参考价11.35万,新车最低价15.98万"},
      {R"({"sellprice":"11.35","selledprice":""})", "售价\n参考价11.35万"},
      {R"({"selledprice":"15.98"})", "售价\n新车最低价15.98万"},
      {R"({"sellprice":"","selledprice":""})", "售价"},
      {"", "售价"},
  };
  // A price that is missing and one that is an empty text are treated alike: its part is left out,
  // with no stray comma, and with neither price the title stays on one line.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    Phone phone;
    phone.priceResult = c.result;
    SaleCarFormStage screen(phone);
    // The row is still found by its plain name, although the label may carry a second line with
    // the prices.
    auto title = screen.form->leftTitle("售价");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), c.title);
  }
}

TEST(TQSaleCarView, TheConfigurationRowOpensTheChecklistOnTheFormsOwnOptions) {
  SaleCarFormStage screen;
  auto& driver = screen.driver();
  // The row's clear button lies over the count.
  const ui::Rect count = ViewUtil::screenFrame(*screen.form->configLb());
  // A real tap at the middle of the count, because the button above the label has to receive it.
  ASSERT_TRUE(driver.tapAt({count.midX(), count.midY()}));
  qvtest::advanceFrameByFrame(0.5);
  auto config = std::dynamic_pointer_cast<TQConfigView>(screen.stage.navigator->vTop());
  ASSERT_TRUE(config);
  // Both hold the same list and not a copy, so ticking a row in the checklist reaches the form
  // without being handed back.
  EXPECT_EQ(config->configArr(), screen.form->configArr());
  EXPECT_EQ(config->topBar()->btnTitle()->titleForState(ui::ControlState::Normal), "配置（3/5）");
  const ui::Rect row = ViewUtil::screenFrame(*driver.find<ui::Label>("电动天窗"));
  driver.tapAt({row.midX(), row.midY()});
  // The form's count moves from 3/5 to 4/5 while the checklist is still open, and the option's
  // isexist becomes 1.
  EXPECT_EQ(screen.form->configLb()->text(), "4/5");
  EXPECT_EQ(base::integerValue((*screen.form->configArr())[2]["isexist"]), 1);
  driver.tap(config->topBar()->btnLeft());
  qvtest::advanceFrameByFrame(0.5);
}

// The weak pointer does not keep the form alive. If it is still valid after the stage has closed,
// something such as an ownership cycle holds the form.
TEST(TQSaleCarView, AClosedFormIsFreed) {
  std::weak_ptr<TQSaleCarView> gone;
  {
    SaleCarFormStage screen;
    gone = screen.form;
  }
  EXPECT_TRUE(gone.expired());
}

}  // namespace
