#include "platform/web/webkit/engine_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "platform/base/run_loop.h"
#include "platform/base/value.h"
#include "platform/net/errors.h"
#include "platform/net/reachability.h"
#include "platform/web/webkit/cookie_mirror.h"
#include "platform/web/webkit/engine.h"
#include "platform/web/webkit/load_error.h"

namespace web {
namespace {

constexpr const char* kGeometryMessage = "qvPage";

// Runs in the platform's own script world of every top-level document: tells the native side the
// document's size and scroll position whenever they change.
constexpr const char* kGeometryScript = R"JS(
(function () {
  var last = '';
  function report() {
    var root = document.documentElement;
    if (!root) return;
    var state = JSON.stringify([scrollX, scrollY, root.scrollWidth, root.scrollHeight]);
    if (state === last) return;
    last = state;
    window.webkit.messageHandlers.qvPage.postMessage(state);
  }
  addEventListener('scroll', report, { passive: true });
  addEventListener('resize', report);
  addEventListener('load', report);
  document.addEventListener('DOMContentLoaded', function () {
    report();
    if (!window.ResizeObserver) return;
    var observer = new ResizeObserver(report);
    observer.observe(document.documentElement);
    if (document.body) observer.observe(document.body);
  });
})();
)JS";

// Whether `url` is the address of a frame element of the page (frames of frames included, where
// the page may look into them).
constexpr const char* kFrameAddressScript = R"JS(
(function (url) {
  function search(doc) {
    var frames = doc.querySelectorAll('iframe, frame');
    for (var i = 0; i < frames.length; i++) {
      if (frames[i].src === url) return true;
      try {
        if (frames[i].contentDocument && search(frames[i].contentDocument)) return true;
      } catch (e) {}
    }
    return false;
  }
  return search(document);
})
)JS";

// The document's title and ready state, which a load's end carries to the application.
constexpr const char* kDocumentStateScript = "[document.title, document.readyState]";

bool isWebScheme(std::string_view url) {
  return url.starts_with("http:") || url.starts_with("https:");
}

net::Request requestFrom(WebKitURIRequest* source) {
  net::Request request;
  request.url = webkit_uri_request_get_uri(source);
  if (const char* method = webkit_uri_request_get_http_method(source)) request.method = method;
  if (SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(source)) {
    SoupMessageHeadersIter it;
    soup_message_headers_iter_init(&it, headers);
    const char* name;
    const char* value;
    while (soup_message_headers_iter_next(&it, &name, &value)) request.headers.add(name, value);
  }
  return request;
}

net::Response responseFrom(WebKitURIResponse* source) {
  net::Response response;
  response.url = webkit_uri_response_get_uri(source);
  response.statusCode = static_cast<int>(webkit_uri_response_get_status_code(source));
  if (SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(source)) {
    SoupMessageHeadersIter it;
    soup_message_headers_iter_init(&it, headers);
    const char* name;
    const char* value;
    while (soup_message_headers_iter_next(&it, &name, &value)) response.headers.add(name, value);
  }
  guint64 length = webkit_uri_response_get_content_length(source);
  response.expectedContentLength = length > 0 ? static_cast<std::int64_t>(length) : -1;
  return response;
}

// Loads `request` (its address and header fields) as the page's top-level document.
void loadInView(WebKitWebView* view, const net::Request& request) {
  WebKitURIRequest* source = webkit_uri_request_new(request.url.c_str());
  if (SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(source)) {
    for (const auto& [name, value] : request.headers) {
      soup_message_headers_replace(headers, name.c_str(), value.c_str());
    }
  }
  webkit_web_view_load_request(view, source);
  g_object_unref(source);
}

// A policy decision WebKit waits for; destroyed unanswered, it refuses.
struct HeldDecision {
  explicit HeldDecision(WebKitPolicyDecision* decision)
      : decision(WEBKIT_POLICY_DECISION(g_object_ref(decision))) {}
  ~HeldDecision() {
    if (!answered) webkit_policy_decision_ignore(decision);
    g_object_unref(decision);
  }
  HeldDecision(const HeldDecision&) = delete;
  HeldDecision& operator=(const HeldDecision&) = delete;

  WebKitPolicyDecision* decision;
  bool answered = false;
};

// The text form the phone's synchronous evaluation gives a result.
std::string textOf(JSCValue* value) {
  if (!jsc_value_is_string(value) && !jsc_value_is_number(value) && !jsc_value_is_boolean(value)) {
    return {};
  }
  char* text = jsc_value_to_string(value);
  std::string result = text ? text : "";
  g_free(text);
  return result;
}

// The JSON form of a script's value; none for undefined and functions. The page chooses the value:
// one nested deeper than our JSON reader takes is not read, as it could not be copied or written
// again without running out of stack.
std::optional<base::Json> jsonOf(JSCValue* value) {
  if (jsc_value_is_undefined(value) || jsc_value_is_function(value)) return std::nullopt;
  char* text = jsc_value_to_json(value, 0);
  auto read = text ? base::parseJson(text) : base::Json();
  g_free(text);
  return read;
}

