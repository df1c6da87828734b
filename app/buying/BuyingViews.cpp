/*
 * Builds small styled controls and shifts a bottom sheet while the keyboard shows. The shift keeps
 * its state in the caller's `before` rectangle, so the same one must be passed on each call for a
 * sheet.
 */
#include "app/buying/BuyingViews.h"

#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"

namespace buying_views {

double hairline() { return 1 / ui::Screen::main().scale(); }

std::shared_ptr<ui::Label> sizedLabel(const std::string& text, double fontSize,
                                      const ui::Color& colour, ui::Point origin) {
  auto label = ui::Label::create();
  label->setFont(ui::Font::systemFont(fontSize));
  label->setTextColor(colour);
  label->setBackgroundColor(ui::Color::clear());
  label->setText(text);
  label->sizeToFit();
  label->setFrame({origin, label->frame().size});
  return label;
}

std::shared_ptr<ui::Button> filledButton(const ui::Rect& frame, const std::string& title,
                                         const ui::Color& colour) {
  auto button = ui::Button::create(frame);
  button->setTitle(title, ui::ControlState::Normal);
  button->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
  button->titleLabel()->setFont(ui::Font::systemFont(15));
  button->layer()->setCornerRadius(5);
  button->setBackgroundColor(colour);
  return button;
}

void sheetAboveKeyboard(ui::View& sheet, ui::Rect& before, double keyboardHeight,
                        ui::View* responder) {
  if (keyboardHeight == 0) {
    if (before.size.width > 0) sheet.setFrame(before);
    before = {};
    return;
  }
  // A zero width means no frame is saved yet, so only the first call with a keyboard records the
  // resting position.
  if (before.size.width == 0) before = sheet.frame();
  if (!responder) return;
  const ui::Rect field = responder->convertRectToView(responder->bounds(), &sheet);
  // Measured inside the sheet with 10 points spare below the field: a sheet 300 high, a keyboard
  // of 216 and a field 30 high at 100 give 300 - 216 - 140 = -56.
  const double room = sheet.frame().height() - keyboardHeight - (field.minY() + 10 + field.height());
  if (room < 0) {
    // Starts from the resting frame, so repeated calls do not add up their shifts.
    ui::Rect moved = before;
    moved.origin.y += room;
    sheet.setFrame(moved);
  }
}

}  // namespace buying_views
