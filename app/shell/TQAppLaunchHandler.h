#pragma once
// The one place where the outside world asks for a screen: pushes, app-scheme links (from other
// applications and from our web pages) and home-screen shortcuts. Pushes and shortcuts become
// app-scheme addresses; one router opens the named screen on the navigator for a signed-in user.
// It also keeps the icon badge, registers for pushes and shows a banner for a push that arrives
// while the application is in use.

#include <memory>
#include <optional>
#include <string>

#include "platform/base/json_fwd.h"
#include "platform/base/object.h"
#include "platform/device/application.h"

namespace ui {
class AlertView;
class AlertViewDelegate;
class BannerView;
}  // namespace ui

class TQAppLaunchHandler : public base::Object {
  QV_CLASS(TQAppLaunchHandler, base::Object)

 public:
  // Where an app-scheme link comes from: the platform (its pushes, its own web pages, the
  // application's shortcuts) or outside it (another application, a page of another site). A link
  // from outside opens web pages of the platform's own sites only.
  enum class LinkSource { Platform, Outside };
  // What a start asks for: nothing, a push, an address or a shortcut.
  enum class LaunchType { None = 0, Push = 1, Url = 2, Shortcut = 3 };
  static constexpr const char* kPushPromptTitle =
      "发现你关闭了通知，这样会错失买车机会哦，强烈建议你打开";
  static constexpr const char* kPushPromptMessage = "“设置”-“通知”-“Veltrano” 打开";
  static constexpr const char* kPushPromptOpen = "现在去打开";
  static constexpr const char* kPushPromptLater = "稍后提醒";
  static constexpr double kBannerDuration = 2;

  // The handler of this sandbox.
  static std::shared_ptr<TQAppLaunchHandler> sharedHandler();
  ~TQAppLaunchHandler() override;

  // Records what the start asks for; a push wins over an address, an address over a shortcut.
  void handleLaunchOptions(const device::LaunchOptions& options);
  // Routes what the start asked for.
  void makeLaunchHandler();
  const device::LaunchOptions& launchOptions() const { return dicOptions_; }
  LaunchType launchType() const { return launchType_; }

  // Clears the icon badge and opens the push's screen.
  void handlePUSHNotificationWithKeyDict(const base::Json& payload);
  // A banner with the push's text over the navigator; a tap on it routes the push. None for a
  // push without text.
  void handleActiveStatePUSHNotificationWithKeyDict(const base::Json& payload);
  // What a push says (its "aps" "alert"), trimmed; empty when it says nothing.
  static std::string alertText(const base::Json& payload);
  // Routes a shortcut by the end of its "type".
  void handleShortcutItemWithKeyDict(const base::Json& shortcut);
  // Opens the screen an app-scheme address names. Always true.
  bool handleSchemeOpenUrl(const std::string& url, LinkSource source);
  // The address a push asks for; none for a push outside the table.
  static std::optional<std::string> schemeUrlForPush(const base::Json& payload);

  static bool isLogined();
  // Asks the system for notification permission and a push token.
  void registerPUSH();
  // Offers the system settings when notifications are switched off.
  void checkPUSHStatus();
  void clearIconBadgeNumber();
  void setIconBadgeNumber(long number);
  void decreaseIconBadgeBy1();

  // Local notifications, known by the integer "t" of their user info.
  void removeAllLocalNotification();
  std::optional<device::LocalNotification> isLocalNotificationWithType(long long type) const;
  void removeLocalNotificationWithType(long long type);
  void updateLocalNotificationWithType(long long type, double fireTime);
  base::Json registerLocalNotificationWithType(long long type, const base::Json& aps);

  const std::shared_ptr<ui::BannerView>& miniNoti() const { return miniNoti_; }
  const std::shared_ptr<ui::AlertView>& pushAlert() const { return pushAlert_; }

 private:
  device::LaunchOptions dicOptions_;
  LaunchType launchType_ = LaunchType::None;
  std::shared_ptr<ui::BannerView> miniNoti_;
  std::shared_ptr<ui::AlertView> pushAlert_;
  std::shared_ptr<ui::AlertViewDelegate> pushAlertDelegate_;
};