base::Error evaluationError(long code, std::string description) {
  return base::Error(Page::kEvaluationErrorDomain, code, std::move(description));
}

}  // namespace

struct EnginePage::Impl : std::enable_shared_from_this<Impl> {
  Impl(PageClient& client, std::string userAgent)
      : client(&client), userAgent(std::move(userAgent)) {}
  ~Impl() { shutdown(); }

  // The engine starts after the first frame on screen, which it would delay by more than the
  // rest of the start-up; anything that needs it sooner than a load starts it at once.
  void ensureStarted();
  void startEngine();
  void applyViewport();
  void shutdown();

  // ---- Reports ----
  void deliver(std::function<void()> report);
  // Tells the client that what it shows or mirrors of the page changed.
  void reportChange() {
    deliver([this] {
      if (client) client->pageDidChange();
    });
  }
  void scheduleFlush();
  void flush();
  void report(LoadReport report) {
    deliver([this, report = std::move(report)] {
      if (client) client->pageLoadChanged(report);
    });
  }
  // Reports the end of a top-level load once the document's title and ready state are read, so
  // that the application has them at the end without asking the page.
  void reportEnd(LoadReport end);
  // Runs `script` in the platform's world while later reports wait; `then` hears the result as
  // JSON (null when there is none) in the question's place among them.
  void askInOrder(const std::string& script, std::function<void(const base::Json&)> then);

  // Runs `script` in the page's world and delivers its result among the reports: as the
  // synchronous form's text (a JSON string) when `asText`, else as JSON or an error.
  void evaluate(std::string_view script, bool asText, Page::EvaluationCompletion completion);

  // ---- Loading ----
  void startLoad(std::function<void()> start);
  void decideNavigation(WebKitPolicyDecision* decision, bool opensNewWindow);
  void classifyNavigation(PageNavigation navigation, std::shared_ptr<HeldDecision> held);
  void askAboutNavigation(PageNavigation navigation, std::shared_ptr<HeldDecision> held);
  void applyNavigation(HeldDecision& held, const PageNavigation& navigation, bool allow);
  void decideResponse(WebKitPolicyDecision* decision);
  void loadChanged(WebKitLoadEvent event);
  void loadFailed(WebKitLoadEvent event, const GError* error);
  void contentProcessEnded();
  bool loadAgain(bool underWay);
  void failLoad(base::Error error, bool provisional);

  // ---- Geometry ----
  void geometryReported(const std::string& message);
  void applyZoom();

  PageClient* client;
  std::string userAgent;
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  bool startAsked = false;
  // Loads asked for before the engine started, in order.
  std::vector<std::function<void()>> awaitingEngine;

  // Reports held back while a synchronous evaluation runs, or while the page is asked something
  // in order (askInOrder).
  int evaluationDepth = 0;
  bool asking = false;
  std::deque<std::function<void()>> deferred;
  bool flushPosted = false;
  bool isHoldingReports() const { return evaluationDepth > 0 || asking; }

  // The document's title (as WebKit last told it, or as read at a load's end) and ready state
  // (as read at a load's end).
  std::string title;
  std::string readyState;

  // The next navigation decision is for a load this page started itself (it is top-level).
  bool ownNavigationExpected = false;
  // A new-window navigation the client allowed, now loading in place: not asked about again.
  std::optional<std::string> approvedUrl;
  // Loads waiting for the cookie copy; a newer load or a stop makes older ones moot.
  std::uint64_t loadGeneration = 0;
  // Loads asked for that wait for the cookie copy: the page counts as loading meanwhile.
  int loadsWaiting = 0;
  // Ends of loads held until the document's title and ready state are read.
  int endsHeld = 0;
  std::uint64_t navigationCount = 0;
  // The top-level load under way (0 when none), whether it has committed or already failed.
  std::uint64_t currentNavigation = 0;
  bool currentCommitted = false;
  bool currentFailed = false;
  std::string currentUrl;
  std::optional<Request> allowedRequest;  // the top-level request allowed last
  std::optional<Request> committedRequest;
  // The application's next load hands the page its document (an HTML string, data): a document
  // that cannot be fetched again.
  bool handedDocumentExpected = false;
  // What can be fetched again if the content process ends (a web address asked with GET): the
  // document of the load under way, and the one shown.
  std::optional<Request> refetchableLoad;
  std::optional<Request> refetchableDocument;
  // The application's load asked of WebKit that has not started yet.
  std::function<void()> unstartedLoad;
  // A document was loaded again after its content process ended, and has not finished since.
  bool refetchedAfterProcessEnd = false;
  // The content process ended; what becomes of the page is decided in a moment.
  bool processEndPending = false;

  // Set while the snapshot is taken, which is no news of new pixels.
  bool snapshotting = false;
  ui::Size viewport;
  double pixelScale = 1;
  bool scalesToFit = false;
  // Points per CSS pixel: 1, or less while a wide page is zoomed out to fit.
  double fit = 1;
  ui::Size contentCss;
  ui::Point scrollCss;
};

// ---- Engine ----

