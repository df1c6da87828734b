#pragma once
// Whether the internet, or a named host, can be reached, and over which kind of link. Linux's
// signal is GIO's network monitor (a metered network counts as cellular); a process-wide hook
// forces any state for tests and the simulator. Create, read and start monitors on the main
// thread; changes are delivered there.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace net {

// The phone's reachability flags, with its values (monitors of the application read these).
using ReachabilityFlags = std::uint32_t;
inline constexpr ReachabilityFlags kReachabilityTransientConnection = 1u << 0;
inline constexpr ReachabilityFlags kReachabilityReachable = 1u << 1;
inline constexpr ReachabilityFlags kReachabilityConnectionRequired = 1u << 2;
inline constexpr ReachabilityFlags kReachabilityConnectionOnTraffic = 1u << 3;
inline constexpr ReachabilityFlags kReachabilityInterventionRequired = 1u << 4;
inline constexpr ReachabilityFlags kReachabilityConnectionOnDemand = 1u << 5;
inline constexpr ReachabilityFlags kReachabilityIsLocalAddress = 1u << 16;
inline constexpr ReachabilityFlags kReachabilityIsDirect = 1u << 17;
inline constexpr ReachabilityFlags kReachabilityIsWWAN = 1u << 18;

enum class NetworkStatus { NotReachable = 0, ReachableViaWiFi = 1, ReachableViaWWAN = 2 };

// The radio generation of a cellular link.
enum class CellularGeneration { Unknown, G2, G3, G4 };

class Reachability : public std::enable_shared_from_this<Reachability> {
 public:
  // Posted through base::NotificationCenter, with the monitor as sender, when a started
  // monitor's flags change.
  static constexpr const char* kChangedNotification = "kNetworkReachabilityChangedNotification";

  // A monitor of the route to the internet at large.
  static std::shared_ptr<Reachability> forInternetConnection();
  // A monitor of the route to `host` (a name or an address).
  static std::shared_ptr<Reachability> forHost(std::string host);

  ~Reachability();

  // The current flags; a host monitor answers its latest finding (the internet route's until
  // its first look-up has come back).
  ReachabilityFlags flags() const;
  // Not reachable, Wi-Fi (any reachable link that is not cellular) or cellular.
  NetworkStatus currentStatus() const;
  const std::string& host() const { return host_; }

  // Starts delivering changes: onChange, then kChangedNotification, on the main loop. Answers
  // false when already started.
  bool startNotifier();
  void stopNotifier();
  std::function<void(Reachability&)> onChange;

  // Whether `host` (a name or an address) can be reached now, and over which kind of link:
  // resolves the name and asks for a route while the caller waits, so only work off the main
  // thread calls it. A name that does not resolve is not reachable; a forced status answers for
  // every host that does (and "not reachable" for all).
  static NetworkStatus probeHost(const std::string& host);

  // The generation of the cellular link (G4 by default). The device profile of platform/device
  // sets it from its radio technology.
  static CellularGeneration cellularGeneration();
  static void setCellularGeneration(CellularGeneration generation);

  // Test and simulator hook: every monitor answers `status` (with the cellular generation's
  // flags) until clearForcedStatus(); started monitors are told of the change. While "not
  // reachable" is forced, connections fail at once with the not-connected code.
  static void forceStatus(NetworkStatus status);
  static void clearForcedStatus();
  static std::optional<NetworkStatus> forcedStatus();

  // The flags a link of `status` has (cellular ones by the current generation).
  static ReachabilityFlags flagsFor(NetworkStatus status);

 private:
  struct Monitor;
  explicit Reachability(std::string host);
  void refresh();
  void lookUpHost();
  void deliverIfChanged();

  std::string host_;  // empty for the internet route
  std::optional<ReachabilityFlags> hostFlags_;
  ReachabilityFlags deliveredFlags_ = 0;
  bool started_ = false;
  unsigned long signalHandler_ = 0;
};

}  // namespace net
