/*
 * Commands leave as JSON objects in commandQueue_, which sendQueue turns into one script call, and
 * arrive when decideLoad sees a trigger load and receiveCommands fetches the page's own queue for
 * handleCommand. A starting load clears isBridgeReady_, so the next sendCommand runs
 * checkIsBridgeReady first and the queue stays put until that evaluation answers. mutex_ guards
 * the queue and the handler and callback maps; it is recursive because these steps call one
 * another, and handlers call back in, while it is held. Callbacks given to the web view or the
 * main loop hold the bridge weakly.
 */
#include "app/web/KZJavascriptBridge.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/web/KZJBCommand.h"
#include "app/web/KZJBWebViewKind.h"
#include "platform/base/bundle.h"
#include "platform/base/run_loop.h"
#include "platform/base/value.h"

namespace {

// The page script, built in from resources/web/KZJavascriptBridge.js.
constexpr const char* kPageScript =
#include "KZJavascriptBridgeScript.inc"
    ;

constexpr const char* kReadyTest = "typeof KZJavascriptBridge == 'object'";

// The search resumes behind the inserted text, so a replacement containing `from` is not replaced
// again: a backslash at 3 becomes two and the search goes on at 5. `from` must not be empty, or
// the loop would never end.
void replaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

std::shared_ptr<KZJavascriptBridge> KZJavascriptBridge::initWhitWebview(
    std::shared_ptr<ui::View> webView, Binder* binder) {
  const int kind = KZJBWebViewKind(webView.get());
  // The null test is needed beside the kind: once a kind is remembered, KZJBWebViewKind returns it
  // for nullptr too.
  if (!webView || kind == 0) {
    throw KZJavascriptBridgeException("webview must be UIWebView or WKWebView");
  }
  std::shared_ptr<KZJavascriptBridge> bridge(new KZJavascriptBridge());
  bridge->kind_ = kind;
  bridge->webView_ = std::move(webView);
  bridge->takeOver();
  // The two handlers below are stored in the bridge's own dicMethod_; a strong pointer in them
  // would form a cycle and keep the bridge alive.
  std::weak_ptr<KZJavascriptBridge> weak = bridge;
  auto names = [weak] {
    auto self = weak.lock();
    return self ? self->getNativeBindMethodNames() : std::vector<std::string>{};
  };
  // Both names answer the same list in two shapes: here an object such as {"result": ["a", "b"]},
  // below the bare array. The list is read at call time, so it includes later bindings and these
  // two names.
  bridge->bindMethod("getNativeBindMethods", [names](const auto&, Responder respond) {
    respond(base::Json{{"result", names()}});
  });
  bridge->bindMethod("GET_NATIVE_BIND_METHOD_NAMES",
                     [names](const auto&, Responder respond) { respond(base::Json(names())); });
  if (binder) binder->batchBindMethodWhitWebView(bridge->webView_, *bridge);
  return bridge;
}

KZJavascriptBridge::~KZJavascriptBridge() = default;

// The displaced delegate is read before the bridge takes its place; the other way round the bridge
// would store itself as its own forward target.
void KZJavascriptBridge::takeOver() {
  auto weak = weakSelf();
  if (kind_ == 1) {
    auto& view = static_cast<web::WebView&>(*webView_);
    delegate_ = view.delegate();
    view.setDelegate(self());
    delegateObservation_ = view.observeDelegate([weak](web::WebView&) {
      if (auto self = weak.lock()) self->keepInFront();
    });
  } else {
    auto& view = static_cast<web::WKWebView&>(*webView_);
    navigationDelegate_ = view.navigationDelegate();
    view.setNavigationDelegate(self());
    delegateObservation_ = view.observeNavigationDelegate([weak](web::WKWebView&) {
      if (auto self = weak.lock()) self->keepInFront();
    });
  }
}

// A host assigned the web view's delegate: it becomes the forward target, the bridge stays first.
void KZJavascriptBridge::keepInFront() {
  if (kind_ == 1) {
    auto& view = static_cast<web::WebView&>(*webView_);
    auto current = view.delegate();
    // The assignment at the end of this branch may be observed as well; that round stops here,
    // because the current delegate is then the bridge. A cleared delegate stays cleared, and
    // delegate_ keeps its target.
    if (!current || current.get() == static_cast<web::WebViewDelegate*>(this)) return;
    delegate_ = current;
    view.setDelegate(self());
  } else {
    auto& view = static_cast<web::WKWebView&>(*webView_);
    auto current = view.navigationDelegate();
    if (!current || current.get() == static_cast<web::NavigationDelegate*>(this)) return;
    navigationDelegate_ = current;
    view.setNavigationDelegate(self());
  }
}

// ---- Calling and binding ----

void KZJavascriptBridge::invoke(const std::string& methodName, std::optional<base::Json> methodArgs,
                                ReplyBlock callback) {
  // The lock spans both steps, so the callback is registered before its command can leave.
  std::lock_guard lock(mutex_);
  auto callbackId = createCallbackId(std::move(callback));
  sendCommand(KZJBCommand::initWhitMethodName(methodName, std::move(methodArgs), callbackId));
}

void KZJavascriptBridge::bindMethod(const std::string& name, MethodHandler handler) {
  std::lock_guard lock(mutex_);
  dicMethod_[name] = std::move(handler);
}

void KZJavascriptBridge::unbindMethod(const std::string& name) {
  std::lock_guard lock(mutex_);
  dicMethod_.erase(name);
}

std::vector<std::string> KZJavascriptBridge::getNativeBindMethodNames() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> names;
  for (const auto& [name, handler] : dicMethod_) names.push_back(name);
  return names;
}

