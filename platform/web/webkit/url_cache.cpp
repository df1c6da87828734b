#include "platform/web/url_cache.h"

#include "platform/web/webkit/engine.h"

namespace web {

void URLCache::removeAllCachedResponses() {
  if (!engine::start()) return;
  // The memory cache is per web process; clearing the context's cache reaches every one.
  webkit_web_context_clear_cache(engine::context());
}

}  // namespace web
