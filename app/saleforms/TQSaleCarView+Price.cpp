// The price and other sections of the full form: the price title with the reference prices, the
// radio pairs that write a 0/1 field and open a row, the two steppers and the colour buttons.

#include <cstdlib>

#include "app/records/TQCarInfoEditModel.h"
#include "app/saleforms/SaleCarEditRows.h"
#include "app/saleforms/SaleCarInputRules.h"
#include "app/saleforms/TQSaleCarView.h"
#include "app/uikit/ViewUtil.h"
#include "platform/base/text.h"
#include "platform/ui/attributed_string.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/layer.h"

namespace rows = sale_edit_rows;

namespace {

// Left and top inset of a row's title; rowHeightOf adds the same space below it.
constexpr double kPriceTitleInset = 15;
constexpr double kTitleWidth = 110;
// Twice the normal title width, because the price title's second line can hold both reference
// prices.
constexpr double kFullPriceTitleWidth = 220;
constexpr double kRadioWidth = 68;
constexpr double kRadioHeight = 30;
// The two end buttons take 30 points each, which leaves 97 of the 157 for the number field and its
// unit.
constexpr double kStepperWidth = 157;
constexpr double kStepperHeight = 30;
constexpr double kStepperEnd = 30;
constexpr double kColourWidth = 65;
constexpr double kColourHeight = 25;
// Distance between the left edges of neighbouring colour buttons: with buttons 65 wide, a gap of
// 15 stays between them.
constexpr double kColourPitch = 80;
constexpr double kSwatch = 13;
const ui::Color kWhite = ui::Color::white();

// A grey title of any number of lines at (15, 15) of its row, fitted to `width`; a second line
// (after "\n") is in 12 points.
std::shared_ptr<ui::Label> rowTitle(ui::View& row, const std::string& text, double width) {
  auto label = ui::Label::create({kPriceTitleInset, kPriceTitleInset, width, 0});
  // Zero lifts the line limit, so that the two-line titles are measured and drawn in full.
  label->setNumberOfLines(0);
  label->setFont(ui::Font::systemFont(15));
  label->setTextColor(rows::kTitleColour);
  const auto newline = text.find('\n');
  if (newline == std::string::npos) {
    label->setText(text);
  } else {
    ui::TextAttributes first;
    first.font = ui::Font::systemFont(15);
    ui::AttributedString attributed(text.substr(0, newline), first);
    ui::TextAttributes second;
    second.font = ui::Font::systemFont(12);
    // The substring starts at the newline itself, so the break is carried by the second run and
    // the first run needs none.
    attributed.append(ui::AttributedString(text.substr(newline), second));
    label->setAttributedText(attributed);
  }
  label->sizeToFit();
  const ui::Size size = label->frame().size;
  // Caps the fitted width, since callers place their value fields from the title's right edge and
  // an overlong title would eat into them. The height stays as measured.
  label->setFrame({kPriceTitleInset, kPriceTitleInset, std::min(size.width, width), size.height});
  row.addSubview(label);
  return label;
}

// With equal insets above and below, the title's centre is also the row's centre, which is why
// callers align buttons and units to title->center().y. A title 18 points high gives a row of 48
// and a centre at 24.
double rowHeightOf(const ui::Label& title) { return title.frame().height() + 2 * kPriceTitleInset; }

std::shared_ptr<ui::Label> unitLabel(const char* unit, double size) {
  auto label = ui::Label::create();
  label->setFont(ui::Font::systemFont(size));
  label->setTextColor(rows::kTitleColour);
  label->setText(unit);
  label->sizeToFit();
  return label;
}

std::string priceTextOf(const base::Json& dictionary, const char* key) {
  return base::stringValue(base::member(dictionary, key));
}

// The model's value of a stepper's text: a decimal wholesale price or a whole transfer count.
base::Json stepperValue(int tag, const std::string& text) {
  if (tag == TQSaleCarView::kTagTransfers) {
    // An emptied count is stored as null, not as zero transfers.
    return text.empty() ? base::Json() : base::Json(base::integerValueOfText(text));
  }
  return sale_car_input::numberOrNull(text);
}

// The swatch colour of "r,g,b" (each 0 to 255).
ui::Color swatchColour(const std::string& rgb) {
  double parts[3] = {0, 0, 0};
  std::size_t start = 0;
  for (double& part : parts) {
    const std::size_t comma = rgb.find(',', start);
    // For "255,128,0" the commas are at 3 and 7, so the parts start at 0, 4 and 8. At the last
    // part no comma is found; npos minus start is then a count beyond the end, and substr takes
    // the rest of the text.
    part = base::doubleValueOfText(rgb.substr(start, comma - start));
    // A text with fewer than three parts ends here and leaves the others at 0: "200,100" becomes
    // 200, 100, 0.
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return ui::Color::fromRGB(parts[0], parts[1], parts[2]);
}

}  // namespace

// Builds the title from whichever reference prices are present. With sellprice "8.5" and
// selledprice "12" the second line reads 参考价8.5万,新车最低价12万; with one of them only that part
// appears. With neither, or when the argument is no object, the title is the single word, which
// rowTitle then sets without a smaller second line.
std::string TQSaleCarView::priceTitle(const base::Json& priceDic) {
  if (!priceDic.is_object()) return "售价";
  const std::string reference = priceTextOf(priceDic, "sellprice");
  const std::string newCar = priceTextOf(priceDic, "selledprice");
  if (!reference.empty() && !newCar.empty()) {
    return "售价\n参考价" + reference + "万,新车最低价" + newCar + "万";
  }
  if (!reference.empty()) return "售价\n参考价" + reference + "万";
  if (!newCar.empty()) return "售价\n新车最低价" + newCar + "万";
  return "售价";
}

// ---- Price section ----

std::shared_ptr<ui::View> TQSaleCarView::createPriceView(const ui::View& above) {
  tradeView_ = createTradeView();
  // The section starts with height 0 and gets its real height at the end, once the rows have
  // measured their titles.
  priceSection_ = makeSection(above.frame().maxY() + kSectionGap, 0);
  auto& section = *priceSection_;
  const double width = section.bounds().width();
  const double line = rows::hairlineWidth();
  double y = 0;

  auto price = ui::View::create({0, y, width, 0});
  section.addSubview(price);
  const auto check = checkView();
  static const base::Json none;
  auto title = rowTitle(*price, priceTitle(check ? check->priceDic() : none), kFullPriceTitleWidth);
  // Filed under the same key that submitRefusal marks when the price is missing, so the two texts
  // must stay equal.
  leftTitleDic_["售价"] = title;
  const double priceHeight = rowHeightOf(*title);
  ViewUtil::setHeight(*price, priceHeight);
  auto unit = unitLabel("万元", 12);
  // Puts the unit's right edge 15 points from the row's end: in a row of 375 with a unit 24 wide
  // the centre is 348 and the edge 360.
  unit->setCenter({width - 15 - unit->frame().width() / 2, title->center().y});
  price->addSubview(unit);
  // The field takes what lies between the fitted title and the unit, less 10 points on the left
  // and 5 on the right, so a longer reference text makes it narrower.
  const double fieldX = title->frame().maxX() + 10;
  priceTextField_ = addValueField(
      *price, {fieldX, 0, unit->frame().minX() - 5 - fieldX, priceHeight}, kTagPrice, false);
  y += priceHeight;
  rows::addLine(section, {15, y - line, width - 15, line});

  auto fee = ui::View::create({0, y, width, 0});
  section.addSubview(fee);
  auto feeTitle = rowTitle(*fee, "过户费", kTitleWidth);
  ViewUtil::setHeight(*fee, rowHeightOf(*feeTitle));
  transferFeePair_ = addRadioPair(*fee, feeTitle->center().y, "不包含", "包含");
  y = fee->frame().maxY();
  rows::addLine(section, {15, y - line, width - 15, line});

  auto dealer = ui::View::create({0, y, width, 0});
  section.addSubview(dealer);
  auto dealerTitle = rowTitle(*dealer, "允许同行交易\n是否卖给其他的车商", kTitleWidth);
  ViewUtil::setHeight(*dealer, rowHeightOf(*dealerTitle));
  sellDealerPair_ = addRadioPair(*dealer, dealerTitle->center().y, "不允许", "允许");
  y = dealer->frame().maxY();
  // The wholesale row opens to the peer-trade title's height plus 40.
  tradeOpenHeight_ = dealerTitle->frame().height() + 40;

  // The wholesale row must stay the last one of the section, because both this method and
  // setWholesaleOpen take the section's height from its lower edge. It is still closed here, so
  // that edge equals y.
  ViewUtil::setMinY(*tradeView_, y);
  section.addSubview(tradeView_);
  ViewUtil::setHeight(section, tradeView_->frame().maxY());
  // The zeros match the "no" buttons that addRadioPair preselects. They have to be written here,
  // since onClickRadio ignores a tap on a button that is already selected and an untouched pair
  // would leave its field unset.
  mCarInfoEdit_->set(&TQCarInfoEditModel::isincludetransferfee, base::Json(0));
  mCarInfoEdit_->set(&TQCarInfoEditModel::isSellDealer, base::Json(0));
  return priceSection_;
}

// Lays out the row at height 0 with clipping on, so its contents exist but stay invisible until
// setWholesaleOpen gives it tradeOpenHeight_. That height is measured in createPriceView, from the
// peer-trade title.
std::shared_ptr<ui::View> TQSaleCarView::createTradeView() {
  const double width = contentView_->bounds().width();
  auto row = ui::View::create({0, 0, width, 0});
  row->setClipsToBounds(true);
  rows::addLine(*row, {15, 0, width - 15, rows::hairlineWidth()});
  auto title = rowTitle(*row, "批发价\n只有登录的车商能看到", kTitleWidth);
  // Created with an empty frame on purpose: addStepper moves the field into its box and sets the
  // real frame there.
  tradeTagTextField_ = addValueField(*row, {}, kTagWholesale, false);
  tradeStepper_ = addStepper(*row, title->center().y, "万", tradeTagTextField_);
  return row;
}

void TQSaleCarView::setWholesaleOpen(bool open) {
  // The order matters: the section's height is read from the row's new lower edge, and restack
  // comes last, when the section's own height has changed.
  ViewUtil::setHeight(*tradeView_, open ? tradeOpenHeight_ : 0);
  ViewUtil::setHeight(*priceSection_, tradeView_->frame().maxY());
  restack();
}

// ---- Other section ----

std::shared_ptr<ui::View> TQSaleCarView::createOtherView(const ui::View& above) {
  otherSection_ = makeSection(above.frame().maxY() + kSectionGap, 0);
  auto& section = *otherSection_;
  const double width = section.bounds().width();
  const double line = rows::hairlineWidth();

  auto use = ui::View::create({0, 0, width, 0});
  section.addSubview(use);
  auto useTitle = rowTitle(*use, "用途", kTitleWidth);
  const double useHeight = rowHeightOf(*useTitle);
  ViewUtil::setHeight(*use, useHeight);
  addArrow(*use, useTitle->center().y, width - 15);
  const double useX = useTitle->frame().maxX() + 10;
  useTextField_ = addValueField(*use, {useX, 0, width - 40 - useX, useHeight}, kTagPurpose, true);
  useTextField_->setText("家用");
  double y = useHeight;
  rows::addLine(section, {15, y - line, width - 15, line});

  auto colour = ui::View::create({0, y, width, 0});
  section.addSubview(colour);
  auto colourTitle = rowTitle(*colour, "颜色", kTitleWidth);
  // The key is shared with submitRefusal, which marks this title red, and with onClickColour,
  // which turns it grey again.
  leftTitleDic_["颜色"] = colourTitle;
  const double colourHeight = rowHeightOf(*colourTitle);
  ViewUtil::setHeight(*colour, colourHeight);
  // Starts 50 points after the title instead of the 10 used for text fields; the list scrolls
  // sideways, so its width need not fit all colours.
  const double colourX = colourTitle->frame().maxX() + 50;
  vShowColor_ = ui::ScrollView::create({colourX, 0, width - 15 - colourX, colourHeight});
  vShowColor_->setShowsHorizontalScrollIndicator(false);
  vShowColor_->setShowsVerticalScrollIndicator(false);
  vShowColor_->setBackgroundColor(ui::Color::clear());
  colour->addSubview(vShowColor_);
  // Must follow the creation of vShowColor_, because the buttons are centred in its height.
  addColourButtons();
  y = colour->frame().maxY();
  rows::addLine(section, {15, y - line, width - 15, line});

  auto transfers = ui::View::create({0, y, width, 0});
  section.addSubview(transfers);
  auto transfersTitle = rowTitle(*transfers, "过户次数", kTitleWidth);
  ViewUtil::setHeight(*transfers, rowHeightOf(*transfersTitle));
  // As in the wholesale row, the empty frame is replaced by addStepper. The "1" shown here is
  // matched by the transfercount written at the end of this method.
  numTextField_ = addValueField(*transfers, {}, kTagTransfers, false);
  numTextField_->setText("1");
  numStepper_ = addStepper(*transfers, transfersTitle->center().y, "次", numTextField_);
  y = transfers->frame().maxY();
  rows::addLine(section, {15, y - line, width - 15, line});

  auto warranty = ui::View::create({0, y, width, 0});
  section.addSubview(warranty);
  auto warrantyTitle = rowTitle(*warranty, "延长质保", kTitleWidth);
  ViewUtil::setHeight(*warranty, rowHeightOf(*warrantyTitle));
  warrantyPair_ = addRadioPair(*warranty, warrantyTitle->center().y, "否", "是");
  y = warranty->frame().maxY();
  qualityOpenHeight_ = warrantyTitle->frame().height() + 30;

  qualityView_ = ui::View::create({0, y, width, 0});
  qualityView_->setClipsToBounds(true);
  section.addSubview(qualityView_);
  rows::addLine(*qualityView_, {15, 0, width - 15, line});
  // The field and arrow are laid out for the open height although the view itself has height 0, so
  // opening it needs no new layout of its contents.
  qualityTextField_ =
      addValueField(*qualityView_, {15, 0, width - 55, qualityOpenHeight_}, kTagWarranty, true);
  qualityTextField_->setClipsToBounds(true);
  qualityArrow_ = addArrow(*qualityView_, qualityOpenHeight_ / 2, width - 15);
  qualityArrow_->setHidden(true);
  // The warranty view is the section's last child, and its lower edge sets the section's height
  // here and in setWarrantyOpen.
  ViewUtil::setHeight(section, qualityView_->frame().maxY());
  // Puts into the record the count the field already shows, so a user who never touches the
  // stepper still sends 1.
  mCarInfoEdit_->set(&TQCarInfoEditModel::transfercount, base::Json(1));
  return otherSection_;
}

// Opening always starts from one month and 10,000 km, in the text and in the record alike, so an
// earlier choice is overwritten. Closing changes only the flag and the layout; the term and
// mileage stay in the record.
void TQSaleCarView::setWarrantyOpen(bool open) {
  auto& car = *mCarInfoEdit_;
  if (open) {
    qualityTextField_->setText("1个月/1万公里");
    car.set(&TQCarInfoEditModel::qualityassdate, base::Json(1));
    car.set(&TQCarInfoEditModel::qualityassmile, base::Json(1.0));
  }
  car.set(&TQCarInfoEditModel::isExtendedrepair, base::Json(open));
  qualityArrow_->setHidden(!open);
  // Row first, then section, then restack: each step uses the height set by the one before.
  ViewUtil::setHeight(*qualityView_, open ? qualityOpenHeight_ : 0);
  ViewUtil::setHeight(*otherSection_, qualityView_->frame().maxY());
  restack();
}

// ---- Radio pairs ----

TQSaleCarView::RadioPair TQSaleCarView::addRadioPair(ui::View& row, double centreY, const char* no,
                                                     const char* yes) {
  const double width = row.bounds().width();
  RadioPair pair;
  // The "no" button is pushed first, so a button's index in the pair is also the 0 or 1 that
  // onClickRadio stores. On screen the order is reversed: in a row of 375 "no" starts at 292 and
  // "yes" at 209, with 15 points between them.
  for (const auto& [x, title] :
       {std::pair{width - 15 - kRadioWidth, no}, std::pair{width - 166, yes}}) {
    auto button = ui::Button::create(ui::ButtonType::Custom,
                                     {x, centreY - kRadioHeight / 2, kRadioWidth, kRadioHeight});
    button->setTitle(std::string(title), ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::systemFont(15));
    button->setTitleColor(rows::kTitleColour, ui::ControlState::Normal);
    button->setBackgroundImage(ui::Image::named("butten_corner"), ui::ControlState::Normal);
    for (auto state : {ui::ControlState::Highlighted, ui::ControlState::Selected}) {
      button->setTitleColor(kWhite, state);
      button->setBackgroundImage(ui::Image::named("butten_corner_blue_h"), state);
    }
    button->addTarget(weakSelf(), &TQSaleCarView::onClickRadio, ui::ControlEvent::TouchUpInside);
    row.addSubview(button);
    pair.push_back(button);
  }
  // "No" is the starting choice; the create methods write or lay out the matching closed state.
  pair[0]->setSelected(true);
  return pair;
}

// Finds the tapped button by address across the three pairs, swaps the selection within its pair
// and then writes the field or opens the row belonging to it.
void TQSaleCarView::onClickRadio(ui::Control& sender) {
  for (RadioPair* pair : {&transferFeePair_, &sellDealerPair_, &warrantyPair_}) {
    // The result is the button's index in this pair, or -1 if it belongs to another. For the
    // peer-trade "yes" the transfer-fee pair gives -1 and is skipped, then the second pair gives
    // 1.
    const int chosen = &sender == (*pair)[1].get() ? 1 : &sender == (*pair)[0].get() ? 0 : -1;
    if (chosen < 0) continue;
    // One button of a pair stays selected, so a second tap changes nothing. For the warranty this
    // also keeps a repeated "yes" from resetting the chosen term to the default.
    if (sender.isSelected()) return;
    (*pair)[chosen]->setSelected(true);
    (*pair)[1 - chosen]->setSelected(false);
    if (pair == &transferFeePair_) {
      mCarInfoEdit_->set(&TQCarInfoEditModel::isincludetransferfee, base::Json(chosen));
    } else if (pair == &sellDealerPair_) {
      mCarInfoEdit_->set(&TQCarInfoEditModel::isSellDealer, base::Json(chosen));
      setWholesaleOpen(chosen == 1);
    } else {
      setWarrantyOpen(chosen == 1);
    }
    return;
  }
}

// ---- Steppers ----

TQSaleCarView::Stepper TQSaleCarView::addStepper(ui::View& row, double centreY, const char* unit,
                                                 std::shared_ptr<ui::TextField> field) {
  const double width = row.bounds().width();
  auto box = ui::View::create(
      {width - 15 - kStepperWidth, centreY - kStepperHeight / 2, kStepperWidth, kStepperHeight});
  box->layer()->setBorderWidth(rows::hairlineWidth());
  box->layer()->setBorderColor(rows::kTitleColour);
  box->layer()->setCornerRadius(5);
  row.addSubview(box);
  const double line = rows::hairlineWidth();
  rows::addLine(*box, {kStepperEnd, 0, line, kStepperHeight});
  rows::addLine(*box, {kStepperWidth - kStepperEnd, 0, line, kStepperHeight});
  Stepper stepper;
  // The x position doubles as the mark of the minus button: only the left one is at 0, and the
  // assignment at the end of the loop relies on that.
  for (const auto& [x, title] :
       {std::pair{0.0, "-"}, std::pair{kStepperWidth - kStepperEnd, "+"}}) {
    auto button = ui::Button::create(ui::ButtonType::Custom, {x, 0, kStepperEnd, kStepperHeight});
    button->setTitle(std::string(title), ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::systemFont(20));
    button->setTitleColor(rows::kTitleColour, ui::ControlState::Normal);
    button->addTarget(weakSelf(), &TQSaleCarView::onClickStepper, ui::ControlEvent::TouchUpInside);
    box->addSubview(button);
    (x == 0 ? stepper.minus : stepper.plus) = button;
  }
  auto unitText = unitLabel(unit, 15);
  const double unitWidth = unitText->frame().width();
  // Right-aligns the unit 5 points before the plus button, so its right edge is at 122 in the box.
  unitText->setFrame({kStepperWidth - kStepperEnd - 5 - unitWidth, 0, unitWidth, kStepperHeight});
  box->addSubview(unitText);
  // The field runs from 35, which is 5 points after the minus button, to 5 points before the unit.
  // With a unit 15 wide that is 107 - 5 - 35 = 67 points.
  field->setFrame({35, 5, unitText->frame().minX() - 5 - 35, kStepperHeight - 10});
  // Takes the field out of the row that addValueField was given and into the box, so its frame
  // above is in the box's coordinates.
  box->addSubview(field);
  return stepper;
}

// Gives the text after one step, or nothing when the step would leave the allowed range, in which
// case onClickStepper leaves the field and record as they are. The position of a decimal point in
// the text decides the size of the step.
std::optional<std::string> TQSaleCarView::stepText(const std::string& text, bool plus) {
  const std::size_t dot = text.find('.');
  if (dot == std::string::npos) {
    // Whole numbers stay below 10000 and at or above 0.
    const long long value = base::integerValueOfText(text) + (plus ? 1 : -1);
    // So "0" minus and "9999" plus are both refused.
    if (value < 0 || value >= 10000) return std::nullopt;
    return std::to_string(value);
  }
  // A step of one in the last typed decimal, counted in whole units of that decimal so that
  // "99.99" − gives "99.98" exactly; the number of decimals typed stays.
  const std::string whole = text.substr(0, dot);
  const std::string fraction = text.substr(dot + 1);
  // One power of ten for each typed decimal: "1.05" has scale 100 and becomes 105 units, and a
  // minus gives 104, which is written back as "1.04".
  long long scale = 1;
  for (std::size_t n = 0; n < fraction.size(); ++n) scale *= 10;
  long long units = base::integerValueOfText(whole) * scale +
                    (fraction.empty() ? 0 : base::integerValueOfText(fraction));
  units += plus ? 1 : -1;
  // Refuses a step below zero, such as minus on "0.00".
  if (units < 0) return std::nullopt;
  std::string decimals = std::to_string(units % scale);
  // A text that ends in its point has scale 1 and steps by whole numbers, keeping the point: "5."
  // plus gives "6.". Without this branch the remainder 0 would be added as a decimal.
  if (fraction.empty()) {
    decimals.clear();
  } else {
    // Restores the leading zeros that a number loses: "1.10" minus 1 unit is 109, the remainder is
    // "9", and padding to two digits gives "1.09".
    decimals.insert(0, fraction.size() - decimals.size(), '0');
  }
  return std::to_string(units / scale) + "." + decimals;
}

// Serves all four stepper buttons. Two address comparisons tell the direction and the row; a
// button that is neither of the transfer pair is taken as wholesale, so a third stepper would need
// its own case.
void TQSaleCarView::onClickStepper(ui::Control& sender) {
  const bool plus = &sender == tradeStepper_.plus.get() || &sender == numStepper_.plus.get();
  const bool transfers = &sender == numStepper_.plus.get() || &sender == numStepper_.minus.get();
  auto field = transfers ? numTextField_ : tradeTagTextField_;
  const auto next = stepText(field->text(), plus);
  if (!next) return;
  // The shown text and the record are written together, so that the two agree after each step.
  field->setText(*next);
  if (transfers) {
    mCarInfoEdit_->set(&TQCarInfoEditModel::transfercount, stepperValue(kTagTransfers, *next));
  } else {
    mCarInfoEdit_->set(&TQCarInfoEditModel::pifaprice, stepperValue(kTagWholesale, *next));
  }
}

// ---- Colours ----

void TQSaleCarView::addColourButtons() {
  // Without a list of colours the scroll view stays empty and colourButtons_ too.
  if (!arrCarColor_.is_array()) return;
  const double height = vShowColor_->bounds().height();
  const std::size_t count = arrCarColor_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // The name is both the label's text and the key to the swatch's colour in dicCarColorValues_.
    const std::string name = base::stringValue(arrCarColor_[i]);
    auto button = ui::Button::create(
        ui::ButtonType::Custom,
        {kColourPitch * double(i), (height - kColourHeight) / 2, kColourWidth, kColourHeight});
    button->setBackgroundImage(ui::Image::named("butten_corner"), ui::ControlState::Normal);
    for (auto state : {ui::ControlState::Highlighted, ui::ControlState::Selected}) {
      button->setBackgroundImage(ui::Image::named("butten_corner_blue_h"), state);
    }
    button->addTarget(weakSelf(), &TQSaleCarView::onClickColour, ui::ControlEvent::TouchUpInside);
    auto swatch = ui::ImageView::create({7, (kColourHeight - kSwatch) / 2, kSwatch, kSwatch});
    // The last entry of the list is the one for other colours and shows an image, so its name is
    // not looked up. The order of arrCarColor_ therefore matters here, as it does for the second
    // entry below.
    if (i + 1 == count) {
      swatch->setBackgroundColor(ui::Color::clear());
      swatch->setImage(ui::Image::named("color_other"));
    } else {
      swatch->setBackgroundColor(
          swatchColour(base::stringValue(base::member(dicCarColorValues_, name))));
    }
    // The second colour is white and needs an edge to show on the white button.
    if (i == 1) {
      swatch->layer()->setBorderWidth(0.5);
      swatch->layer()->setBorderColor(rows::kTitleColour);
    }
    // The swatch and the label lie on top of the button; with interaction off, a tap on them
    // reaches the button.
    swatch->setUserInteractionEnabled(false);
    button->addSubview(swatch);
    // The swatch ends at 7 + 13 = 20, so the label starts at 25 and has 40 points.
    const double labelX = swatch->frame().maxX() + 5;
    auto label = ui::Label::create({labelX, 0, kColourWidth - labelX, kColourHeight});
    label->setFont(ui::Font::systemFont(12));
    label->setTextColor(rows::kValueColour);
    label->setText(name);
    label->setUserInteractionEnabled(false);
    button->addSubview(label);
    vShowColor_->addSubview(button);
    // Pushed in list order, because onClickColour derives the colour id from the position. The
    // label is kept as well, since it is a separate view whose colour must be changed by hand.
    colourButtons_.push_back({button, label});
  }
  if (!colourButtons_.empty()) {
    // Ends the scrolling area 10 points after the last button; with ten colours that is 720 + 65 +
    // 10 = 795.
    vShowColor_->setContentSize(
        {colourButtons_.back().button->frame().maxX() + 10, vShowColor_->bounds().height()});
  }
}

// A tap toggles the colour: selecting one clears the others, and tapping the selected one again
// leaves none chosen.
void TQSaleCarView::onClickColour(ui::Control& sender) {
  setTitleGrey("颜色");
  const bool selected = !sender.isSelected();
  sender.setSelected(selected);
  for (std::size_t i = 0; i < colourButtons_.size(); ++i) {
    auto& [button, label] = colourButtons_[i];
    if (button.get() == &sender) {
      label->setTextColor(selected ? kWhite : rows::kValueColour);
      // Ids count from 1 while positions count from 0, so the third button stores 3. Taking the
      // choice back stores null.
      mCarInfoEdit_->set(&TQCarInfoEditModel::colorid, selected ? base::Json(i + 1) : base::Json());
    } else if (selected) {
      // Needed only when a colour was selected; after a deselection the other buttons are already
      // clear.
      button->setSelected(false);
      label->setTextColor(rows::kValueColour);
    }
  }
}
