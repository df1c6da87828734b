/*
 * Passes a page's navigation questions and load reports to a delegate held weakly, so each call
 * first checks that the delegate still exists. The two decision methods wrap the page's yes-or-no
 * callback in a policy handler, which the delegate may answer during the call or keep for later.
 * Without a delegate they answer Allow through that same handler, while load reports are dropped.
 */
#include "platform/web/wk_web_view.h"

#include "platform/ui/delegate_check.h"

namespace web {
namespace {

// Turns the delegate's handler into the page's decision: answered once, and a handler dropped
// unanswered drops the page's decision with it, which refuses.
template <typename Policy>
DecisionHandler<Policy> handlerFor(PageClient::Decision decide, bool mayAllow = true) {
  // Shared because std::function copies its closure: all copies of the handler then see the same
  // single answer.
  auto pending = std::make_shared<PageClient::Decision>(std::move(decide));
  return [pending, mayAllow](Policy policy) {
    if (!*pending) return;
    // Emptied before the call, so a handler called again from inside the decision finds nothing to
    // answer. The explicit null matters, as a moved-from std::function has no specified state.
    auto decide = std::move(*pending);
    *pending = nullptr;
    decide(mayAllow && policy == Policy::Allow);
  };
}

}  // namespace

[[maybe_unused]] static const bool wkRegistered = base::ClassRegistry::add<WKWebView>();

void WKWebView::setNavigationDelegate(std::shared_ptr<NavigationDelegate> delegate) {
  ui::checkDelegateHeld(delegate, "WKWebView::setNavigationDelegate");
  navigationDelegate_ = delegate;
  // Comes after the assignment, so observers that read the delegate get the new one.
  delegateObservers_.notify(*this);
}

std::string WKWebView::url() const { return request() ? request()->url : std::string(); }

void WKWebView::evaluateJavaScript(std::string_view script, EvaluationCompletion completion) {
  page().evaluate(script, std::move(completion));
}

void WKWebView::decideNavigation(const PageNavigation& navigation, Decision decide) {
  // Keeps the view alive if the delegate releases its last other owner during the call.
  auto keep = sharedFromThis();
  NavigationAction action{navigation.request, navigation.type, navigation.isMainFrame,
                          navigation.opensNewWindow};
  // Without a second window to open, a new-window navigation goes nowhere.
  auto handler = handlerFor<NavigationActionPolicy>(std::move(decide), !navigation.opensNewWindow);
  if (auto d = navigationDelegate()) {
    d->webViewDecidePolicyForNavigationAction(*this, action, std::move(handler));
  } else {
    // Still refuses a new window: with opensNewWindow true, mayAllow is false and Allow reaches
    // the page as false.
    handler(NavigationActionPolicy::Allow);
  }
}

void WKWebView::decideResponse(const PageResponse& response, Decision decide) {
  auto keep = sharedFromThis();
  NavigationResponse answer{response.response, response.isMainFrame, response.canShowMimeType};
  auto handler = handlerFor<NavigationResponsePolicy>(std::move(decide));
  if (auto d = navigationDelegate()) {
    d->webViewDecidePolicyForNavigationResponse(*this, answer, std::move(handler));
  } else {
    handler(NavigationResponsePolicy::Allow);
  }
}

void WKWebView::loadChanged(const LoadReport& report) {
  auto d = navigationDelegate();
  if (!d) return;
  const Navigation navigation{report.navigation, report.url};
  switch (report.stage) {
    case LoadStage::Started:
      d->webViewDidStartProvisionalNavigation(*this, navigation);
      break;
    case LoadStage::Redirected:
      d->webViewDidReceiveServerRedirectForProvisionalNavigation(*this, navigation);
      break;
    case LoadStage::Committed:
      d->webViewDidCommitNavigation(*this, navigation);
      break;
    case LoadStage::Finished:
      d->webViewDidFinishNavigation(*this, navigation);
      break;
    case LoadStage::Failed:
      // Failure before the commit and after it go to different delegate methods; both need the
      // report's error to be set.
      if (report.provisional) {
        d->webViewDidFailProvisionalNavigation(*this, navigation, *report.error);
      } else {
        d->webViewDidFailNavigation(*this, navigation, *report.error);
      }
      break;
  }
}

}  // namespace web