void EnginePage::Impl::ensureStarted() {
  if (startAsked || !client) return;
  startAsked = true;
  startEngine();
  applyViewport();
  applyZoom();
  auto keep = shared_from_this();
  for (auto& load : std::exchange(awaitingEngine, {})) load();
}

void EnginePage::Impl::startEngine() {
  if (!engine::start()) return;
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler_in_world(content, kGeometryMessage,
                                                                       engine::kPlatformWorld);
  WebKitUserScript* script = webkit_user_script_new_for_world(
      kGeometryScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, engine::kPlatformWorld, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
  // The application's scroll view shows where the page is. The engine's own scrollbars would show
  // it twice, and their fading in and out changes the page's pixels with no signal: a picture
  // every time the host looks.
  WebKitUserStyleSheet* noScrollbars = webkit_user_style_sheet_new(
      "::-webkit-scrollbar { display: none !important; }", WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
      WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
  webkit_user_content_manager_add_style_sheet(content, noScrollbars);
  webkit_user_style_sheet_unref(noScrollbars);
  const std::string signal = std::string("script-message-received::") + kGeometryMessage;
  g_signal_connect(
      content, signal.c_str(),
      G_CALLBACK(+[](WebKitUserContentManager*, WebKitJavascriptResult* result, Impl* self) {
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        JSCValue* value = webkit_javascript_result_get_js_value(result);
        G_GNUC_END_IGNORE_DEPRECATIONS
        char* text = jsc_value_to_string(value);
        self->geometryReported(text ? text : "");
        g_free(text);
      }),
      this);

  WebKitSettings* settings = engine::newSettings(userAgent.c_str());
  view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view",
                                      engine::sharedProcessView(), "settings", settings,
                                      "user-content-manager", content, nullptr));
  g_object_unref(settings);
  g_object_unref(content);
  // Transparent where the page paints nothing, so the scroll view's background shows there.
  GdkRGBA clear = {0, 0, 0, 0};
  webkit_web_view_set_background_color(view, &clear);

  window = gtk_offscreen_window_new();
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  gtk_widget_show_all(window);

  g_signal_connect(view, "decide-policy",
                   G_CALLBACK(+[](WebKitWebView*, WebKitPolicyDecision* decision,
                                  WebKitPolicyDecisionType type, Impl* self) -> gboolean {
                     auto keep = self->shared_from_this();
                     if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
                       self->decideResponse(decision);
                     } else {
                       self->decideNavigation(
                           decision, type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION);
                     }
                     return TRUE;
                   }),
                   this);
  // WebKit tells every page of the process, the shared view among them, before it tidies them;
  // what comes next waits for that and for the shared process to run again. The page counts as
  // loading meanwhile.
  g_signal_connect(
      view, "web-process-terminated",
      G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason reason, Impl* self) {
        // Worth a line: a page that loads again, or fails, says no more of why.
        std::fprintf(stderr, "web: WebKit's content process ended (%s)\n",
                     reason == WEBKIT_WEB_PROCESS_CRASHED                 ? "crashed"
                     : reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "out of memory"
                                                                          : "ended by request");
        self->processEndPending = true;
        base::RunLoop::main().post([weak = self->weak_from_this()] {
          engine::whenWebProcessRuns([weak] {
            if (auto page = weak.lock()) page->contentProcessEnded();
          });
        });
      }),
      this);
  g_signal_connect(view, "load-changed",
                   G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, Impl* self) {
                     auto keep = self->shared_from_this();
                     self->loadChanged(event);
                   }),
                   this);
  g_signal_connect(view, "load-failed",
                   G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, char*, GError* error,
                                  Impl* self) -> gboolean {
                     auto keep = self->shared_from_this();
                     self->loadFailed(event, error);
                     return TRUE;  // no error page: the previous page stays, as on the phone
                   }),
                   this);
  g_signal_connect(view, "load-failed-with-tls-errors",
                   G_CALLBACK(+[](WebKitWebView*, char*, GTlsCertificate*, GTlsCertificateFlags,
                                  Impl* self) -> gboolean {
                     auto keep = self->shared_from_this();
                     self->failLoad(net::makeError(net::kErrorServerCertificateUntrusted), true);
                     return TRUE;
                   }),
                   this);
  // The host mirrors the history and the title to the application with every change it reports;
  // a same-document entry (history.pushState) or a new title come with no load or pixels.
  g_signal_connect(webkit_web_view_get_back_forward_list(view), "changed",
                   G_CALLBACK(+[](WebKitBackForwardList*, WebKitBackForwardListItem*, gpointer,
                                  Impl* self) { self->reportChange(); }),
                   this);
  g_signal_connect(view, "notify::title",
                   G_CALLBACK(+[](WebKitWebView* view, GParamSpec*, Impl* self) {
                     const char* title = webkit_web_view_get_title(view);
                     self->title = title ? title : "";
                     self->reportChange();
                   }),
                   this);
  // Whether the page is loading is mirrored too: it changes with no load event when the content
  // process ends.
  g_signal_connect(
      view, "notify::is-loading",
      G_CALLBACK(+[](WebKitWebView*, GParamSpec*, Impl* self) { self->reportChange(); }), this);
  // GTK repaints the offscreen window when the engine has new pixels: the snapshot has changed.
  g_signal_connect_after(view, "draw",
                         G_CALLBACK(+[](GtkWidget*, cairo_t*, Impl* self) -> gboolean {
                           if (self->snapshotting) return FALSE;
                           self->reportChange();
                           return FALSE;
                         }),
                         this);
}

