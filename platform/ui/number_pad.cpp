/*
 * Lays out twelve keys in a grid of three columns and four rows and passes taps to the shared
 * keyboard. Digits and delete act on the keyboard directly, while the function key goes to the
 * delegate along with the current input. The keys are created once, and layoutSubviews() relies on
 * the order in which they were stored.
 */
#include "platform/ui/number_pad.h"

#include <cmath>

#include "platform/ui/button.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/screen.h"

namespace ui {
namespace {

const Color kKeyColour = Color::white();
const Color kPadColour = Color::fromRGB(209, 213, 219);

std::shared_ptr<Button> makeKey(const std::string& title) {
  auto key = Button::create();
  key->setTitle(title, ControlState::Normal);
  key->setTitleColor(Color::black(), ControlState::Normal);
  key->titleLabel()->setFont(Font::systemFont(24));
  key->setBackgroundColor(kKeyColour);
  return key;
}

}  // namespace

QV_REGISTER_CLASS(NumberPad)

std::shared_ptr<NumberPad> NumberPad::create(const std::shared_ptr<NumberPadDelegate>& delegate) {
  auto pad = makeView<NumberPad>(Rect{0, 0, Screen::main().bounds().width(), kHeight});
  pad->delegate_ = delegate;
  return pad;
}

void NumberPad::initWithFrame(const Rect& frame) {
  View::initWithFrame(frame);
  setBackgroundColor(kPadColour);
  // The order fixes the indexes used for layout: 0 to 8 hold the digits 1 to 9, 9 holds zero, and
  // the delete key follows at 10.
  for (const char* digit : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"}) {
    auto key = makeKey(digit);
    std::string typed = digit;
    // The keyboard is asked at tap time, so the pad itself stores no input.
    key->addTarget(
        this, [typed](Control&, const Event*) { Keyboard::shared().typeText(typed); },
        ControlEvent::TouchUpInside);
    keys_.push_back(key);
    addSubview(key);
  }
  auto erase = makeKey("⌫");
  erase->addTarget(
      this, [](Control&, const Event*) { Keyboard::shared().pressDelete(); },
      ControlEvent::TouchUpInside);
  keys_.push_back(erase);
  addSubview(erase);
  // Kept out of keys_, and starts with an empty title, which functionTapped() treats as switched
  // off.
  functionButton_ = makeKey("");
  functionButton_->titleLabel()->setFont(Font::systemFont(20));
  functionButton_->addTarget(this, &NumberPad::functionTapped, ControlEvent::TouchUpInside);
  addSubview(functionButton_);
}

void NumberPad::functionTapped() {
  auto d = delegate();
  auto* input = Keyboard::shared().currentInput();
  if (!d || !input || functionButton_->currentTitle().value_or("").empty()) return;
  // Holds the pad through the call, as the delegate may drop the last other reference to it, for
  // instance by changing the input view.
  auto keep = sharedFromThis();
  d->numberPadFunctionButtonAction(*this, *functionButton_, *input);
}

void NumberPad::layoutSubviews() {
  // Keys lie on whole pixels, one pixel apart: keys that cover parts of pixels leave grey blots
  // where four corners meet.
  const Rect b = bounds();
  const double scale = Screen::main().scale(), gap = Screen::main().hairline();
  // Where key `i` of `count` across `length` starts; the last one ends at `length`.
  auto start = [&](int i, int count, double length) {
    // At width 320, scale 2 and gap 0.5, the three columns start at 0, 107 and 213.5. The position
    // after the last is 320.5, one gap past the edge.
    return std::round((length + gap) * i / count * scale) / scale;
  };
  auto place = [&](const std::shared_ptr<Button>& key, int column, int row) {
    const double x = start(column, 3, b.width()), y = start(row, 4, b.height());
    // Each size is the distance to the next start less the gap, so rounding shows up as slightly
    // uneven keys (106.5, 106, 106.5) and not as uneven gaps.
    key->setFrame(
        {x, y, start(column + 1, 3, b.width()) - gap - x, start(row + 1, 4, b.height()) - gap - y});
  };
  // Index 5, the digit 6, lands in column 2 of row 1, both counted from zero.
  for (int i = 0; i < 9; ++i) place(keys_[size_t(i)], i % 3, i / 3);
  place(functionButton_, 0, 3);
  place(keys_[9], 1, 3);   // 0
  place(keys_[10], 2, 3);  // delete
}

}  // namespace ui
