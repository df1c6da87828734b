#pragma once
// What the car detail's page and sheets share: their colours, the hairline and a label sized to
// its text.

#include <memory>
#include <string>

#include "platform/ui/color.h"
#include "platform/ui/geometry.h"

namespace ui {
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

}  // namespace buying_views
