/*
 * Lays out a bar of three buttons over quarters of its width and lets the owner restyle them
 * later. initWithFrame creates the buttons, so it has to run before any setter or styling call,
 * which dereference them unchecked.
 */
#include "app/uikit/TQBottomBar.h"

#include "app/uikit/UIKitStyle.h"
#include "app/uikit/ViewUtil.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(TQBottomBar)

namespace {

// Replaces only the normal state's colour, so the grey highlighted colour given in initWithFrame
// stays in force.
void styleButton(ui::Button& button, const ui::Font& font, const ui::Color& color,
                 const std::string& imageName) {
  button.setImage(ui::Image::named(imageName), ui::ControlState::Normal);
  button.titleLabel()->setFont(font);
  button.setTitleColor(color, ui::ControlState::Normal);
}

}  // namespace

void TQBottomBar::initWithFrame(const ui::Rect& frame) {
  View::initWithFrame(frame);
  // The sides take a quarter each and the title the middle half: at a width of 320, q is 80, the
  // title spans 80 to 240 and the right button starts at 240.
  const double w = frame.width(), h = frame.height(), q = w / 4;
  using Align = ui::ContentHorizontalAlignment;
  setBackgroundColor(ui::Color::fromRGB(250, 250, 250));
  // A flexible top margin keeps the bar at its parent's bottom edge when the parent changes
  // height.
  setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin);

  btnTitle_ = uikit::makeBarButton({q, 0, 2 * q, h}, Align::Center, ui::Font::systemFont(17));
  btnTitle_->titleLabel()->setLineBreakMode(ui::LineBreakMode::TruncateTail);
  btnTitle_->setTitleColor(ui::Color::fromRGB(51, 51, 51), ui::ControlState::Normal);
  btnTitle_->setTag(3);
  btnLeft_ = uikit::makeBarButton({0, 0, q, h}, Align::Left, ui::Font::systemFont(15));
  btnLeft_->setTitleEdgeInsets({0, 15, 0, 0});
  btnLeft_->setImageEdgeInsets({0, 15, 0, 0});
  btnLeft_->setTag(1);
  btnRight_ = uikit::makeBarButton({w - q, 0, q, h}, Align::Right, ui::Font::systemFont(15));
  btnRight_->setTitleEdgeInsets({0, 0, 0, 15});
  btnRight_->setTag(2);
  for (const auto& button : {btnLeft_, btnRight_}) {
    button->setTitleColor(uikit::accentBlue(), ui::ControlState::Normal);
    button->setTitleColor(ui::Color::fromRGB(199, 199, 199), ui::ControlState::Highlighted);
  }
  addSubview(btnTitle_);
  addSubview(btnLeft_);
  addSubview(btnRight_);
  addSubview(createLine());
}

std::shared_ptr<ui::View> TQBottomBar::createLine() const {
  const double pixel = ui::Screen::main().hairline();
  const ui::Rect b = bounds();
  // Measured from bounds, so the view needs its frame first; a height of 49 and a 0.5 point pixel
  // put the line at 48.5.
  auto line = ViewUtil::initLineWithFrame<ui::View>({0, b.height() - pixel, b.width(), pixel},
                                                    ui::Color::fromRGB(174, 174, 174));
  line->setTag(kLineTag);
  return line;
}

void TQBottomBar::setLetfTitle(const std::string& title) {
  // The arrow gets its own insets in place of the 15 points set at creation.
  if (title == uikit::kBackTitle) {
    btnLeft_->setImage(ui::Image::named(uikit::kBackImageName), ui::ControlState::Normal);
    btnLeft_->setTitleEdgeInsets({0, 10, 0, 0});
    btnLeft_->setImageEdgeInsets({0, 12, 0, 0});
    return;
  }
  btnLeft_->setTitle(title, ui::ControlState::Normal);
}

void TQBottomBar::setLeftFont(const ui::Font& font, const ui::Color& color,
                              const std::string& imageName) {
  styleButton(*btnLeft_, font, color, imageName);
}

void TQBottomBar::setRightFont(const ui::Font& font, const ui::Color& color,
                               const std::string& imageName) {
  styleButton(*btnRight_, font, color, imageName);
}

void TQBottomBar::setTitleLineBreakMode(ui::LineBreakMode mode) {
  btnTitle_->titleLabel()->setLineBreakMode(mode);
}
