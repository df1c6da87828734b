/*
 * Gives each web page slot a function, so that web page code can open native screens, reach the
 * launch host and share without including their headers. Nothing is created while the slots are
 * being filled: a screen comes into being when its slot is called and goes back as the general
 * view type. A page can rely on a slot only after this has run.
 */
#include "app/shell/WebPageLinks.h"

#include "app/buying/TQAttentionView.h"
#include "app/buying/TQRecommendCarList.h"
#include "app/distribution/TQSNSHelper.h"
#include "app/market/TQCarSourceView.h"
#include "app/shell/LaunchViewController.h"
#include "app/shell/TQAppLaunchHandler.h"
#include "app/shop/TQShopDetailViewController.h"
#include "app/web/WebPageSlots.h"

void fillWebPageSlots() {
  WebPageSlots::handleSchemeOpenUrl() = [](const std::string& url, bool fromPlatformPage) {
    TQAppLaunchHandler::sharedHandler()->handleSchemeOpenUrl(
        url, fromPlatformPage ? TQAppLaunchHandler::LinkSource::Platform
                              : TQAppLaunchHandler::LinkSource::Outside);
  };
  WebPageSlots::launchNavigator() = [] {
    // Asked for at each call, so the slot does not hold on to a launch host itself.
    return std::static_pointer_cast<TQViewController>(LaunchViewController::sharedVCMain());
  };
  WebPageSlots::carSourceScreen() = [](const ui::Rect& frame, const base::Json& params,
                                       const std::string& fromType,
                                       const std::optional<std::string>& preTitle) {
    auto screen = TQCarSourceView::create(frame, params);
    screen->setFromType(fromType);
    // Left alone when the link gives none, so that the screen keeps its own value.
    if (preTitle) screen->setPreTitle(preTitle);
    return std::static_pointer_cast<TQView>(screen);
  };
  WebPageSlots::recommendCarListScreen() =
      [](const ui::Rect& frame, const std::optional<std::string>& price,
         const std::optional<std::string>& series, const std::optional<std::string>& level) {
        return std::static_pointer_cast<TQView>(
            TQRecommendCarList::create(frame, price, series, level));
      };
  WebPageSlots::attentionScreen() = [](const ui::Rect& frame) {
    return std::static_pointer_cast<TQView>(TQAttentionView::create(frame));
  };
  WebPageSlots::shopDetailScreen() = [](const ui::Rect& frame,
                                        const std::optional<std::string>& dealerId) {
    return std::static_pointer_cast<TQView>(TQShopDetailViewController::create(frame, dealerId));
  };
  WebPageSlots::openShareView() = [](const base::Json& shareData) {
    auto helper = TQSNSHelper::initWithJson(shareData);
    helper->openShareViewForAllPlatform();
    // Given back as a plain object, so that the caller can hold on to the helper without knowing
    // its type.
    return std::static_pointer_cast<base::Object>(helper);
  };
}
