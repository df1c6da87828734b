/*
 * Places the icon by the width of the content rectangle and the title from constants alone, so a
 * title longer than kWidestTitle needs that constant changed too.
 */
#include "app/buying/TQBottomBtn.h"

#include "app/core/util/StringUtil.h"
#include "platform/ui/font.h"

QV_REGISTER_CLASS(TQBottomBtn)

ui::Rect TQBottomBtn::imageRectForContentRect(const ui::Rect& contentRect) const {
  return {(contentRect.width() - kIconSize) * 0.5, kIconTop, kIconSize, kIconSize};
}

ui::Rect TQBottomBtn::titleRectForContentRect(const ui::Rect&) const {
  const ui::Size title =
      StringUtil::sizeWithFontEX(kWidestTitle, ui::Font::systemFont(kTitleFontSize));
  return {0, kBarHeight - title.height - kTitleBottom, title.width, title.height};
}
