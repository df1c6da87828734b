#include "app/core/network/APIServers.h"

#include <array>
#include <cstdlib>
#include <mutex>
#include <optional>

namespace {

constexpr std::size_t kRoleCount = APIServers::kForumSite + 1;

struct Configuration {
  std::mutex mutex;
  std::array<std::optional<std::string>, kRoleCount> addresses;
  bool testApiServer = false;
};

Configuration& configuration() {
  static Configuration shared;
  return shared;
}

std::string withoutTrailingSlash(std::string address) {
  while (!address.empty() && address.back() == '/') address.pop_back();
  return address;
}

// The sandbox server plays every role; the two web sites only appear as "Referer".
std::string defaultAddress(APIServers::Role role) {
  switch (role) {
    case APIServers::kForumSite:
      return APIServers::sandboxServer() + "/forum";
    default:
      return APIServers::sandboxServer();
  }
}

}  // namespace

std::string APIServers::sandboxServer() {
  const char* env = std::getenv(kSandboxEnvironmentVariable);
  return withoutTrailingSlash(env && *env ? env : kDefaultSandboxServer);
}

std::string APIServers::address(Role role) {
  auto& config = configuration();
  std::lock_guard lock(config.mutex);
  const auto& address = config.addresses.at(role);
  return address ? *address : defaultAddress(role);
}

void APIServers::setAddress(Role role, std::string address) {
  auto& config = configuration();
  std::lock_guard lock(config.mutex);
  config.addresses.at(role) = withoutTrailingSlash(std::move(address));
}

std::string APIServers::apiHost() {
  bool testApiServer = false;
  {
    auto& config = configuration();
    std::lock_guard lock(config.mutex);
    testApiServer = config.testApiServer;
  }
  return address(testApiServer ? kApiTest : kApi);
}

void APIServers::useTestApiServer() {
  auto& config = configuration();
  std::lock_guard lock(config.mutex);
  config.testApiServer = true;
}

void APIServers::reset() {
  auto& config = configuration();
  std::lock_guard lock(config.mutex);
  config.addresses.fill(std::nullopt);
  config.testApiServer = false;
}