void EnginePage::Impl::shutdown() {
  client = nullptr;
  deferred.clear();
  if (!window) return;
  g_signal_handlers_disconnect_by_data(view, this);
  g_signal_handlers_disconnect_by_data(webkit_web_view_get_back_forward_list(view), this);
  g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(view), this);
  gtk_widget_destroy(window);
  window = nullptr;
  view = nullptr;
}

// ---- Reports ----

void EnginePage::Impl::deliver(std::function<void()> report) {
  if (!client) return;
  if (isHoldingReports() || !deferred.empty()) {
    deferred.push_back(std::move(report));
    scheduleFlush();
    return;
  }
  report();
}

void EnginePage::Impl::scheduleFlush() {
  if (isHoldingReports() || flushPosted || deferred.empty()) return;
  flushPosted = true;
  base::RunLoop::main().post([weak = weak_from_this()] {
    if (auto self = weak.lock()) self->flush();
  });
}

void EnginePage::Impl::flush() {
  flushPosted = false;
  auto keep = shared_from_this();
  while (!deferred.empty() && !isHoldingReports() && client) {
    auto next = std::move(deferred.front());
    deferred.pop_front();
    next();
  }
}

// ---- Loading ----

void EnginePage::Impl::startLoad(std::function<void()> start) {
  if (startAsked && !view) return;
  const auto generation = ++loadGeneration;
  ++loadsWaiting;
  // Gone with the last copy of the steps below: once the load started in WebKit or was dropped.
  std::shared_ptr<void> waiting(nullptr, [weak = weak_from_this()](void*) {
    if (auto self = weak.lock()) --self->loadsWaiting;
  });
  auto load = [weak = weak_from_this(), generation, start = std::move(start), waiting] {
    auto self = weak.lock();
    if (!self || !self->view || self->loadGeneration != generation) return;
    CookieMirror::shared().whenSynced([weak, generation, start, waiting] {
      auto self = weak.lock();
      if (!self || !self->view || self->loadGeneration != generation) return;
      self->ownNavigationExpected = true;
      self->unstartedLoad = start;
      start();
    });
  };
  if (startAsked) {
    load();
  } else {
    awaitingEngine.push_back(std::move(load));
  }
}

void EnginePage::Impl::decideNavigation(WebKitPolicyDecision* decision, bool opensNewWindow) {
  auto held = std::make_shared<HeldDecision>(decision);
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  PageNavigation navigation;
  navigation.request = Request(requestFrom(webkit_navigation_action_get_request(action)));
  navigation.type =
      static_cast<NavigationType>(webkit_navigation_action_get_navigation_type(action));
  navigation.opensNewWindow = opensNewWindow;
  navigation.isRedirect = webkit_navigation_action_is_redirect(action);

  deliver([this, held, navigation = std::move(navigation)]() mutable {
    classifyNavigation(std::move(navigation), std::move(held));
  });
}

// WebKit does not say which frame a navigation is for. A load this page started is top-level, so
// is a redirect of a top-level load under way; otherwise the page is asked whether the address is
// one of its frames'. Reports wait meanwhile, so the question keeps its place among them.
void EnginePage::Impl::classifyNavigation(PageNavigation navigation,
                                          std::shared_ptr<HeldDecision> held) {
  if (navigation.opensNewWindow) {
    navigation.isMainFrame = true;
  } else if (ownNavigationExpected) {
    ownNavigationExpected = false;
    navigation.isMainFrame = true;
  } else if (navigation.isRedirect && currentNavigation && !currentCommitted) {
    navigation.isMainFrame = true;
  } else {
    const std::string script =
        std::string(kFrameAddressScript) + "(" + base::Json(navigation.request.url).dump() + ")";
    // In the platform's world, where the page's own scripts cannot change the answer.
    askInOrder(script, [this, navigation = std::move(navigation),
                        held = std::move(held)](const base::Json& isFrame) mutable {
      navigation.isMainFrame = !(isFrame.is_boolean() && isFrame.get<bool>());
      askAboutNavigation(std::move(navigation), std::move(held));
    });
    return;
  }
  askAboutNavigation(std::move(navigation), std::move(held));
}

