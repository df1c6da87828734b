#pragma once
// Values the UI kit's views share: the accent blue, the back arrow, the button of the bars.

#include <memory>
#include <string>

#include "platform/ui/button.h"
#include "platform/ui/color.h"
#include "platform/ui/font.h"

namespace uikit {

inline ui::Color accentBlue() { return ui::Color::fromRGB(11, 149, 255); }
inline constexpr const char* kBackTitle = "返回";
inline constexpr const char* kBackImageName = "topbar_backbtn";

// A plain button with exclusive touch, aligned as given, its title in `font`.
std::shared_ptr<ui::Button> makeBarButton(const ui::Rect& frame,
                                          ui::ContentHorizontalAlignment alignment,
                                          const ui::Font& font);

// The left button's title; "返回" also gives it the back arrow with these insets.
void setLeftTitle(ui::Button& button, const std::string& title, const ui::EdgeInsets& titleInsets,
                  const ui::EdgeInsets& imageInsets);

}  // namespace uikit
