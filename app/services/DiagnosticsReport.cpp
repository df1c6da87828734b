/*
 * Gathers facts from the caches, the sandbox, the device services and the network and turns them
 * into printable text, one vector of lines per stage. Each stage opens with kSeparator and takes
 * nothing from another stage, except that reachabilityLines() is handed the signal text by its
 * caller. Numbers are printed through format(), while the small functions at the top turn status
 * codes, sizes and keys into the wording the stages use. A missing fact usually leaves its label
 * with an empty value, so the report keeps its shape.
 */
#include "app/services/DiagnosticsReport.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "app/core/network/APIServers.h"
#include "app/core/session/TQAreaModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/stats/KZDeviceInfo.h"
#include "platform/base/bundle.h"
#include "platform/base/clock.h"
#include "platform/base/sandbox.h"
#include "platform/device/device_facts.h"
#include "platform/device/services.h"
#include "platform/net/connection.h"
#include "platform/net/reachability.h"

namespace diagnostics {
namespace {

constexpr double kMegabyte = 1024.0 * 1024.0;

// The text is cut at 511 bytes plus the terminator, which matters for lines that carry a string of
// unknown length, such as the address in speedTestLine(). The compiler can't convert arguments for
// the pattern, so each one must already have the type its specifier names: long long for %lld,
// double for %f.
std::string format(const char* pattern, ...) {
  char text[512];
  va_list arguments;
  va_start(arguments, pattern);
  std::vsnprintf(text, sizeof text, pattern, arguments);
  va_end(arguments);
  return text;
}

// The number is printed as it comes, without a division by kMegabyte, so the label holds only
// while dirSizeAtPath() answers in megabytes.
std::string folderSize(const std::string& path) {
  return format("%.2f MB", double(TQCacheManager::sharedCacheManagerForApp()->dirSizeAtPath(path)));
}

// The share is rounded to a whole percent: 512 MB of 2048 MB under the name "Used" reads "Used
// Memory: 512.00 MB 25%". A total of 0 gives 0% instead of a division by zero.
std::string memoryLine(const char* name, std::uint64_t bytes, std::uint64_t total) {
  const double share = total > 0 ? 100.0 * double(bytes) / double(total) : 0;
  return format("%s Memory: %.2f MB %.0f%%", name, double(bytes) / kMegabyte, share);
}

const char* yesNo(bool value) { return value ? "Yes" : "No"; }

}  // namespace

// Divides by 1024 while the number is above 1024, moving one unit on each time: 1536000 becomes
// 1500 KB and then 1.46 MB. Exactly 1024 is not divided.
std::string transformedValue(double bytes) {
  static const char* const kUnits[] = {"bytes", "KB", "MB", "GB", "TB"};
  std::size_t unit = 0;
  // The last unit takes whatever is left, however large.
  while (bytes > 1024 && unit + 1 < std::size(kUnits)) {
    bytes /= 1024;
    ++unit;
  }
  return format("%4.2f %s", bytes, kUnits[unit]);
}

// Codes 0 and 2 have no name and end in the empty text with the unknown ones. The numbering is not
// that of probeAnswer(), where 2 has a meaning of its own.
std::string signalType(int status) {
  switch (status) {
    case 1:
      return "WiFi";
    case 3:
      return "2G";
    case 4:
      return "3G";
    case 5:
      return "4G";
    default:
      return {};
  }
}

// The three known answers begin with a space and the fallback does not. After the " : " that
// reachabilityLines() puts behind the host, a known answer therefore stands two spaces from the
// colon.
std::string probeAnswer(int status) {
  switch (status) {
    case 2:
      return " OK (WAN)";
    case 1:
      return " OK (WiFi)";
    case 0:
      return " NO!";
    default:
      return "NO";
  }
}

// Up to eight characters, the first four and last four together would spell out the whole key, so
// such a key becomes "****" alone. An empty key stays empty, which lets a reader tell "no key"
// from "short key". A longer one such as "abcd1234wxyz" reads "abcd****wxyz".
std::string maskedKey(const std::string& key) {
  // Anyone who reads the report may paste it anywhere: the key itself never goes there.
  if (key.size() <= 8) return key.empty() ? key : "****";
  return key.substr(0, 4) + "****" + key.substr(key.size() - 4);
}

std::vector<std::string> applicationLines() {
  auto cache = TQCacheManager::sharedCacheManagerForApp();
  const base::Bundle& bundle = base::Bundle::mainBundle();
  std::vector<std::string> lines{kSeparator};
  if (auto token = cache->currentToken(); token && !token->empty())
    lines.push_back("ToKen: " + *token);
  lines.push_back("Version: " + bundle.shortVersion() + "_" + bundle.buildVersion());
  lines.push_back(format("i: %lld", cache->currentDeviceid()));
  // The user and the area may both be absent, and so may each of their fields. Either case ends in
  // an empty value, so these lines are present for a signed-out user too.
  const auto user = UserInfoModel::loadModel();
  lines.push_back("uk: " + maskedKey(user ? user->userkey.value_or("") : ""));
  lines.push_back(format("ut: %lld", UserInfoModel::currentUserType()));
  const auto area = TQAreaModel::currentArea();
  lines.push_back("p: " + (area ? area->pName.value_or("") : ""));
  lines.push_back("c: " + (area ? area->cName.value_or("") : ""));
  lines.push_back("configV: " + cache->currentConfigVersion().value_or(""));
  // The variable is long long although the list holds ints, because it is passed on to %lld below.
  for (const long long type : {0, 10}) {
    // A status other than 0 counts as on, so the report does not tell different nonzero values
    // apart.
    const bool on = TQCacheManager::currentPushStatusWithType(type) != 0;
    lines.push_back(format("push%lld: %s", type, on ? "ON" : "OFF"));
  }
  return lines;
}

// The folders are nested by path: Image and Data lie inside documents, and documents inside the
// root when the sandbox has its usual layout. The lines are therefore separate readings, not parts
// to be added up.
std::vector<std::string> folderLines() {
  const std::string documents = base::Sandbox::documents();
  const std::string library = base::Sandbox::library();
  return {kSeparator,
          "HSize: " + folderSize(base::Sandbox::root()),
          "DSize: " + folderSize(documents),
          "DImageSize: " + folderSize(documents + "/Image"),
          "DCacheSize: " + folderSize(documents + "/Data"),
          "LSize: " + folderSize(library),
          "LCacheSize: " + folderSize(base::Sandbox::caches()),
          "tmpSize: " + folderSize(base::Sandbox::tmp())};
}

std::vector<std::string> deviceLines() {
  const auto profile = device::Services::profile();
  // Seconds become whole minutes, with the rest cut off, before they are split. An uptime of 93784
  // seconds gives 1563 minutes, shown as 1 day (1563 / 1440), 2 hours (26 % 24) and 3 minutes
  // (1563 % 60).
  const long minutes = long(device::Services::deviceFacts()->uptime() / 60);
  return {kSeparator,
          format("System Uptime: %ld Days %ld Hours %ld Minutes", minutes / 1440, minutes / 60 % 24,
                 minutes % 60),
          "FormattedName: " +
              KZDeviceInfo::modelNameForMachine(profile.machine).value_or(profile.machine),
          "DeviceName: " + profile.name,
          "SystemName: " + profile.systemName,
          "SystemVersion: " + profile.systemVersion,
          "DeviceModel: " + profile.model,
          "DeviceLocModel: " + profile.localizedModel,
          "Lang: " + (profile.preferredLanguages.empty() ? "" : profile.preferredLanguages[0]),
          "Country: " + profile.localeIdentifier,
          std::string("jailbroken: ") + (profile.jailbroken ? "YES" : "NO")};
}

std::vector<std::string> networkLines() {
  const auto known = device::Services::profile().carrier;
  // Without a known carrier a default one is used, with VOIP set to false explicitly, so the
  // carrier lines are printed either way.
  const auto carrier = known.value_or(device::Carrier{.allowsVOIP = false});
  const auto addresses = device::Services::deviceFacts()->addresses();
  // Returns a copy of the first match in the order the device lists its addresses, or a
  // default-made entry when nothing matches. The callers can thus read its fields without a check,
  // and the "Connected to" lines need only ask whether the address is empty.
  auto first = [&](auto matches) {
    const auto found = std::find_if(addresses.begin(), addresses.end(), matches);
    return found == addresses.end() ? device::InterfaceAddress{} : *found;
  };
  // This is the first address that isn't loopback, whatever its kind, so it can repeat the
  // cellular or WiFi address shown below it.
  const auto current =
      first([](const auto& a) { return a.kind != device::InterfaceKind::Loopback; });
  const auto cell = first([](const auto& a) { return a.kind == device::InterfaceKind::Cellular; });
  const auto wifi = first([](const auto& a) { return a.kind == device::InterfaceKind::WiFi; });
  return {kSeparator,
          "Carrier Name: " + carrier.carrierName,
          "Carrier Country: " + carrier.isoCountryCode,
          "Carrier Mobile Country: " + carrier.mobileCountryCode,
          "Carrier ISO Country Code: " + carrier.isoCountryCode,
          "Carrier Mobile Network Code: " + carrier.mobileNetworkCode,
          std::string("Carrier Allows VOIP: ") + yesNo(carrier.allowsVOIP),
          "Current IP Address: " + current.address,
          "Cell IP Address: " + cell.address,
          "Cell Netmask Address: " + cell.netmask,
          "Cell Broadcast Address: " + cell.broadcast,
          "WiFi IP Address: " + wifi.address,
          "WiFi Netmask Address: " + wifi.netmask,
          "WiFi Broadcast Address: " + wifi.broadcast,
          std::string("Connected to WiFi: ") + yesNo(!wifi.address.empty()),
          std::string("Connected to Cell Network: ") + yesNo(!cell.address.empty())};
}

std::vector<std::string> memoryLines() {
  const auto facts = device::Services::deviceFacts();
  // One reading serves all the shares, so they refer to the same moment and the same total. Only
  // the resident size is asked for separately.
  const device::MemoryFacts memory = facts->memory();
  return {kSeparator,
          format("Memory (RAM): (±)%.2f MB", double(memory.total) / kMegabyte),
          memoryLine("Used", memory.used, memory.total),
          memoryLine("Wired", memory.wired, memory.total),
          memoryLine("Active", memory.active, memory.total),
          memoryLine("Inactive", memory.inactive, memory.total),
          memoryLine("Free", memory.free, memory.total),
          memoryLine("Purgeable", memory.purgeable, memory.total),
          format("Current Mem Use: %.2f MB Free: %.2f MB",
                 double(facts->residentBytes()) / kMegabyte, double(memory.free) / kMegabyte)};
}

// The rate is in units of 1024 bytes per second: 204800 bytes in 4 seconds are 200.00 KB at
// 50.00kb/s. A time of 0 gives a rate of 0 rather than a division by zero.
std::string speedTestLine(const std::string& url, std::uint64_t bytes, double seconds) {
  const double rate = seconds > 0 ? double(bytes) / 1024 / seconds : 0;
  return format("url：%s,%s,%.2fkb/s, %.2fs", url.c_str(), transformedValue(double(bytes)).c_str(),
                rate, seconds);
}

// Blocks for every host probe and then for the download, one after the other. The "=END=" line
// comes last and marks that the report got this far.
std::vector<std::string> reachabilityLines(const std::string& signal) {
  std::vector<std::string> lines{kSeparator, "Current Signal Type: " + signal, kSeparator};
  for (const auto& host : APIServers::probeHosts())
    lines.push_back(host + " : " + probeAnswer(int(net::Reachability::probeHost(host))));
  lines.push_back(kSeparator);
  net::Request request;
  request.url = APIServers::address(APIServers::kDownload) + kSpeedTestPath;
  request.timeoutInterval = kSpeedTestTimeout;
  request.shouldHandleCookies = false;
  // A cached copy would time the cache and not the network, so the request asks for a fresh one.
  request.headers.set("Cache-Control", "no-cache");
  // A monotonic clock is used because a change of the wall clock during the download would distort
  // the measured time or even make it negative.
  const double start = base::Clock::current().monotonic();
  const auto result = net::Connection::sendSynchronousRequest(request);
  const double seconds = base::Clock::current().monotonic() - start;
  // A failed download counts as nothing received.
  const std::uint64_t bytes = result.error ? 0 : result.data.size();
  lines.push_back(speedTestLine(request.url, bytes, seconds));
  lines.push_back(kSeparator);
  lines.push_back("=END=");
  return lines;
}

}  // namespace diagnostics
