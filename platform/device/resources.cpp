/*
 * Answers a resource path fixed at compile time, and a data directory that each call creates when
 * missing.
 */
#include "platform/device/resources.h"

#include "platform/base/files.h"
#include "platform/base/sandbox.h"

namespace device {

std::string resourcesDirectory() { return QV_DEVICE_RESOURCES; }

std::string deviceDataDirectory() {
  std::string directory = base::Sandbox::root() + "/Device";
  base::files::createDirectories(directory);
  return directory;
}

}  // namespace device
