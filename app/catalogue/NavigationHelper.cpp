/*
 * Hands a destination to a map application once the device's position is known. navigateWithStyle
 * stores the request in members and asks the shared location helper; updateUserLocation then reads
 * those members, picks the URL or the system call and opens it. Outcomes go through
 * runBlockWithSuccess. Storing must come before asking, and a second navigateWithStyle on the same
 * object replaces the first request.
 */
#include "app/catalogue/NavigationHelper.h"

#include <cstdio>

#include "app/catalogue/KZLocationHelper.h"
#include "app/catalogue/TQLocationConverter.h"
#include "platform/device/application.h"
#include "platform/device/services.h"

namespace {

template <class... Args>
std::string formatted(const char* format, Args... args) {
  // snprintf cuts the text at 511 characters plus the terminator, so a longer URL would be
  // shortened silently.
  char text[512];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

}  // namespace

void NavigationHelper::navigateWithStyle(int style, std::string endName, device::Coordinate end,
                                         Block block) {
  blockNavigation_ = std::move(block);
  navigationSytle_ = style;
  strEndName_ = std::move(endName);
  lc2DEnd_ = end;
  // The callback holds only a weak reference: a helper dropped by its owner meanwhile is not
  // revived, and its block is not called.
  std::weak_ptr<NavigationHelper> weak = weakSelf();
  KZLocationHelper::shareLocationHelper()->getLocationCoordinatesWithBlock(
      [weak](bool success, std::optional<device::Location> location,
             const std::optional<base::Error>&) {
        auto self = weak.lock();
        if (!self) return;
        if (success && location)
          self->updateUserLocation(*location);
        else
          self->runBlockWithSuccess(false, kLocationFailedCode, kLocationFailedText);
      });
}

void NavigationHelper::updateUserLocation(const device::Location& location) {
  lc2DStart_ = location.coordinate;
  // One zero is enough to refuse the position: 0, 120 ends with code 101 just as 0, 0 does.
  if (lc2DStart_.latitude == 0 || lc2DStart_.longitude == 0) {
    // No usable start: the caller still hears of it.
    runBlockWithSuccess(false, kLocationFailedCode, kLocationFailedText);
    return;
  }
  std::string url;
  std::string missing;
  switch (navigationSytle_) {
    case kStyleAmap: {
      auto end = TQLocationConverter::bd09ToGcj02(lc2DEnd_);
      url = formatted(
          "iosamap://"
          "navi?sourceApplication=Veltrano&backScheme=tesmarin&lat=%f&lon=%f&dev=0&style=0",
          end.latitude, end.longitude);
      missing = "您未安装高德地图App";
      break;
    }
    case kStyleBaidu:
      url = formatted(
          "baidumap://map/direction?origin=%f,%f&destination=%f,%f&mode=driving&coord_type=bd09ll&"
          "src=tesmarin",
          lc2DStart_.latitude, lc2DStart_.longitude, lc2DEnd_.latitude, lc2DEnd_.longitude);
      missing = "您未安装百度地图App";
      break;
    case kStyleSystem: {
      auto end = TQLocationConverter::bd09ToGcj02(lc2DEnd_);
      // Success is reported without a canOpenURL check, as this branch uses no URL.
      runBlockWithSuccess(true, 0, {});
      device::Services::application()->openMapsWithDrivingDirections(end, true);
      return;
    }
    default:
      return;
  }
  // The texts are plain ASCII: nothing in them needs escaping.
  auto application = device::Services::application();
  if (!application->canOpenURL(url)) {
    runBlockWithSuccess(false, kNotInstalledCode, missing);
    return;
  }
  runBlockWithSuccess(true, 0, {});
  application->openURL(url);
}

void NavigationHelper::runBlockWithSuccess(bool success, long code, const std::string& message) {
  // Emptying the member before the call makes a second report do nothing, and lets the block store
  // a new one without losing it.
  auto block = std::exchange(blockNavigation_, nullptr);
  if (!block) return;
  if (code == 0)
    block(success, std::nullopt);
  else
    block(success, base::Error(message, code));
}
