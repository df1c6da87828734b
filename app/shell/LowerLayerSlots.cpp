#include "app/shell/LowerLayerSlots.h"

#include "app/account/TQLoginViewController.h"
#include "app/account/TQRegisterDealerView.h"
#include "app/core/util/CoreSlots.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/TQConfigProvider.h"
#include "app/shell/WebPageLinks.h"
#include "app/uikit/UIKitCoreSlots.h"
#include "platform/web/user_agent.h"

void fillLowerLayerSlots() {
  uikit::installCoreSlots();
  fillWebPageSlots();
  TQLoginViewController::setLocatedCity([]() -> std::optional<std::string> {
    auto delegate = AppDelegate::sharedAppDelegate();
    return delegate ? delegate->locationStr() : std::nullopt;
  });
  TQRegisterDealerView::setFilterValues(
      [] { return TQConfigProvider::sharedProvider()->dicFilterValues(); });
  // What a fresh web view would report, without making one: a web view at launch would start the
  // web engine's processes before the first frame.
  CoreSlots::baseUserAgent() = [] { return web::defaultUserAgent(); };
}
