#pragma once
// What the application was launched for (a push, an app-scheme link or a shortcut) and the push
// registration. The navigator hands it the launch options when it is made and asks it to act on
// them once its view has loaded; the routing to screens comes with the app-scheme router.

#include <memory>

#include "platform/base/object.h"
#include "platform/device/application.h"

class TQAppLaunchHandler : public base::Object {
  QV_CLASS(TQAppLaunchHandler, base::Object)

 public:
  // The handler of this sandbox.
  static std::shared_ptr<TQAppLaunchHandler> sharedHandler();

  // Keeps the options until makeLaunchHandler.
  void handleLaunchOptions(const device::LaunchOptions& options);
  // Acts on the options kept (once) and forgets them.
  void makeLaunchHandler();
  const device::LaunchOptions& launchOptions() const { return launchOptions_; }

  // Asks the system for notification permission and a push token.
  void registerPUSH();

 private:
  device::LaunchOptions launchOptions_;
};