void KZJavascriptBridge::onJsBridgeReady(MethodHandler handler) {
  bindMethod(kMethodOnJsBridgeReady, std::move(handler));
}

void KZJavascriptBridge::getJsBindMethodNames(ReplyBlock callback) {
  invoke(kMethodGetJsBindMethodNames, std::nullopt, std::move(callback));
}

std::optional<std::string> KZJavascriptBridge::createCallbackId(ReplyBlock callback) {
  // Without a callback there is no id, which tells the page that no reply is wanted. Ids count up
  // from native_callback_1 and are not reused, so a late reply cannot reach another call's
  // callback.
  if (!callback) return std::nullopt;
  std::lock_guard lock(mutex_);
  std::string callbackId = "native_callback_" + std::to_string(++callbackNum_);
  dicCallback_[callbackId] = std::move(callback);
  return callbackId;
}

// ---- Sending and receiving ----

void KZJavascriptBridge::sendCommand(const std::optional<KZJBCommand>& command) {
  std::lock_guard lock(mutex_);
  // The check comes first because it may set isChecking_; the command then only joins the queue
  // and leaves when the check's answer calls sendQueue. A call without a command still checks and
  // flushes, which is how a finished load gets the page script.
  checkIsBridgeReady();
  if (command) commandQueue_.push_back(command->toJson());
  if (!isChecking_) sendQueue();
}

void KZJavascriptBridge::sendQueue() {
  // Callers hold mutex_. The whole queue travels as one array in the order of arrival, and the
  // moved-from elements are cleared at once so that no later call sends them again.
  if (commandQueue_.empty()) return;
  base::Json batch = base::Json::array();
  for (auto& command : commandQueue_) batch.push_back(std::move(command));
  commandQueue_.clear();
  evaluateFunction("_receiveCommands", batch, nullptr);
}

void KZJavascriptBridge::receiveCommands() {
  auto weak = weakSelf();
  evaluateFunction("_getJsCommands", std::nullopt,
                   [weak](const base::Json& result, const std::optional<base::Error>& error) {
                     auto self = weak.lock();
                     if (!self || error || !result.is_string()) return;
                     auto commands = readCommands(result.get_ref<const std::string&>());
                     if (!commands) return;
                     for (const auto& command : *commands) self->handleCommand(command);
                   });
}

