// The edit form's price card: four rows with the reference-price band under the asking price,
// what each row shows of the car as built, and its hairlines.

#include <gtest/gtest.h>

#include "app/core/session/UserInfoModel.h"
#include "app/core/tests/ShippedConfig.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/saleforms/TQSaleCarEditView.h"
#include "platform/ui/attributed_string.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text_field.h"
#include "platform/ui/text_switch.h"
#include "platform/web/web_view.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"

namespace {

using Json = base::Json;

// A car without a model version: the form asks no reference price for it.
std::shared_ptr<TQCarInfoEditModel> unpricedCar(const Json& fields) {
  auto car = TQCarInfoEditModel::create();
  car->carid = 556;
  // Written before the form is built, so the rows must pick the values up during the build and not
  // from a later change.
  for (const auto& [key, value] : fields.items()) car->setValueForKey(key, value);
  return car;
}

// The hairlines laid straight into `parent`: "x,y,width" across, "x,y upright" for the short
// vertical ones.
std::vector<std::string> hairlinesIn(const ui::View& parent) {
  const double pixel = ui::Screen::main().hairline();
  std::vector<std::string> lines;
  // Only direct subviews are looked at, in their order. A hairline inside a field is therefore not
  // listed for the card, and the expected lists also fix the order in which the lines lie.
  for (const auto& view : parent.subviews()) {
    const ui::Rect f = view->frame();
    char text[64];
    if (f.height() == pixel) {
      // %g drops trailing zeros, so 51 prints as "51" and 101.5 stays "101.5"; expected texts must
      // be written the same way.
      std::snprintf(text, sizeof text, "%g,%g,%g", f.minX(), f.minY(), f.width());
    } else if (f.width() == pixel && f.height() == 24) {
      std::snprintf(text, sizeof text, "%g,%g upright", f.minX(), f.minY());
    } else {
      continue;
    }
    // Hidden lines stay in the list with a mark, so a test can tell a line that is hidden from one
    // that was never laid.
    lines.emplace_back(std::string(text) + (view->isHidden() ? " hidden" : ""));
  }
  return lines;
}

// Gives null when the field has no right view, the box is empty or its first subview is not a text
// switch; the caller has to check before using it.
std::shared_ptr<ui::TextSwitch> switchOf(const ui::TextField& field) {
  const auto box = field.rightView();
  return box && !box->subviews().empty()
             ? std::dynamic_pointer_cast<ui::TextSwitch>(box->subviews()[0])
             : nullptr;
}

// The form over a given car in edit mode, with a signed-in user. The user is saved and the user
// type set before the form is created, so the build already finds both.
struct PriceCard {
  qvtest::ScreenHarness harness;
  ShippedConfig config;
  std::shared_ptr<TQSaleCarEditView> form;