void EnginePage::Impl::askInOrder(const std::string& script,
                                  std::function<void(const base::Json&)> then) {
  if (!view) return then(nullptr);
  struct Pending {
    std::weak_ptr<Impl> page;
    std::function<void(const base::Json&)> then;
  };
  asking = true;
  webkit_web_view_evaluate_javascript(
      view, script.c_str(), -1, engine::kPlatformWorld, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
        JSCValue* value =
            webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
        std::optional<base::Json> read;
        if (value) {
          read = jsonOf(value);
          g_object_unref(value);
        }
        auto self = pending->page.lock();
        if (!self) return;
        self->asking = false;
        auto answer = [then = std::move(pending->then), json = read.value_or(nullptr)] {
          then(json);
        };
        // The answer comes first of what waited for it.
        if (self->evaluationDepth > 0) {
          self->deferred.push_front(std::move(answer));
        } else {
          auto keep = self;
          answer();
        }
        self->scheduleFlush();
      },
      new Pending{weak_from_this(), std::move(then)});
}

void EnginePage::Impl::reportEnd(LoadReport end) {
  ++endsHeld;
  deliver([this, end = std::move(end)]() mutable {
    askInOrder(kDocumentStateScript, [this, end = std::move(end)](const base::Json& state) {
      if (state.is_array() && state.size() == 2 && state[0].is_string() && state[1].is_string()) {
        title = state[0].get<std::string>();
        readyState = state[1].get<std::string>();
      }
      --endsHeld;
      if (client) client->pageLoadChanged(end);
    });
  });
}

void EnginePage::Impl::askAboutNavigation(PageNavigation navigation,
                                          std::shared_ptr<HeldDecision> held) {
  navigation.request.mainDocumentUrl =
      navigation.isMainFrame ? navigation.request.url
                             : (committedRequest ? committedRequest->url : std::string());
  if (!client) return;
  if (navigation.isMainFrame && approvedUrl && *approvedUrl == navigation.request.url) {
    approvedUrl.reset();
    applyNavigation(*held, navigation, true);
    return;
  }
  client->decideNavigation(navigation, [weak = weak_from_this(), held, navigation](bool allow) {
    if (held->answered) return;
    auto self = weak.lock();
    if (!self || !self->view) return;
    self->applyNavigation(*held, navigation, allow);
  });
}

void EnginePage::Impl::applyNavigation(HeldDecision& held, const PageNavigation& navigation,
                                       bool allow) {
  held.answered = true;
  if (!allow) {
    webkit_policy_decision_ignore(held.decision);
    return;
  }
  if (navigation.opensNewWindow) {
    // No second window: the page itself goes there.
    webkit_policy_decision_ignore(held.decision);
    WebKitURIRequest* request = webkit_uri_request_new(navigation.request.url.c_str());
    ownNavigationExpected = true;
    approvedUrl = navigation.request.url;
    webkit_web_view_load_request(view, request);
    g_object_unref(request);
    return;
  }
  if (navigation.isMainFrame && isWebScheme(navigation.request.url) &&
      net::Reachability::forcedStatus() == net::NetworkStatus::NotReachable) {
    // Offline: the load fails at once, as a connection does.
    webkit_policy_decision_ignore(held.decision);
    allowedRequest = navigation.request;
    const auto number = ++navigationCount;
    report({LoadStage::Started, number, navigation.request.url});
    reportEnd({LoadStage::Failed, number, navigation.request.url,
               net::makeError(net::kErrorNotConnectedToInternet), true});
    return;
  }
  if (navigation.isMainFrame) allowedRequest = navigation.request;
  webkit_policy_decision_use(held.decision);
}

void EnginePage::Impl::decideResponse(WebKitPolicyDecision* decision) {
  auto held = std::make_shared<HeldDecision>(decision);
  auto* responseDecision = WEBKIT_RESPONSE_POLICY_DECISION(decision);
  PageResponse response;
  response.response = responseFrom(webkit_response_policy_decision_get_response(responseDecision));
  response.isMainFrame =
      webkit_response_policy_decision_is_main_frame_main_resource(responseDecision);
  response.canShowMimeType =
      webkit_response_policy_decision_is_mime_type_supported(responseDecision);
  deliver([this, held, response = std::move(response)] {
    if (!client) return;
    client->decideResponse(response, [held](bool allow) {
      if (held->answered) return;
      held->answered = true;
      if (allow) {
        webkit_policy_decision_use(held->decision);
      } else {
        webkit_policy_decision_ignore(held->decision);
      }
    });
  });
}

void EnginePage::Impl::loadChanged(WebKitLoadEvent event) {
  switch (event) {
    case WEBKIT_LOAD_STARTED: {
      if (currentNavigation && !currentFailed) {
        // A newer load took over before the engine said what became of this one.
        reportEnd({LoadStage::Failed, currentNavigation, currentUrl,
                   net::makeError(net::kErrorCancelled), !currentCommitted});
      }
      currentNavigation = ++navigationCount;
      currentCommitted = false;
      currentFailed = false;
      currentUrl = allowedRequest ? allowedRequest->url : webkit_web_view_get_uri(view);
      unstartedLoad = nullptr;
      refetchableLoad.reset();
      if (!std::exchange(handedDocumentExpected, false) && allowedRequest &&
          isWebScheme(allowedRequest->url) && allowedRequest->method == "GET") {
        refetchableLoad = allowedRequest;
      }
      fit = 1;
      report({LoadStage::Started, currentNavigation, currentUrl});
      break;
    }
    case WEBKIT_LOAD_REDIRECTED:
      if (const char* uri = webkit_web_view_get_uri(view)) currentUrl = uri;
      report({LoadStage::Redirected, currentNavigation, currentUrl});
      break;
    case WEBKIT_LOAD_COMMITTED: {
      if (const char* uri = webkit_web_view_get_uri(view)) currentUrl = uri;
      currentCommitted = true;
      Request committed = allowedRequest.value_or(Request());
      committed.url = currentUrl;
      committed.mainDocumentUrl = currentUrl;
      committedRequest = std::move(committed);
      refetchableDocument = refetchableLoad;
      contentCss = {};
      scrollCss = {};
      applyZoom();
      report({LoadStage::Committed, currentNavigation, currentUrl});
      break;
    }
    case WEBKIT_LOAD_FINISHED:
      if (currentNavigation && !currentFailed) {
        reportEnd({LoadStage::Finished, currentNavigation, currentUrl});
        refetchedAfterProcessEnd = false;
      }
      currentNavigation = 0;
      break;
  }
}

