#include "platform/web/url_cache.h"

#include <nlohmann/json.hpp>

#include "platform/web/page_host.h"

namespace web {

void URLCache::removeAllCachedResponses() {
  // A host not started yet has nothing cached: starting it here would bring the engine's start
  // forward to before the first frame.
  if (auto host = PageHost::running()) host->send(0, {{"t", "clearCache"}});
}

}  // namespace web
