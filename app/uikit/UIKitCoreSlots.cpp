#include "app/uikit/UIKitCoreSlots.h"

#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/CoreSlots.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQBubbleView.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"

namespace uikit {

void installCoreSlots() {
  CoreSlots::showMessage() = [](const std::string& message, const std::string& iconName,
                                int seconds) {
    AMToastView::toastView()->showMessage(
        message, iconName.empty() ? nullptr : ui::Image::named(iconName), seconds);
  };
  CoreSlots::drawTag() = [](const std::string& label, ui::Size size, ui::Color color) {
    auto bubble = TQBubbleView::create({{0, 0}, size});
    bubble->setBubbleText(label);
    bubble->setBubbleTextFont(ui::Font::systemFont(10));
    bubble->setBubbleTextColor(color);
    bubble->setBubbleBackgroundColor(ui::Color::clear());
    bubble->setBubbleStrokeWidth(0.54);
    bubble->setBubbleStrokeColor(color);
    return TQCacheManager::imageFromView(*bubble);
  };
}

}  // namespace uikit
