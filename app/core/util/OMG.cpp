#include "app/core/util/OMG.h"

#include "app/core/util/KZAppUDID.h"
#include "platform/base/sandbox.h"

std::string OMG::halvid() {
  static std::string cached;
  static unsigned generation = 0;
  if (generation != base::Sandbox::generation()) {
    cached.clear();
    generation = base::Sandbox::generation();
  }
  // While the source gives nothing, every call asks again.
  if (cached.empty()) cached = KZAppUDID::udid();
  return cached;
}