void EnginePage::Impl::loadFailed(WebKitLoadEvent event, const GError* error) {
  failLoad(loadError(g_quark_to_string(error->domain), error->code, error->message),
           event != WEBKIT_LOAD_COMMITTED);
}

// The page's content process ended under it (it crashed, or the system took its memory): WebKit
// reports nothing more of the load under way, not even of one asked for that has not started, and
// shows nothing. Once, in a new content process, what the page was loading or showing is loaded
// again, so that a page the application waits for still comes. A load that cannot be fetched
// again (a form's post, a document the application handed over), or whose content process ends
// again, fails.
void EnginePage::Impl::contentProcessEnded() {
  processEndPending = false;
  const bool underWay = currentNavigation && !currentFailed;
  if (!refetchedAfterProcessEnd && loadAgain(underWay)) {
    refetchedAfterProcessEnd = true;
  } else if (underWay) {
    failLoad(net::makeError(net::kErrorNetworkConnectionLost), !currentCommitted);
  }
  reportChange();
}

// The load asked for that has not started is asked again, a document on its way is fetched
// again, and the document shown is reloaded in its place in the history. False when there is
// nothing that can be.
bool EnginePage::Impl::loadAgain(bool underWay) {
  ownNavigationExpected = true;
  if (unstartedLoad) {
    unstartedLoad();
  } else if (underWay && !currentCommitted && refetchableLoad) {
    loadInView(view, *refetchableLoad);
  } else if (refetchableDocument && (currentCommitted || !underWay)) {
    // Gone to again rather than reloaded: a reload asked of a page whose content process had
    // just ended sometimes never started (WebKit held it at a tenth loaded for good), in about
    // one of ten runs on a slow, busy machine; going to the entry shown has not stalled.
    WebKitBackForwardListItem* shown =
        webkit_back_forward_list_get_current_item(webkit_web_view_get_back_forward_list(view));
    if (shown) {
      webkit_web_view_go_to_back_forward_list_item(view, shown);
    } else {
      webkit_web_view_reload(view);
    }
  } else {
    ownNavigationExpected = false;
    return false;
  }
  return true;
}

void EnginePage::Impl::failLoad(base::Error error, bool provisional) {
  if (!currentNavigation || currentFailed) return;
  currentFailed = true;
  reportEnd({LoadStage::Failed, currentNavigation, currentUrl, std::move(error), provisional});
}

// ---- Geometry ----

void EnginePage::Impl::geometryReported(const std::string& message) {
  const auto state = base::parseJson(message);
  if (!state || !state->is_array() || state->size() != 4 ||
      !std::all_of(state->begin(), state->end(),
                   [](const base::Json& v) { return v.is_number(); })) {
    return;
  }
  scrollCss = {(*state)[0].get<double>(), (*state)[1].get<double>()};
  contentCss = {(*state)[2].get<double>(), (*state)[3].get<double>()};
  if (scalesToFit && contentCss.width > 0 && viewport.width > 0) {
    // Wide content is zoomed out until it fits the width; content that fits is shown at 1.
    double wanted = std::min(1.0, viewport.width / contentCss.width);
    if (std::fabs(wanted - fit) > 0.001 && contentCss.width * fit > viewport.width + 0.5) {
      fit = wanted;
      applyZoom();
    }
  }
  reportChange();
}

void EnginePage::Impl::applyZoom() {
  if (view) webkit_web_view_set_zoom_level(view, pixelScale * fit);
}

// ---- Page ----

EnginePage::EnginePage(PageClient& client, std::string userAgent)
    : impl_(std::make_shared<Impl>(client, std::move(userAgent))) {
  // The application asks for a page once the engine may start.
  impl_->ensureStarted();
}

EnginePage::~EnginePage() { impl_->shutdown(); }

void EnginePage::load(const net::Request& request) {
  impl_->startLoad([impl = impl_.get(), request] {
    impl->handedDocumentExpected = false;
    loadInView(impl->view, request);
  });
}

