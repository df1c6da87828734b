/*
 * Wraps a platform monitor and reduces its flags to a KZNetworkStatus code. The flags are read at
 * each status call, so no notifier has to run first. Without a monitor, the status is not
 * reachable and starting fails.
 */
#include "app/stats/KZLogReachability.h"

std::shared_ptr<KZLogReachability> KZLogReachability::reachabilityForInternetConnection() {
  return std::make_shared<KZLogReachability>(net::Reachability::forInternetConnection());
}

std::shared_ptr<KZLogReachability> KZLogReachability::reachabilityWithHostName(
    std::string hostName) {
  return std::make_shared<KZLogReachability>(net::Reachability::forHost(std::move(hostName)));
}

KZLogReachability::KZLogReachability(std::shared_ptr<net::Reachability> monitor)
    : monitor_(std::move(monitor)) {}

int KZLogReachability::currentReachabilityStatusDistinguishWWAN() const {
  return monitor_ ? etworkStatusForFlagsDistinguishWWAN(monitor_->flags()) : kKZNotReachable;
}

int KZLogReachability::etworkStatusForFlagsDistinguishWWAN(net::ReachabilityFlags flags) {
  auto has = [flags](net::ReachabilityFlags flag) { return (flags & flag) != 0; };
  if (!has(net::kReachabilityReachable)) return kKZNotReachable;
  // Tested before the general rule below, which would report a cellular link needing no connection
  // as Wi-Fi. Reachable, cellular and transient gives 3G, or 2G if a connection is also required.
  if (has(net::kReachabilityIsWWAN) && has(net::kReachabilityTransientConnection)) {
    return has(net::kReachabilityConnectionRequired) ? kKZReachableVia2G : kKZReachableVia3G;
  }
  if (!has(net::kReachabilityConnectionRequired)) return kKZReachableViaWiFi;
  // A connection still to be made counts as reachable if traffic can bring it up without the user
  // stepping in.
  if ((has(net::kReachabilityConnectionOnDemand) || has(net::kReachabilityConnectionOnTraffic)) &&
      !has(net::kReachabilityInterventionRequired)) {
    return kKZReachableViaWiFi;
  }
  return kKZNotReachable;
}

bool KZLogReachability::startNotifier() { return monitor_ && monitor_->startNotifier(); }

void KZLogReachability::stopNotifier() {
  if (monitor_) monitor_->stopNotifier();
}
