/*
 * Draws one row of saved filter conditions: brands with a count badge, one or two lines of
 * conditions, and a subscribe area on the right. initWithFrame() creates the parts without
 * positions, and makeView() fills and places them for an entry, so it must run each time the cell
 * gets another entry. rowHeight() decides the height from the same entry, and makeView() lays out
 * against that result, so the table should use it for its rows too. The label's text doubles as
 * the subscribed state that a tap reports.
 */
#include "app/buying/TQMultiFilterHistoryCell.h"

#include <algorithm>
#include <vector>

#include "app/buying/BuyingViews.h"
#include "app/uikit/ViewUtil.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"


namespace {

using namespace buying_views;

constexpr const char* kPartSeparator = "，";
const ui::Color kHistoryLine = ui::Color::fromRGB(220, 223, 228);
const ui::Color kConditionGrey = ui::Color::fromRGB(146, 146, 146);
const ui::Color kBadgeGrey = ui::Color::fromRGB(206, 206, 206);
constexpr double kHistoryMargin = 15;

// Splits at the full-width comma and steps over its whole byte length, since it takes several
// bytes in UTF-8. The result has at least one part: empty text gives one empty part, and "A，B"
// gives "A" and "B".
std::vector<std::string> partsOf(const std::string& text) {
  std::vector<std::string> parts;
  const std::string separator = kPartSeparator;
  std::size_t start = 0;
  for (std::size_t at = text.find(separator); at != std::string::npos;
       at = text.find(separator, start)) {
    parts.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  parts.push_back(text.substr(start));
  return parts;
}

bool severalTails(const TQMultiFilterHistory::Conditions& entry) {
  return entry.tailTitle.find(kPartSeparator) != std::string::npos;
}

// The clear background lets the row's highlight colour show through the text.
std::shared_ptr<ui::Label> historyLabel(double size, const ui::Color& colour) {
  auto label = ui::Label::create();
  label->setFont(ui::Font::systemFont(size));
  label->setTextColor(colour);
  label->setBackgroundColor(ui::Color::clear());
  return label;
}

}  // namespace

std::shared_ptr<TQMultiFilterHistoryCell> TQMultiFilterHistoryCell::create(
    const std::string& reuseIdentifier, double width) {
  // The width is passed twice, for the frame and for the layout in makeView(). The height 95 is
  // that of the tallest row and is just a start value.
  return ui::makeView<TQMultiFilterHistoryCell>({0, 0, width, 95}, reuseIdentifier, width);
}

TQMultiFilterHistoryCell::TQMultiFilterHistoryCell(std::string reuseIdentifier, double width)
    : ui::SwipeableTableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)),
      width_(width) {}

void TQMultiFilterHistoryCell::initWithFrame(const ui::Rect& frame) {
  ui::SwipeableTableViewCell::initWithFrame(frame);
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  contentView()->setBackgroundColor(ui::Color::white());
  labBrand_ = historyLabel(14, kDark);
  labBrandCount_ = historyLabel(10, kBadgeGrey);
  labBrandCount_->setTextAlignment(ui::TextAlignment::Center);
  labBrandCount_->layer()->setBorderWidth(hairline());
  labBrandCount_->layer()->setBorderColor(kBadgeGrey);
  // Half the badge's height of 15, which gives it round ends.
  labBrandCount_->layer()->setCornerRadius(7.5);
  labFilter_ = historyLabel(12, kConditionGrey);
  labFilterOther_ = historyLabel(12, kConditionGrey);
  viAttention_ = ui::ImageView::create(ui::Image::named("screening_record_subscribe"));
  labAttention_ = historyLabel(12, ui::Color::fromRGB(119, 119, 119));
  labAttention_->setTextAlignment(ui::TextAlignment::Center);
  attentionLine_ = ViewUtil::initLineWithFrame<ui::View>({}, kHistoryLine);
  btnAttention_ = ui::Button::create();
  btnAttention_->addTarget(this, &TQMultiFilterHistoryCell::onClickBtnAttention,
                           ui::ControlEvent::TouchUpInside);
  vLine_ = ViewUtil::initLineWithFrame<ui::View>({}, kHistoryLine);
  // The button comes after the icon and text, so it lies above them and takes taps over the whole
  // subscribe area.
  for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{
           labBrand_, labBrandCount_, labFilter_, labFilterOther_, viAttention_, labAttention_,
           attentionLine_, btnAttention_, vLine_})
    contentView()->addSubview(part);
}

