/*
 * Reports a delegate that would vanish at once, through a replaceable handler shared by the whole
 * process.
 */
#include "platform/ui/delegate_check.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace ui {
namespace {

UnheldDelegateHandler& installedHandler() {
  // Never destroyed, so reports still work while other statics are torn down.
  static auto* handler = new UnheldDelegateHandler();
  return *handler;
}

}  // namespace

UnheldDelegateHandler setUnheldDelegateHandler(UnheldDelegateHandler handler) {
  return std::exchange(installedHandler(), std::move(handler));
}

void reportUnheldDelegate(const char* setter) {
  std::string message = std::string(setter) +
                        ": nothing but this call holds the object given, and the view keeps it "
                        "weakly, so it is gone at once; keep it in its owner (a member of the "
                        "screen) before handing it over";
  // With a handler installed, the program carries on if it returns; otherwise the process aborts.
  if (auto& handler = installedHandler()) return handler(message);
  std::fprintf(stderr, "%s\n", message.c_str());
  std::abort();
}

}  // namespace ui
