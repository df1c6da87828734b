/*
 * Answers reachability questions from GIO's default network monitor and tells started monitors
 * when their flags change. Flags are worked out afresh on each read: a forced status wins, then a
 * host monitor's latest look-up, then the internet route. GIO's network-changed signal, a finished
 * host look-up and a task posted after the forced status or the generation was set all lead to
 * deliverIfChanged(), which compares with the flags last delivered. Pending callbacks hold weak
 * pointers, so waiting for one does not keep a monitor alive.
 */
#include <gio/gio.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "platform/base/notification_center.h"
#include "platform/base/run_loop.h"
#include "platform/net/reachability.h"

namespace net {
namespace {

// Lies outside NetworkStatus's values 0 to 2, so one atomic int holds both "nothing forced" and
// the forced status.
constexpr int kNotForced = -1;
std::atomic<int> g_forced{kNotForced};
std::atomic<int> g_generation{static_cast<int>(CellularGeneration::G4)};

// Started monitors; main thread only.
std::vector<std::weak_ptr<Reachability>>& startedMonitors() {
  // Never deleted, so the list stays usable while static objects are destroyed at exit.
  static auto* monitors = new std::vector<std::weak_ptr<Reachability>>();
  return *monitors;
}

GNetworkMonitor* networkMonitor() { return g_network_monitor_get_default(); }

ReachabilityFlags internetFlags() {
  GNetworkMonitor* monitor = networkMonitor();
  if (!g_network_monitor_get_network_available(monitor)) return 0;
  // A metered link is what a phone's cellular data would be.
  return Reachability::flagsFor(g_network_monitor_get_network_metered(monitor)
                                    ? NetworkStatus::ReachableViaWWAN
                                    : NetworkStatus::ReachableViaWiFi);
}

}  // namespace

// Reaches the private refresh through the GLib callbacks.
struct Reachability::Monitor {
  static void networkChanged(GNetworkMonitor*, gboolean, gpointer data) {
    if (auto monitor = static_cast<std::weak_ptr<Reachability>*>(data)->lock()) monitor->refresh();
  }
  // GLib calls this when the handler is disconnected, so stopNotifier() and the destructor free
  // the weak pointer by disconnecting alone.
  static void freeWeak(gpointer data, GClosure*) {
    delete static_cast<std::weak_ptr<Reachability>*>(data);
  }
  static void hostLookedUp(GObject* source, GAsyncResult* result, gpointer data) {
    // Takes ownership before anything else, so the early return below frees the weak pointer too.
    std::unique_ptr<std::weak_ptr<Reachability>> weak(
        static_cast<std::weak_ptr<Reachability>*>(data));
    gboolean reachable =
        g_network_monitor_can_reach_finish(G_NETWORK_MONITOR(source), result, nullptr);
    auto monitor = weak->lock();
    if (!monitor) return;
    // GIO answers only yes or no, so a reachable host takes the kind of link from the internet
    // route. A failed look-up stores 0.
    monitor->hostFlags_ = reachable ? internetFlags() : 0;
    if (monitor->started_) monitor->deliverIfChanged();
  }
  // Posts a task for each monitor instead of calling it here: a handler may start or stop
  // monitors, which changes the list. The started_ test covers a monitor stopped between the post
  // and its run.
  static void deliverAll() {
    auto& monitors = startedMonitors();
    monitors.erase(std::remove_if(monitors.begin(), monitors.end(),
                                  [](const auto& weak) { return weak.expired(); }),
                   monitors.end());
    for (const auto& weak : std::vector(monitors)) {
      base::RunLoop::main().post([weak] {
        if (auto monitor = weak.lock(); monitor && monitor->started_) monitor->deliverIfChanged();
      });
    }
  }
};

std::shared_ptr<Reachability> Reachability::forInternetConnection() {
  return std::shared_ptr<Reachability>(new Reachability({}));
}

std::shared_ptr<Reachability> Reachability::forHost(std::string host) {
  auto monitor = std::shared_ptr<Reachability>(new Reachability(std::move(host)));
  // Cannot move into the constructor: weak_from_this() is empty until a shared_ptr owns the
  // object.
  monitor->lookUpHost();
  return monitor;
}

Reachability::Reachability(std::string host) : host_(std::move(host)) {}

Reachability::~Reachability() {
  if (signalHandler_) g_signal_handler_disconnect(networkMonitor(), signalHandler_);
}

NetworkStatus Reachability::probeHost(const std::string& host) {
  const auto forced = forcedStatus();
  // Both cases are settled without a look-up, so a forced "not reachable" costs the caller no
  // wait.
  if (forced == NetworkStatus::NotReachable || host.empty()) return NetworkStatus::NotReachable;
  GSocketConnectable* address = g_network_address_new(host.c_str(), 80);
  const bool reachable = g_network_monitor_can_reach(networkMonitor(), address, nullptr, nullptr);
  g_object_unref(address);
  if (!reachable) return NetworkStatus::NotReachable;
  // A forced Wi-Fi or cellular status replaces only the kind of link; the host has already had to
  // pass the check above.
  if (forced) return *forced;
  return (internetFlags() & kReachabilityIsWWAN) ? NetworkStatus::ReachableViaWWAN
                                                 : NetworkStatus::ReachableViaWiFi;
}

ReachabilityFlags Reachability::flags() const {
  if (auto forced = forcedStatus()) return flagsFor(*forced);
  if (!host_.empty() && hostFlags_) return *hostFlags_;
  return internetFlags();
}

NetworkStatus Reachability::currentStatus() const {
  ReachabilityFlags current = flags();
  if (!(current & kReachabilityReachable)) return NetworkStatus::NotReachable;
  return (current & kReachabilityIsWWAN) ? NetworkStatus::ReachableViaWWAN
                                         : NetworkStatus::ReachableViaWiFi;
}

bool Reachability::startNotifier() {
  if (started_) return false;
  started_ = true;
  // The baseline for later comparisons. A host monitor still waiting for its first look-up starts
  // from the internet route: on Wi-Fi that is 2, so an unreachable host brings 0 and is delivered
  // as a change.
  deliveredFlags_ = flags();
  auto* weak = new std::weak_ptr<Reachability>(weak_from_this());
  signalHandler_ = g_signal_connect_data(networkMonitor(), "network-changed",
                                         G_CALLBACK(Monitor::networkChanged), weak,
                                         Monitor::freeWeak, GConnectFlags(0));
  startedMonitors().push_back(weak_from_this());
  return true;
}

void Reachability::stopNotifier() {
  if (!started_) return;
  started_ = false;
  if (signalHandler_) g_signal_handler_disconnect(networkMonitor(), signalHandler_);
  signalHandler_ = 0;
  auto& monitors = startedMonitors();
  monitors.erase(std::remove_if(monitors.begin(), monitors.end(),
                                [this](const auto& weak) {
                                  auto monitor = weak.lock();
                                  return !monitor || monitor.get() == this;
                                }),
                 monitors.end());
}

// For a host monitor the comparison here still sees the previous finding; the new one is compared
// in hostLookedUp() when the look-up ends.
void Reachability::refresh() {
  if (!host_.empty()) lookUpHost();
  if (started_) deliverIfChanged();
}

void Reachability::lookUpHost() {
  GSocketConnectable* address = g_network_address_new(host_.c_str(), 80);
  // The new weak pointer passes to hostLookedUp(), which deletes it.
  g_network_monitor_can_reach_async(networkMonitor(), address, nullptr, Monitor::hostLookedUp,
                                    new std::weak_ptr<Reachability>(weak_from_this()));
  g_object_unref(address);
}

void Reachability::deliverIfChanged() {
  ReachabilityFlags current = flags();
  if (current == deliveredFlags_) return;
  // Stored before the handlers run, so a delivery nested inside a handler does not report the same
  // change again.
  deliveredFlags_ = current;
  auto self = shared_from_this();  // a handler may drop the last other reference
  if (onChange) onChange(*this);
  base::NotificationCenter::defaultCenter().post(kChangedNotification, this);
}

CellularGeneration Reachability::cellularGeneration() {
  return static_cast<CellularGeneration>(g_generation.load());
}

void Reachability::setCellularGeneration(CellularGeneration generation) {
  g_generation = static_cast<int>(generation);
  base::RunLoop::main().post(Monitor::deliverAll);
}

void Reachability::forceStatus(NetworkStatus status) {
  // Set before the post, so the task on the main loop already reads the new status.
  g_forced = static_cast<int>(status);
  base::RunLoop::main().post(Monitor::deliverAll);
}

void Reachability::clearForcedStatus() {
  g_forced = kNotForced;
  base::RunLoop::main().post(Monitor::deliverAll);
}

std::optional<NetworkStatus> Reachability::forcedStatus() {
  int forced = g_forced.load();
  if (forced == kNotForced) return std::nullopt;
  return static_cast<NetworkStatus>(forced);
}

// With the flag values of the header, Wi-Fi gives 2, cellular on 3G or 4G gives 262144 + 2 + 1 =
// 262147, and 2G adds 4 for 262151.
ReachabilityFlags Reachability::flagsFor(NetworkStatus status) {
  switch (status) {
    case NetworkStatus::NotReachable:
      return 0;
    case NetworkStatus::ReachableViaWiFi:
      return kReachabilityReachable;
    case NetworkStatus::ReachableViaWWAN:
      break;
  }
  // A cellular link is brought up on demand (transient); a 2G link needs it set up first.
  switch (cellularGeneration()) {
    case CellularGeneration::G2:
      return kReachabilityReachable | kReachabilityIsWWAN | kReachabilityTransientConnection |
             kReachabilityConnectionRequired;
    case CellularGeneration::G3:
    case CellularGeneration::G4:
      return kReachabilityReachable | kReachabilityIsWWAN | kReachabilityTransientConnection;
    case CellularGeneration::Unknown:
      break;
  }
  return kReachabilityReachable | kReachabilityIsWWAN;
}

}  // namespace net
