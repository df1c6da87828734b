/*
 * Sets a new delegate on the application before the intake launches it; without an intake the
 * delegate comes back unlaunched.
 */
#include "app/shell/LaunchApplication.h"

#include "app/shell/AppDelegate.h"
#include "platform/device/application_intake.h"
#include "platform/device/services.h"

std::shared_ptr<AppDelegate> launchApplication(const device::LaunchOptions& options) {
  auto delegate = std::make_shared<AppDelegate>();
  device::Services::application()->setDelegate(delegate);
  if (auto intake = device::Services::applicationIntake()) intake->launch(options);
  return delegate;
}
