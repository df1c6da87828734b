#pragma once
// The physical orientation of the device, as its motion sensors report it. It changes only
// through the device intake (ApplicationIntake::rotateDevice); each change posts
// kDeviceOrientationDidChangeNotification on the default notification centre.

namespace device {

enum class DeviceOrientation {
  Unknown,
  Portrait,
  PortraitUpsideDown,
  LandscapeLeft,   // the home button on the right
  LandscapeRight,  // the home button on the left
  FaceUp,
  FaceDown,
};

inline constexpr const char* kDeviceOrientationDidChangeNotification =
    "UIDeviceOrientationDidChangeNotification";

DeviceOrientation currentDeviceOrientation();
// For the intake: sets the orientation and posts the change when it differs.
void changeDeviceOrientation(DeviceOrientation orientation);

}  // namespace device
