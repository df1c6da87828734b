#pragma once
// The web host's WebKit: started once, on the main thread, with the first page or setting the
// application sends. Only code under platform/web/webkit/ includes this header.

#include <webkit2/webkit2.h>

#include <functional>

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

// Runs `then` once the web process the pages share runs again after it ended (a crash, the
// system taking its memory), or at once when it runs. A page loaded before that sometimes never
// started.
void whenWebProcessRuns(std::function<void()> then);

// Settings for a new page: software painting, the given user agent, the phone's behaviour where
// the desktop's default differs.
WebKitSettings* newSettings(const char* userAgent);

// The name of the script world the platform's own page scripts run in, apart from the page's.
inline constexpr const char* kPlatformWorld = "qv-platform";

}  // namespace web::engine
