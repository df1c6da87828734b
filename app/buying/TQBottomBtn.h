#pragma once
// A button of the car detail's bottom bar: a 22-point icon centred near the top, a small title
// near the bottom of the 49-point bar, as wide as the bar's longest title.

#include <memory>

#include "platform/ui/button.h"

class TQBottomBtn : public ui::Button {
  QV_CLASS(TQBottomBtn, ui::Button)

 public:
  static constexpr double kIconSize = 22;
  static constexpr double kIconTop = 10;
  static constexpr double kBarHeight = 49;
  static constexpr double kTitleBottom = 4;
  static constexpr double kTitleFontSize = 10;
  // Every title is laid out as wide as this one.
  static constexpr const char* kWidestTitle = "在线咨询";

  static std::shared_ptr<TQBottomBtn> create(const ui::Rect& frame = {}) {
    return ui::makeView<TQBottomBtn>(frame);
  }

  ui::Rect imageRectForContentRect(const ui::Rect& contentRect) const override;
  ui::Rect titleRectForContentRect(const ui::Rect& contentRect) const override;
};
