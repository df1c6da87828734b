#include "app/shell/LaunchApplication.h"

#include <malloc.h>

#include "app/shell/AppDelegate.h"
#include "platform/device/application_intake.h"
#include "platform/device/services.h"

namespace {

// Pictures of a screen's size (4 MB at scale 2) come and go with screens and blurs. Without a fixed
// bound the allocator raises its own after the first one is freed, and later ones stay in the heap
// once freed: 11 MB of a tour of the screens. From this size on, a block is mapped apart and goes
// back to the system when freed.
constexpr int kMappedBlockBytes = 1 << 20;

}  // namespace

std::shared_ptr<AppDelegate> launchApplication(const device::LaunchOptions& options) {
  mallopt(M_MMAP_THRESHOLD, kMappedBlockBytes);
  auto delegate = std::make_shared<AppDelegate>();
  device::Services::application()->setDelegate(delegate);
  if (auto intake = device::Services::applicationIntake()) intake->launch(options);
  return delegate;
}
