/*
 * Extends the market car row with three layers inside its main view: a share badge, a veil and a
 * tick. initWithFrame builds them once and makeView refills the row for a car. Ticking and
 * selection mode are separate: setChecked drives the stored flag, the veil and the tick's image,
 * while setCellToEditingMode slides the main view and shows or hides the tick.
 */
#include "app/distribution/ShareCarInfoCell.h"

#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"

QV_REGISTER_CLASS(ShareCarInfoCell)

namespace {

constexpr double kCellCheckY = 37;
constexpr double kCellWideCheckY = 46.4;
const ui::Rect kCellBadge{0, 0, 48, 17};
const ui::Rect kCellBadgeIcon{5, 3, 8.5, 11};
constexpr double kCellCountGap = 3;
constexpr double kCellCountY = 3.5;
const ui::Size kCellCountSize{26, 10};
constexpr double kCellVeilAlpha = 0.3;

}  // namespace

std::shared_ptr<ShareCarInfoCell> ShareCarInfoCell::create(ui::TableViewCellStyle style,
                                                           const std::string& reuseIdentifier,
                                                           double cellWidth) {
  return ui::makeView<ShareCarInfoCell>({0, 0, cellWidth, rowHeight()}, style, reuseIdentifier,
                                        cellWidth);
}

void ShareCarInfoCell::initWithFrame(const ui::Rect& frame) {
  TQCarInfoCell::initWithFrame(frame);
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  auto main = vCellMain();

  vShareCount_ = ui::ImageView::create(ui::Image::named("share_number_bg"));
  vShareCount_->setFrame(kCellBadge);
  auto icon = ui::ImageView::create(ui::Image::named("share_number"));
  icon->setFrame(kCellBadgeIcon);
  vShareCount_->addSubview(icon);
  labCount_ = ui::Label::create(
      {kCellBadgeIcon.maxX() + kCellCountGap, kCellCountY, kCellCountSize.width, kCellCountSize.height});
  labCount_->setFont(ui::Font::systemFont(10));
  labCount_->setTextColor(ui::Color::white());
  labCount_->setTextAlignment(ui::TextAlignment::Center);
  labCount_->setText("0");
  vShareCount_->addSubview(labCount_);
  main->addSubview(vShareCount_);

  // Added after the badge, so it lies over the badge too; with interaction off, touches go through
  // it to the row.
  vMask_ = ui::View::create({0, 0, frame.width(), rowHeight()});
  vMask_->setBackgroundColor(ui::Color::white().withAlpha(kCellVeilAlpha));
  vMask_->setUserInteractionEnabled(false);
  vMask_->setHidden(true);
  main->addSubview(vMask_);

  // Left of the content: it shows only while the content stands aside in selection mode.
  ivChecked_ = ui::ImageView::create(ui::Image::named("multiplechoice_checked"));
  // The x is relative to the main view: with that view shifted to 46, the tick spans 46 - 34 = 12
  // to 34 in the parent's coordinates.
  ivChecked_->setFrame(
      {kCheckX, isWideScreen() ? kCellWideCheckY : kCellCheckY, kCheckSide, kCheckSide});
  ivChecked_->setHidden(true);
  main->insertSubviewBelow(ivChecked_, ivCarPhoto().get());
}

void ShareCarInfoCell::makeView(const std::shared_ptr<TQCarInfoModel>& car, bool isShowSelect) {
  TQCarInfoCell::makeView(car, isShowSelect);
  // A null car counts as 0 shares, and a count of 0 or less hides the badge.
  const long long times = car ? base::integerValue(car->sharetimes) : 0;
  vShareCount_->setHidden(times <= 0);
  labCount_->setText(std::to_string(times));
  // Comes after the base class has filled the row, so this setting has the last word.
  labCarStatus2()->setHidden(true);
}

void ShareCarInfoCell::setChecked(bool checked) {
  checked_ = checked;
  vMask_->setHidden(!checked);
  setCheckedImageChecked(checked);
}

void ShareCarInfoCell::setCheckedImageChecked(bool checked) {
  ivChecked_->setImage(
      ui::Image::named(checked ? "multiplechoice_checked_h" : "multiplechoice_checked"));
}

void ShareCarInfoCell::setCellToEditingMode(bool editing, bool animated) {
  auto main = vCellMain();
  // Only the image goes back to unticked here; checked_ and the veil keep their state until
  // setChecked.
  setCheckedImageChecked(false);
  const double x = editing ? kSelectionShift : 0;
  // Sets an absolute x rather than adding to it, so entering the same mode twice leaves the row at
  // 46, not 92.
  auto move = [main, x] {
    ui::Rect frame = main->frame();
    frame.origin.x = x;
    main->setFrame(frame);
  };
  if (!animated) {
    move();
    ivChecked_->setHidden(!editing);
    return;
  }
  // The tick changes its visibility only once the slide has ended. The weak pointer lets the view
  // go in the meantime without the completion touching it.
  std::weak_ptr<ui::ImageView> check = ivChecked_;
  ui::View::animate(kSlide, move, [check, editing](bool) {
    if (auto view = check.lock()) view->setHidden(!editing);
  });
}
