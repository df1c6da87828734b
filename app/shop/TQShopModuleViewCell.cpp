/*
 * Draws a tool tile whose parts all take their place from the icon. initWithFrame makes the views
 * with stand-by content, refreshDataWithDict fills them from an entry, and refreshBadgeNum sets
 * the count. The order matters: refreshDataWithDict hides the badge, so the count has to be set
 * after it. Changes of content or top distance only ask for a layout, and layoutSubviews then
 * computes the frames.
 */
#include "app/shop/TQShopModuleViewCell.h"

#include <algorithm>
#include <string>

#include "platform/base/value.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"

QV_REGISTER_CLASS(TQShopModuleViewCell)

namespace {
constexpr double kTitleGap = 9;
constexpr double kNewGap = 3;
constexpr double kBadgeHeight = 15;
constexpr double kBadgeWideWidth = 24;
constexpr double kBadgeOverlap = 5;
const ui::Color kModuleRed = ui::Color::fromRGB(255, 74, 74);
}  // namespace

void TQShopModuleViewCell::initWithFrame(const ui::Rect& frame) {
  CollectionViewCell::initWithFrame(frame);
  setBackgroundColor(ui::Color::white());
  ivIcon_ = ui::ImageView::create(ui::Image::named("shop_fenxiang"));
  contentView()->addSubview(ivIcon_);

  labName_ = ui::Label::create();
  labName_->setTextAlignment(ui::TextAlignment::Center);
  labName_->setTextColor(ui::Color::fromRGB(51, 51, 51));
  labName_->setFont(ui::Font::systemFont(12));
  labName_->setText("店铺分享");
  contentView()->addSubview(labName_);

  labBadge_ = ui::Label::create({0, 0, kBadgeWideWidth, kBadgeHeight});
  labBadge_->setTextColor(ui::Color::white());
  labBadge_->setFont(ui::Font::systemFont(10));
  labBadge_->setTextAlignment(ui::TextAlignment::Center);
  labBadge_->setBackgroundColor(kModuleRed);
  // Half the height, 7.5, makes the badge a circle at width 15 and a pill at width 24; clipping
  // cuts the background to that shape.
  labBadge_->layer()->setCornerRadius(kBadgeHeight / 2);
  labBadge_->setClipsToBounds(true);
  labBadge_->setHidden(true);
  contentView()->addSubview(labBadge_);

  labNew_ = ui::Label::create();
  labNew_->setText(kNewMark);
  labNew_->setTextColor(kModuleRed);
  labNew_->setFont(ui::Font::systemFont(10));
  labNew_->setTextAlignment(ui::TextAlignment::Center);
  labNew_->setHidden(true);
  contentView()->addSubview(labNew_);
}

void TQShopModuleViewCell::layoutSubviews() {
  CollectionViewCell::layoutSubviews();
  const double width = bounds().width();
  // Without an image the icon takes no room, so with the default top distance of 19 the title
  // starts at 28.
  const ui::Size icon = ivIcon_->image() ? ivIcon_->image()->size() : ui::Size{};
  ivIcon_->setFrame({(width - icon.width) / 2, topPanding_, icon.width, icon.height});
  const ui::Rect iconFrame = ivIcon_->frame();
  labName_->sizeToFit();
  const double nameHeight = labName_->frame().height();
  labName_->setFrame({0, iconFrame.maxY() + kTitleGap, width, nameHeight});
  labNew_->sizeToFit();
  // This platform's lines are taller than the phone's: 3 below the title the mark would run out
  // of a tile 85 high, so it rises as far as it needs to show whole within the tile.
  const double newHeight = labNew_->frame().height();
  // In a tile 85 high, with the title ending at 70 and a mark 14 high, 73 would overrun, so the
  // mark starts at 71.
  const double newTop = std::min(labName_->frame().maxY() + kNewGap, bounds().height() - newHeight);
  labNew_->setFrame({0, newTop, width, newHeight});
  // Only the position is new here: the width is the one refreshBadgeNum chose. The badge is
  // centred on the icon's top edge and covers 5 of its right side.
  labBadge_->setFrame({iconFrame.maxX() - kBadgeOverlap, iconFrame.minY() - kBadgeHeight / 2,
                       labBadge_->frame().width(), kBadgeHeight});
}

void TQShopModuleViewCell::setTopPanding(double panding) {
  topPanding_ = panding;
  setNeedsLayout();
}

// A missing key, or an entry that is no object, reads as empty text and as not new.
void TQShopModuleViewCell::refreshDataWithDict(const base::Json& entry) {
  const auto text = [&entry](const char* key) {
    return entry.is_object() && entry.contains(key) ? base::stringValue(entry[key]) : std::string();
  };
  const std::string icon = text("icon");
  ivIcon_->setImage(ui::Image::named(icon));
  labName_->setText(text("title"));
  const bool isNew = entry.is_object() && entry.contains("isNew") && base::boolValue(entry["isNew"]);
  labNew_->setHidden(!isNew);
  // Keeps a tile that is filled again from showing the previous tool's count.
  labBadge_->setHidden(true);
  setNeedsLayout();
}

// badgeNum_ keeps the full count while the label shortens it: 250 is stored as 250 and shown as
// "+99". The width steps from 15 at 9 to 24 at 10.
void TQShopModuleViewCell::refreshBadgeNum(std::int64_t count) {
  // Nothing to count below one: the server's negative counts hide the badge as 0 does.
  labBadge_->setHidden(count <= 0);
  badgeNum_ = count;
  labBadge_->setText(count < 100 ? std::to_string(count) : "+99");
  const double width = count <= 9 ? kBadgeHeight : kBadgeWideWidth;
  const ui::Rect frame = labBadge_->frame();
  labBadge_->setFrame({frame.origin, {width, kBadgeHeight}});
}
