#pragma once
// The application's delegate: what the application does when it starts, comes and goes.

#include "platform/base/json_fwd.h"
#include "platform/base/notification_center.h"
#include "platform/base/object.h"
#include "platform/device/application.h"

class AppDelegate : public base::Object, public device::ApplicationDelegate {
  QV_CLASS(AppDelegate, base::Object)

 public:
  // The application's identity at the log-collection server.
  static constexpr const char* kLogAppKey = "bxdhii.niy";
  static constexpr const char* kLogChannel = "qvn";
  // Analytics event of a launch from a push or local notification.
  static constexpr const char* kOpenPushEvent = "openPush";
  // Online parameter (and user-defaults key) that switches the log agent off.
  static constexpr const char* kStopCollectAgentKey = "onStopCollectAgent";

  bool didFinishLaunching(const device::LaunchOptions& options) override;

  // The analytics package's online parameters arrived: a non-empty text under
  // "onStopCollectAgent" stores the opposite of its truth value as the log agent's stop switch.
  void onlineConfigCallBack(const base::Json& parameters);

 private:
  void startLogAgent(const device::LaunchOptions& options);

  base::ObserverToken onlineConfigObserver_;
};
