/*
 * Gathers the device facts for log records from the device profile, the main bundle, the stored
 * identifier and the network flags. Most getters just read one source and turn it into text.
 * Network names take two steps: a monitor's flags become a status code, then one of three tables
 * turns that code into the wording its audience needs. The static lookups do the second step
 * alone, for callers that already hold a code.
 */
#include "app/stats/KZDeviceInfo.h"

#include <cstdio>
#include <string_view>

#include "app/stats/KZLogHalvid.h"
#include "app/stats/KZLogReachability.h"
#include "platform/base/bundle.h"
#include "platform/device/services.h"

namespace {

// Pairs a hardware machine name with its display name. The views point at string literals, which
// live as long as the program, so the rows own nothing.
struct MachineModel {
  std::string_view machine;
  std::string_view model;
};

// clang-format off
constexpr MachineModel kMachineModels[] = {
    {"i386", "iPhone Simulator"},       {"x86_64", "iPhone Simulator"},
    {"iPhone1,1", "iPhone"},            {"iPhone1,2", "iPhone 3G"},
    {"iPhone2,1", "iPhone 3GS"},        {"iPhone3,1", "iPhone 4"},
    {"iPhone4,1", "iPhone 4S"},         {"iPhone5,1", "iPhone 5_GSM"},
    {"iPhone5,2", "iPhone 5_GSM+CDMA"}, {"iPhone5,3", "iPhone 5c_GSM"},
    {"iPhone5,4", "iPhone 5c_GSM+CDMA"}, {"iPhone6,1", "iPhone 5s_GSM"},
    {"iPhone6,2", "iPhone 5s_GSM+CDMA"}, {"iPhone7,1", "iPhone 6 Plus"},
    {"iPhone7,2", "iPhone 6"},          {"iPod1,1", "iPod Touch 1G"},
    {"iPod2,1", "iPod Touch 2G"},       {"iPod3,1", "iPod Touch 3G"},
    {"iPod4,1", "iPod Touch 4G"},       {"iPod5,1", "iPod Touch 5G"},
    {"iPad1,1", "iPad"},                {"iPad2,1", "iPad 2_WiFi"},
    {"iPad2,2", "iPad 2_GSM"},          {"iPad2,3", "iPad 2_CDMA"},
    {"iPad2,4", "iPad 2_WiFi + New Chip"}, {"iPad2,5", "iPad mini_WiFi"},
    {"iPad2,6", "iPad mini_GSM"},       {"iPad2,7", "iPad mini_GSM+CDMA"},
    {"iPad3,1", "iPad 3_WiFi"},         {"iPad3,2", "iPad 3_GSM+CDMA"},
    {"iPad3,3", "iPad 3_GSM"},          {"iPad3,4", "iPad 4_WiFi"},
    {"iPad3,5", "iPad 4_GSM"},          {"iPad3,6", "iPad 4_GSM+CDMA"},
    {"iPad4,1", "iPad Air_WiFi"},       {"iPad4,2", "iPad Air_Cellular"},
    {"iPad4,4", "iPad mini 2_WiFi"},    {"iPad4,5", "iPad mini 2_Cellular"},
};
// clang-format on

// Names of the status codes 0 to 5, and the name of any other code.
struct StatusNames {
  // Indexed directly by status code, so the order must follow KZNetworkStatus: none, Wi-Fi,
  // unspecified cellular, 2G, 3G, 4G. A code added to that enum needs a larger array and a new
  // entry in all three tables.
  std::string_view names[6];
  std::string_view other;

  std::string nameOf(int status) const {
    // Both bounds are checked before indexing: -1 and 6 give `other`, while 5 gives the last name.
    // The size is cast to int so that the comparison stays signed.
    if (status < 0 || status >= static_cast<int>(std::size(names))) return std::string(other);
    return std::string(names[status]);
  }
};
// An empty fallback lets a caller tell an unknown code from "NotNetwork", which is the real code
// 0.
constexpr StatusNames kDeviceStatusNames{{"NotNetwork", "Wifi", "WWAN", "2G", "3G", "4G"}, ""};
// Code 2, cellular of unknown generation, shares its wording with codes outside the table, so the
// two cannot be told apart from the text.
constexpr StatusNames kStatusCNNames{{"无网络", "Wifi", "未知", "2G", "3G", "4G"}, "未知"};
// Codes 0 and 2 fold into the same name as unknown codes, leaving four distinct connection kinds
// besides it. Wi-Fi is lowercase here, unlike in the other two tables, so the texts are not
// interchangeable.
constexpr StatusNames kStatusStatisticsNames{{"其他", "wifi", "其他", "2G", "3G", "4G"}, "其他"};

}  // namespace