std::optional<std::vector<KZJBCommand>> KZJavascriptBridge::readCommands(std::string_view text) {
  // The page chooses the text: its size and nesting are bounded before anything is read.
  if (text.size() > kMaxQueueBytes) {
    std::fprintf(stderr, "KZJavascriptBridge: refused a command queue of %zu bytes (at most %zu)\n",
                 text.size(), kMaxQueueBytes);
    return std::nullopt;
  }
  base::Error error;
  auto queue = base::parseJson(text, &error);
  if (!queue || !queue->is_array()) {
    std::fprintf(stderr, "KZJavascriptBridge: refused a command queue that is %s\n",
                 queue ? "not an array" : ("no JSON: " + error.description).c_str());
    return std::nullopt;
  }
  std::vector<KZJBCommand> commands;
  for (const auto& element : *queue) {
    // Other elements are passed over: [{"methodName":"a"},5] yields one command. An object with
    // none of the known keys yields an empty command, which handleCommand ignores.
    if (element.is_object()) commands.push_back(KZJBCommand::initWhitJson(element));
  }
  return commands;
}

void KZJavascriptBridge::handleCommand(const KZJBCommand& command) {
  // Handlers and reply callbacks run with mutex_ held: they may bind, unbind or invoke on the same
  // thread, while other threads wait.
  std::lock_guard lock(mutex_);
  // A command that carries both a method name and a returnCallbackId counts as a call.
  if (command.methodName && !command.methodName->empty()) {
    auto found = dicMethod_.find(*command.methodName);
    if (found == dicMethod_.end()) return;
    // A copy, so that a handler which unbinds or rebinds its own name does not destroy the
    // function it is running in.
    auto handler = found->second;
    auto weak = weakSelf();
    auto callbackId = command.callbackId;
    handler(command.methodArgs, [weak, callbackId](std::optional<base::Json> value) {
      // A handler may keep the responder and use it later; once the bridge is gone, or when the
      // page gave no callbackId, the value is dropped.
      auto self = weak.lock();
      if (!self || !callbackId) return;
      self->sendCommand(KZJBCommand::initWhitReturnCallbackId(*callbackId, std::move(value)));
    });
  } else if (command.returnCallbackId && !command.returnCallbackId->empty()) {
    auto found = dicCallback_.find(*command.returnCallbackId);
    if (found == dicCallback_.end()) return;
    // Taken out before it runs, so a callback hears one reply and a second with the same id finds
    // nothing.
    auto callback = std::move(found->second);
    dicCallback_.erase(found);
    callback(command.returnCallbackData);
  }
}

std::string KZJavascriptBridge::escapedArgument(const base::Json& value) {
  // The script literal must evaluate to exactly this JSON text, so its own backslashes and quotes
  // need another escape. {"a":"x"} becomes {\"a\":\"x\"}; a line break inside a value, dumped as
  // \n, becomes \\n, which the literal turns back into \n.
  std::string text = value.dump();
  // Backslashes first, so that the ones added below are not doubled again.
  replaceAll(text, "\\", "\\\\");
  replaceAll(text, "\"", "\\\"");
  replaceAll(text, "'", "\\'");
  replaceAll(text, "\n", "\\n");
  replaceAll(text, "\r", "\\r");
  replaceAll(text, "\f", "\\f");
  replaceAll(text, "\u2028", "\\u2028");
  replaceAll(text, "\u2029", "\\u2029");
  return text;
}

void KZJavascriptBridge::evaluateFunction(std::string_view function,
                                          const std::optional<base::Json>& args,
                                          EvaluationCompletion completion) {
  std::string script = "KZJavascriptBridge." + std::string(function);
  std::optional<std::string> argument;
  if (args) {
    try {
      argument = escapedArgument(*args);
    } catch (const base::Json::exception&) {
      // Text that is not UTF-8 has no JSON form: the function is called without argument.
    }
  }
  script += argument ? "('" + *argument + "');" : "();";
  auto weak = weakSelf();
  // Posted, not run in place, so a call from another thread reaches the web view on the main loop.
  base::RunLoop::main().post(
      [weak, script = std::move(script), completion = std::move(completion)] {
        if (auto self = weak.lock()) self->evaluate(script, completion);
      });
}

