#include "app/leads/TrackCustomerCell.h"

#include "app/leads/LeadsLook.h"
#include "app/uikit/ViewUtil.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/color.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(TrackCustomerCell)

namespace {

std::shared_ptr<ui::Label> multiLineLabel(const ui::Color& color, double fontSize,
                                          const std::string& text) {
  auto label = ViewUtil::initWithClearFrame<ui::Label>({});
  label->setTextColor(color);
  label->setFont(ui::Font::systemFont(fontSize));
  label->setText(text);
  // Zero means no limit on the number of lines.
  label->setNumberOfLines(0);
  return label;
}

// Sized to its text, wrapped at `width`.
void fitLabel(ui::Label& label, double width) {
  // The height of 10000 is just ample room, so the text can wrap as often as it needs.
  const ui::Size size = label.sizeThatFits({width, 10000});
  ViewUtil::setSize(label, {std::min(size.width, width), size.height});
}

}  // namespace

void TrackCustomerCell::initWithFrame(const ui::Rect& frame) {
  ui::TableViewCell::initWithFrame(frame);
  auto& content = *contentView();
  labText_ = multiLineLabel(ui::Color::fromRGB(20, 24, 35), 15, "意向");
  ViewUtil::setOrigin(*labText_, {15, 15});
  content.addSubview(labText_);
  labSubTitle_ = multiLineLabel(ui::Color::fromRGB(95, 102, 117), 12, "客户");
  ViewUtil::setMinX(*labSubTitle_, 15);
  content.addSubview(labSubTitle_);
  btnSelect_ = ui::Button::create();
  btnSelect_->setBackgroundImage(ui::Image::named("btn_styledefault"), ui::ControlState::Normal);
  btnSelect_->setBackgroundImage(ui::Image::named("btn_styleselected1"),
                                 ui::ControlState::Selected);
  btnSelect_->sizeToFit();
  // The button is only a mark; touches on it are left to the row.
  btnSelect_->setUserInteractionEnabled(false);
  ViewUtil::setMaxX(*btnSelect_, leadslook::screenWidth() - 15);
  ViewUtil::setMinY(*btnSelect_, 20);
  content.addSubview(btnSelect_);
}

void TrackCustomerCell::refreshUIWithDict(const base::Json& dict) {
  labText_->setText(base::stringValue(base::member(dict, "state")));
  fitLabel(*labText_, leadslook::screenWidth() - 30);
  labSubTitle_->setText(base::stringValue(base::member(dict, "subtitle")));
  fitLabel(*labSubTitle_, leadslook::screenWidth() - 20);
  // Comes after the state label is fitted, because its height depends on wrapping: from top 15
  // with height 18 it ends at 33, which puts the subtitle at 43.
  ViewUtil::setMinY(*labSubTitle_, labText_->frame().maxY() + 10);
}

void TrackCustomerCell::changeSelectedStyle() { btnSelect_->setSelected(isBtnSelected_); }
