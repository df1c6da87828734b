#include "platform/web/webkit/engine.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/web/webkit/cookie_mirror.h"

namespace web::engine {
namespace {

WebKitWebContext* g_context = nullptr;
// The shared web process ended and the shared view has not yet loaded in its successor.
bool g_webProcessRestarting = false;

std::vector<std::function<void()>>& waitingForWebProcess() {
  static auto* waiting = new std::vector<std::function<void()>>();
  return *waiting;
}

// The web engine's processes drop their caches once they pass a third of this, and do so strictly
// past half of it (the engine's default thresholds; they are never killed). The pages are a phone
// application's own, light ones: the default limit is the machine's memory.
constexpr guint kEngineMemoryLimitMB = 128;

WebKitMemoryPressureSettings* newMemoryPressureSettings() {
  WebKitMemoryPressureSettings* settings = webkit_memory_pressure_settings_new();
  webkit_memory_pressure_settings_set_memory_limit(settings, kEngineMemoryLimitMB);
  return settings;
}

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
  // Nor does GTK need GL for the offscreen windows: its probe of the display's GL visuals at
  // start takes seconds.
  setenv("GDK_GL", "disable", 0);
}

// Pages paint in the web process, in software; this process only shows what they painted. Yet
// the first web view sets up EGL here, which loads the software GL driver and its LLVM: 50 MB
// resident that nothing uses. The EGL library reads its list of drivers once per process, on its
// first call: asked first while the list names none, it keeps none for this process, and the
// engine's processes, started later without the variable, keep theirs.
void keepGLDriversOut() {
  constexpr const char* kDriverList = "__EGL_VENDOR_LIBRARY_FILENAMES";
  constexpr int kExtensions = 0x3055;  // EGL_EXTENSIONS, asked of no display
  void* egl = dlopen("libEGL.so.1", RTLD_NOW | RTLD_GLOBAL);
  if (!egl) return;
  using QueryString = const char* (*)(void* display, int name);
  auto query = reinterpret_cast<QueryString>(dlsym(egl, "eglQueryString"));
  if (!query) return;
  const char* given = std::getenv(kDriverList);
  const std::optional<std::string> previous =
      given ? std::optional<std::string>(given) : std::nullopt;
  setenv(kDriverList, "/dev/null", 1);
  query(nullptr, kExtensions);
  if (previous) {
    setenv(kDriverList, previous->c_str(), 1);
  } else {
    unsetenv(kDriverList);
  }
}

}  // namespace

bool start() {
  static const bool started = [] {
    configureEnvironment();
    keepGLDriversOut();
    if (!gtk_init_check(nullptr, nullptr)) {
      std::fprintf(stderr,
                   "web: no display for WebKit (set DISPLAY, or run under xvfb-run); web views "
                   "stay empty\n");
      return false;
    }
    // The network process, like the web process, lets go of caches under pressure.
    WebKitMemoryPressureSettings* pressure = newMemoryPressureSettings();
    webkit_website_data_manager_set_memory_pressure_settings(pressure);
    // Ephemeral: the shared cookie store of platform/net is where cookies live; WebKit's copy
    // and its cache stay in memory. A navigation to another site stays in the page's process:
    // every page shares one web process (see sharedProcessView).
    WebKitWebsiteDataManager* data = webkit_website_data_manager_new_ephemeral();
    g_context = WEBKIT_WEB_CONTEXT(g_object_new(
        WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data, "memory-pressure-settings", pressure,
        "process-swap-on-cross-site-navigation-enabled", FALSE, nullptr));
    g_object_unref(data);
    webkit_memory_pressure_settings_free(pressure);
    // An application's own pages, a few deep: a moderate memory cache and a short back list,
    // not a browser's.
    webkit_web_context_set_cache_model(g_context, WEBKIT_CACHE_MODEL_DOCUMENT_BROWSER);
    CookieMirror::shared().attach(webkit_web_context_get_website_data_manager(g_context));
    return true;
  }();
  return started;
}

WebKitWebContext* context() { return g_context; }

WebKitWebView* sharedProcessView() {
  // Never shown and never freed: pages made related to it share its web process, whichever of
  // them come and go.
  static WebKitWebView* const view = [] {
    auto* made = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(g_context));
    g_object_ref_sink(made);
    // Its process ended, the view starts a new one for the pages at once.
    g_signal_connect(
        made, "web-process-terminated",
        G_CALLBACK(+[](WebKitWebView* view, WebKitWebProcessTerminationReason, gpointer) {
          g_webProcessRestarting = true;
          webkit_web_view_load_uri(view, "about:blank");
        }),
        nullptr);
    g_signal_connect(made, "load-changed",
                     G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer) {
                       if (event != WEBKIT_LOAD_FINISHED || !g_webProcessRestarting) return;
                       g_webProcessRestarting = false;
                       for (auto& then : std::exchange(waitingForWebProcess(), {})) then();
                     }),
                     nullptr);
    return made;
  }();
  return view;
}

void whenWebProcessRuns(std::function<void()> then) {
  if (g_webProcessRestarting) {
    waitingForWebProcess().push_back(std::move(then));
  } else {
    then();
  }
}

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
