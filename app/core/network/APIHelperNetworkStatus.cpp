// The network state the per-request client reports: reachability of the internet route, with the
// cellular generation told apart by the flags and the device's radio technology.

#include <array>

#include "app/core/network/APIHelper.h"
#include "platform/device/services.h"
#include "platform/net/reachability.h"

namespace {

constexpr std::array<const char*, 6> kStatusNames = {"NotNetwork", "Wifi", "WWAN",
                                                     "2G",         "3G",   "4G"};

// The client's own reading of the flags: a reachable cellular link is 3 (2G), 4 (3G) or 5 (4G)
// by the radio technology when the system names one, else by the older transient-connection rule.
int statusDistinguishingWWAN(net::ReachabilityFlags flags) {
  if (!(flags & net::kReachabilityReachable)) return 0;
  const bool connectionRequired = flags & net::kReachabilityConnectionRequired;
  const bool connectsByItself =
      (flags & (net::kReachabilityConnectionOnDemand | net::kReachabilityConnectionOnTraffic)) &&
      !(flags & net::kReachabilityInterventionRequired);
  const int linked = !connectionRequired || connectsByItself ? 1 : 0;
  if (!(flags & net::kReachabilityIsWWAN)) return linked;

  const device::DeviceProfile profile = device::Services::profile();
  if (profile.systemVersionNumber() >= 7.0 && profile.radioAccessTechnology) {
    switch (*profile.radioAccessTechnology) {
      case device::RadioAccessTechnology::LTE:
        return 5;
      case device::RadioAccessTechnology::Edge:
      case device::RadioAccessTechnology::GPRS:
        return 3;
      default:
        return 4;
    }
  }
  if (!(flags & net::kReachabilityTransientConnection)) return linked;
  return connectionRequired ? 3 : 4;
}

}  // namespace

bool APIHelper::isNetworkAvailable() { return currentNetworkStatus() != 0; }

int APIHelper::currentNetworkStatus() {
  return static_cast<int>(net::Reachability::forInternetConnection()->currentStatus());
}

int APIHelper::currentNetworkStatusDistinguishWWAN() {
  return statusDistinguishingWWAN(net::Reachability::forInternetConnection()->flags());
}

std::optional<std::string> APIHelper::currentNetworkStatusName() {
  const int status = currentNetworkStatusDistinguishWWAN();
  if (status < 0 || status >= static_cast<int>(kStatusNames.size())) return std::nullopt;
  return kStatusNames[static_cast<std::size_t>(status)];
}
