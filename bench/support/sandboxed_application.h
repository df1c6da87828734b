#pragma once
// The application launched in this process against a sandbox server of its own, every server
// role and the analytics' uploads pointed at it, as the simulator launches it; the sandbox and the
// server's data in `folder`, a scratch folder of the caller's, so that it goes at exit even where
// the application is left to the process's end. `variant`: the server's routes of that variant
// in place of the plain ones (none: the plain ones).

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "app/core/network/APIServers.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/LaunchApplication.h"
#include "app/stats/log/KZCollectAgent.h"
#include "platform/base/sandbox.h"
#include "sim/server/SandboxServer.h"

namespace benchsupport {

struct SandboxedApplication {
  explicit SandboxedApplication(std::filesystem::path folder, std::string variant = {})
      : folder(std::move(folder)) {
    base::Sandbox::open((this->folder / "sandbox").string());
    server = std::make_unique<sandbox::SandboxServer>(sandbox::ServerOptions{
        .fixtures = std::filesystem::path(QV_SOURCE_DIR) / "resources/sandbox",
        .dataFolder = this->folder / "server",
        .variant = std::move(variant)});
    server->start();
    APIServers::useSandbox(server->address());
    KZCollectAgent::setServerAddress(server->address());
    delegate = launchApplication();
  }

  std::filesystem::path folder;
  std::unique_ptr<sandbox::SandboxServer> server;
  std::shared_ptr<AppDelegate> delegate;
};

}  // namespace benchsupport
