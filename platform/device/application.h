#pragma once
// The application object and its delegate: icon badge, remote and local notifications, opening URLs
// of other applications, the application state with its lifecycle notices, background tasks and
// home-screen shortcuts. Everything the outside world delivers (launch, activation changes, pushes,
// URLs, shortcuts, the push token) reaches the delegate on the main loop, in the phone's order; in
// tests and the simulator it enters through the stand-in's intake (standin/application_stand_in.h).

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/error.h"
#include "platform/base/json_fwd.h"
#include "platform/device/location.h"

namespace device {

enum class ApplicationState { Active, Inactive, Background };

// Notification types, combined as bits (alert, badge and sound together are 7).
using NotificationTypes = unsigned;
inline constexpr NotificationTypes kNotificationTypeNone = 0;
inline constexpr NotificationTypes kNotificationTypeBadge = 1;
inline constexpr NotificationTypes kNotificationTypeSound = 2;
inline constexpr NotificationTypes kNotificationTypeAlert = 4;

struct UserNotificationSettings {
  NotificationTypes types = kNotificationTypeNone;
  std::vector<std::string> categories;
  bool operator==(const UserNotificationSettings&) const = default;
};

struct ShortcutItem {
  std::string type;
  std::string localizedTitle;
  std::string localizedSubtitle;
  std::string iconName;
  bool operator==(const ShortcutItem&) const = default;
};

struct LocalNotification {
  // Given by the application when it schedules; the application object assigns one when empty.
  std::string identifier;
  std::optional<double> fireDate;  // seconds since 1970; absent: delivered at once
  std::string alertBody;
  std::string alertAction;
  std::string soundName;
  long applicationIconBadgeNumber = 0;
  base::Json userInfo = base::Json::object();
};

// Why the application was started.
struct LaunchOptions {
  std::optional<base::Json> remoteNotification;  // the payload of the push the user tapped
  std::optional<LocalNotification> localNotification;
  std::optional<std::string> url;
  std::string sourceApplication;  // the bundle identifier of the application that opened `url`
  std::optional<ShortcutItem> shortcutItem;

  bool empty() const { return !remoteNotification && !localNotification && !url && !shortcutItem; }
};

using BackgroundTaskIdentifier = unsigned long;
inline constexpr BackgroundTaskIdentifier kInvalidBackgroundTask = 0;

// Names of the lifecycle notices on the default notification centre; each is posted right after the
// delegate's operation of the same moment, with the application object as sender.
inline constexpr const char* kApplicationDidFinishLaunchingNotification =
    "UIApplicationDidFinishLaunchingNotification";
inline constexpr const char* kApplicationDidBecomeActiveNotification =
    "UIApplicationDidBecomeActiveNotification";
inline constexpr const char* kApplicationWillResignActiveNotification =
    "UIApplicationWillResignActiveNotification";
inline constexpr const char* kApplicationDidEnterBackgroundNotification =
    "UIApplicationDidEnterBackgroundNotification";
inline constexpr const char* kApplicationWillEnterForegroundNotification =
    "UIApplicationWillEnterForegroundNotification";
inline constexpr const char* kApplicationWillTerminateNotification =
    "UIApplicationWillTerminateNotification";
inline constexpr const char* kApplicationDidReceiveMemoryWarningNotification =
    "UIApplicationDidReceiveMemoryWarningNotification";

// The application's delegate. Every operation has the phone's default (does nothing, or declines).
class ApplicationDelegate {
 public:
  virtual ~ApplicationDelegate() = default;

  virtual bool didFinishLaunching(const LaunchOptions& options);
  virtual void didBecomeActive() {}
  virtual void willResignActive() {}
  virtual void didEnterBackground() {}
  virtual void willEnterForeground() {}
  virtual void willTerminate() {}
  virtual void didReceiveMemoryWarning() {}

  // Another application (or the system) opens `url` in this one; answers whether it was handled.
  virtual bool openURL(const std::string& url, const std::string& sourceApplication);
  // A home-screen shortcut was chosen; `completion` must be called with whether it was handled.
  virtual void performActionForShortcutItem(const ShortcutItem& item,
                                            std::function<void(bool)> completion);
  virtual void didReceiveRemoteNotification(const base::Json& /*payload*/) {}
  virtual void didReceiveLocalNotification(const LocalNotification& /*notification*/) {}
  virtual void didRegisterUserNotificationSettings(const UserNotificationSettings& /*settings*/) {}
  virtual void didRegisterForRemoteNotifications(
      const std::vector<unsigned char>& /*deviceToken*/) {}
  virtual void didFailToRegisterForRemoteNotifications(const base::Error& /*error*/) {}
};

class Application {
 public:
  virtual ~Application() = default;

  // The application holds its delegate for its whole life.
  virtual void setDelegate(std::shared_ptr<ApplicationDelegate> delegate) = 0;
  virtual std::shared_ptr<ApplicationDelegate> delegate() const = 0;
  virtual ApplicationState applicationState() const = 0;

  virtual long applicationIconBadgeNumber() const = 0;
  // Negative numbers are stored as they are; 0 removes the badge.
  virtual void setApplicationIconBadgeNumber(long number) = 0;

  // Whether an application (or the system) takes `url`, by its scheme.
  virtual bool canOpenURL(const std::string& url) const = 0;
  // Hands `url` to the application that takes it (tel: and telprompt: dial); false when none does.
  // The application stays in front: trips to the background come through the intake.
  virtual bool openURL(const std::string& url) = 0;
  // Hands over to the system's map application: driving directions from the current location to
  // a placemark (no name, no address) at `destination`, GCJ-02, with traffic shown as asked.
  virtual void openMapsWithDrivingDirections(Coordinate destination, bool showsTraffic) = 0;

  // Asks for a push token; it arrives later through the delegate (or the failure does).
  virtual void registerForRemoteNotifications() = 0;
  // The registration of systems before 8, types and token together.
  virtual void registerForRemoteNotificationTypes(NotificationTypes types) = 0;
  virtual void registerUserNotificationSettings(const UserNotificationSettings& settings) = 0;
  virtual UserNotificationSettings currentUserNotificationSettings() const = 0;
  virtual NotificationTypes enabledRemoteNotificationTypes() const = 0;
  virtual bool isRegisteredForRemoteNotifications() const = 0;

  virtual void scheduleLocalNotification(LocalNotification notification) = 0;
  // The scheduled notifications whose fire date has not passed, in the order they were scheduled.
  virtual std::vector<LocalNotification> scheduledLocalNotifications() const = 0;
  virtual void cancelLocalNotification(const std::string& identifier) = 0;
  virtual void cancelAllLocalNotifications() = 0;

  // Extra running time in the background; `expirationHandler` runs on the main loop when the time
  // runs out and must end the task.
  virtual BackgroundTaskIdentifier beginBackgroundTask(std::function<void()> expirationHandler) = 0;
  virtual void endBackgroundTask(BackgroundTaskIdentifier task) = 0;
  // Seconds left in the background; a very large number while in the foreground.
  virtual double backgroundTimeRemaining() const = 0;

  virtual std::vector<ShortcutItem> shortcutItems() const = 0;
  virtual void setShortcutItems(std::vector<ShortcutItem> items) = 0;

  // Sends the application to the home screen (the phone's private operation).
  virtual void suspend() = 0;
};

}  // namespace device
