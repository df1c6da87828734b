/*
 * Builds a list row from stacked views and shows its state by recolouring them. Selection changes
 * the title and the left bar, pressing shows or hides the grey layer, so the two states can change
 * independently.
 */
#include "app/inventory/HomeOptListCell.h"

#include "platform/ui/label.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(HomeOptListCell)

namespace {

constexpr double kTitleInset = 22;
constexpr double kBarWidth = 2;
const ui::Color kHighlightColor = ui::Color::fromRGB(199, 199, 199);
const ui::Color kLineColor = ui::Color::fromRGB(209, 209, 209);

}  // namespace

void HomeOptListCell::initWithFrame(const ui::Rect& frame) {
  ui::TableViewCell::initWithFrame(frame);
  // The built-in selection look is off because the overrides below draw both states.
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  const double width = frame.width(), height = frame.height();

  // Added first so that it lies behind the title, bar and line, which stay visible while pressed.
  vHighlight_ = ui::View::create({0, 0, width, height});
  vHighlight_->setBackgroundColor(kHighlightColor);
  vHighlight_->setHidden(true);
  contentView()->addSubview(vHighlight_);

  labTitle_ = ui::Label::create({kTitleInset, 0, width - 2 * kTitleInset, height});
  labTitle_->setFont(ui::Font::systemFont(15));
  labTitle_->setTextColor(kTitleColor);
  contentView()->addSubview(labTitle_);

  vLeftSelectBar_ = ui::View::create({0, 0, kBarWidth, height});
  vLeftSelectBar_->setBackgroundColor(ui::Color::clear());
  contentView()->addSubview(vLeftSelectBar_);

  // At scale 2 this is 0.5, so in a row 50 high the line starts at 49.5.
  const double pixel = 1 / ui::Screen::main().scale();
  auto line = ui::View::create({0, height - pixel, width, pixel});
  line->setBackgroundColor(kLineColor);
  contentView()->addSubview(line);
}

void HomeOptListCell::setSelected(bool selected, bool animated) {
  ui::TableViewCell::setSelected(selected, animated);
  labTitle_->setTextColor(selected ? kSelectedColor : kTitleColor);
  vLeftSelectBar_->setBackgroundColor(selected ? kSelectedColor : ui::Color::clear());
}

void HomeOptListCell::setHighlighted(bool highlighted, bool animated) {
  ui::TableViewCell::setHighlighted(highlighted, animated);
  vHighlight_->setHidden(!highlighted);
}