  explicit PriceCard(const Json& fields) {
    auto user = std::make_shared<UserInfoModel>();
    user->userkey = "UK-1";
    EXPECT_TRUE(UserInfoModel::saveModel(user));
    UserInfoModel::setCurrentUserType(1);
    form = TQSaleCarEditView::create({0, 0, 375, 667}, unpricedCar(fields), true);
    harness.show(form);
  }
  ui::View& card() const { return *form->vCarPrice(); }
  ui::TextField& field(int tag) const {
    auto field = std::dynamic_pointer_cast<ui::TextField>(card().viewWithTag(tag));
    EXPECT_TRUE(field) << tag;
    return *field;
  }
};

TEST(TQSaleCarEditViewPrice, FourRowsAndTheBandFill255PointsUnderTheDatesCard) {
  PriceCard price(Json::object());
  const double width = price.form->svMain()->bounds().width();
  // 255 is five slots of 51: four rows and one for the band.
  EXPECT_EQ(price.card().frame(),
            ui::Rect(0, price.form->vCarLicense()->frame().maxY() + 15, width, 255));
  struct Row {
    int tag;
    double y;
    const char* upright;  // the vertical hairline inside the field
  };
  // The fee row starts at 102, not 51, because the slot from 51 to 102 is left to the band; the
  // rows after it follow at steps of 51.
  for (const Row& row : {Row{TQSaleCarEditView::kTagPrice, 0, "78,13.5 upright"},
                         Row{TQSaleCarEditView::kTagTransferFee, 102, "78,13.5 upright"},
                         Row{TQSaleCarEditView::kTagSellDealer, 153, "108,13.5 upright hidden"},
                         Row{TQSaleCarEditView::kTagWholesalePrice, 204, "110,13.5 upright"}}) {
    SCOPED_TRACE(row.tag);
    const auto& field = price.field(row.tag);
    EXPECT_EQ(field.frame(), ui::Rect(17, row.y, width - 20, 51));
    EXPECT_EQ(hairlinesIn(field), std::vector<std::string>{row.upright});
  }
  const auto& band = *price.form->wvReferencePrice();
  EXPECT_EQ(band.superview().get(), &price.card());
  // From 55 to 96, so the band lies within its slot with 4 points free above and 6 below.
  EXPECT_EQ(band.frame(), ui::Rect(9, 55, width - 10, 41));
  EXPECT_FALSE(band.isOpaque());
  EXPECT_FALSE(band.scrollView()->isScrollEnabled());
  EXPECT_EQ(price.form->shownReferencePriceHTML(), TQSaleCarEditView::referencePriceHTML(nullptr));

  // One under every row (under the band for the price), and a short one between price and band.
  const std::string across = "," + std::to_string(int(width));
  // The lines at half points end flush with the slot above them when a hairline is 0.5 points: 102
  // - 0.5 = 101.5. The line at 51 is set in by 17 and shortened by as much, so it still reaches
  // the right edge; for a width of 375 it reads "17,51,358".
  EXPECT_EQ(hairlinesIn(price.card()),
            (std::vector<std::string>{"0,0" + across, "17,51," + std::to_string(int(width) - 17),
                                      "0,101.5" + across, "0,152.5" + across, "0,203.5" + across,
                                      "0,254.5" + across}));
}

TEST(TQSaleCarEditViewPrice, RowsShowThePricesAndFlagsOfTheCar) {
  struct Case {
    Json fields;
    const char* price;
    const char* wholesale;
    bool feeIncluded;
    bool toDealers;
  };
  // A price above zero is shown with two decimals, 12.5 as "12.50". Zero, -1 and a missing price
  // all leave the field empty, so the placeholder values never appear as prices. A missing flag
  // counts as off, just like 0.
  const Case cases[] = {
      {{{"bookprice", 12.5}, {"pifaprice", 11}, {"isincludetransferfee", 1}, {"isSellDealer", 1}},
       "12.50",
       "11.00",
       true,
       true},
      {{{"bookprice", 0}, {"pifaprice", -1}, {"isincludetransferfee", 0}, {"isSellDealer", 0}},
       "",
       "",
       false,
       false},
      {Json::object(), "", "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields.dump());
    PriceCard price(c.fields);
    EXPECT_EQ(price.field(TQSaleCarEditView::kTagPrice).text(), c.price);
    EXPECT_EQ(price.field(TQSaleCarEditView::kTagWholesalePrice).text(), c.wholesale);
    struct Flag {
      int tag;
      bool on;
      const char* shown;
    };
    for (const Flag& flag :
         {Flag{TQSaleCarEditView::kTagTransferFee, c.feeIncluded, c.feeIncluded ? "包含" : "不含"},
          Flag{TQSaleCarEditView::kTagSellDealer, c.toDealers, c.toDealers ? "是" : "否"}}) {
      const auto& field = price.field(flag.tag);
      // The field itself stays without text in a flag row; the state is shown only by the switch
      // in its right view.
      EXPECT_EQ(field.text(), "");
      const auto toggle = switchOf(field);
      ASSERT_TRUE(toggle);
      EXPECT_EQ(toggle->tag(), flag.tag) << "the switch carries its row's tag";
      EXPECT_EQ(toggle->isOn(), flag.on);
      EXPECT_EQ(toggle->shownText(), flag.shown);
      // The switch is centred in the row's height, (51 - 32) / 2 = 9.5, and the box of 82 leaves 7
      // points free to its right.
      EXPECT_EQ(toggle->frame(), ui::Rect(0, 9.5, 75, 32));
      EXPECT_EQ(field.rightView()->frame().size, ui::Size(82, 51));
    }
  }
}

// Both titles are attributed texts in one label, so the smaller size has to sit on the characters
// after the line break and not on the label.
TEST(TQSaleCarEditViewPrice, TwoLineTitlesSetTheirSecondLineSmaller) {
  PriceCard price(Json::object());
  struct Title {
    int tag;
    const char* first;
    double width;
  };
  for (const Title& title : {Title{TQSaleCarEditView::kTagSellDealer, "允许出售给同行", 115},
                             Title{TQSaleCarEditView::kTagWholesalePrice, "批发价", 95}}) {
    const auto label = std::dynamic_pointer_cast<ui::Label>(price.field(title.tag).leftView());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->frame().width(), title.width);
    EXPECT_EQ(label->numberOfLines(), 2);
    const auto text = label->attributedText();
    ASSERT_TRUE(text);
    // Attribute positions count UTF-16 units. "批发价" has 3, so the break is at index 3 and the
    // second line begins at 4, which is why 1 is added below.
    const size_t breakAt = ui::utf16Length(title.first);
    EXPECT_FALSE(text->attributesAt(0).font) << "the first line in the label's 14 points";
    const auto small = text->attributesAt(breakAt + 1).font;
    ASSERT_TRUE(small);
    EXPECT_EQ(small->pointSize(), 12);
  }
  // The asking price serves as the contrast: a plain title, as wide as the wholesale one (95) and
  // filling the row's 51 points.
  const auto plain =
      std::dynamic_pointer_cast<ui::Label>(price.field(TQSaleCarEditView::kTagPrice).leftView());
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->text(), "预售价格");
  EXPECT_EQ(plain->frame(), ui::Rect(0, 0, 95, 51));
}

}  // namespace
