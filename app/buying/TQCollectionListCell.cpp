/*
 * Lays out and fills one row of the purchase list. One function turns an entry, its row number and
 * a width into texts and frames, and both the height query and the fill of a cell read that
 * result, so the height reserved for a row fits the card drawn in it. Labels are made once per
 * cell, while the card's edge lines are made anew on each fill and found again by tag. Widths come
 * from the value given at creation, not from the cell's current bounds.
 */
#include "app/buying/TQCollectionListCell.h"

#include <limits>
#include <vector>

#include "app/buying/BuyingViews.h"
#include "app/core/util/StringUtil.h"
#include "app/records/TQFavoritesModel.h"
#include "app/uikit/ViewUtil.h"
#include "platform/base/text.h"
#include "platform/base/value.h"
#include "platform/ui/font.h"
#include "platform/ui/label.h"


namespace {

using namespace buying_views;

constexpr int kTopLineTag = 100;
constexpr int kCollectionBottomLineTag = 101;
constexpr double kRowGap = 10;
constexpr double kCardMargin = 15;

// Measures the title, price and tags; initWithFrame gives those labels the same size 15. Change
// one without the other and the frames no longer fit the text.
const ui::Font& titleFont() {
  static const ui::Font font = ui::Font::systemFont(15);
  return font;
}
const ui::Font& subtitleFont() {
  static const ui::Font font = ui::Font::systemFont(13);
  return font;
}

// The frames of one entry's card for a width; the row and its height both come from here.
struct CardLayout {
  std::string title, subtitle, kind, price, tags;
  ui::Rect titleFrame, subtitleFrame, kindFrame, priceFrame, tagsFrame;
  double gap = 0;
  double cardHeight = 0;
};

// Counts UTF-16 units: "2011-05-01" gives "2011", and a text of four units or fewer comes back
// whole.
std::string year(const std::string& registration) {
  return base::utf16Length(registration) > 4 ? base::utf16Substring(registration, {0, 4})
                                             : registration;
}

ui::Size wrapped(const std::string& text, double width) {
  return StringUtil::sizeWithFontEX(text, titleFont(),
                                    {width, std::numeric_limits<double>::max()});
}

// Works from the top down in the card's own coordinates, each frame placed from the ones before;
// the gap above the card is kept apart in `gap`.
CardLayout layoutCard(const TQFavoritesModel& entry, long index, double w) {
  CardLayout card;
  card.gap = index == 0 ? 0 : kRowGap;
  card.title = entry.name.value_or("");
  card.titleFrame = {{kCardMargin, 13}, wrapped(card.title, w - 2 * kCardMargin)};
  card.subtitle = entry.mileage.value_or("") + "万公里/" +
                  year(entry.registrationDate.value_or("")) + "年";
  card.subtitleFrame = {{kCardMargin, card.titleFrame.maxY() + 15},
                        StringUtil::sizeWithFontEX(card.subtitle, subtitleFont())};
  card.kind = base::integerValue(entry.isDealer) == 1 ? "个人车" : "商家车";
  const ui::Size kind = StringUtil::sizeWithFontEX(card.kind, subtitleFont());
  card.kindFrame = {{w / 2 - kind.width / 2, card.subtitleFrame.midY() - kind.height / 2}, kind};
  card.price = "￥ " + entry.price.value_or("") + "万";
  const ui::Size price = StringUtil::sizeWithFontEX(card.price, titleFont());
  card.priceFrame = {{w - kCardMargin - price.width, card.kindFrame.midY() - price.height / 2},
                     price};
  card.tags = TQCollectionListCell::tagsText(entry);
  if (card.tags.empty()) {
    card.cardHeight = card.priceFrame.maxY() + 11;
  } else {
    // The 25 is split by the dividing line, which setFavoriteModel draws 11 below the price; that
    // leaves 14 above the tags, the same as below them.
    card.tagsFrame = {{kCardMargin, card.priceFrame.maxY() + 25},
                      wrapped(card.tags, w - 2 * kCardMargin)};
    card.cardHeight = card.tagsFrame.maxY() + 14;
  }
  return card;
}

}  // namespace

std::shared_ptr<TQCollectionListCell> TQCollectionListCell::create(
    const std::string& reuseIdentifier, double width) {
  return ui::makeView<TQCollectionListCell>({0, 0, width, 44}, reuseIdentifier, width);
}

TQCollectionListCell::TQCollectionListCell(std::string reuseIdentifier, double width)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)),
      width_(width) {}

