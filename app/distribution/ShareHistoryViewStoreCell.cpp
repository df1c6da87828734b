/*
 * Lays out a shop share inside the history card's box: a logo with two single-height lines of text
 * to its right. The views are made once in initWithFrame, after the base class has made the box,
 * and makeViewWithModel writes the share's values into them after the base has set the time and
 * badge.
 */
#include "app/distribution/ShareHistoryViewStoreCell.h"

#include "app/distribution/TQShareHistoryModel.h"
#include "platform/ui/font.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"

namespace {

constexpr double kStoreLogoX = 5;
constexpr double kStoreTextGap = 5;
constexpr double kStoreTitleY = 10;
constexpr double kStoreLineHeight = 15;
constexpr double kStoreLineGap = 6;

}  // namespace

std::shared_ptr<ShareHistoryViewStoreCell> ShareHistoryViewStoreCell::create(
    ui::TableViewCellStyle style, const std::string& reuseIdentifier, double cellWidth) {
  return ui::makeView<ShareHistoryViewStoreCell>({0, 0, cellWidth, kRowHeight}, style,
                                                 reuseIdentifier, cellWidth);
}

ShareHistoryViewStoreCell::ShareHistoryViewStoreCell(ui::TableViewCellStyle style,
                                                     std::string reuseIdentifier, double width)
    : ShareHistoryViewCell(style, std::move(reuseIdentifier), width, "店铺分享",
                           ui::Color::fromRGB(76, 217, 100)) {}

void ShareHistoryViewStoreCell::initWithFrame(const ui::Rect& frame) {
  ShareHistoryViewCell::initWithFrame(frame);
  // Made first because the text's x is taken from its right edge: 5 + 44 + 5 = 54.
  ivLogo_ = addThumbnail(kStoreLogoX);
  const double x = ivLogo_->frame().maxX() + kStoreTextGap;
  // Leaves 5 free at the right: in a box 282 wide the text is 282 - 44 - 15 = 223 wide and ends at
  // 277.
  const double textWidth = vBox()->frame().width() - kThumbSide - 15;
  labTitle_ = ui::Label::create({x, kStoreTitleY, textWidth, kStoreLineHeight});
  labTitle_->setFont(ui::Font::systemFont(15));
  labTitle_->setTextColor(ui::Color::fromRGB(51, 51, 51));
  vBox()->addSubview(labTitle_);
  // The second line starts at 10 + 15 + 6 = 31 and ends at 46, inside the box's height of 54.
  labContent_ = ui::Label::create({x, kStoreTitleY + kStoreLineHeight + kStoreLineGap, textWidth, kStoreLineHeight});
  labContent_->setFont(ui::Font::systemFont(12));
  labContent_->setTextColor(ui::Color::fromRGB(141, 142, 144));
  vBox()->addSubview(labContent_);
}

void ShareHistoryViewStoreCell::makeViewWithModel(const TQShareHistoryModel& share) {
  ShareHistoryViewCell::makeViewWithModel(share);
  const std::string logo = base::stringValue(share.dealerlogo);
  if (!logo.empty()) loadThumbnail(*ivLogo_, logo);
  labTitle_->setText(base::stringValue(share.dealername));
  labContent_->setText(base::stringValue(share.content));
}
