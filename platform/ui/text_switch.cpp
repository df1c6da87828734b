/*
 * Shows one of two words beside a switch's thumb, according to its state. Creation stores both
 * words, then initialisation builds a centred label for each, and from then on a state change only
 * swaps which label is hidden. Layout gives both labels the same width, at opposite ends of the
 * track.
 */
#include "platform/ui/text_switch.h"

#include "platform/ui/label.h"

namespace ui {

QV_REGISTER_CLASS(TextSwitch)

namespace {

constexpr double kSwitchTextSize = 13;
// The thumb sits 2 points inside the track and is as high as the track less 4.
constexpr double kThumbInset = 2;

std::shared_ptr<Label> makeSwitchText(const std::string& text, const Color& colour) {
  auto label = Label::create();
  label->setText(text);
  label->setFont(Font::systemFont(kSwitchTextSize));
  label->setTextColor(colour);
  label->setTextAlignment(TextAlignment::Center);
  return label;
}

}  // namespace

std::shared_ptr<TextSwitch> TextSwitch::create(const Rect& frame, std::string onText,
                                               std::string offText) {
  auto toggle = std::make_shared<TextSwitch>();
  toggle->onText_ = std::move(onText);
  toggle->offText_ = std::move(offText);
  // The words must be stored first, because initWithFrame copies them into the labels.
  toggle->initWithFrame(frame);
  return toggle;
}

void TextSwitch::initWithFrame(const Rect& frame) {
  Switch::initWithFrame(frame);
  // White on the coloured track, grey on the white one.
  onLabel_ = makeSwitchText(onText_, Color::white());
  offLabel_ = makeSwitchText(offText_, Color::fromRGB(141, 142, 144));
  addSubview(onLabel_);
  addSubview(offLabel_);
  didChangeOn();
}

void TextSwitch::didChangeOn() {
  onLabel_->setHidden(!isOn());
  offLabel_->setHidden(isOn());
}

void TextSwitch::layoutSubviews() {
  const Rect b = bounds();
  // At 75 × 32 the thumb is 28 wide, so 75 - 28 - 2 leaves 45: the on text spans 0 to 45, the off
  // text 30 to 75.
  const double free = b.width() - (b.height() - 2 * kThumbInset) - kThumbInset;
  onLabel_->setFrame({b.minX(), b.minY(), free, b.height()});
  offLabel_->setFrame({b.maxX() - free, b.minY(), free, b.height()});
}

}  // namespace ui
