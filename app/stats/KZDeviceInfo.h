#pragma once
// Facts about the device that the log records carry. Every answer is read afresh at each call;
// the one shared instance has no state.

#include <optional>
#include <string>

#include "platform/base/object.h"

class KZDeviceInfo : public base::Object {
  QV_CLASS(KZDeviceInfo, base::Object)

 public:
  static KZDeviceInfo& shareDevice();

  // The application's short version from the bundle's info table.
  std::string getVersion() const;
  // The version of the log records' format: "1.0".
  std::string getSDKVersion() const;
  // "1" when the device's model name contains "ipad" as written (lowercase), else "0".
  std::string getdevicetype() const;
  // The model name of the hardware machine name; absent for machines the table does not know.
  std::optional<std::string> getdeviceModel() const;
  // Screen width and height in points, "375x667".
  std::string getdeviceResolution() const;
  std::string getdeviceSystem() const;
  // The first preferred language; empty when there is none.
  std::string getdeviceLanguage() const;
  bool getdeviceIsjailbroken() const;
  // currentNetworkStatusName().
  std::string getdeviceNetwork() const;
  // Mobile country code and network code of the SIM's carrier ("46000"); empty without them.
  std::string getdeviceProvider() const;
  // The log records' device identifier; empty when there is none.
  std::string getdeviceDeviceid() const;
  // The advertising identifier; empty when there is none.
  std::string getdeviceSubdeviceid() const;

  // The status code of a new monitor of the internet connection (KZNetworkStatus).
  int currentNetworkStatusDistinguishWWAN() const;
  // "NotNetwork", "Wifi", "WWAN", "2G", "3G", "4G"; empty for another code.
  std::string currentNetworkStatusName() const;
  // "无网络", "Wifi", "未知", "2G", "3G", "4G"; "未知" for another code.
  std::string currentNetworkStatusCNName() const;
  // The statistics' name: "wifi", "2G", "3G", "4G"; "其他" for no network, unknown cellular or
  // another code.
  std::string currentNetworkStatusStatisticsCNName() const;
  static std::string networkStatusName(int status);
  static std::string networkStatusCNName(int status);
  static std::string networkStatusStatisticsCNName(int status);

  // The model name of a machine name ("iPhone7,2" → "iPhone 6").
  static std::optional<std::string> modelNameForMachine(const std::string& machine);
};
