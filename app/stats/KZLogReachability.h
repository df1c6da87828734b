#pragma once
// The log agent's reachability monitor: the platform's monitor, with the agent's own reading of
// the flags that tells 2G and 3G apart. Posts "kNetworkReachabilityChangedNotification" when a
// started monitor's flags change. Create, read and start on the main thread.

#include <memory>
#include <string>

#include "platform/base/object.h"
#include "platform/net/reachability.h"

// Network status codes shared by the log agent, the records and the statistics.
enum KZNetworkStatus : int {
  kKZNotReachable = 0,
  kKZReachableViaWiFi = 1,
  kKZReachableViaWWAN = 2,
  kKZReachableVia2G = 3,
  kKZReachableVia3G = 4,
  kKZReachableVia4G = 5,
};

class KZLogReachability : public base::Object {
  QV_CLASS(KZLogReachability, base::Object)

 public:
  static std::shared_ptr<KZLogReachability> reachabilityForInternetConnection();
  static std::shared_ptr<KZLogReachability> reachabilityWithHostName(std::string hostName);

  explicit KZLogReachability(std::shared_ptr<net::Reachability> monitor);

  // The status of the current flags.
  int currentReachabilityStatusDistinguishWWAN() const;
  // 0 not reachable, 1 Wi-Fi or a link not told apart, 3 2G, 4 3G; never 2 or 5.
  static int etworkStatusForFlagsDistinguishWWAN(net::ReachabilityFlags flags);

  bool startNotifier();
  void stopNotifier();

 private:
  std::shared_ptr<net::Reachability> monitor_;
};
