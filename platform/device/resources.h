#pragma once
// Where the device stand-ins find their resources and keep the device's own data.

#include <string>

namespace device {

// resources/device of the source tree.
std::string resourcesDirectory();
// The device's own storage beside the application's sandbox (contacts, photo library, feedback):
// <sandbox root>/Device, created on demand.
std::string deviceDataDirectory();

}  // namespace device
