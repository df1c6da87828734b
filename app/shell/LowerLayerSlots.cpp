#include "app/shell/LowerLayerSlots.h"

#include "app/account/TQLoginViewController.h"
#include "app/core/util/ConfigValues.h"
#include "app/core/util/CoreSlots.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/TQConfigProvider.h"
#include "app/shell/WebPageLinks.h"
#include "app/uikit/UIKitCoreSlots.h"
#include "platform/web/web_view.h"

void fillLowerLayerSlots() {
  uikit::installCoreSlots();
  fillWebPageSlots();
  TQLoginViewController::setLocatedCity([]() -> std::optional<std::string> {
    auto delegate = AppDelegate::sharedAppDelegate();
    return delegate ? delegate->locationStr() : std::nullopt;
  });
  // The provider is made on first use: making it starts the configuration's refreshes.
  ConfigValues::slots() = {
      .filterValues = [] { return TQConfigProvider::sharedProvider()->dicFilterValues(); },
      .filterDefinition = [] { return TQConfigProvider::sharedProvider()->filterBaseModel(); },
      .separateFilterDefinition =
          [] { return TQConfigProvider::sharedProvider()->separateFilterBaseModel(); },
      .separateAttentionDefinition =
          [] { return TQConfigProvider::sharedProvider()->separateAttentionBaseModel(); },
      .webDomains = [] { return TQConfigProvider::sharedProvider()->domainModel(); },
      .hotBrands = [] { return TQConfigProvider::sharedProvider()->currentHotBrand(); },
  };
  // A fresh web view reports the platform's own user agent, before ours is registered.
  CoreSlots::baseUserAgent() = [] {
    auto webView = web::WebView::create();
    return webView->stringByEvaluatingJavaScriptFromString("navigator.userAgent");
  };
}
