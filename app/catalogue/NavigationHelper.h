#pragma once
// Hands a destination (BD-09) over to an outside map application for driving directions from the
// device's position. One helper serves one hand-off and answers its block once.

#include <functional>
#include <optional>
#include <string>

#include "platform/base/error.h"
#include "platform/base/object.h"
#include "platform/device/location.h"

class NavigationHelper : public base::Object {
  QV_CLASS(NavigationHelper, base::Object)

 public:
  using Block = std::function<void(bool success, const std::optional<base::Error>& error)>;

  enum Style : int {
    kStyleAmap = 0,    // "iosamap", GCJ-02 destination
    kStyleBaidu = 1,   // "baidumap", BD-09 start and destination
    kStyleSystem = 2,  // the system's map application
  };
  static constexpr long kLocationFailedCode = 101;
  static constexpr const char* kLocationFailedText = "定位失败";
  static constexpr long kNotInstalledCode = 102;

  // Locates the device, then opens the chosen application; the block hears of success or failure
  // before the other application opens.
  void navigateWithStyle(int style, std::string endName, device::Coordinate end, Block block);
  // The device's position (BD-09) arrived.
  void updateUserLocation(const device::Location& location);

  int navigationSytle() const { return navigationSytle_; }
  device::Coordinate lc2DStart() const { return lc2DStart_; }

 private:
  void runBlockWithSuccess(bool success, long code, const std::string& message);

  int navigationSytle_ = kStyleAmap;
  std::string strEndName_;
  device::Coordinate lc2DEnd_;
  device::Coordinate lc2DStart_;
  Block blockNavigation_;
};
