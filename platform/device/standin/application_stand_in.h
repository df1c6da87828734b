#pragma once
// The Linux application object. It records what the application asked of it (URLs opened,
// registrations, suspends) and is the intake through which tests and the simulator deliver what the
// phone delivered: launch, activation changes, URLs from other applications, shortcuts, pushes,
// local notifications and the push token. Intake calls run on the main thread and reach the
// delegate before they return, in the phone's order (see each call).

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/device/application.h"
#include "platform/device/application_intake.h"

namespace base {
class Timer;
}

namespace device {

class ApplicationStandIn final : public Application, public ApplicationIntake {
 public:
  // Extra time the system grants in the background before it expires the tasks.
  static constexpr double kBackgroundAllowance = 180;

  struct OpenedURL {
    std::string url;
    bool opened = false;
  };
  struct MapsHandOff {
    Coordinate destination;
    bool showsTraffic = false;
  };

  ApplicationStandIn();
  ~ApplicationStandIn() override;

  // Application
  void setDelegate(std::shared_ptr<ApplicationDelegate> delegate) override;
  std::shared_ptr<ApplicationDelegate> delegate() const override;
  ApplicationState applicationState() const override;
  long applicationIconBadgeNumber() const override;
  void setApplicationIconBadgeNumber(long number) override;
  bool canOpenURL(const std::string& url) const override;
  bool openURL(const std::string& url) override;
  void openMapsWithDrivingDirections(Coordinate destination, bool showsTraffic) override;
  void registerForRemoteNotifications() override;
  void registerForRemoteNotificationTypes(NotificationTypes types) override;
  void registerUserNotificationSettings(const UserNotificationSettings& settings) override;
  UserNotificationSettings currentUserNotificationSettings() const override;
  NotificationTypes enabledRemoteNotificationTypes() const override;
  bool isRegisteredForRemoteNotifications() const override;
  void scheduleLocalNotification(LocalNotification notification) override;
  std::vector<LocalNotification> scheduledLocalNotifications() const override;
  void cancelLocalNotification(const std::string& identifier) override;
  void cancelAllLocalNotifications() override;
  BackgroundTaskIdentifier beginBackgroundTask(std::function<void()> expirationHandler) override;
  void endBackgroundTask(BackgroundTaskIdentifier task) override;
  double backgroundTimeRemaining() const override;
  std::vector<ShortcutItem> shortcutItems() const override;
  void setShortcutItems(std::vector<ShortcutItem> items) override;
  void suspend() override;

  // ---- Intake (see application_intake.h) ----
  bool launch(LaunchOptions options = {}) override;
  void resignActive() override;
  void becomeActive() override;
  void enterBackground() override;
  void enterForeground() override;
  void terminate() override;
  bool openURLFromApplication(const std::string& url,
                              const std::string& sourceApplication = {}) override;
  std::optional<bool> chooseShortcut(const ShortcutItem& item) override;
  void receiveRemoteNotification(const base::Json& payload, bool userTapped = true) override;
  void receiveLocalNotification(const LocalNotification& notification,
                                bool userTapped = true) override;
  void deliverDeviceToken(const std::vector<unsigned char>& token) override;
  void rotateDevice(DeviceOrientation orientation) override;
  void receiveMemoryWarning() override;

  // The token (or failure) the push service answers to the next registrations; by default a fixed
  // 32-byte token. nullopt: registrations stay unanswered.
  void setDeviceToken(std::optional<std::vector<unsigned char>> token);
  void setRemoteRegistrationFailure(std::optional<base::Error> error);
  // The user's answer to the notification-permission question: the types asked for, or none.
  void setNotificationsAllowed(bool allowed);
  // Runs the expiration handlers of the running background tasks now.
  void expireBackgroundTime();
  // Schemes of the applications installed beside this one ("iosamap", "baidumap", "weixin", …).
  void installApplication(const std::string& scheme);
  void removeApplication(const std::string& scheme);

  // ---- What the application asked ----
  std::vector<OpenedURL> openedURLs() const;
  // Driving directions handed to the system's map application, in order.
  const std::vector<MapsHandOff>& mapsHandOffs() const { return mapsHandOffs_; }
  int remoteRegistrationCount() const { return remoteRegistrations_; }
  std::vector<UserNotificationSettings> requestedNotificationSettings() const {
    return settingsRequests_;
  }
  // Local notifications that fired while the application was not active.
  std::vector<LocalNotification> presentedLocalNotifications() const { return presentedLocal_; }
  int suspendCount() const { return suspends_; }
  size_t runningBackgroundTaskCount() const { return backgroundTasks_.size(); }

 private:
  void changeState(ApplicationState state);
  void notify(const char* name);
  void comeToFront(const std::function<void()>& delivery);
  void scheduleBackgroundExpiry();
  void fireLocalNotification(const std::string& identifier);
  void applyBadge(const base::Json& payload);
  void answerRemoteRegistration();

  std::shared_ptr<ApplicationDelegate> delegate_;
  ApplicationState state_ = ApplicationState::Inactive;
  long badge_ = 0;
  std::set<std::string> installedSchemes_;
  std::vector<OpenedURL> opened_;
  std::vector<MapsHandOff> mapsHandOffs_;
  int remoteRegistrations_ = 0;
  bool registeredForRemote_ = false;
  std::optional<std::vector<unsigned char>> deviceToken_;
  std::optional<base::Error> registrationFailure_;
  bool notificationsAllowed_ = true;
  UserNotificationSettings currentSettings_;
  std::vector<UserNotificationSettings> settingsRequests_;
  NotificationTypes legacyTypes_ = kNotificationTypeNone;
  struct Scheduled {
    LocalNotification notification;
    std::shared_ptr<base::Timer> timer;
  };
  std::vector<Scheduled> scheduled_;
  unsigned nextLocalIdentifier_ = 1;
  std::vector<LocalNotification> presentedLocal_;
  std::map<BackgroundTaskIdentifier, std::function<void()>> backgroundTasks_;
  BackgroundTaskIdentifier nextBackgroundTask_ = 1;
  double backgroundSince_ = 0;
  std::vector<ShortcutItem> shortcutItems_;
  int suspends_ = 0;
  // Drops posted work once the stand-in is gone (a new test has its own).
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace device
