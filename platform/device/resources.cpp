#include "platform/device/resources.h"

#include <filesystem>

#include "platform/base/sandbox.h"

namespace device {

std::string resourcesDirectory() { return QV_DEVICE_RESOURCES; }

std::string deviceDataDirectory() {
  std::string directory = base::Sandbox::root() + "/Device";
  std::error_code ignored;
  std::filesystem::create_directories(directory, ignored);
  return directory;
}

}  // namespace device
