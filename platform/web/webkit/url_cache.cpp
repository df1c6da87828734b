#include "platform/web/url_cache.h"

#include "platform/web/webkit/engine.h"

namespace web {

void URLCache::removeAllCachedResponses() {
  // An engine not started yet has nothing cached: starting it here would bring its start forward
  // to before the first frame.
  if (!engine::context()) return;
  // The memory cache is per web process; clearing the context's cache reaches every one.
  webkit_web_context_clear_cache(engine::context());
}

}  // namespace web
