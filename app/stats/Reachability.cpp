/*
 * Turns a platform monitor's flags into a network status code, and for cellular links also
 * consults the radio technology in the device profile. The mapping therefore depends on the
 * device's present state as well as its argument: the same flags can give different codes. Without
 * a monitor, the status is not reachable.
 */
#include "app/stats/Reachability.h"

#include "platform/device/services.h"

std::shared_ptr<Reachability> Reachability::reachabilityForInternetConnection() {
  return std::make_shared<Reachability>(net::Reachability::forInternetConnection());
}

std::shared_ptr<Reachability> Reachability::reachabilityWithHostName(std::string hostName) {
  return std::make_shared<Reachability>(net::Reachability::forHost(std::move(hostName)));
}

Reachability::Reachability(std::shared_ptr<net::Reachability> monitor)
    : monitor_(std::move(monitor)) {}

int Reachability::currentReachabilityStatusDistinguishWWAN() const {
  return monitor_ ? etworkStatusForFlagsDistinguishWWAN(monitor_->flags()) : kKZNotReachable;
}

int Reachability::etworkStatusForFlagsDistinguishWWAN(net::ReachabilityFlags flags) {
  auto has = [flags](net::ReachabilityFlags flag) { return (flags & flag) != 0; };
  if (!has(net::kReachabilityReachable)) return kKZNotReachable;
  const bool reachableWithoutHelp =
      !has(net::kReachabilityConnectionRequired) ||
      ((has(net::kReachabilityConnectionOnDemand) || has(net::kReachabilityConnectionOnTraffic)) &&
       !has(net::kReachabilityInterventionRequired));
  // The answer for links that are not cellular, and the fallback for cellular ones that nothing
  // below can classify.
  const int base = reachableWithoutHelp ? kKZReachableViaWiFi : kKZNotReachable;
  if (!has(net::kReachabilityIsWWAN)) return base;

  const auto profile = device::Services::profile();
  // Only systems from 7.0 name the radio technology.
  if (profile.systemVersionNumber() >= 7.0 && profile.radioAccessTechnology) {
    // A named technology settles the code regardless of `base`: a reachable cellular link on LTE
    // gives 4G even if a connection is still required. Technologies not listed count as 3G.
    switch (*profile.radioAccessTechnology) {
      case device::RadioAccessTechnology::LTE:
        return kKZReachableVia4G;
      case device::RadioAccessTechnology::Edge:
      case device::RadioAccessTechnology::GPRS:
        return kKZReachableVia2G;
      default:
        return kKZReachableVia3G;
    }
  }
  // Reached when the system is older than 7.0 or names no technology, leaving only the flags to
  // judge by. A transient link that requires a connection reads as 2G, otherwise 3G.
  if (!has(net::kReachabilityTransientConnection)) return base;
  return has(net::kReachabilityConnectionRequired) ? kKZReachableVia2G : kKZReachableVia3G;
}

bool Reachability::startNotifier() { return monitor_ && monitor_->startNotifier(); }

void Reachability::stopNotifier() {
  if (monitor_) monitor_->stopNotifier();
}
