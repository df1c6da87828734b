/*
 * Keeps one orientation for the whole process, Portrait until the first change, and posts a
 * notification only when the value differs.
 */
#include "platform/device/device_orientation.h"

#include "platform/base/notification_center.h"

namespace device {
namespace {
DeviceOrientation current = DeviceOrientation::Portrait;
}

DeviceOrientation currentDeviceOrientation() { return current; }

void changeDeviceOrientation(DeviceOrientation orientation) {
  if (orientation == current) return;
  // Stored before the post, so observers read the new value.
  current = orientation;
  base::NotificationCenter::defaultCenter().post(kDeviceOrientationDidChangeNotification);
}

}  // namespace device