void KZJavascriptBridge::evaluate(std::string_view script, EvaluationCompletion completion) {
  // sendQueue passes no completion, and calling an empty std::function would throw.
  if (!completion) completion = [](const base::Json&, const std::optional<base::Error>&) {};
  if (kind_ == 1) {
    static_cast<web::WebView&>(*webView_)
        .evaluateJavaScriptFromString(script, [completion](const std::string& text) {
          // This kind passes on no errors, so a readiness check here ends with isBridgeReady_ true
          // whatever text comes back.
          completion(base::Json(text), std::nullopt);
        });
  } else {
    static_cast<web::WKWebView&>(*webView_).evaluateJavaScript(script, std::move(completion));
  }
}

void KZJavascriptBridge::checkIsBridgeReady() {
  std::lock_guard lock(mutex_);
  // One check at a time: isChecking_ is set before the evaluation starts, so commands sent
  // meanwhile queue up instead of starting another.
  if (isBridgeReady_ || isChecking_) return;
  isChecking_ = true;
  // One evaluation tests and, when the page lacks the script, runs it: a second would wait for
  // another trip to the engine's process while the finish is held. Its value is the test's true or
  // the script's own, so the second kind fails (and stays unready) where the script alone would.
  evaluate(readinessCheck(), [weak = weakSelf()](const base::Json&,
                                                 const std::optional<base::Error>& error) {
    auto self = weak.lock();
    if (!self) return;
    {
      // The inner scope releases this lock before forwardFinish calls the delegate.
      std::lock_guard lock(self->mutex_);
      self->isChecking_ = false;
      self->isBridgeReady_ = !error;
      self->sendQueue();
    }
    self->forwardFinish();
  });
}

std::string KZJavascriptBridge::readinessCheck() const {
  // The line break keeps a comment on the script's last line from reaching the closing brace.
  return std::string("if (") + kReadyTest + ") true; else {\n" + injectionCode() + "\n}";
}

