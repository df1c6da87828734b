#include "app/shell/AppDelegate.h"

#include "app/core/util/TQConfigHelper.h"
#include "app/shell/LowerLayerSlots.h"
#include "app/stats/log/KZCollectAgent.h"
#include "platform/base/user_defaults.h"
#include "platform/base/value.h"
#include "platform/device/analytics.h"
#include "platform/device/services.h"

bool AppDelegate::didFinishLaunching(const device::LaunchOptions& options) {
  fillLowerLayerSlots();
  onlineConfigObserver_ = base::NotificationCenter::defaultCenter().observe(
      this, device::kOnlineConfigDidFinishedNotification, nullptr,
      [this](const base::Notification& notification) {
        onlineConfigCallBack(notification.userInfo());
      });
  startLogAgent(options);
  // Before any screen makes a web view, so that every page sees the application's user agent.
  TQConfigHelper::setTQUserAgent();
  return true;
}

void AppDelegate::startLogAgent(const device::LaunchOptions& options) {
  std::uint64_t startType = KZCollectAgent::kStartLaunch;
  if (options.remoteNotification || options.localNotification) {
    device::Services::analytics()->event(kOpenPushEvent);
    startType = KZCollectAgent::kStartFromNotification;
  }
  KZCollectAgent::startWithAppkey(kLogAppKey, kLogChannel, startType);
}

void AppDelegate::onlineConfigCallBack(const base::Json& parameters) {
  const auto& value = base::member(parameters, kStopCollectAgentKey);
  if (!value.is_string() || value.get_ref<const std::string&>().empty()) return;
  auto& defaults = base::UserDefaults::standardUserDefaults();
  defaults.setBool(!base::boolValueOfText(value.get_ref<const std::string&>()),
                   kStopCollectAgentKey);
  defaults.synchronize();
}
