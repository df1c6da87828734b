/*
 * Reads the device's facts from Linux on each call, with no cache and no shared state: uptime,
 * memory and resident size from text files under /proc, IPv4 addresses from getifaddrs. An
 * interface's kind is judged by the prefix of its name alone. A source that cannot be read gives
 * zeros or an empty list instead of an error, so a caller cannot tell a failed read from a true
 * zero.
 */
#include "platform/device/device_facts.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>

namespace device {
namespace {

std::string dotted(const sockaddr* address) {
  // Null is a normal input here, since an interface may come without a netmask or a broadcast
  // address; it gives an empty text.
  if (!address || address->sa_family != AF_INET) return {};
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
  return text;
}

bool startsWithAny(const std::string& name, std::initializer_list<const char*> prefixes) {
  for (const char* prefix : prefixes)
    if (name.rfind(prefix, 0) == 0) return true;
  return false;
}

}  // namespace

InterfaceKind kindOfInterface(const std::string& name) {
  if (startsWithAny(name, {"lo"})) return InterfaceKind::Loopback;
  // Matched by prefix, so "wlan0", "enp3s0" and "eth1" all count as WiFi.
  if (startsWithAny(name, {"wl", "en", "eth"})) return InterfaceKind::WiFi;
  if (startsWithAny(name, {"wwan", "ppp", "rmnet", "pdp_ip"})) return InterfaceKind::Cellular;
  return InterfaceKind::Other;
}

double LinuxDeviceFacts::uptime() const {
  std::ifstream file("/proc/uptime");
  double seconds = 0;
  file >> seconds;
  // A failed read leaves the stream false, which turns a missing or malformed file into 0.
  return file ? seconds : 0;
}

std::vector<InterfaceAddress> LinuxDeviceFacts::addresses() const {
  std::vector<InterfaceAddress> found;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return found;
  for (const ifaddrs* each = list; each; each = each->ifa_next) {
    // getifaddrs lists an interface once per address, so one with two IPv4 addresses gives two
    // entries, and entries of other families are skipped.
    if (!each->ifa_addr || each->ifa_addr->sa_family != AF_INET) continue;
    InterfaceAddress address{.interface = each->ifa_name,
                             .kind = kindOfInterface(each->ifa_name),
                             .address = dotted(each->ifa_addr),
                             .netmask = dotted(each->ifa_netmask)};
    if (each->ifa_flags & IFF_BROADCAST) address.broadcast = dotted(each->ifa_broadaddr);
    found.push_back(std::move(address));
  }
  // The list can go now because the names and addresses were copied into strings.
  freeifaddrs(list);
  return found;
}

MemoryFacts LinuxDeviceFacts::memory() const {
  // "Name:   1234 kB" lines.
  std::map<std::string, std::uint64_t> kilobytes;
  std::ifstream file("/proc/meminfo");
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    std::string name;
    std::uint64_t value = 0;
    // The name is read with its colon, which is cut off: "MemFree:" is stored as "MemFree".
    if (fields >> name >> value && !name.empty())
      kilobytes[name.substr(0, name.size() - 1)] = value;
  }
  // A name that was not in the file reads as 0, and the lookup also inserts it; so the presence of
  // MemAvailable has to be tested before it is asked for.
  auto bytes = [&](const char* name) { return kilobytes[name] * 1024; };
  MemoryFacts memory;
  memory.total = bytes("MemTotal");
  memory.free = bytes("MemFree");
  const std::uint64_t available =
      kilobytes.contains("MemAvailable") ? bytes("MemAvailable") : memory.free;
  // With 8000 kB in total and 3000 kB available, 5000 kB are used, given as 5,120,000 bytes. The
  // comparison keeps the unsigned subtraction from wrapping.
  memory.used = memory.total > available ? memory.total - available : 0;
  memory.wired = bytes("Unevictable");
  memory.active = bytes("Active");
  memory.inactive = bytes("Inactive");
  memory.purgeable = bytes("Cached");
  return memory;
}

std::uint64_t LinuxDeviceFacts::residentBytes() const {
  // "size resident shared …" in pages.
  std::ifstream file("/proc/self/statm");
  std::uint64_t size = 0, resident = 0;
  if (!(file >> size >> resident)) return 0;
  // 2500 resident pages of 4096 bytes give 10,240,000.
  return resident * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace device
