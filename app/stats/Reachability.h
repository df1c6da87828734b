#pragma once
// The API client's reachability monitor: the platform's monitor, with the client's own reading of
// the flags, which on a newer system asks the radio for the cellular generation (and so also
// answers 4G). The log agent's monitor (KZLogReachability) reads flags its own way on purpose;
// the two stay apart. Create, read and start on the main thread.

#include <memory>
#include <string>

#include "app/stats/KZLogReachability.h"
#include "platform/base/object.h"
#include "platform/net/reachability.h"

class Reachability : public base::Object {
  QV_CLASS(Reachability, base::Object)

 public:
  static std::shared_ptr<Reachability> reachabilityForInternetConnection();
  static std::shared_ptr<Reachability> reachabilityWithHostName(std::string hostName);

  explicit Reachability(std::shared_ptr<net::Reachability> monitor);

  // The status (KZNetworkStatus) of the current flags.
  int currentReachabilityStatusDistinguishWWAN() const;
  // 0 not reachable, 1 Wi-Fi or a link not told apart, 3 2G, 4 3G, 5 4G; never 2. Reads the system
  // version and the radio technology of the device profile.
  static int etworkStatusForFlagsDistinguishWWAN(net::ReachabilityFlags flags);

  bool startNotifier();
  void stopNotifier();

 private:
  std::shared_ptr<net::Reachability> monitor_;
};
