#pragma once
// What a web page screen reaches above its own layer: the application's router, the launch host's
// stack, the native screens its links open and the share panel. The shell fills these slots at
// launch; until then an app-scheme link, a native-screen link or a share does nothing.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/json_fwd.h"
#include "platform/ui/geometry.h"

namespace base {
class Object;
}
class TQView;
class TQViewController;

struct WebPageSlots {
  // Routes an app-scheme address ("tesmarin://…") that a page opened; `fromPlatformPage` tells
  // whether the page is one of the platform's own sites.
  using OpenSchemeUrl = std::function<void(const std::string& url, bool fromPlatformPage)>;
  // The launch host's view stack, or nothing.
  using Navigator = std::function<std::shared_ptr<TQViewController>()>;
  // The market's car-source list, built from a link's query parameters.
  using CarSourceScreen = std::function<std::shared_ptr<TQView>(
      const ui::Rect& frame, const base::Json& params, const std::string& fromType,
      const std::optional<std::string>& preTitle)>;
  // The similar-cars screen for a price, a series id and a level id.
  using RecommendCarListScreen = std::function<std::shared_ptr<TQView>(
      const ui::Rect& frame, const std::optional<std::string>& price,
      const std::optional<std::string>& series, const std::optional<std::string>& level)>;
  // The subscription list.
  using AttentionScreen = std::function<std::shared_ptr<TQView>(const ui::Rect& frame)>;
  // A dealer's storefront page.
  using ShopDetailScreen = std::function<std::shared_ptr<TQView>(
      const ui::Rect& frame, const std::optional<std::string>& dealerId)>;
  // Opens the share panel for every platform with a page's share data; answers the helper the
  // screen keeps while the panel is in use.
  using OpenShareView = std::function<std::shared_ptr<base::Object>(const base::Json& shareData)>;

  static OpenSchemeUrl& handleSchemeOpenUrl();
  static Navigator& launchNavigator();
  static CarSourceScreen& carSourceScreen();
  static RecommendCarListScreen& recommendCarListScreen();
  static AttentionScreen& attentionScreen();
  static ShopDetailScreen& shopDetailScreen();
  static OpenShareView& openShareView();
};
