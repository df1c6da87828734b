#include "app/uikit/UIKitCoreSlots.h"

#include <algorithm>
#include <cmath>

#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/CoreSlots.h"
#include "app/core/util/StringUtil.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQBubbleView.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"

namespace uikit {
namespace {
// The room a tag's text keeps from its outline on either side.
constexpr double kTagTextMargin = 5;
}  // namespace

void installCoreSlots() {
  CoreSlots::showMessage() = [](const std::string& message, const std::string& iconName,
                                int seconds) {
    AMToastView::toastView()->showMessage(
        message, iconName.empty() ? nullptr : ui::Image::named(iconName), seconds);
  };
  CoreSlots::drawTag() = [](const std::string& label, ui::Size size, ui::Color color) {
    // A label longer than its bubble widens it rather than being cut.
    const ui::Font font = ui::Font::systemFont(10);
    size.width = std::max(
        size.width, std::ceil(StringUtil::sizeWithFontEX(label, font).width) + 2 * kTagTextMargin);
    auto bubble = TQBubbleView::create({{0, 0}, size});
    bubble->setBubbleText(label);
    bubble->setBubbleTextFont(font);
    bubble->setBubbleTextColor(color);
    bubble->setBubbleBackgroundColor(ui::Color::clear());
    bubble->setBubbleStrokeWidth(0.54);
    bubble->setBubbleStrokeColor(color);
    return TQCacheManager::imageFromView(*bubble);
  };
}

}  // namespace uikit
