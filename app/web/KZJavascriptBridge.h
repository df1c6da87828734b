#pragma once
// Native code and the page of one web view call each other's named methods with JSON arguments
// and asynchronous replies. The bridge puts itself in front of the web view's delegate, catches
// the page's trigger loads ("kzjb://_PLENAVIA_JAVASCRIPT_BRIDGE_"), injects the page script into
// every document that lacks it and passes every other event on to the delegate it displaced.
//
//   auto bridge = KZJavascriptBridge::initWhitWebview(webView);
//   bridge->bindMethod("share", [](const auto& args, auto respond) { respond(base::Json{"ok"}); });
//   bridge->invoke("pageTitle", std::nullopt, [](const auto& title) { … });

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/web/KZJBCommand.h"
#include "platform/base/error.h"
#include "platform/base/notification_center.h"
#include "platform/base/object.h"
#include "platform/base/value.h"
#include "platform/web/web_view.h"
#include "platform/web/wk_web_view.h"

// Raised for a bridge over a missing web view or one of an unsupported kind.
class KZJavascriptBridgeException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  static constexpr const char* kName = "KZJavascriptBridgeException";
};

class KZJavascriptBridge : public base::Object,
                           public web::WebViewDelegate,
                           public web::NavigationDelegate {
  QV_CLASS(KZJavascriptBridge, base::Object)

 public:
  // Answers a page call; the value is absent when called with nothing.
  using Responder = std::function<void(std::optional<base::Json> value)>;
  using MethodHandler =
      std::function<void(const std::optional<base::Json>& methodArgs, Responder respond)>;
  // Receives a reply's data, absent when the reply carries none.
  using ReplyBlock = std::function<void(const std::optional<base::Json>& data)>;
  using EvaluationCompletion =
      std::function<void(const base::Json& result, const std::optional<base::Error>& error)>;

  // Binds several methods on a new bridge in one step.
  class Binder {
   public:
    virtual ~Binder() = default;
    virtual void batchBindMethodWhitWebView(const std::shared_ptr<ui::View>& webView,
                                            KZJavascriptBridge& bridge) = 0;
  };

  static constexpr const char* kTriggerScheme = "kzjb";
  static constexpr const char* kTriggerHost = "_PLENAVIA_JAVASCRIPT_BRIDGE_";
  static constexpr const char* kMethodOnJsBridgeReady = "ON_JS_BRIDGE_READY";
  static constexpr const char* kMethodGetJsBindMethodNames = "GET_JS_BIND_METHOD_NAMES";

  // Takes over the web view's delegate (the UIWebView kind) or navigation delegate (the WKWebView
  // kind). Throws KZJavascriptBridgeException for a missing web view or another kind.
  static std::shared_ptr<KZJavascriptBridge> initWhitWebview(std::shared_ptr<ui::View> webView,
                                                             Binder* binder = nullptr);
  ~KZJavascriptBridge() override;

  // Calls a method bound by the page; `callback` hears its reply.
  void invoke(const std::string& methodName, std::optional<base::Json> methodArgs = std::nullopt,
              ReplyBlock callback = nullptr);
  void bindMethod(const std::string& name, MethodHandler handler);
  void unbindMethod(const std::string& name);
  std::vector<std::string> getNativeBindMethodNames() const;
  void onJsBridgeReady(MethodHandler handler);
  // The reply is the array of the names the page has bound.
  void getJsBindMethodNames(ReplyBlock callback);

  bool isDebug() const { return isDebug_; }
  // On: the page script comes from the resource "KZJavascriptBridgeTest.js" instead.
  void setIsDebug(bool debug) { isDebug_ = debug; }
  bool isBridgeReady() const { return isBridgeReady_; }
  // The delegate events are forwarded to (held weakly), of the web view's kind. Assigning the
  // web view's own delegate later sets it too.
  std::shared_ptr<web::WebViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<web::WebViewDelegate>& delegate) { delegate_ = delegate; }
  std::shared_ptr<web::NavigationDelegate> navigationDelegate() const {
    return navigationDelegate_.lock();
  }
  void setDelegate(const std::shared_ptr<web::NavigationDelegate>& delegate) {
    navigationDelegate_ = delegate;
  }
  const std::shared_ptr<ui::View>& webView() const { return webView_; }

  // ---- Steps of the protocol (used by the delegate side and each other) ----
  // Appends `command` (when given) after the readiness check and sends the whole queue.
  void sendCommand(const std::optional<KZJBCommand>& command);
  // Fetches the page's queue and handles each command in it.
  void receiveCommands();
  void handleCommand(const KZJBCommand& command);
  // The commands of a queue's text, each object of its array. Nothing when the text is larger
  // than kMaxQueueBytes, not a JSON array, or nested deeper than the JSON reader takes: then none
  // of the page's commands runs, and the console says why.
  static std::optional<std::vector<KZJBCommand>> readCommands(std::string_view text);
  static constexpr std::size_t kMaxQueueBytes = 1024 * 1024;
  // Runs "KZJavascriptBridge.<function>('<escaped JSON of args>');" in the page, later on the
  // main loop.
  void evaluateFunction(std::string_view function, const std::optional<base::Json>& args,
                        EvaluationCompletion completion);
  // Runs `script` in the page without waiting: the UIWebView kind answers the text of its value
  // (in order among the web view's calls), the WKWebView kind its JSON or an error.
  void evaluate(std::string_view script, EvaluationCompletion completion);
  // Asks whether the page script is in the document and puts it there when not, in one
  // evaluation; commands wait meanwhile.
  void checkIsBridgeReady();
  // That evaluation's script: the test, and the page script where the test fails.
  std::string readinessCheck() const;
  std::optional<std::string> createCallbackId(ReplyBlock callback);
  std::string injectionCode() const;
  // The JSON text of `value`, escaped to sit between single quotes of a script literal.
  static std::string escapedArgument(const base::Json& value);

  // ---- The UIWebView kind's delegate ----
  std::optional<bool> webViewShouldStartLoadWithRequest(web::WebView& webView,
                                                        const web::Request& request,
                                                        web::NavigationType type) override;
  void webViewDidStartLoad(web::WebView& webView) override;
  void webViewDidFinishLoad(web::WebView& webView) override;
  void webViewDidFailLoadWithError(web::WebView& webView, const base::Error& error) override;

  // ---- The WKWebView kind's navigation delegate ----
  void webViewDecidePolicyForNavigationAction(
      web::WKWebView& webView, const web::NavigationAction& action,
      web::DecisionHandler<web::NavigationActionPolicy> decide) override;
  void webViewDecidePolicyForNavigationResponse(
      web::WKWebView& webView, const web::NavigationResponse& response,
      web::DecisionHandler<web::NavigationResponsePolicy> decide) override;
  void webViewDidStartProvisionalNavigation(web::WKWebView& webView,
                                            const web::Navigation& navigation) override;
  void webViewDidReceiveServerRedirectForProvisionalNavigation(
      web::WKWebView& webView, const web::Navigation& navigation) override;
  void webViewDidFailProvisionalNavigation(web::WKWebView& webView,
                                           const web::Navigation& navigation,
                                           const base::Error& error) override;
  void webViewDidCommitNavigation(web::WKWebView& webView,
                                  const web::Navigation& navigation) override;
  void webViewDidFinishNavigation(web::WKWebView& webView,
                                  const web::Navigation& navigation) override;
  void webViewDidFailNavigation(web::WKWebView& webView, const web::Navigation& navigation,
                                const base::Error& error) override;

 private:
  enum class LoadDecision { Refuse, Ask };

  KZJavascriptBridge() = default;
  void takeOver();
  void keepInFront();
  LoadDecision decideLoad(const std::string& url);
  void sendQueue();
  // Tells the UIWebView kind's delegate of a finish held back for the check.
  void forwardFinish();

  mutable std::recursive_mutex mutex_;
  int kind_ = 0;
  std::shared_ptr<ui::View> webView_;
  std::weak_ptr<web::WebViewDelegate> delegate_;
  std::weak_ptr<web::NavigationDelegate> navigationDelegate_;
  base::ObserverToken delegateObservation_;
  std::vector<base::Json> commandQueue_;
  std::map<std::string, MethodHandler> dicMethod_;
  std::map<std::string, ReplyBlock> dicCallback_;
  unsigned long long callbackNum_ = 0;
  bool isBridgeReady_ = false;
  // Commands wait for the check's answer, so none reaches a document before its script.
  bool isChecking_ = false;
  // The UIWebView kind's finish, told once the check is answered.
  bool finishHeld_ = false;
  bool isDebug_ = false;
};