void EnginePage::loadHTMLString(std::string_view html, std::string_view baseUrl) {
  impl_->startLoad([impl = impl_.get(), html = std::string(html), base = std::string(baseUrl)] {
    impl->handedDocumentExpected = true;
    webkit_web_view_load_html(impl->view, html.c_str(), base.empty() ? nullptr : base.c_str());
  });
}

void EnginePage::loadData(std::string_view data, std::string_view mimeType,
                          std::string_view encoding, std::string_view baseUrl) {
  impl_->startLoad([impl = impl_.get(), data = std::string(data), mime = std::string(mimeType),
                    encoding = std::string(encoding), base = std::string(baseUrl)] {
    impl->handedDocumentExpected = true;
    GBytes* bytes = g_bytes_new(data.data(), data.size());
    webkit_web_view_load_bytes(impl->view, bytes, mime.empty() ? nullptr : mime.c_str(),
                               encoding.empty() ? nullptr : encoding.c_str(),
                               base.empty() ? nullptr : base.c_str());
    g_bytes_unref(bytes);
  });
}

void EnginePage::stopLoading() {
  ++impl_->loadGeneration;
  impl_->unstartedLoad = nullptr;
  if (impl_->view) webkit_web_view_stop_loading(impl_->view);
}

void EnginePage::reload() {
  impl_->ensureStarted();
  if (!impl_->view) return;
  impl_->ownNavigationExpected = true;
  webkit_web_view_reload(impl_->view);
}

bool EnginePage::canGoBack() const {
  return impl_->view && webkit_web_view_can_go_back(impl_->view);
}

bool EnginePage::canGoForward() const {
  return impl_->view && webkit_web_view_can_go_forward(impl_->view);
}

void EnginePage::goBack() {
  if (!canGoBack()) return;
  impl_->ownNavigationExpected = true;
  webkit_web_view_go_back(impl_->view);
}

void EnginePage::goForward() {
  if (!canGoForward()) return;
  impl_->ownNavigationExpected = true;
  webkit_web_view_go_forward(impl_->view);
}

bool EnginePage::isLoading() const {
  // WebKit says it stopped loading just before it reports the load's end, and that end is held
  // until the document's state is read: a load stays under way until its end is told.
  const bool endUntold = (impl_->currentNavigation && !impl_->currentFailed) || impl_->endsHeld > 0;
  return impl_->view && (impl_->loadsWaiting > 0 || impl_->processEndPending || endUntold ||
                         webkit_web_view_is_loading(impl_->view));
}

const std::optional<Request>& EnginePage::request() const { return impl_->committedRequest; }

std::string EnginePage::title() const { return impl_->title; }

std::string EnginePage::readyState() const { return impl_->readyState; }

std::string EnginePage::evaluateToText(std::string_view script, double timeoutSeconds) {
  impl_->ensureStarted();
  if (!impl_->view) return {};
  struct Answer {
    bool done = false;
    std::string text;
  };
  auto answer = std::make_shared<Answer>();
  auto impl = impl_;
  std::string source(script);
  ++impl->evaluationDepth;
  webkit_web_view_evaluate_javascript(
      impl->view, source.c_str(), static_cast<gssize>(source.size()), nullptr, nullptr, nullptr,
      [](GObject* view, GAsyncResult* result, gpointer data) {
        std::unique_ptr<std::shared_ptr<Answer>> answer(
            static_cast<std::shared_ptr<Answer>*>(data));
        JSCValue* value =
            webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, nullptr);
        if (value) {
          (*answer)->text = textOf(value);
          g_object_unref(value);
        }
        (*answer)->done = true;
      },
      new std::shared_ptr<Answer>(answer));
  base::RunLoop::main().runUntil([&] { return answer->done || !impl->view; }, timeoutSeconds);
  --impl->evaluationDepth;
  impl->scheduleFlush();
  return answer->done ? answer->text : std::string();
}

void EnginePage::evaluateToText(std::string_view script,
                                std::function<void(const std::string&)> completion) {
  impl_->evaluate(script, true,
                  [completion = std::move(completion)](const base::Json& text,
                                                       const std::optional<base::Error>&) {
                    completion(text.is_string() ? text.get<std::string>() : std::string());
                  });
}

void EnginePage::evaluate(std::string_view script, Page::EvaluationCompletion completion) {
  impl_->evaluate(script, false, std::move(completion));
}

