/*
 * Derives answers from the profile's plain fields: screen rectangles, the ability to call, and
 * system version checks. The version check rests on compareVersions, which takes one number at a
 * time off the front of both texts until they differ or both run out.
 */
#include "platform/device/device_profile.h"

#include <cstdlib>
#include <string>

namespace device {

const char* radioAccessTechnologyName(RadioAccessTechnology technology) {
  switch (technology) {
    case RadioAccessTechnology::GPRS:
      return "CTRadioAccessTechnologyGPRS";
    case RadioAccessTechnology::Edge:
      return "CTRadioAccessTechnologyEdge";
    case RadioAccessTechnology::WCDMA:
      return "CTRadioAccessTechnologyWCDMA";
    case RadioAccessTechnology::HSDPA:
      return "CTRadioAccessTechnologyHSDPA";
    case RadioAccessTechnology::HSUPA:
      return "CTRadioAccessTechnologyHSUPA";
    case RadioAccessTechnology::CDMA1x:
      return "CTRadioAccessTechnologyCDMA1x";
    case RadioAccessTechnology::CDMAEVDORev0:
      return "CTRadioAccessTechnologyCDMAEVDORev0";
    case RadioAccessTechnology::CDMAEVDORevA:
      return "CTRadioAccessTechnologyCDMAEVDORevA";
    case RadioAccessTechnology::CDMAEVDORevB:
      return "CTRadioAccessTechnologyCDMAEVDORevB";
    case RadioAccessTechnology::eHRPD:
      return "CTRadioAccessTechnologyeHRPD";
    case RadioAccessTechnology::LTE:
      return "CTRadioAccessTechnologyLTE";
  }
  // Reached only by a value outside the enumeration.
  return "";
}

ScreenRect DeviceProfile::screenBounds() const {
  return {0, 0, screenSize.width, screenSize.height};
}

ScreenRect DeviceProfile::applicationFrame() const {
  // The defaults, 375 by 667 with a 20-point bar, give a frame at y 20 that is 647 high.
  return {0, statusBarHeight, screenSize.width, screenSize.height - statusBarHeight};
}

bool DeviceProfile::canMakePhoneCalls() const {
  return idiom == UserInterfaceIdiom::Phone && model != "iPod touch";
}

double DeviceProfile::systemVersionNumber() const {
  return std::strtod(systemVersion.c_str(), nullptr);
}

// Unlike systemVersionNumber, this ranks "9.10" above "9.3".
bool DeviceProfile::systemVersionAtLeast(std::string_view version) const {
  return compareVersions(systemVersion, version) >= 0;
}

namespace {

// Reads the next component's number and moves `text` past it and its dot.
unsigned long nextComponent(std::string_view& text) {
  // Without leading digits the value stays 0. For "3b2.1" it is 3; the search for the dot then
  // skips "b2" and leaves "1".
  unsigned long value = 0;
  size_t i = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9')
    value = value * 10 + (text[i++] - '0');
  size_t dot = text.find('.', i);
  text = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
  return value;
}

}  // namespace

int compareVersions(std::string_view a, std::string_view b) {
  // A text that has run out keeps giving 0, so "9" equals "9.0" while "9.0.1" is later than "9".
  while (!a.empty() || !b.empty()) {
    unsigned long x = nextComponent(a);
    unsigned long y = nextComponent(b);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

}  // namespace device
