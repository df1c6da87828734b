#include "platform/base/sandbox.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "platform/base/files.h"

namespace base {
namespace {

std::mutex g_sandboxMutex;
std::string g_root;
std::atomic<unsigned> g_generation{0};

std::string defaultRoot() {
  if (const char* env = std::getenv(Sandbox::kEnvironmentVariable); env && *env) return env;
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.local/share/quorvane-dealer";
}

}  // namespace

void Sandbox::open(std::optional<std::string> root) {
  std::string chosen = root ? *root : defaultRoot();
  {
    std::lock_guard lock(g_sandboxMutex);
    g_root = chosen;
  }
  ++g_generation;
  for (const auto& dir : {documents(), caches(), preferences(), tmp(), keychain()}) {
    files::createDirectories(dir);
  }
  // Writes cut short by the end of an earlier run leave their temporary files behind, and a
  // sandbox of an earlier version may be open to other users of the machine.
  files::tidyStartUpTree(chosen);
}

std::string Sandbox::root() {
  std::lock_guard lock(g_sandboxMutex);
  if (g_root.empty()) g_root = defaultRoot();
  return g_root;
}

unsigned Sandbox::generation() { return g_generation; }

std::string Sandbox::documents() { return root() + "/Documents"; }
std::string Sandbox::library() { return root() + "/Library"; }
std::string Sandbox::caches() { return root() + "/Library/Caches"; }
std::string Sandbox::preferences() { return root() + "/Library/Preferences"; }
std::string Sandbox::tmp() { return root() + "/tmp"; }
std::string Sandbox::keychain() { return root() + "/Keychain"; }

}  // namespace base