std::string KZJavascriptBridge::injectionCode() const {
  if (!isDebug_) return kPageScript;
  auto path = base::Bundle::mainBundle().pathForResource("KZJavascriptBridgeTest", "js");
  // A missing debug resource gives an empty text, so the check's else branch injects nothing.
  if (!path) return {};
  std::ifstream file(*path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// ---- The delegate side ----

KZJavascriptBridge::LoadDecision KZJavascriptBridge::decideLoad(const std::string& url) {
  if (url == "about:blank") return LoadDecision::Refuse;
  const std::string prefix = std::string(kTriggerScheme) + ":";
  if (!url.starts_with(prefix)) return LoadDecision::Ask;
  // With the trigger host followed by "/x?y", the prefix and both slashes are removed and the cut
  // at the first of / ? # : leaves exactly the host, so the page's queue is fetched. Another host,
  // or no slashes after the scheme, fetches nothing; the load is refused all the same.
  std::string_view rest = std::string_view(url).substr(prefix.size());
  if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    if (rest.substr(0, rest.find_first_of("/?#:")) == kTriggerHost) receiveCommands();
  }
  return LoadDecision::Refuse;
}

std::optional<bool> KZJavascriptBridge::webViewShouldStartLoadWithRequest(
    web::WebView& webView, const web::Request& request, web::NavigationType type) {
  if (&webView != webView_.get()) return true;
  if (decideLoad(request.url) == LoadDecision::Refuse) return false;
  if (auto target = delegate()) {
    // A target that returns no answer counts as a yes.
    if (auto answer = target->webViewShouldStartLoadWithRequest(webView, request, type)) {
      return answer;
    }
  }
  return true;
}

void KZJavascriptBridge::webViewDidStartLoad(web::WebView& webView) {
  if (&webView != webView_.get()) return;
  // A finish still held back is told first: the delegate hears the loads in their order.
  forwardFinish();
  // The new document may lack the page script, so the next sendCommand has to check again.
  isBridgeReady_ = false;
  if (auto target = delegate()) target->webViewDidStartLoad(webView);
}

void KZJavascriptBridge::webViewDidFinishLoad(web::WebView& webView) {
  if (&webView != webView_.get()) return;
  // The delegate hears the finish once the page script is in the document. The check is answered
  // in order, so nothing the web view tells after the finish reaches the delegate before it.
  finishHeld_ = true;
  // The flag is set first, so the check's answer finds it whenever it comes. When the bridge is
  // already ready no check starts, and the finish goes on at once below.
  sendCommand(std::nullopt);
  if (!isChecking_) forwardFinish();
}

void KZJavascriptBridge::forwardFinish() {
  // The exchange clears the flag before the target is called, so a held finish is told once even
  // though the check's answer, a new start and a failure all lead here.
  if (!std::exchange(finishHeld_, false)) return;
  if (auto target = delegate()) target->webViewDidFinishLoad(static_cast<web::WebView&>(*webView_));
}

void KZJavascriptBridge::webViewDidFailLoadWithError(web::WebView& webView,
                                                     const base::Error& error) {
  if (&webView != webView_.get()) return;
  forwardFinish();
  if (auto target = delegate()) target->webViewDidFailLoadWithError(webView, error);
}

void KZJavascriptBridge::webViewDecidePolicyForNavigationAction(
    web::WKWebView& webView, const web::NavigationAction& action,
    web::DecisionHandler<web::NavigationActionPolicy> decide) {
  // Each path either answers through `decide` once or hands it to the target, which then has to
  // answer.
  if (&webView != webView_.get()) return decide(web::NavigationActionPolicy::Allow);
  if (decideLoad(action.request.url) == LoadDecision::Refuse) {
    return decide(web::NavigationActionPolicy::Cancel);
  }
  if (auto target = navigationDelegate()) {
    return target->webViewDecidePolicyForNavigationAction(webView, action, std::move(decide));
  }
  decide(web::NavigationActionPolicy::Allow);
}

void KZJavascriptBridge::webViewDecidePolicyForNavigationResponse(
    web::WKWebView& webView, const web::NavigationResponse& response,
    web::DecisionHandler<web::NavigationResponsePolicy> decide) {
  auto target = &webView == webView_.get() ? navigationDelegate() : nullptr;
  if (target) return target->webViewDecidePolicyForNavigationResponse(webView, response, decide);
  decide(web::NavigationResponsePolicy::Allow);
}

void KZJavascriptBridge::webViewDidStartProvisionalNavigation(web::WKWebView& webView,
                                                              const web::Navigation& navigation) {
  if (&webView != webView_.get()) return;
  isBridgeReady_ = false;
  if (auto target = navigationDelegate()) {
    target->webViewDidStartProvisionalNavigation(webView, navigation);
  }
}

void KZJavascriptBridge::webViewDidReceiveServerRedirectForProvisionalNavigation(
    web::WKWebView& webView, const web::Navigation& navigation) {
  if (&webView != webView_.get()) return;
  if (auto target = navigationDelegate()) {
    target->webViewDidReceiveServerRedirectForProvisionalNavigation(webView, navigation);
  }
}

void KZJavascriptBridge::webViewDidFailProvisionalNavigation(web::WKWebView& webView,
                                                             const web::Navigation& navigation,
                                                             const base::Error& error) {
  // The provisional start cleared isBridgeReady_ and a failure does not restore it. The next
  // command therefore checks again, and a document that still has the script just answers true.
  if (&webView != webView_.get()) return;
  if (auto target = navigationDelegate()) {
    target->webViewDidFailProvisionalNavigation(webView, navigation, error);
  }
}

void KZJavascriptBridge::webViewDidCommitNavigation(web::WKWebView& webView,
                                                    const web::Navigation& navigation) {
  if (&webView != webView_.get()) return;
  if (auto target = navigationDelegate()) target->webViewDidCommitNavigation(webView, navigation);
}

void KZJavascriptBridge::webViewDidFinishNavigation(web::WKWebView& webView,
                                                    const web::Navigation& navigation) {
  if (&webView != webView_.get()) return;
  // Starts the check, or flushes the queue when ready, without waiting. Unlike the UIWebView kind,
  // the target is told right away and may hear the finish before the script is in the document.
  sendCommand(std::nullopt);
  if (auto target = navigationDelegate()) target->webViewDidFinishNavigation(webView, navigation);
}

void KZJavascriptBridge::webViewDidFailNavigation(web::WKWebView& webView,
                                                  const web::Navigation& navigation,
                                                  const base::Error& error) {
  if (&webView != webView_.get()) return;
  if (auto target = navigationDelegate()) {
    target->webViewDidFailNavigation(webView, navigation, error);
  }
}
