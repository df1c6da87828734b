#pragma once
// What the device can tell about itself beyond its profile: how long it has run, its network
// addresses per interface, its memory and this process's resident size, read from Linux (/proc,
// getifaddrs); the sandbox's stand-in (standin/device_facts_stand_in.h) lets a test fix each one.
// Safe from any thread: the diagnostics gather them off the main thread.
//
//   auto facts = device::Services::deviceFacts();
//   for (const auto& address : facts->addresses()) … address.kind == InterfaceKind::WiFi …

#include <cstdint>
#include <string>
#include <vector>

namespace device {

// What an interface stands for on the phone: its Wi-Fi (on Linux also the wired LAN, as the
// network monitor calls a link that is not metered) or its cellular data link.
enum class InterfaceKind { Loopback, WiFi, Cellular, Other };

struct InterfaceAddress {
  std::string interface;  // "wlan0", "eth0", "wwan0"
  InterfaceKind kind = InterfaceKind::Other;
  std::string address;  // IPv4, dotted
  std::string netmask;
  std::string broadcast;  // empty when the interface has none
  bool operator==(const InterfaceAddress&) const = default;
};

// Bytes.
struct MemoryFacts {
  std::uint64_t total = 0;
  std::uint64_t used = 0;   // not available to new work
  std::uint64_t wired = 0;  // never paged out
  std::uint64_t active = 0;
  std::uint64_t inactive = 0;
  std::uint64_t free = 0;       // free pages
  std::uint64_t purgeable = 0;  // caches the system may drop
  bool operator==(const MemoryFacts&) const = default;
};

class DeviceFacts {
 public:
  virtual ~DeviceFacts() = default;
  // Seconds since the device started.
  virtual double uptime() const = 0;
  // The IPv4 address of every interface that has one, in the system's order.
  virtual std::vector<InterfaceAddress> addresses() const = 0;
  virtual MemoryFacts memory() const = 0;
  // This process's resident memory; 0 when it cannot be read.
  virtual std::uint64_t residentBytes() const = 0;
};

// The kind of an interface by its name.
InterfaceKind kindOfInterface(const std::string& name);

// The Linux reader.
class LinuxDeviceFacts final : public DeviceFacts {
 public:
  double uptime() const override;
  std::vector<InterfaceAddress> addresses() const override;
  MemoryFacts memory() const override;
  std::uint64_t residentBytes() const override;
};

}  // namespace device
