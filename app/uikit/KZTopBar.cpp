/*
 * Builds a bar from one strip view holding three buttons, and derives their frames from the bar's
 * own size. initWithFrame makes these parts first and only then sets the frame, so that setFrame
 * can go straight on to layoutBar. The title setters write to those buttons, so initWithFrame must
 * have run before them.
 */
#include "app/uikit/KZTopBar.h"

#include "app/uikit/UIKitStyle.h"
#include "platform/ui/image.h"

QV_REGISTER_CLASS(KZTopBar)

namespace {
constexpr double kStripHeight = 44;
}

void KZTopBar::initWithFrame(const ui::Rect& frame) {
  using Align = ui::ContentHorizontalAlignment;
  const auto highlighted = ui::ControlState::Highlighted;
  vBar_ = ui::View::create();
  vBar_->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin);
  btnTitle_ = uikit::makeBarButton({}, Align::Center, ui::Font::systemFont(20));
  btnTitle_->setTag(3);
  btnLeft_ = uikit::makeBarButton({}, Align::Left, ui::Font::systemFont(15));
  btnLeft_->setTitleEdgeInsets({0, 15, 0, 0});
  btnLeft_->setImageEdgeInsets({0, 15, 0, 0});
  btnLeft_->setTitleColor(uikit::accentBlue(), highlighted);
  btnLeft_->setTag(1);
  btnRight_ = uikit::makeBarButton({}, Align::Right, ui::Font::systemFont(15));
  btnRight_->setTitleEdgeInsets({0, 0, 0, 15});
  btnRight_->setTitleColor(uikit::accentBlue(), highlighted);
  btnRight_->setTag(2);
  View::initWithFrame(frame);  // lays the strip and the buttons out through setFrame
  setBackgroundColor(uikit::accentBlue());
  vBar_->addSubview(btnTitle_);
  vBar_->addSubview(btnLeft_);
  vBar_->addSubview(btnRight_);
  addSubview(vBar_);
}

void KZTopBar::setFrame(const ui::Rect& frame) {
  View::setFrame(frame);
  // Until initWithFrame has made the strip there is nothing to place; layoutBar then uses the
  // three buttons unchecked.
  if (vBar_) layoutBar();
}

void KZTopBar::layoutBar() {
  const double w = frame().width(), h = frame().height();
  // A bar of 320 by 64 puts the strip at y 20; q is then 80, the title spans 80 to 240 and the
  // right button starts at 240.
  vBar_->setFrame({0, h - kStripHeight, w, kStripHeight});
  const double q = w / 4, barHeight = vBar_->frame().height();
  btnTitle_->setFrame({q, 0, 2 * q, barHeight});
  btnLeft_->setFrame({0, 0, q, barHeight});
  btnRight_->setFrame({w - q, 0, q, barHeight});
}

void KZTopBar::setTitle(const std::string& title) {
  btnTitle_->setTitle(title, ui::ControlState::Normal);
}

void KZTopBar::setLetfTitle(const std::string& title) {
  uikit::setLeftTitle(*btnLeft_, title, {0, 10, 0, 0}, {0, 10, 0, 0});
}

void KZTopBar::setRightTitle(const std::string& title) {
  btnRight_->setTitle(title, ui::ControlState::Normal);
}
