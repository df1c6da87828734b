#include "platform/device/services.h"

#include <mutex>

#include "platform/base/sandbox.h"
#include "platform/device/standin/application_stand_in.h"
#include "platform/device/standin/stand_ins.h"

namespace device {
namespace {

// One service: its stand-in, made on first use, and an implementation installed in its place.
template <typename Interface, typename StandIn>
struct Slot {
  std::shared_ptr<StandIn> standIn;
  std::shared_ptr<Interface> replacement;

  StandIn& ensureStandIn() {
    if (!standIn) standIn = std::make_shared<StandIn>();
    return *standIn;
  }
  std::shared_ptr<Interface> current() {
    if (replacement) return replacement;
    ensureStandIn();
    return standIn;
  }
};

struct Registry {
  unsigned generation = 0;
  DeviceProfile profile;
  Slot<Application, ApplicationStandIn> application;
};

std::recursive_mutex g_mutex;

// The registry of the current sandbox; rebuilt when a new sandbox was opened.
Registry& registry() {
  static std::unique_ptr<Registry> current;
  unsigned generation = base::Sandbox::generation();
  if (!current || current->generation != generation) {
    auto fresh = std::make_unique<Registry>();
    fresh->generation = generation;
    current.swap(fresh);
  }
  return *current;
}

}  // namespace

DeviceProfile Services::profile() {
  std::lock_guard lock(g_mutex);
  return registry().profile;
}

void Services::setProfile(DeviceProfile profile) {
  std::lock_guard lock(g_mutex);
  registry().profile = std::move(profile);
}

std::shared_ptr<Application> Services::application() {
  std::lock_guard lock(g_mutex);
  return registry().application.current();
}

void Services::setApplication(std::shared_ptr<Application> application) {
  std::lock_guard lock(g_mutex);
  registry().application.replacement = std::move(application);
}

ApplicationStandIn& StandIns::application() {
  std::lock_guard lock(g_mutex);
  return registry().application.ensureStandIn();
}

}  // namespace device
