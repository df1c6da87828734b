#pragma once
// The intake of the application object: how the outside world (the person, the system, the push
// service) reaches the application in tests and the simulator. Every call runs on the main thread
// and reaches the delegate before it returns, in the phone's order.

#include <optional>
#include <string>
#include <vector>

#include "platform/base/json_fwd.h"
#include "platform/device/application.h"
#include "platform/device/device_orientation.h"

namespace device {

class ApplicationIntake {
 public:
  virtual ~ApplicationIntake() = default;

  // Starts the application: didFinishLaunching(options); when that answers true, openURL for a URL
  // launch and performActionForShortcutItem for a shortcut launch; then didBecomeActive. A push or
  // local notification that started the application is only in the options.
  virtual bool launch(LaunchOptions options = {}) = 0;
  // Active → inactive (a system alert, the notification centre pulled down): willResignActive.
  virtual void resignActive() = 0;
  // Inactive → active: didBecomeActive.
  virtual void becomeActive() = 0;
  // To the home screen: willResignActive when active, then didEnterBackground.
  virtual void enterBackground() = 0;
  // Back from the home screen: willEnterForeground, then didBecomeActive.
  virtual void enterForeground() = 0;
  // The system ends the application: willResignActive when active, then willTerminate.
  virtual void terminate() = 0;
  // Another application opens `url` here: willEnterForeground when in the background, openURL,
  // then didBecomeActive when not active. Answers the delegate's answer.
  virtual bool openURLFromApplication(const std::string& url,
                                      const std::string& sourceApplication = {}) = 0;
  // The user chooses a home-screen shortcut while the application runs: as openURLFromApplication.
  // Answers what the delegate passed to the completion (absent when it has not called it yet).
  virtual std::optional<bool> chooseShortcut(const ShortcutItem& item) = 0;
  // A push arrives. Active: didReceiveRemoteNotification. Otherwise it shows on the lock or home
  // screen and, when the user taps it, the application comes to the front: willEnterForeground
  // (from the background), didReceiveRemoteNotification while inactive, didBecomeActive.
  virtual void receiveRemoteNotification(const base::Json& payload, bool userTapped = true) = 0;
  // A local notification fires: as a push, with didReceiveLocalNotification.
  virtual void receiveLocalNotification(const LocalNotification& notification,
                                        bool userTapped = true) = 0;
  // Hands a token to the delegate now (the push service renewing it).
  virtual void deliverDeviceToken(const std::vector<unsigned char>& token) = 0;
  // The person turns the device: the orientation changes and its notification is posted (nothing
  // when it is the orientation already).
  virtual void rotateDevice(DeviceOrientation orientation) = 0;
  // The system runs low on memory: didReceiveMemoryWarning, then its notice.
  virtual void receiveMemoryWarning() = 0;
};

}  // namespace device
