/*
 * Shows one filter of the multi-filter screen as a table row: a title with either a switch or a
 * summary of the chosen options, followed by an arrow or a count badge. initWithFrame creates all
 * the parts once, and makeCellWithModel then fills them and decides which are visible for the
 * given item. The cell holds on to that item, and a flipped switch writes straight into it before
 * the delegate is told.
 */
#include "app/market/TQMultiFilterCell.h"

#include <vector>

#include "app/core/util/ConfigValues.h"
#include "app/market/TQFilterItemModelUtil.h"
#include "app/records/TQFilterBaseModel.h"
#include "app/records/TQFilterItemModel.h"
#include "app/uikit/ViewUtil.h"
#include "platform/device/device_profile.h"
#include "platform/device/services.h"
#include "platform/ui/badge_view.h"
#include "platform/ui/delegate_check.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "platform/ui/switch_control.h"

QV_REGISTER_CLASS(TQMultiFilterCell)

namespace {

// Items of this type show the switch in place of the summary, arrow and badge.
constexpr long long kSwitchType = 3;
// Rows of this type keep their background when pressed.
constexpr long long kPlainType = 7;
constexpr const char* kCustomTitle = "自定义";
const ui::Color kTitleColor = ui::Color::fromRGB(51, 51, 51);
const ui::Color kChosenColor = ui::Color::fromRGB(11, 149, 255);
const ui::Color kNothingColor = ui::Color::fromRGB(119, 119, 119);
const ui::Color kBadgeColor = ui::Color::fromRGB(170, 170, 170);
const ui::Color kFilterCellLineColor = ui::Color::fromRGB(220, 223, 228);

}  // namespace

std::shared_ptr<TQMultiFilterCell> TQMultiFilterCell::create(ui::TableViewCellStyle style,
                                                             const std::string& reuseIdentifier) {
  const double width = ui::Screen::main().bounds().width();
  return ui::makeView<TQMultiFilterCell>({0, 0, width, kRowHeight}, style, reuseIdentifier);
}

void TQMultiFilterCell::initWithFrame(const ui::Rect& frame) {
  ui::TableViewCell::initWithFrame(frame);
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  const double width = ui::Screen::main().bounds().width();
  const double pixel = ui::Screen::main().hairline();
  auto content = contentView();

  labTitle_ = ViewUtil::initWithClearFrame<ui::Label>({15, 0, 77.5, kRowHeight});
  labTitle_->setFont(ui::Font::systemFont(15));
  labTitle_->setTextColor(kTitleColor);
  content->addSubview(labTitle_);

  // On a screen 320 wide the label is 181.5 wide and ends at 287.5, clear of the arrow, which
  // starts at 296.5.
  labDesc_ = ViewUtil::initWithClearFrame<ui::Label>({106, 0, width - 106 - 25 - 7.5, kRowHeight});
  labDesc_->setFont(ui::Font::systemFont(15));
  labDesc_->setTextColor(kChosenColor);
  labDesc_->setTextAlignment(ui::TextAlignment::Right);
  labDesc_->setLineBreakMode(ui::LineBreakMode::TruncateTail);
  content->addSubview(labDesc_);

  vArrowImage_ = ui::ImageView::create(ui::Image::named("arrow"));
  vArrowImage_->setFrame({width - 15 - 8.5, 0, 8.5, kRowHeight});
  vArrowImage_->setContentMode(ui::ContentMode::Center);
  content->addSubview(vArrowImage_);

  vBadge_ = ui::BadgeView::create(content, ui::BadgeAlignment::CenterRight);
  vBadge_->setBadgePositionAdjustment({-20, 0});
  vBadge_->setBadgeTextColor(kBadgeColor);
  vBadge_->setBadgeTextFont(ui::Font::systemFont(10));
  vBadge_->setBadgeBackgroundColor(ui::Color::clear());
  vBadge_->setBadgeStrokeColor(kBadgeColor);
  vBadge_->setBadgeStrokeWidth(pixel);
  vBadge_->setHidden(true);

  btnSwitch_ = ui::Switch::create({width - 15 - 51, 6.5, 51, 31});
  btnSwitch_->setOnTintColor(ui::Color::fromRGB(88, 219, 119));
  btnSwitch_->setHidden(true);
  btnSwitch_->addTarget(this, &TQMultiFilterCell::switchValueChanged,
                        ui::ControlEvent::ValueChanged);
  content->addSubview(btnSwitch_);

  vLine_ = ViewUtil::initLineWithFrame<ui::View>({15, kRowHeight - pixel, width - 15, pixel},
                                                 kFilterCellLineColor);
  content->addSubview(vLine_);
}

