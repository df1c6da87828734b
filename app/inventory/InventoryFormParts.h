#pragma once
// Pieces the inventory's operation screens share: labels, hairlines, the top bar they open with,
// the error toast, and the summary of a car (photo, title, mileage, price) for the status form.

#include <memory>
#include <string>

#include "app/uikit/TopBarHeight.h"
#include "platform/ui/color.h"
#include "platform/ui/geometry.h"

class TQTopBar;
namespace ui {
class Label;
class View;
}  // namespace ui

namespace inventory_form {

inline constexpr double kTopBarHeight = uikit::kTopBarHeight;
inline const ui::Color kScreenBackground = ui::Color::fromRGB(236, 238, 240);
inline const ui::Color kHairlineColour = ui::Color::fromRGB(211, 211, 211);
inline const ui::Color kInfoGrey = ui::Color::fromRGB(141, 142, 144);
inline const ui::Color kPriceOrange = ui::Color::fromRGB(255, 132, 0);
inline const ui::Color kSubmitBlue = ui::Color::fromRGB(11, 149, 255);
// What the status form says for an answer it cannot read.
inline constexpr const char* kServerFailure = "服务器连接失败，请稍后重试";

// One device pixel, in points.
double pixel();
// A label of the system font at `size` in `colour`, with its text when one is given.
std::shared_ptr<ui::Label> label(double size, const ui::Color& colour,
                                 const std::string& text = {});
// `label` sized to its text at (x, y).
void placeAt(ui::Label& label, double x, double y);
// A line of the hairline colour.
std::shared_ptr<ui::View> hairline(const ui::Rect& frame);
// A 64-point top bar across `width` with the title and the left (and right) button's titles.
std::shared_ptr<TQTopBar> topBar(double width, const std::string& title, const std::string& left,
                                 const std::string& right = {});
// The toast with the error icon for 2 s.
void showError(const std::string& text);
void showSuccess(const std::string& text);

}  // namespace inventory_form