// Several tail conditions need a third line and give 95, whatever the subtitle is. Otherwise a row
// with a subtitle is 70 high and one with brands alone 55.
double TQMultiFilterHistoryCell::rowHeight(const TQMultiFilterHistory::Conditions& entry) {
  if (severalTails(entry)) return 95;
  return entry.subTitle.empty() ? 55 : 70;
}

void TQMultiFilterHistoryCell::makeView(const TQMultiFilterHistory::Conditions& entry,
                                        bool subscribed) {
  const double w = width_;
  const double h = rowHeight(entry);
  const double areaX = w - kAttentionWidth;

  // The subscribe area: icon over text, or the text alone once subscribed.
  const ui::Size icon = viAttention_->image() ? viAttention_->image()->size() : ui::Size{};
  labAttention_->setText(subscribed ? kSubscribedText : kSubscribeText);
  viAttention_->setHidden(subscribed);
  if (subscribed) {
    labAttention_->setFrame({areaX, 0, kAttentionWidth, h});
  } else {
    // Centres icon, gap of 7 and text of 20 as one block. An icon 20 high in a row of 95 starts at
    // 24, and the text runs from 51 to 71, leaving 24 below.
    const double top = (h - icon.height - 7 - 20) / 2;
    viAttention_->setFrame({areaX + (kAttentionWidth - icon.width) / 2, top, icon.width,
                            icon.height});
    labAttention_->setFrame({areaX, viAttention_->frame().maxY() + 7, kAttentionWidth, 20});
  }
  attentionLine_->setFrame({areaX, 17, hairline(), h - 34});
  btnAttention_->setFrame({areaX, 0, kAttentionWidth, h});

  // The brands: the first, and how many there are when several.
  const auto brands = partsOf(entry.title);
  // The exact comparison works because rowHeight() returns this very constant; a change to the
  // one-line height there must be made here too.
  const double top = h == 55 ? 20 : 15;
  const bool counted = brands.size() >= 2;
  // Two to nine brands fit a badge 15 wide; from ten on the second digit needs 22.5.
  const double badgeWidth = !counted ? 0 : brands.size() < 10 ? 15 : 22.5;
  // An empty title still yields one part, so it shows the text for all brands and no badge.
  labBrand_->setText(entry.title.empty() ? kAllBrands : brands.front());
  labBrand_->sizeToFit();
  // A long name is cut short so that the badge stays clear of the subscribe area. With a badge of
  // 22.5 the name ends at most at areaX - 37.5, and the badge, 5 further on, ends at areaX - 10.
  const double brandWidth =
      std::min(labBrand_->frame().width(), areaX - 15 - badgeWidth - kHistoryMargin);
  labBrand_->setFrame({kHistoryMargin, top, brandWidth, labBrand_->frame().height()});
  // Both the hidden state and the text are set in either case, because a reused cell still carries
  // the previous entry's values.
  labBrandCount_->setHidden(!counted);
  labBrandCount_->setText(counted ? std::to_string(brands.size()) : std::string());
  labBrandCount_->setFrame({labBrand_->frame().maxX() + 5, labBrand_->center().y - 7.5,
                            badgeWidth, 15});

  labFilter_->setText(entry.subTitle);
  labFilter_->sizeToFit();
  labFilter_->setFrame({kHistoryMargin, labBrand_->frame().maxY() + 13,
                        std::min(labFilter_->frame().width(), areaX - 2 * kHistoryMargin),
                        labFilter_->frame().height()});
  // The tail line appears under the same condition that makes rowHeight() return 95; in a lower
  // row there would be no room for it.
  labFilterOther_->setHidden(!severalTails(entry));
  labFilterOther_->setText(severalTails(entry) ? entry.tailTitle : std::string());
  labFilterOther_->setFrame({kHistoryMargin, labFilter_->frame().maxY() + 10,
                             areaX - 2 * kHistoryMargin, 15});
  vLine_->setFrame({0, h - hairline(), w, hairline()});
}

void TQMultiFilterHistoryCell::onClickBtnAttention() {
  // Passes whether the entry is subscribed at the moment of the tap, read from the text makeView()
  // set. The label does not change here, so the row needs another makeView() to show a new state.
  if (blockAttention_) blockAttention_(labAttention_->text() != kSubscribeText);
}

void TQMultiFilterHistoryCell::setHighlighted(bool highlighted, bool animated) {
  ui::SwipeableTableViewCell::setHighlighted(highlighted, animated);
  // The selection style is None, so the cell paints its own feedback for a press and restores
  // white afterwards.
  contentView()->setBackgroundColor(highlighted ? ui::Color::fromRGB(240, 240, 240)
                                                : ui::Color::white());
}
