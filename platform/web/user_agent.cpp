/*
 * Gives the user agent registered in the user defaults, or kBaseUserAgent when that is absent or
 * empty.
 */
#include "platform/web/user_agent.h"

#include "platform/base/user_defaults.h"

namespace web {

std::string defaultUserAgent() {
  auto registered = base::UserDefaults::standardUserDefaults().stringForKey(kUserAgentDefaultsKey);
  if (registered && !registered->empty()) return *registered;
  return kBaseUserAgent;
}

}  // namespace web
