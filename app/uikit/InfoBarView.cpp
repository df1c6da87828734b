#include "app/uikit/InfoBarView.h"

#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace {
constexpr double kInset = 15;
const ui::Color kTitleColor = ui::Color::fromRGB(51, 51, 51);
}  // namespace

void InfoBarView::initWithFrame(const ui::Rect& frame) {
  View::initWithFrame(frame);
  setBackgroundColor(ui::Color::white());
}

std::shared_ptr<ui::Button> InfoBarView::creatBarButtonWithFrame(const ui::Rect& frame,
                                                                 const std::string& title,
                                                                 const std::string& imageName,
                                                                 int style, int tag) {
  auto row = ui::Button::create(frame);
  row->setTag(tag);
  auto label = ui::Label::create({kInset, 0, frame.width() / 2 - kInset, frame.height()});
  label->setFont(ui::Font::systemFont(15));
  label->setTextColor(kTitleColor);
  label->setText(title);
  row->addSubview(label);
  if (!imageName.empty()) row->setImage(ui::Image::named(imageName), ui::ControlState::Normal);
  if (style == kValueStyle) {
    auto value =
        ui::Label::create({frame.width() / 2, 0, frame.width() / 2 - kInset, frame.height()});
    value->setFont(ui::Font::systemFont(15));
    value->setTextAlignment(ui::TextAlignment::Right);
    row->addSubview(value);
    valueLabels_[tag] = value;
  }
  row->addTarget(this, &InfoBarView::onClickRow, ui::ControlEvent::TouchUpInside);
  addSubview(row);
  return row;
}

std::shared_ptr<ui::Label> InfoBarView::getInfoBarCountLabelWithInfoBarButtonTag(int tag) const {
  auto found = valueLabels_.find(tag);
  return found == valueLabels_.end() ? nullptr : found->second;
}

void InfoBarView::onClickRow(ui::Control& sender) {
  auto owner = delegate_.lock();
  auto* row = dynamic_cast<ui::Button*>(&sender);
  if (owner && row) owner->infoBarViewOnClickInfoBarBtn(*this, *row);
}
