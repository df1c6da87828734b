/*
 * Turns the page's questions and load reports into calls on a weakly held delegate, and hands
 * scripts on to the page. With no delegate, navigations go ahead and load reports are dropped.
 */
#include "platform/web/web_view.h"

#include "platform/ui/delegate_check.h"

namespace web {

[[maybe_unused]] static const bool registered = base::ClassRegistry::add<WebView>();

void WebView::setDelegate(std::shared_ptr<WebViewDelegate> delegate) {
  ui::checkDelegateHeld(delegate, "WebView::setDelegate");
  delegate_ = delegate;
  delegateObservers_.notify(*this);
}

std::string WebView::stringByEvaluatingJavaScriptFromString(std::string_view script) {
  // The wait runs the main loop, where the last outside reference may go; this one keeps the view
  // alive until the return.
  auto keep = sharedFromThis();
  return page().evaluateToText(script, kEvaluationTimeout);
}

void WebView::evaluateJavaScriptFromString(std::string_view script,
                                           Page::TextCompletion completion) {
  page().evaluateToText(script, std::move(completion));
}

void WebView::decideNavigation(const PageNavigation& navigation, Decision decide) {
  auto keep = sharedFromThis();
  std::optional<bool> answer;
  if (auto d = delegate())
    answer = d->webViewShouldStartLoadWithRequest(*this, navigation.request, navigation.type);
  // No delegate and a delegate answering nullopt both leave `answer` empty, which lets the
  // navigation go ahead.
  decide(answer.value_or(true));
}

void WebView::decideResponse(const PageResponse&, Decision decide) {
  // This kind shows whatever it can.
  decide(true);
}

void WebView::loadChanged(const LoadReport& report) {
  auto d = delegate();
  if (!d) return;
  switch (report.stage) {
    case LoadStage::Started:
      d->webViewDidStartLoad(*this);
      break;
    case LoadStage::Finished:
      d->webViewDidFinishLoad(*this);
      break;
    case LoadStage::Failed:
      // A Failed report has to carry an error, as it is dereferenced here.
      d->webViewDidFailLoadWithError(*this, *report.error);
      break;
    case LoadStage::Redirected:
    case LoadStage::Committed:
      break;
  }
}

}  // namespace web