void TQCollectionListCell::initWithFrame(const ui::Rect& frame) {
  ui::TableViewCell::initWithFrame(frame);
  setBackgroundColor(ui::Color::clear());
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  bgView_ = ui::View::create();
  bgView_->setBackgroundColor(ui::Color::white());
  contentView()->addSubview(bgView_);
  // Labels go into the card, not the cell, so moving the card by its gap moves them all; `lines`
  // lifts the line limit for the two texts measured by wrapped().
  auto label = [this](double size, const ui::Color& colour, bool lines) {
    auto made = ui::Label::create();
    made->setFont(ui::Font::systemFont(size));
    made->setTextColor(colour);
    made->setBackgroundColor(ui::Color::clear());
    if (lines) made->setNumberOfLines(0);
    bgView_->addSubview(made);
    return made;
  };
  titleLb_ = label(15, kDark, true);
  subTitleLb_ = label(13, kGrey, false);
  typeLb_ = label(13, kGrey, false);
  priceLb_ = label(15, kOrange, false);
  tipsLb_ = label(15, kOrange, true);
  lineView_ = ViewUtil::initLineWithFrame<ui::View>({}, kLine);
  bgView_->addSubview(lineView_);
}

// Joins quote and tips with commas, then swaps each comma for four spaces: quote "5.2" and tips
// "A,B" first make "卖家报价5.2万,A,B,", whose last comma is dropped before the split.
std::string TQCollectionListCell::tagsText(const TQFavoritesModel& entry) {
  std::string joined;
  if (!entry.bookPrice.value_or("").empty()) joined += "卖家报价" + *entry.bookPrice + "万,";
  if (!entry.tips.value_or("").empty()) joined += *entry.tips + ",";
  if (!joined.empty()) joined.pop_back();
  if (joined.empty()) return joined;
  std::string text;
  std::size_t start = 0;
  for (std::size_t comma = joined.find(','); ; comma = joined.find(',', start)) {
    // At the last piece `comma` is npos, so the count is larger than what remains and substr stops
    // at the end of the text.
    text += (start == 0 ? "" : "    ") + joined.substr(start, comma - start);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return text;
}

double TQCollectionListCell::GetCollectionListCell(const TQFavoritesModel& entry, long index,
                                                   double width) {
  const CardLayout card = layoutCard(entry, index, width);
  return card.gap + card.cardHeight;
}

void TQCollectionListCell::setFavoriteModel(std::shared_ptr<TQFavoritesModel> entry, long index) {
  favoriteModel_ = std::move(entry);
  // A reused cell still carries the lines of its last fill, so they go first, even when the new
  // entry is null.
  for (const int tag : {kTopLineTag, kCollectionBottomLineTag}) {
    while (auto line = bgView_->viewWithTag(tag)) line->removeFromSuperview();
  }
  if (!favoriteModel_) return;
  const double w = width_;
  const CardLayout card = layoutCard(*favoriteModel_, index, w);
  // The first row of a section needs no top line: it touches the header, which draws its own lower
  // edge.
  if (card.gap > 0) {
    auto top = ViewUtil::initLineWithFrame<ui::View>({0, 0, w, hairline()}, kLine);
    top->setTag(kTopLineTag);
    bgView_->addSubview(top);
  }
  titleLb_->setText(card.title);
  titleLb_->setFrame(card.titleFrame);
  subTitleLb_->setText(card.subtitle);
  subTitleLb_->setFrame(card.subtitleFrame);
  typeLb_->setText(card.kind);
  typeLb_->setFrame(card.kindFrame);
  priceLb_->setText(card.price);
  priceLb_->setFrame(card.priceFrame);
  lineView_->setFrame({kCardMargin, card.priceFrame.maxY() + 11, w - kCardMargin, hairline()});
  lineView_->setHidden(card.tags.empty());
  tipsLb_->setText(card.tags);
  tipsLb_->setFrame(card.tagsFrame);
  tipsLb_->setHidden(card.tags.empty());
  // Starting the card at the gap leaves a clear strip above it, where the background behind the
  // row shows.
  bgView_->setFrame({0, card.gap, w, card.cardHeight});
  auto bottom = ViewUtil::initLineWithFrame<ui::View>(
      {0, card.cardHeight - hairline(), w, hairline()}, kLine);
  bottom->setTag(kCollectionBottomLineTag);
  bgView_->addSubview(bottom);
}
