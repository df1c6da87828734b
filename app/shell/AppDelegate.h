#pragma once
// The application's delegate: what the application does when it starts, comes and goes. The
// start-up order is fixed: platform packages, caches, the web user agent, the saved user, location,
// push registration, the in-house log agent, then the window with the root controller.

#include <memory>
#include <optional>
#include <string>

#include "platform/base/json_fwd.h"
#include "platform/base/object.h"
#include "platform/device/application.h"
#include "platform/device/location.h"

namespace base {
struct Notification;
}
namespace ui {
class Window;
}
class RootViewController;

class AppDelegate : public base::Object,
                    public device::ApplicationDelegate,
                    public device::LocationManagerDelegate {
  QV_CLASS(AppDelegate, base::Object)

 public:
  // The application's identity at the log-collection server.
  static constexpr const char* kLogAppKey = "bxdhii.niy";
  static constexpr const char* kLogChannel = "qvn";
  // Analytics event of a launch from a push or local notification.
  static constexpr const char* kOpenPushEvent = "openPush";
  // Online parameter (and user-defaults key) that switches the log agent off.
  static constexpr const char* kStopCollectAgentKey = "onStopCollectAgent";
  static constexpr const char* kLogoutNotification = "NotificationLogout";
  // Keys of the closed packages (deployment configuration).
  static constexpr const char* kMapAccessKey = "Qv7Rk2Lm9Xw4Tz8Pb3Nc6Hd1";
  static constexpr const char* kSpeechAppId = "5a3f9c21";
  static constexpr const char* kAnalyticsAppKey = "5f1e2d3c4b5a69788796a5b4";
  // The disk limit of the image download cache, in bytes.
  static constexpr std::uint64_t kImageDiskCacheBytes = 30'000'000;
  // The located city's name when location failed; the statistics' unknown place.
  static constexpr const char* kLocationFailedText = "不祥";
  static constexpr const char* kUnknownPlaceText = "不详";
  static constexpr const char* kCityCheckEvent = "cityCheck";
  static constexpr const char* kRefreshLocationNotification = "refreshLocation";

  // The delegate of the application object in use.
  static std::shared_ptr<AppDelegate> sharedAppDelegate();
  ~AppDelegate() override;

  bool didFinishLaunching(const device::LaunchOptions& options) override;

  // The analytics package's online parameters arrived: a non-empty text under
  // "onStopCollectAgent" stores the opposite of its truth value as the log agent's stop switch.
  void onlineConfigCallBack(const base::Json& parameters);
  // The session ended: the saved user goes and the login screen opens.
  void onLogout(const base::Notification& notification);

  const std::shared_ptr<ui::Window>& window() const { return window_; }
  const std::shared_ptr<RootViewController>& vcRoot() const { return vcRoot_; }
  // The located city's name, "不祥" when location failed; none before any answer.
  const std::optional<std::string>& locationStr() const { return locationStr_; }
  // Whether start-up made a location manager (it does only without a current area).
  bool isLocating() const { return locationManager_ != nullptr; }

  // device::LocationManagerDelegate
  void didUpdateLocations(device::LocationManager& manager,
                          const std::vector<device::Location>& locations) override;
  void didFailWithError(device::LocationManager& manager, const base::Error& error) override;

 private:
  void register3rdPartySDK();
  void startLocation();
  void startLogAgent(const device::LaunchOptions& options);
  void locateCity(const std::vector<device::Placemark>& placemarks);

  std::shared_ptr<ui::Window> window_;
  std::shared_ptr<RootViewController> vcRoot_;
  std::shared_ptr<device::LocationManager> locationManager_;
  std::shared_ptr<device::Geocoder> geocoder_;
  std::optional<std::string> locationStr_;
};
