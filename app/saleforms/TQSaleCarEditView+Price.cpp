// The price card of the edit form: the asking price with the reference-price band under it, the
// transfer fee and sale-to-dealers switches, and the wholesale price other dealers see.

#include "app/records/TQCarInfoEditModel.h"
#include "app/saleforms/SaleCarEditRows.h"
#include "app/saleforms/TQSaleCarEditView.h"
#include "platform/base/value.h"
#include "platform/ui/attributed_string.h"
#include "platform/ui/font.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text_switch.h"
#include "platform/web/web_view.h"

namespace rows = sale_edit_rows;

namespace {

constexpr double kPriceRowHeight = 51;
constexpr double kPriceTitleWidth = 95;
constexpr double kSwitchBoxWidth = 82;
constexpr double kSubtitleSize = 12;

// A title whose second line (after "\n") is in the smaller font.
std::shared_ptr<ui::Label> twoLineTitle(const std::string& first, const std::string& second,
                                        double width) {
  auto label = rows::title(first, {0, 0, width, kPriceRowHeight});
  label->setNumberOfLines(2);
  ui::AttributedString text(first);
  ui::TextAttributes small;
  small.font = ui::Font::systemFont(kSubtitleSize);
  text.append(ui::AttributedString("\n" + second, small));
  // Just the second part carries a font of its own; the attributed text then replaces the plain
  // title set above.
  label->setAttributedText(text);
  return label;
}

// The switch of a yes/no row, centred in a box as high as the row; it carries the row's tag.
std::shared_ptr<ui::View> switchBox(int tag, const char* onText, const char* offText,
                                    const base::Json& flag) {
  auto box = ui::View::create({0, 0, kSwitchBoxWidth, kPriceRowHeight});
  auto toggle = ui::TextSwitch::create(
      {0, (kPriceRowHeight - ui::TextSwitch::kSize.height) / 2, 0, 0}, onText, offText);
  toggle->setTag(tag);
  toggle->setOn(base::boolValue(flag));
  box->addSubview(toggle);
  return box;
}

}  // namespace

// vCarLicense_ must have its final height, as this card is placed 15 under it. y runs down the
// rows and becomes the card's height at the end: price, band, fee, dealers and wholesale price
// make 5 * 51 = 255.
void TQSaleCarEditView::initCarPriceView() {
  vCarPrice_ = makeCard(vCarLicense_->frame().maxY() + 15);
  ui::View& card = *vCarPrice_;
  const double width = card.bounds().width();
  const auto delegate = std::static_pointer_cast<TQSaleCarEditView>(self());
  const auto& car = *mCarInfoEdit_;
  double y = 0;

  auto price = rows::field({17, y, width - 20, kPriceRowHeight}, delegate, kTagPrice);
  // A price for which positiveTwoDecimals gives nothing leaves the field without text.
  if (auto text = rows::positiveTwoDecimals(car.bookprice)) price->setText(*text);
  rows::dress(*price, rows::title("预售价格", {0, 0, kPriceTitleWidth, kPriceRowHeight}),
              rows::unitView("万元", kPriceRowHeight));
  card.addSubview(price);
  const ui::Rect priceFrame = price->frame();
  // The band lies within the second row: it starts 4 under the price at 55, is 41 high and ends at
  // 96, before the line at 102.
  wvReferencePrice_ = web::WebView::create(
      {9, priceFrame.maxY() + 4, priceFrame.width() + 10, priceFrame.height() - 10});
  wvReferencePrice_->setOpaque(false);
  // The band shows a short text of two lines, so it gets no scrolling of its own.
  wvReferencePrice_->scrollView()->setScrollEnabled(false);
  wvReferencePrice_->scrollView()->setShowsVerticalScrollIndicator(false);
  card.addSubview(wvReferencePrice_);
  // Must follow the creation of the web view, since loadReferencePrice returns at once without it.
  // The null sets the no-data text until a query answers.
  loadReferencePrice(nullptr);
  rows::addLine(card, {17, priceFrame.maxY(), width - 17, rows::hairlineWidth()});
  // The band takes a row of its own under the price.
  y += 2 * kPriceRowHeight;
  rows::addLineAbove(card, y);

  // A field serves as the row here, with the switch where the price rows have their unit.
  auto fee = rows::field({17, y, width - 20, kPriceRowHeight}, delegate, kTagTransferFee);
  rows::dress(*fee, rows::title("过户费用", {0, 0, kPriceTitleWidth, kPriceRowHeight}),
              switchBox(kTagTransferFee, "包含", "不含", car.isincludetransferfee));
  card.addSubview(fee);
  y += kPriceRowHeight;
  rows::addLineAbove(card, y);

  auto dealers = rows::field({17, y, width - 20, kPriceRowHeight}, delegate, kTagSellDealer);
  // The title is 20 wider than in the other rows, and the value line starts 30 further right to
  // match.
  auto dealersLine = rows::dress(
      *dealers, twoLineTitle("允许出售给同行", "将出现在同行交易里", kPriceTitleWidth + 20),
      switchBox(kTagSellDealer, "是", "否", car.isSellDealer), rows::kValueLineX + 30);
  dealersLine->setHidden(true);
  card.addSubview(dealers);
  y += kPriceRowHeight;
  rows::addLineAbove(card, y);

  auto wholesale = rows::field({17, y, width - 20, kPriceRowHeight}, delegate, kTagWholesalePrice);
  if (auto text = rows::positiveTwoDecimals(car.pifaprice)) wholesale->setText(*text);
  rows::dress(*wholesale, twoLineTitle("批发价", "仅同行交易可见", kPriceTitleWidth),
              rows::unitView("万元", kPriceRowHeight), 110);
  card.addSubview(wholesale);
  y += kPriceRowHeight;
  rows::addLineAbove(card, y);

  // Set last, when y is known; the origin given by makeCard is kept.
  card.setFrame({card.frame().origin, {width, y}});
}
