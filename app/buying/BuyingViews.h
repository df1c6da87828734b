#pragma once
// What the car detail's and the purchase list's pages and sheets share: their colours, the
// hairline, a label sized to its text, a filled button and a sheet that keeps clear of the
// keyboard.

#include <memory>
#include <string>

#include "platform/ui/color.h"
#include "platform/ui/geometry.h"

namespace ui {
class Button;
class Label;
class View;
}  // namespace ui

namespace buying_views {

inline const ui::Color kBlue = ui::Color::fromRGB(11, 149, 255);
inline const ui::Color kGrey = ui::Color::fromRGB(141, 142, 144);
inline const ui::Color kDark = ui::Color::fromRGB(51, 51, 51);
inline const ui::Color kOrange = ui::Color::fromRGB(255, 132, 0);
inline const ui::Color kLine = ui::Color::fromRGB(209, 209, 209);

// One device pixel.
double hairline();
// A label on a clear background in the system font, sized to `text`, its origin at `origin`.
std::shared_ptr<ui::Label> sizedLabel(const std::string& text, double fontSize,
                                      const ui::Color& colour, ui::Point origin = {});
// A button filled with `colour`, its title white in the system font of 15, corners rounded by 5.
std::shared_ptr<ui::Button> filledButton(const ui::Rect& frame, const std::string& title,
                                         const ui::Color& colour);
// Inside the keyboard's animation: moves a bottom sheet up just enough to keep the field being
// edited above the keyboard, and back to where it was once the keyboard hides (height 0).
// `before` keeps the sheet's frame from before the keyboard; zero while none shows.
void sheetAboveKeyboard(ui::View& sheet, ui::Rect& before, double keyboardHeight,
                        ui::View* responder);

}  // namespace buying_views