void TQMultiFilterCell::setDelegate(std::shared_ptr<TQMultiFilterCellDelegate> delegate) {
  ui::checkDelegateHeld(delegate, "TQMultiFilterCell::setDelegate");
  delegate_ = delegate;
}

// Joins the titles of the selected options with "，". The number of titles goes to titleCount when
// the caller passes one, so text and badge come from the same list.
std::string TQMultiFilterCell::summaryOfItem(const TQFilterItemModel& item, size_t* titleCount) {
  std::vector<std::string> titles;
  TQFilterItemModelUtil::selectedItemTitleArray(titles, item);
  // A leading kUnlimited is dropped once a real choice follows it: kUnlimited, A, B gives "A，B"
  // and a count of 2. On its own it stays and becomes the text.
  if (titles.size() >= 2 && titles.front() == kUnlimited) titles.erase(titles.begin());
  if (titleCount) *titleCount = titles.size();
  std::string text;
  for (size_t i = 0; i < titles.size(); ++i) text += (i ? "，" : "") + titles[i];
  // The range text replaces the custom title just when that is the sole choice; beside other
  // titles it stays as a word in the list.
  if (text != kCustomTitle) return text;
  const auto chosen = TQFilterItemModelUtil::selectedSubItemsOfParentFilterItem(item);
  if (chosen.empty()) return text;
  const auto& option = *chosen.front();
  return ConfigValues::filterDefinition()->config->customRangeText(option.key.value_or(""),
                                                                   option.value.value_or(""));
}

void TQMultiFilterCell::makeCellWithModel(const std::shared_ptr<TQFilterItemModel>& item,
                                          ui::IndexPath, unsigned filterStyle) {
  mItem_ = item;
  if (!item) return;
  labTitle_->setText(item->title.value_or(""));
  const bool isSwitch = item->itemType() == kSwitchType;
  if (isSwitch) {
    // For this item under style 4 the choice is cleared in the model too, not just on screen, and
    // the switch is locked in the off position.
    if (filterStyle == 4 && item->key == "dealertype") {
      item->selected = 0;
      btnSwitch_->setOn(false, false);
      btnSwitch_->setEnabled(false);
    } else {
      // Enabled again explicitly, because a reused cell may have been locked by the branch above.
      btnSwitch_->setEnabled(true);
      btnSwitch_->setOn(item->selected == 1, false);
    }
  }
  // Visibility is set for both kinds of row each time, since a reused cell may last have shown the
  // other kind.
  labDesc_->setHidden(isSwitch);
  vArrowImage_->setHidden(isSwitch);
  btnSwitch_->setHidden(!isSwitch);

  size_t count = 0;
  const std::string text = summaryOfItem(*item, &count);
  labDesc_->setText(text);
  // Grey marks the two texts that stand for no restriction; a real choice is blue.
  labDesc_->setTextColor(text == kUnlimited || text == kNationwide ? kNothingColor : kChosenColor);
  // The badge appears from two titles on and takes the arrow's place.
  const bool badged = !isSwitch && count >= 2;
  vBadge_->setBadgeText(badged ? std::optional<std::string>(std::to_string(count)) : std::nullopt);
  vBadge_->setHidden(!badged);
  // Has to follow the general visibility lines above and skip switch rows; without the check a
  // switch row, which has no badge, would get its arrow back.
  if (!isSwitch) vArrowImage_->setHidden(badged);
}

void TQMultiFilterCell::switchValueChanged(ui::Control& sender) {
  auto* control = dynamic_cast<ui::Switch*>(&sender);
  // A locked switch or a cell without an item changes nothing and tells nobody.
  if (!control || !control->isEnabled() || !mItem_) return;
  control->setOn(control->isOn(), true);
  // Written before the delegate call, so the listener already finds the new value in the item.
  mItem_->selected = control->isOn() ? 1 : 0;
  if (auto listener = delegate()) listener->multiFilterCell(*this, mItem_, control->isOn(), key_);
}

// Paints the pressed state by hand, as the selection style is None. Ordinary rows turn to the line
// colour while pressed and back to white afterwards.
void TQMultiFilterCell::setHighlighted(bool highlighted, bool animated) {
  ui::TableViewCell::setHighlighted(highlighted, animated);
  if (!mItem_ || !contentView()) return;
  const long long type = mItem_->itemType();
  if (type == kSwitchType) {
    // Switch rows show no pressed colour; on a Pad their background is set to white on each
    // change, elsewhere it is left alone.
    if (device::Services::profile().idiom == device::UserInterfaceIdiom::Pad)
      contentView()->setBackgroundColor(ui::Color::white());
    return;
  }
  if (type == kPlainType) return;
  contentView()->setBackgroundColor(highlighted ? kFilterCellLineColor : ui::Color::white());
}
