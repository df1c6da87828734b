/*
 * Lays out four buttons and a bottom hairline in one strip when the view is initialised, with the
 * horizontal positions worked out from the width at that moment. The buttons get no targets here;
 * screens reach them through the accessors, while the two title setters write to the left and
 * right ones. Both setters need the buttons, so they work only after initWithFrame.
 */
#include "app/uikit/TQTopBar.h"

#include "app/uikit/UIKitStyle.h"
#include "app/uikit/ViewUtil.h"
#include "platform/ui/image.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(TQTopBar)

namespace {
constexpr double kTopStripHeight = 44;
}

void TQTopBar::initWithFrame(const ui::Rect& frame) {
  View::initWithFrame(frame);
  const double w = frame.width(), h = frame.height();
  setBackgroundColor(ui::Color::fromRGB(250, 250, 250, 0.94));

  auto strip = ui::View::create({0, h - kTopStripHeight, w, kTopStripHeight});
  strip->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin);
  // At a width of 375, q is 93.75: the title runs from 93.75 to 281.25 and the hidden middle
  // button from 234.375 to 328.125.
  const double q = w / 4;
  using Align = ui::ContentHorizontalAlignment;
  const auto normal = ui::ControlState::Normal;

  btnTitle_ = uikit::makeBarButton({q, 0, 2 * q, kTopStripHeight}, Align::Center,
                                   ui::Font::boldSystemFont(17));
  btnLeft_ =
      uikit::makeBarButton({0, 0, q, kTopStripHeight}, Align::Left, ui::Font::systemFont(15));
  btnLeft_->setTitleEdgeInsets({0, 15, 0, 0});
  btnLeft_->setImageEdgeInsets({0, 15, 0, 0});
  btnRight_ =
      uikit::makeBarButton({3 * q, 0, q, kTopStripHeight}, Align::Right, ui::Font::systemFont(15));
  btnRight_->setTitleEdgeInsets({0, 0, 0, 15});
  // Lies over the right part of the title and the left part of the right button.
  btnMiddle_ = uikit::makeBarButton({2.5 * q, 0, q, kTopStripHeight}, Align::Right,
                                    ui::Font::systemFont(15));
  btnMiddle_->setTitleEdgeInsets({0, 0, 0, 15});
  btnMiddle_->setImageEdgeInsets({0, 0, 0, 15});
  btnMiddle_->setHidden(true);

  btnTitle_->setTag(3);
  btnLeft_->setTag(1);
  btnRight_->setTag(2);
  btnMiddle_->setTag(4);
  // Order matters: btnMiddle_ goes in last, so it lies in front of the title and right buttons
  // where they overlap.
  for (const auto& button : {btnTitle_, btnLeft_, btnRight_, btnMiddle_}) {
    button->setTitleColor(uikit::accentBlue(), normal);
    strip->addSubview(button);
  }
  const double pixel = ui::Screen::main().hairline();
  strip->addSubview(ViewUtil::initLineWithFrame<ui::View>({0, kTopStripHeight - pixel, w, pixel},
                                                          ui::Color::fromRGB(174, 174, 174)));
  addSubview(strip);
}

void TQTopBar::setLetfTitle(const std::string& title) {
  uikit::setLeftTitle(*btnLeft_, title, {0, 14, 0, 0}, {0, 8, 0, 0});
}

void TQTopBar::setRightTitle(const std::string& title) {
  btnRight_->setTitle(title, ui::ControlState::Normal);
}
