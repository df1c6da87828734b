#pragma once
// The phone's first web-view kind, answering the class name "UIWebView": a page with a delegate
// that is asked before every navigation and told of the top-level document's load, and script
// evaluation that answers synchronously, or in order without waiting.
//
//   auto webView = web::WebView::create({0, 64, 375, 603});
//   webView->setDelegate(self);
//   webView->loadRequest({.url = "http://m.example.com/"});
//   std::string agent = webView->stringByEvaluatingJavaScriptFromString("navigator.userAgent");
//   webView->evaluateJavaScriptFromString("document.body.innerHTML", [](const std::string& html) {
//     …
//   });

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/error.h"
#include "platform/base/notification_center.h"
#include "platform/ui/observer_list.h"
#include "platform/web/web_request.h"
#include "platform/web/web_view_base.h"

namespace web {

class WebView;

// Every operation is optional; the defaults are what the web view does without a delegate.
class WebViewDelegate {
 public:
  virtual ~WebViewDelegate() = default;
  // Asked before every navigation, of the page and of its frames (a hidden frame whose source a
  // page sets to an address of its own scheme arrives here too): false cancels it and leaves the
  // page as it is. Absent (the default) means "not implemented": the navigation goes ahead.
  virtual std::optional<bool> webViewShouldStartLoadWithRequest(WebView&, const Request&,
                                                                NavigationType) {
    return std::nullopt;
  }
  // The top-level document started loading, finished (its frames and resources included), or
  // failed: with the cancelled code (-999) when a newer load or stopLoading ended it, with the
  // network codes of platform/net otherwise.
  virtual void webViewDidStartLoad(WebView&) {}
  virtual void webViewDidFinishLoad(WebView&) {}
  virtual void webViewDidFailLoadWithError(WebView&, const base::Error&) {}
};

class WebView : public WebViewBase {
  QV_CLASS(UIWebView, ui::View)

 public:
  static std::shared_ptr<WebView> create(const ui::Rect& frame = {}) {
    return ui::makeView<WebView>(frame);
  }

  // Held weakly. Setting it tells the delegate observers.
  std::shared_ptr<WebViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::shared_ptr<WebViewDelegate> delegate);
  // Called after every setDelegate (the phone's observation of the "delegate" key).
  [[nodiscard]] base::ObserverToken observeDelegate(std::function<void(WebView&)> handler) {
    return delegateObservers_.add(std::move(handler));
  }

  // Runs `script` in the page and answers its result as text: strings as they are, numbers and
  // booleans in their script form, anything else empty. Runs the main loop until the page answers
  // (at most kEvaluationTimeout seconds, then empty). Safe inside the delegate's calls: while it
  // waits, the web view's own later calls are held back until the caller has returned.
  std::string stringByEvaluatingJavaScriptFromString(std::string_view script);
  static constexpr double kEvaluationTimeout = 10;
  // The same text without waiting: `completion` (may be empty) runs later on the main loop, and
  // the web view's later calls to its delegate wait until it has, as they wait for a synchronous
  // answer. Asked inside a delegate call, it is answered before any call that came after that one.
  void evaluateJavaScriptFromString(std::string_view script,
                                    Page::TextCompletion completion = nullptr);

  // Zooms a page whose content is wider than the view out to the view's width. Off by default.
  bool scalesPageToFit() const { return page().scalesToFit(); }
  void setScalesPageToFit(bool scales) { page().setScalesToFit(scales); }

 protected:
  void decideNavigation(const PageNavigation& navigation, Decision decide) override;
  void decideResponse(const PageResponse& response, Decision decide) override;
  void loadChanged(const LoadReport& report) override;

 private:
  std::weak_ptr<WebViewDelegate> delegate_;
  ui::ObserverList<WebView&> delegateObservers_;
};

}  // namespace web
