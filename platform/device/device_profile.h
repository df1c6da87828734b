#pragma once
// What the phone answers about itself: hardware, system, screen, language, carrier and radio, the
// advertising identifier. A plain record: tests and the simulator install other profiles through
// device::Services::setProfile; the defaults are an iPhone 6 on system 9.3 with a China Mobile SIM.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace device {

enum class UserInterfaceIdiom { Phone, Pad };

enum class RadioAccessTechnology {
  GPRS,
  Edge,
  WCDMA,
  HSDPA,
  HSUPA,
  CDMA1x,
  CDMAEVDORev0,
  CDMAEVDORevA,
  CDMAEVDORevB,
  eHRPD,
  LTE
};
// The phone's constant name of a technology, e.g. "CTRadioAccessTechnologyLTE".
const char* radioAccessTechnologyName(RadioAccessTechnology technology);

struct ScreenSize {
  double width = 0;
  double height = 0;
};

struct ScreenRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  bool operator==(const ScreenRect&) const = default;
};

// The SIM's carrier.
struct Carrier {
  std::string carrierName;
  std::string mobileCountryCode;
  std::string mobileNetworkCode;
  std::string isoCountryCode;
  bool allowsVOIP = true;
};

struct DeviceProfile {
  std::string machine = "iPhone7,2";  // the hardware machine name (uname's machine field)
  std::string model = "iPhone";       // "iPhone", "iPad", "iPod touch"
  std::string localizedModel = "iPhone";
  std::string name = "iPhone";  // the name the owner gave the device
  std::string systemName = "iPhone OS";
  std::string systemVersion = "9.3";
  UserInterfaceIdiom idiom = UserInterfaceIdiom::Phone;
  ScreenSize screenSize{375, 667};  // points, portrait
  double scale = 2;
  double statusBarHeight = 20;
  std::vector<std::string> preferredLanguages{"zh-Hans-CN"};
  std::string localeIdentifier = "zh_CN";
  std::optional<Carrier> carrier = Carrier{"中国移动", "460", "00", "cn", true};  // absent: no SIM
  std::optional<RadioAccessTechnology> radioAccessTechnology = RadioAccessTechnology::LTE;
  std::optional<std::string> phoneNumber;  // the SIM's own number, when the carrier tells it
  std::string advertisingIdentifier = "6D9E2C4A-17B3-4F0E-9A58-3C21B7E4D805";
  bool advertisingTrackingEnabled = true;
  bool jailbroken = false;
  bool multitaskingSupported = true;
  std::uint64_t physicalMemory = 1ull << 30;  // bytes

  // (0, 0, width, height) in points.
  ScreenRect screenBounds() const;
  // The screen less the status bar.
  ScreenRect applicationFrame() const;
  // False on tablets and on the iPod touch.
  bool canMakePhoneCalls() const;
  // The system version read as a floating-point number, as the phone's floatValue does ("9.3"
  // → 9.3, "10.2.1" → 10.2).
  double systemVersionNumber() const;
  // True when the system version is `version` or later, comparing component by component.
  bool systemVersionAtLeast(std::string_view version) const;
};

// Compares dotted version texts numerically component by component ("9.3" < "10.1", "9" == "9.0");
// answers -1, 0 or 1. Non-digit text inside a component ends that component.
int compareVersions(std::string_view a, std::string_view b);

}  // namespace device
