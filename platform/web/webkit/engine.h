#pragma once
// The process's WebKit: started once, on the main thread, the first time a page needs it. Only
// code under platform/web/webkit/ includes this header.

#include <webkit2/webkit2.h>

namespace web::engine {

// Starts GTK and WebKit, configured to run headless under Xvfb as root without a GPU: the
// environment WebKit reads (sandbox, compositing) is set before its first process starts, and
// every page paints in software into its offscreen window. Answers false, once with a message on
// standard error, when there is no display to start on.
bool start();

// The process's web context (pages share its network process, cache and cookies). Valid after
// start() answered true.
WebKitWebContext* context();

// The view every page is made related to, so that all pages share one web process. Valid after
// start() answered true.
WebKitWebView* sharedProcessView();

// Settings for a new page: software painting, the given user agent, the phone's behaviour where
// the desktop's default differs.
WebKitSettings* newSettings(const char* userAgent);

// Starts mapping and relocating WebKit's libraries on a thread of low priority, once: the engine's
// start then finds them loaded instead of taking the main loop for it. Called after the first
// frame, while the application mostly waits for the network. Nothing where WebKit is linked.
void preloadLibrary();
// Waits for the libraries (loading them here if nobody started to); start() does it first, so
// that the environment it sets is not written while the loader reads it.
void awaitLibrary();

// The name of the script world the platform's own page scripts run in, apart from the page's.
inline constexpr const char* kPlatformWorld = "qv-platform";

}  // namespace web::engine
