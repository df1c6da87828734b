#include "app/shell/LowerLayerSlots.h"

#include "app/account/TQLoginViewController.h"
#include "app/core/util/ConfigValues.h"
#include "app/core/util/CoreSlots.h"
#include "app/saleforms/TQPublishOutcome.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/InventorySlots.h"
#include "app/shell/ShellSlots.h"
#include "app/shell/TQConfigProvider.h"
#include "app/shell/WebPageLinks.h"
#include "app/uikit/UIKitCoreSlots.h"
#include "platform/web/user_agent.h"

void fillLowerLayerSlots() {
  uikit::installCoreSlots();
  fillWebPageSlots();
  fillInventorySlots();
  fillShellSlots();
  auto locatedCity = []() -> std::optional<std::string> {
    auto delegate = AppDelegate::sharedAppDelegate();
    return delegate ? delegate->locationStr() : std::nullopt;
  };
  TQLoginViewController::setLocatedCity(locatedCity);
  publish_outcome::setLocatedCity(locatedCity);
  // The provider is made on first use: making it starts the configuration's refreshes.
  ConfigValues::slots() = {
      .filterValues = [] { return TQConfigProvider::sharedProvider()->dicFilterValues(); },
      .filterDefinition = [] { return TQConfigProvider::sharedProvider()->filterBaseModel(); },
      .separateFilterDefinition =
          [] { return TQConfigProvider::sharedProvider()->separateFilterBaseModel(); },
      .separateAttentionDefinition =
          [] { return TQConfigProvider::sharedProvider()->separateAttentionBaseModel(); },
      .reloadFilterDefinition =
          [] { return TQConfigProvider::sharedProvider()->reloadFilterBaseModel(); },
      .webDomains = [] { return TQConfigProvider::sharedProvider()->domainModel(); },
      .hotBrands = [] { return TQConfigProvider::sharedProvider()->currentHotBrand(); },
      .searchRecommendCounts = [] { return TQConfigProvider::getCurrentSearchRecommendCount(); },
      .removeSearchRecommendCounts = [] { return TQConfigProvider::removeSearchRecommendCount(); },
  };
  // What a fresh web view would report, without making one: a web view at launch would start the
  // web engine's processes before the first frame.
  CoreSlots::baseUserAgent() = [] { return web::defaultUserAgent(); };
}
