#pragma once
// The phone's second web-view kind, answering the class name "WKWebView": a page with a
// navigation delegate that decides through handlers (now or later) and hears each top-level
// navigation's steps, and script evaluation that answers asynchronously.
//
//   auto webView = web::WKWebView::create(frame);
//   webView->setNavigationDelegate(self);
//   webView->evaluateJavaScript("document.title", [](const base::Json& title, auto& error) { … });

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/error.h"
#include "platform/base/json_fwd.h"
#include "platform/base/notification_center.h"
#include "platform/net/http.h"
#include "platform/ui/observer_list.h"
#include "platform/web/web_request.h"
#include "platform/web/web_view_base.h"

namespace web {

class WKWebView;

// One top-level navigation; its steps carry the same identifier.
struct Navigation {
  std::uint64_t identifier = 0;
  std::string url;
};

struct NavigationAction {
  Request request;
  NavigationType navigationType = NavigationType::Other;
  // The navigation is for the page itself, not one of its frames.
  bool targetsMainFrame = true;
  // A link or script asked for a new window; this kind opens none, whatever the answer.
  bool opensNewWindow = false;
};

struct NavigationResponse {
  net::Response response;
  bool isForMainFrame = true;
  bool canShowMIMEType = true;
};

enum class NavigationActionPolicy { Cancel = 0, Allow = 1 };
enum class NavigationResponsePolicy { Cancel = 0, Allow = 1 };

// Answers a decision once; later calls are ignored. Dropped without an answer, it cancels.
template <typename Policy>
using DecisionHandler = std::function<void(Policy)>;

// Every operation is optional; the defaults are what the web view does without a delegate.
class NavigationDelegate {
 public:
  virtual ~NavigationDelegate() = default;
  // Every navigation, of the page and of its frames.
  virtual void webViewDecidePolicyForNavigationAction(
      WKWebView&, const NavigationAction&, DecisionHandler<NavigationActionPolicy> decide) {
    decide(NavigationActionPolicy::Allow);
  }
  virtual void webViewDecidePolicyForNavigationResponse(
      WKWebView&, const NavigationResponse&, DecisionHandler<NavigationResponsePolicy> decide) {
    decide(NavigationResponsePolicy::Allow);
  }
  virtual void webViewDidStartProvisionalNavigation(WKWebView&, const Navigation&) {}
  virtual void webViewDidReceiveServerRedirectForProvisionalNavigation(WKWebView&,
                                                                       const Navigation&) {}
  // Failed before its document was committed (a refused answer fails with code 102 of
  // "WebKitErrorDomain"; a newer navigation ends an older one with -999).
  virtual void webViewDidFailProvisionalNavigation(WKWebView&, const Navigation&,
                                                   const base::Error&) {}
  virtual void webViewDidCommitNavigation(WKWebView&, const Navigation&) {}
  virtual void webViewDidFinishNavigation(WKWebView&, const Navigation&) {}
  virtual void webViewDidFailNavigation(WKWebView&, const Navigation&, const base::Error&) {}
};

class WKWebView : public WebViewBase {
  QV_CLASS(WKWebView, ui::View)

 public:
  static std::shared_ptr<WKWebView> create(const ui::Rect& frame = {}) {
    return ui::makeView<WKWebView>(frame);
  }

  // Held weakly. Setting it tells the delegate observers.
  std::shared_ptr<NavigationDelegate> navigationDelegate() const {
    return navigationDelegate_.lock();
  }
  void setNavigationDelegate(std::shared_ptr<NavigationDelegate> delegate);
  // Called after every setNavigationDelegate (the phone's observation of "navigationDelegate").
  [[nodiscard]] base::ObserverToken observeNavigationDelegate(
      std::function<void(WKWebView&)> handler) {
    return delegateObservers_.add(std::move(handler));
  }

  // The top-level document's address; empty before the first.
  std::string url() const;

  // Runs `script` in the page; the completion receives the result as JSON (strings, numbers,
  // booleans, null, arrays and objects), or an error of "WKErrorDomain": 4 when the script threw,
  // 5 when the result has no JSON form (undefined, a function), 3 when the view had no page. The
  // completion runs on the main loop, never inside this call.
  using EvaluationCompletion = Page::EvaluationCompletion;
  void evaluateJavaScript(std::string_view script, EvaluationCompletion completion);

 protected:
  void decideNavigation(const PageNavigation& navigation, Decision decide) override;
  void decideResponse(const PageResponse& response, Decision decide) override;
  void loadChanged(const LoadReport& report) override;

 private:
  std::weak_ptr<NavigationDelegate> navigationDelegate_;
  ui::ObserverList<WKWebView&> delegateObservers_;
};

}  // namespace web
