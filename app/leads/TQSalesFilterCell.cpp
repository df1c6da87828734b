/*
 * Shows one filter option as text in a single label. setTitle may run again on a reused cell,
 * since it replaces both the stored string and the label's text.
 */
#include "app/leads/TQSalesFilterCell.h"

#include "app/leads/LeadsLook.h"
#include "app/uikit/ViewUtil.h"
#include "platform/ui/font.h"
#include "platform/ui/label.h"

QV_REGISTER_CLASS(TQSalesFilterCell)

void TQSalesFilterCell::initWithFrame(const ui::Rect& frame) {
  ui::TableViewCell::initWithFrame(frame);
  labOption_ = ViewUtil::initWithClearFrame<ui::Label>({});
  labOption_->setFont(ui::Font::systemFont(15));
  labOption_->setTextColor(leadslook::ink());
  contentView()->addSubview(labOption_);
}

void TQSalesFilterCell::setTitle(const std::string& title) {
  title_ = title;
  labOption_->setText(title);
  // The size must follow the text and the centring must follow the size. The horizontal centre is
  // then taken from the screen width, not from the content view.
  labOption_->sizeToFit();
  labOption_->setCenter(ViewUtil::centerBounds(*contentView()));
  ViewUtil::setKz_centerX(*labOption_, leadslook::screenWidth() / 2);
}