// The instance is built on the first call, and the language guarantees that this happens once even
// when threads race for it.
KZDeviceInfo& KZDeviceInfo::shareDevice() {
  static KZDeviceInfo shared;
  return shared;
}

std::string KZDeviceInfo::getVersion() const { return base::Bundle::mainBundle().shortVersion(); }

std::string KZDeviceInfo::getSDKVersion() const { return "1.0"; }

std::string KZDeviceInfo::getdevicetype() const {
  return device::Services::profile().model.find("ipad") != std::string::npos ? "1" : "0";
}

// Only an exact match counts in the table. "iPad4,3" has no row and falls to the prefix test,
// giving "iPad"; "iPhone8,1" has neither a row nor that prefix, so the result is absent.
std::optional<std::string> KZDeviceInfo::modelNameForMachine(const std::string& machine) {
  for (const auto& row : kMachineModels) {
    if (row.machine == machine) return std::string(row.model);
  }
  // Must stay after the loop, or each iPad row would lose its specific name to this general one.
  if (machine.starts_with("iPad")) return "iPad";
  return std::nullopt;
}

std::optional<std::string> KZDeviceInfo::getdeviceModel() const {
  return modelNameForMachine(device::Services::profile().machine);
}

std::string KZDeviceInfo::getdeviceResolution() const {
  auto bounds = device::Services::profile().screenBounds();
  char text[64];
  // The format drops the decimals, so 375.0 by 667.0 becomes "375x667". The size argument keeps
  // the write within the buffer.
  std::snprintf(text, sizeof text, "%0.0fx%0.0f", bounds.width, bounds.height);
  return text;
}

std::string KZDeviceInfo::getdeviceSystem() const {
  return device::Services::profile().systemVersion;
}

std::string KZDeviceInfo::getdeviceLanguage() const {
  auto languages = device::Services::profile().preferredLanguages;
  return languages.empty() ? std::string() : languages.front();
}

bool KZDeviceInfo::getdeviceIsjailbroken() const { return device::Services::profile().jailbroken; }

std::string KZDeviceInfo::getdeviceNetwork() const { return currentNetworkStatusName(); }

std::string KZDeviceInfo::getdeviceProvider() const {
  auto carrier = device::Services::profile().carrier;
  // Both halves are required, because a lone country or network code would look like a complete
  // but different provider. With "460" and "00" the result is "46000".
  if (!carrier || carrier->mobileCountryCode.empty() || carrier->mobileNetworkCode.empty())
    return {};
  return carrier->mobileCountryCode + carrier->mobileNetworkCode;
}

std::string KZDeviceInfo::getdeviceDeviceid() const { return KZLogHalvid::value(); }

std::string KZDeviceInfo::getdeviceSubdeviceid() const {
  return device::Services::profile().advertisingIdentifier;
}

// A fresh monitor is made for each reading and released when the expression ends; it is never
// started, so no notifications come from it. The mapping it uses yields only 0, 1, 3 or 4, so the
// current-status names below never come from entries 2 and 5.
int KZDeviceInfo::currentNetworkStatusDistinguishWWAN() const {
  return KZLogReachability::reachabilityForInternetConnection()
      ->currentReachabilityStatusDistinguishWWAN();
}

std::string KZDeviceInfo::currentNetworkStatusName() const {
  return networkStatusName(currentNetworkStatusDistinguishWWAN());
}

std::string KZDeviceInfo::currentNetworkStatusCNName() const {
  return networkStatusCNName(currentNetworkStatusDistinguishWWAN());
}

std::string KZDeviceInfo::currentNetworkStatusStatisticsCNName() const {
  return networkStatusStatisticsCNName(currentNetworkStatusDistinguishWWAN());
}

std::string KZDeviceInfo::networkStatusName(int status) {
  return kDeviceStatusNames.nameOf(status);
}

std::string KZDeviceInfo::networkStatusCNName(int status) { return kStatusCNNames.nameOf(status); }

std::string KZDeviceInfo::networkStatusStatisticsCNName(int status) {
  return kStatusStatisticsNames.nameOf(status);
}
