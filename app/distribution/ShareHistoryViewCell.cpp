/*
 * Builds the frame that the history cards have in common and places what depends on the share. A
 * subclass passes its badge text and colour to the constructor, lets initWithFrame here make the
 * box, then adds its own views to it. For each share makeViewWithModel runs here first, then the
 * subclass fills its part.
 */
#include "app/distribution/ShareHistoryViewCell.h"

#include "app/distribution/TQShareHistoryModel.h"
#include "app/uikit/FadeImageLoading.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"

namespace {

const ui::Point kHistoryDot{5, 26};
const ui::Point kHistoryTime{25, 22};
const ui::Size kHistoryBadge{58, 17};
constexpr double kHistoryBadgeY = 23;
constexpr double kHistoryBadgeGap = 10;
const ui::Point kHistoryBox{25, 48};
constexpr double kHistoryBoxMargin = 38;

}  // namespace

ShareHistoryViewCell::ShareHistoryViewCell(ui::TableViewCellStyle style,
                                           std::string reuseIdentifier, double width,
                                           std::string badge, ui::Color badgeColour)
    : ui::TableViewCell(style, std::move(reuseIdentifier)),
      width_(width),
      badge_(std::move(badge)),
      badgeColour_(badgeColour) {}

void ShareHistoryViewCell::initWithFrame(const ui::Rect& frame) {
  ui::TableViewCell::initWithFrame(frame);
  setBackgroundColor(ui::Color::clear());
  contentView()->setBackgroundColor(ui::Color::clear());
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  auto dot = ui::ImageView::create(ui::Image::named("sharehistory_time"));
  // Keeps the size the view took from its image and moves only the origin.
  dot->setFrame(ui::Rect(kHistoryDot, dot->frame().size));
  contentView()->addSubview(dot);
  labTime_ = ui::Label::create(ui::Rect(kHistoryTime, {0, 0}));
  labTime_->setFont(ui::Font::systemFont(15));
  labTime_->setTextColor(ui::Color::fromRGB(51, 51, 51));
  contentView()->addSubview(labTime_);
  // The x of 0 is provisional; makeViewWithModel places the badge once the time's width is known.
  labBadge_ = ui::Label::create(ui::Rect({0, kHistoryBadgeY}, kHistoryBadge));
  labBadge_->setText(badge_);
  labBadge_->setFont(ui::Font::systemFont(11));
  labBadge_->setTextColor(ui::Color::white());
  labBadge_->setTextAlignment(ui::TextAlignment::Center);
  labBadge_->setBackgroundColor(badgeColour_);
  labBadge_->layer()->setCornerRadius(3);
  // Cuts the background to the rounded corners.
  labBadge_->setClipsToBounds(true);
  contentView()->addSubview(labBadge_);
  // Measured from the width given to the constructor, not from the frame: a width of 320 gives a
  // box of 282, from 25 to 307. Its bottom at 48 + 54 = 102 stays inside the 105 row.
  vBox_ = ui::View::create(ui::Rect(kHistoryBox, {width_ - kHistoryBoxMargin, kBoxHeight}));
  vBox_->setBackgroundColor(ui::Color::white());
  contentView()->addSubview(vBox_);
}

void ShareHistoryViewCell::makeViewWithModel(const TQShareHistoryModel& share) {
  labTime_->setText(base::stringValue(share.createtimeshow));
  // Must precede the badge's frame, which starts 10 after the label's right edge: a time 80 wide
  // ends at 105 and puts the badge at 115.
  labTime_->sizeToFit();
  labBadge_->setFrame(ui::Rect({labTime_->frame().maxX() + kHistoryBadgeGap, kHistoryBadgeY}, kHistoryBadge));
}

std::shared_ptr<ui::ImageView> ShareHistoryViewCell::addThumbnail(double x) {
  // Centring gives a y of (54 - 44) / 2 = 5. The box must exist already, so subclasses call this
  // after the base initWithFrame.
  auto view = ui::ImageView::create({x, (kBoxHeight - kThumbSide) / 2, kThumbSide, kThumbSide});
  view->setContentMode(ui::ContentMode::ScaleAspectFit);
  vBox_->addSubview(view);
  return view;
}

void ShareHistoryViewCell::loadThumbnail(ui::ImageView& view, const std::string& url) {
  FadeImageLoading::setImageWithURL(view, url, ui::Image::named("display_load"), true);
}
