#pragma once
// The application's delegate: what the application does when it starts, comes and goes. The
// start-up order is fixed: platform packages, caches, the web user agent, the saved user, location,
// push registration, the in-house log agent, then the window with the root controller.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/distribution/TQSNSHelper.h"
#include "platform/base/json_fwd.h"
#include "platform/base/object.h"
#include "platform/device/application.h"
#include "platform/device/location.h"
#include "platform/device/telephony.h"

namespace base {
struct Notification;
}
namespace device {
class CallCenter;
}
namespace ui {
class AlertViewDelegate;
class Window;
}  // namespace ui
class RootViewController;
class TQView;
class UserLogInOutHelper;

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
  // The share package starts with the same key.
  static constexpr const char* kAnalyticsAppKey = TQSNSHelper::kShareAppKey;
  // The disk limit of the image download cache, in bytes.
  static constexpr std::uint64_t kImageDiskCacheBytes = 30'000'000;
  // Its bound in memory, the decoded pictures with their bytes: two screenfuls of pixels, as for
  // the scaled copies of drawn images (a list scrolled back reads its photos from disk again).
  // The cache's own default holds a whole day's screens of them.
  static constexpr std::uint64_t kImageMemoryCacheBytes = 8'000'000;
  // The located city's name when location failed; the statistics' unknown place.
  static constexpr const char* kLocationFailedText = "不祥";
  static constexpr const char* kUnknownPlaceText = "不详";
  static constexpr const char* kCityCheckEvent = "cityCheck";
  static constexpr const char* kRefreshLocationNotification = "refreshLocation";
  // Posted once the city located at start is the current area, or none will be for now: location
  // failed, the fix was invalid, the place is not in the region database, or no answer came within
  // kCityWaitSeconds (the permission question left open, no fix).
  static constexpr const char* kCityLocatingEndedNotification = "cityLocatingEnded";
  static constexpr double kCityWaitSeconds = 5;
  // Sign-out and online switches.
  static constexpr const char* kLoginExpiredText = "登录失效，请重新登录";
  static constexpr const char* kSignInAgainText = "请重新登录";
  static constexpr const char* kTurnOnRurUduKey = "turnOnRurUdu";
  static constexpr const char* kTurnOnRuruduNotification = "NotificationTurnOnRurudu";
  // The application's own scheme: links in it are routed after a trip to the background.
  static constexpr const char* kAppScheme = "tesmarin";
  // A dialled call given up within this many seconds was cancelled rather than unanswered.
  static constexpr long long kCancelledCallSeconds = 2;
  // Version check.
  static constexpr const char* kNoNetworkText = "网络连接失败，请稍后重试";
  static constexpr const char* kLatestVersionText = "当前为最新版本";
  static constexpr const char* kNewVersionTitle = "有新版了: v";
  static constexpr const char* kNewVersionText = "发现新版本";
  static constexpr const char* kUpdateNowText = "立即更新";
  static constexpr const char* kUpdateLaterText = "以后再说";
  static constexpr const char* kForceUpdateMarker = "~FORCEUPDATE~";
  static constexpr const char* kManifestInstallPrefix =
      "itms-services://?action=download-manifest&url=";

  // The delegate of the application object in use.
  static std::shared_ptr<AppDelegate> sharedAppDelegate();
  ~AppDelegate() override;

  bool didFinishLaunching(const device::LaunchOptions& options) override;

  // The analytics package's online parameters arrived: a non-empty text under
  // "onStopCollectAgent" stores the opposite of its truth value as the log agent's stop switch;
  // "turnOnRurUdu" (JSON with "minver" and "on") switches the shop's car-transport entry.
  void onlineConfigCallBack(const base::Json& parameters);
  // The session ended: the saved user goes, a message tells why (none after the settings
  // screen's sign-out) and the login screen rises over whatever shows.
  void onLogout(const base::Notification& notification);

  // The platform's deliveries after start-up.
  void didBecomeActive() override;
  void willResignActive() override;
  void didEnterBackground() override;
  void willTerminate() override;
  void didReceiveMemoryWarning() override;
  bool openURL(const std::string& url, const std::string& sourceApplication) override;
  void performActionForShortcutItem(const device::ShortcutItem& item,
                                    std::function<void(bool)> completion) override;
  void didReceiveRemoteNotification(const base::Json& payload) override;
  void didRegisterForRemoteNotifications(const std::vector<unsigned char>& deviceToken) override;
  // Renews the dealer's session when the saved credentials allow it.
  void autoLogin();
  // Sends a push token text to the token collection endpoint.
  void submitToken(const std::string& token);
  // The token's bytes as lowercase hexadecimal digits.
  static std::string tokenText(const std::vector<unsigned char>& deviceToken);

  // Switches the status-bar message window on (it is off unless set).
  bool showSTHonSaleVersion() const { return showSTHonSaleVersion_; }
  void setShowSTHonSaleVersion(bool on) { showSTHonSaleVersion_ = on; }
  bool isFromBackgroundForOpenURL() const { return isFromBackgroundForOpenURL_; }
  bool isBackgroundFor3DTouch() const { return isBackgroundFor3DTouch_; }
  bool isAlert() const { return isAlert_; }
  device::BackgroundTaskIdentifier backgroundTask() const { return backgroundTask_; }

  // Watches the calls that follow for `phone`; one "kNotificationCallConnected" per dialled call,
  // when it ends: "接通" with the seconds since connection, "未接通" for a call only dialled for
  // more than 2 s, else "取消拨打" (app/uikit/ShellSlots.h). Incoming calls report nothing.
  // Answers the arming's token, which the next outcome carries; 0 for an empty phone, which
  // leaves the earlier arming in place.
  long monitorCall(const std::string& phone);
  void cancelCallMonitor();
  const std::string& toPhone() const { return toPhone_; }
  // The duration text of a call of `seconds`.
  static const char* durationBucket(long long seconds);

  // Asks the analytics package whether a newer version is published; `showToast` reports a
  // missing network and an application that is up to date.
  void checkUpdateWithToast(bool showToast);
  void receiveNewVersion(const base::Json& reply);
  // Offers the update when the published version is newer than this one (" beta" cut off both).
  void checkNewVersion();
  // The address that installs the published update; none without a path.
  std::optional<std::string> installUrl() const;
  void installNewVersion();
  // Whether `published` is newer than `installed`, comparing digit runs as numbers.
  static bool isNewerVersion(const std::string& installed, const std::string& published);

  const std::shared_ptr<ui::Window>& window() const { return window_; }
  const std::shared_ptr<RootViewController>& vcRoot() const { return vcRoot_; }
  // The located city's name, "不祥" when location failed; none before any answer.
  const std::optional<std::string>& locationStr() const { return locationStr_; }
  // Whether start-up made a location manager (it does only without a current area).
  bool isLocating() const { return locationManager_ != nullptr; }
  // Whether start-up is still finding the city: the home page waits for it rather than show the
  // nationwide page first.
  bool isLocatingCity() const { return locatingCity_; }

  // device::LocationManagerDelegate
  void didUpdateLocations(device::LocationManager& manager,
                          const std::vector<device::Location>& locations) override;
  void didFailWithError(device::LocationManager& manager, const base::Error& error) override;

 private:
  void register3rdPartySDK();
  void startLocation();
  void startLogAgent(const device::LaunchOptions& options);
  void locateCity(const std::vector<device::Placemark>& placemarks);
  void endLocatingCity();
  void onlineSwitchRurUdu(const std::string& text);
  void callEvent(device::CallState state, double moment);

  bool isFromBackgroundForOpenURL_ = false;
  bool showSTHonSaleVersion_ = false;
  bool isBackgroundFor3DTouch_ = false;
  bool isAlert_ = false;
  device::BackgroundTaskIdentifier backgroundTask_ = device::kInvalidBackgroundTask;
  std::shared_ptr<UserLogInOutHelper> loginHelper_;
  // The top screen hidden when the application resigned, shown again at the next activation.
  std::weak_ptr<TQView> hiddenAtResign_;

  std::shared_ptr<device::CallCenter> callCenter_;
  std::string toPhone_;
  // When the watched call was dialled and when it connected (clock seconds).
  std::optional<double> dialledAt_;
  std::optional<double> connectedAt_;
  // The arming the next outcome ends (0: none) and the last token handed out.
  long armedToken_ = 0;
  long lastToken_ = 0;

  bool isShowToast_ = false;
  std::shared_ptr<const base::Json> dicNewVersion_;
  std::shared_ptr<ui::AlertViewDelegate> updateOfferDelegate_;

  std::shared_ptr<ui::Window> window_;
  std::shared_ptr<RootViewController> vcRoot_;
  std::shared_ptr<device::LocationManager> locationManager_;
  std::shared_ptr<device::Geocoder> geocoder_;
  std::optional<std::string> locationStr_;
  bool locatingCity_ = false;
};
