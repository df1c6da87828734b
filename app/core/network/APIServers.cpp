/*
 * Resolves each server role to an address at call time. Setters store overrides in one
 * mutex-guarded configuration, and lookups fall back from a role's own override to an address
 * derived from the sandbox server. Results are returned by value, so callers hold no reference
 * into the shared state once the lock is released.
 */
#include "app/core/network/APIServers.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <utility>

namespace {

// Relies on kCarTransport staying the last enumerator; a role added after it would fall outside
// the array, and at() would throw.
constexpr std::size_t kRoleCount = APIServers::kCarTransport + 1;

struct Configuration {
  std::mutex mutex;
  // An empty optional means "use the default", so defaults are computed on lookup and follow a
  // later useSandbox.
  std::array<std::optional<std::string>, kRoleCount> addresses;
  std::optional<std::string> sandbox;
  std::optional<std::vector<std::string>> probeHosts;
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

// Where the host name of an address begins and ends.
std::pair<std::size_t, std::size_t> hostSpan(const std::string& address) {
  const auto scheme = address.find("://");
  const auto start = scheme == std::string::npos ? 0 : scheme + 3;
  return {start, std::min(address.find_first_of(":/", start), address.size())};
}

// The sandbox's address with another host name: "http://127.0.0.1:8765" → "http://name:8765".
std::string onSandboxHost(const std::string& sandbox, const std::string& name) {
  const auto [start, end] = hostSpan(sandbox);
  return sandbox.substr(0, start) + name + sandbox.substr(end);
}

std::string hostOf(const std::string& address) {
  const auto [start, end] = hostSpan(address);
  return address.substr(start, end - start);
}

// The sandbox server plays every role; the two web sites only appear as "Referer".
std::string defaultAddress(APIServers::Role role, const std::string& sandbox) {
  switch (role) {
    case APIServers::kForumSite:
      return sandbox + "/forum";
    case APIServers::kSite6Login:
      return onSandboxHost(sandbox, "login.site6.localhost");
    case APIServers::kSite6BackOffice:
      return onSandboxHost(sandbox, "dealer.site6.localhost");
    case APIServers::kSite1Publishing:
      return onSandboxHost(sandbox, "dealer.site1.localhost");
    case APIServers::kSite7Passport:
      return onSandboxHost(sandbox, "passport.site7.localhost");
    case APIServers::kSite3Passport:
      return onSandboxHost(sandbox, "passport.site3.localhost");
    case APIServers::kShareRedirect:
      return onSandboxHost(sandbox, "share.localhost");
    case APIServers::kCarTransport:
      return sandbox + "/transport/index.html";
    default:
      return sandbox;
  }
}

}  // namespace

std::string APIServers::sandboxServer() {
  // A variable that is set but empty counts as unset.
  const char* env = std::getenv(kSandboxEnvironmentVariable);
  return withoutTrailingSlash(env && *env ? env : kDefaultSandboxServer);
}

std::string APIServers::address(Role role) {
  auto& config = configuration();
  std::lock_guard lock(config.mutex);
  const auto& address = config.addresses.at(role);
  if (address) return *address;
  // The order is useSandbox's address, then the environment variable, then the built-in default.
  // sandboxServer takes no lock, so calling it with the mutex held is fine.
  return defaultAddress(role, config.sandbox ? *config.sandbox : sandboxServer());
}

void APIServers::setAddress(Role role, std::string address) {
  auto& config = configuration();
  std::lock_guard lock(config.mutex);
  config.addresses.at(role) = withoutTrailingSlash(std::move(address));
}

std::string APIServers::apiHost() {
  // The flag is copied in its own scope because address() locks the same non-recursive mutex;
  // calling it with the lock held would deadlock.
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

void APIServers::useSandbox(std::string address) {
  auto& config = configuration();
  std::lock_guard lock(config.mutex);
  config.sandbox = withoutTrailingSlash(std::move(address));
}

std::vector<std::string> APIServers::probeHosts() {
  {
    auto& config = configuration();
    std::lock_guard lock(config.mutex);
    // A list set to empty still replaces the defaults. The lock ends with this block, since the
    // address() calls below take it again.
    if (config.probeHosts) return *config.probeHosts;
  }
  return {
      "m1.img.localhost", "m2.img.localhost", "img1.localhost",       "img2.localhost",
      "img.localhost",    "imgweb.localhost", hostOf(address(kApi)),  hostOf(address(kPublicSite)),
      "cdn.localhost",    "img3.localhost",   "www.outside.localhost"};
}

void APIServers::setProbeHosts(std::vector<std::string> hosts) {
  auto& config = configuration();
  std::lock_guard lock(config.mutex);
  config.probeHosts = std::move(hosts);
}

void APIServers::reset() {
  auto& config = configuration();
  std::lock_guard lock(config.mutex);
  // Clears all four settings under one lock, so no reader sees a half-reset configuration.
  config.addresses.fill(std::nullopt);
  config.sandbox.reset();
  config.probeHosts.reset();
  config.testApiServer = false;
}
