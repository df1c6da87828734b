/*
 * Shows a name beside a check button and reports ticks to its owner. A tap flips the button and
 * passes the stored index path with the new state to the block, so the owner has to set both, and
 * renew the index path when the cell is reused.
 */
#include "app/publishing/TQBusinessCell.h"

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(TQBusinessCell)

void TQBusinessCell::initWithFrame(const ui::Rect& frame) {
  ui::TableViewCell::initWithFrame(frame);
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  checkButton_ = ui::Button::create(ui::ButtonType::Custom, {5, 5, 40, 40});
  checkButton_->setImage(ui::Image::named("contrast_all_icon"), ui::ControlState::Normal);
  checkButton_->setImage(ui::Image::named("contrast_choose_btn_h"), ui::ControlState::Selected);
  checkButton_->addTarget(this, &TQBusinessCell::selectedBusiness, ui::ControlEvent::TouchUpInside);
  nameLbl_ = ui::Label::create({44, 7, 100, 30});
  nameLbl_->setFont(ui::Font::systemFont(14));
  nameLbl_->setTextColor(ui::Color::fromRGB(141, 142, 144));
  bottomLine_ = ui::View::create();
  bottomLine_->setBackgroundColor(ui::Color::fromRGB(209, 209, 209));
  contentView()->addSubview(checkButton_);
  contentView()->addSubview(nameLbl_);
  contentView()->addSubview(bottomLine_);
}

void TQBusinessCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const double line = ui::Screen::main().hairline();
  // Placed at layout time, when the cell's final size is known; x = 44 matches the name's left
  // edge.
  bottomLine_->setFrame({44, bounds().height() - line, bounds().width() - 44, line});
}

void TQBusinessCell::selectedBusiness() {
  // Flipped first, so an unticked row reports true. Without a block the tick still changes.
  checkButton_->setSelected(!checkButton_->isSelected());
  if (block) block(indexPath_, checkButton_->isSelected());
}
