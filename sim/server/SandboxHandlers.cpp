#include "sim/server/SandboxHandlers.h"

#include <map>
#include <stdexcept>

namespace sandbox {
namespace {

// Filled while the program's static objects are made, read once the server loads its routes.
std::map<std::string, Handler>& registry() {
  static std::map<std::string, Handler> handlers;
  return handlers;
}

}  // namespace

bool registerHandler(const std::string& name, Handler handler) {
  if (!registry().emplace(name, std::move(handler)).second)
    throw std::logic_error("the sandbox handler " + name + " is registered twice");
  return true;
}

const Handler* registeredHandler(const std::string& name) {
  const auto found = registry().find(name);
  return found == registry().end() ? nullptr : &found->second;
}

}  // namespace sandbox
