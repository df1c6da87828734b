#include "app/shell/TQAppLaunchHandler.h"

#include "app/core/util/CoreHelpers.h"
#include "platform/device/services.h"

QV_REGISTER_CLASS(TQAppLaunchHandler)

namespace {

// Alert, badge and sound.
constexpr device::NotificationTypes kPushTypes = device::kNotificationTypeAlert |
                                                 device::kNotificationTypeBadge |
                                                 device::kNotificationTypeSound;

}  // namespace

std::shared_ptr<TQAppLaunchHandler> TQAppLaunchHandler::sharedHandler() {
  static auto* shared = new core_helpers::PerSandbox<std::shared_ptr<TQAppLaunchHandler>>();
  auto& handler = shared->get();
  if (!handler) handler = std::make_shared<TQAppLaunchHandler>();
  return handler;
}

void TQAppLaunchHandler::handleLaunchOptions(const device::LaunchOptions& options) {
  launchOptions_ = options;
}

void TQAppLaunchHandler::makeLaunchHandler() { launchOptions_ = {}; }

void TQAppLaunchHandler::registerPUSH() {
  auto application = device::Services::application();
  application->registerUserNotificationSettings({kPushTypes, {}});
  application->registerForRemoteNotifications();
}