void EnginePage::Impl::evaluate(std::string_view script, bool asText,
                                Page::EvaluationCompletion completion) {
  ensureStarted();
  if (!view) {
    base::RunLoop::main().post([completion = std::move(completion)] {
      completion(nullptr, evaluationError(Page::kEvaluationErrorPageGone, "The web view is gone"));
    });
    return;
  }
  struct Pending {
    std::weak_ptr<Impl> page;
    bool asText;
    Page::EvaluationCompletion completion;
  };
  std::string source(script);
  webkit_web_view_evaluate_javascript(
      view, source.c_str(), static_cast<gssize>(source.size()), nullptr, nullptr, nullptr,
      [](GObject* view, GAsyncResult* result, gpointer data) {
        std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
        GError* error = nullptr;
        JSCValue* value =
            webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
        base::Json json;
        std::optional<base::Error> failure;
        if (pending->asText) {
          // As the synchronous form: a failure is an empty text.
          json = value ? textOf(value) : std::string();
        } else if (error) {
          bool unsupported = error->domain == WEBKIT_JAVASCRIPT_ERROR &&
                             error->code == WEBKIT_JAVASCRIPT_ERROR_INVALID_RESULT;
          failure = evaluationError(unsupported ? Page::kEvaluationErrorUnsupportedResult
                                                : Page::kEvaluationErrorException,
                                    error->message);
        } else if (auto read = jsonOf(value)) {
          json = std::move(*read);
        } else {
          failure =
              evaluationError(Page::kEvaluationErrorUnsupportedResult,
                              "JavaScript execution returned a result of an unsupported type");
        }
        if (error) g_error_free(error);
        if (value) g_object_unref(value);
        auto page = pending->page.lock();
        if (!page || !page->client) {
          pending->completion(
              nullptr, evaluationError(Page::kEvaluationErrorPageGone, "The web view is gone"));
          return;
        }
        page->deliver([completion = std::move(pending->completion), json = std::move(json),
                       failure = std::move(failure)] { completion(json, failure); });
      },
      new Pending{weak_from_this(), asText, std::move(completion)});
}

void EnginePage::setViewport(const ui::Size& size, double scale) {
  auto& impl = *impl_;
  bool rescaled = scale != impl.pixelScale;
  impl.viewport = size;
  impl.pixelScale = scale > 0 ? scale : 1;
  if (!impl.view) return;
  impl.applyViewport();
  if (rescaled) impl.applyZoom();
}

void EnginePage::Impl::applyViewport() {
  if (!view) return;
  int width = std::max(1, static_cast<int>(std::ceil(viewport.width * pixelScale)));
  int height = std::max(1, static_cast<int>(std::ceil(viewport.height * pixelScale)));
  gtk_widget_set_size_request(GTK_WIDGET(view), width, height);
  gtk_window_resize(GTK_WINDOW(window), width, height);
  // Allocated now rather than at GTK's next layout: a load sent meanwhile would lay the document
  // out, and report its size, at the old width.
  gtk_container_check_resize(GTK_CONTAINER(window));
}

bool EnginePage::scalesToFit() const { return impl_->scalesToFit; }

void EnginePage::setScalesToFit(bool scales) {
  impl_->scalesToFit = scales;
  if (!scales && impl_->fit != 1) {
    impl_->fit = 1;
    impl_->applyZoom();
  }
}

ui::Size EnginePage::contentSize() const {
  return {impl_->contentCss.width * impl_->fit, impl_->contentCss.height * impl_->fit};
}

ui::Point EnginePage::scrollPosition() const {
  return {impl_->scrollCss.x * impl_->fit, impl_->scrollCss.y * impl_->fit};
}

void EnginePage::scrollTo(const ui::Point& position) {
  impl_->ensureStarted();
  if (!impl_->view) return;
  std::string script = "scrollTo(" + std::to_string(position.x / impl_->fit) + ", " +
                       std::to_string(position.y / impl_->fit) + ")";
  webkit_web_view_evaluate_javascript(impl_->view, script.c_str(), -1, engine::kPlatformWorld,
                                      nullptr, nullptr, nullptr, nullptr);
}

double EnginePage::zoomLevel() const { return impl_->pixelScale * impl_->fit; }

int EnginePage::pixelWidth() const {
  return impl_->view ? gtk_widget_get_allocated_width(GTK_WIDGET(impl_->view)) : 0;
}

int EnginePage::pixelHeight() const {
  return impl_->view ? gtk_widget_get_allocated_height(GTK_WIDGET(impl_->view)) : 0;
}

bool EnginePage::drawPixels(cairo_t* cr) const {
  if (pixelWidth() <= 1 || pixelHeight() <= 1) return false;
  // The engine copies its pixels, transparent ones included, onto a cleared picture: transparent
  // parts of the page show the views behind it in the application.
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr);
  cairo_restore(cr);
  impl_->snapshotting = true;
  gtk_widget_draw(GTK_WIDGET(impl_->view), cr);
  impl_->snapshotting = false;
  return true;
}

void EnginePage::tap(const ui::Point& point) {
  impl_->ensureStarted();
  if (!impl_->view) return;
  GtkWidget* widget = GTK_WIDGET(impl_->view);
  GdkWindow* target = gtk_widget_get_window(widget);
  GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(widget));
  for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
    GdkEvent* event = gdk_event_new(type);
    event->button.window = GDK_WINDOW(g_object_ref(target));
    event->button.x = point.x * impl_->pixelScale;
    event->button.y = point.y * impl_->pixelScale;
    event->button.button = 1;
    event->button.time = GDK_CURRENT_TIME;
    event->button.state = type == GDK_BUTTON_RELEASE ? GDK_BUTTON1_MASK : 0;
    gdk_event_set_device(event, gdk_seat_get_pointer(seat));
    gtk_widget_event(widget, event);
    gdk_event_free(event);
  }
}

}  // namespace web
