#pragma once
// Starts the application as the phone would: a new AppDelegate on the application object in use,
// launched through the application's intake. Returns once the application has become active for
// the first time. The caller chooses the sandbox, bundle, clock and servers beforehand; tests use
// it, and so does the simulator.

#include <memory>

#include "platform/device/application.h"

class AppDelegate;

std::shared_ptr<AppDelegate> launchApplication(const device::LaunchOptions& options = {});
