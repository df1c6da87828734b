#include "platform/web/webkit/engine.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/web/webkit/cookie_mirror.h"

namespace web::engine {
namespace {

WebKitWebContext* g_context = nullptr;

// WebKit reads these when it starts its helper processes, so they are set before the first page.
// A value the environment already has is kept.
void configureEnvironment() {
  // Root in a container usually may not make the namespaces WebKit's bubblewrap sandbox needs,
  // and the web process would die at start. Ordinary users keep the sandbox.
  if (geteuid() == 0) setenv("WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS", "1", 0);
  // No GPU where the tests run: pages are painted in software into a backing store that the
  // snapshot reads, and WebKit does not probe EGL or DMA-BUF devices at all.
  setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0);
  setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
}

}  // namespace

bool start() {
  static const bool started = [] {
    configureEnvironment();
    if (!gtk_init_check(nullptr, nullptr)) {
      std::fprintf(stderr,
                   "web: no display for WebKit (set DISPLAY, or run under xvfb-run); web views "
                   "stay empty\n");
      return false;
    }
    // Ephemeral: the shared cookie store of platform/net is where cookies live; WebKit's copy
    // and its cache stay in memory.
    g_context = webkit_web_context_new_ephemeral();
    webkit_web_context_set_cache_model(g_context, WEBKIT_CACHE_MODEL_WEB_BROWSER);
    WebKitWebsiteDataManager* data = webkit_web_context_get_website_data_manager(g_context);
    CookieMirror::shared().attach(webkit_website_data_manager_get_cookie_manager(data));
    return true;
  }();
  return started;
}

WebKitWebContext* context() { return g_context; }

WebKitSettings* newSettings(const char* userAgent) {
  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_hardware_acceleration_policy(settings,
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  webkit_settings_set_user_agent(settings, userAgent);
  // Scrolling a page from native code lands at once, as the phone's scroll view does.
  webkit_settings_set_enable_smooth_scrolling(settings, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  return settings;
}

}  // namespace web::engine
