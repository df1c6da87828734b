/*
 * Wraps a UIWebView-kind view that fills the frame and acts as its delegate and its scroll view's.
 * Load events are passed to this view's own delegate with the wrapper as sender, after loads of
 * the blank page and cancelled failures are filtered out. A finished load also brings a title at
 * once and a content-size event after a delay. The inner view is created in initWithFrame, so that
 * has to run before the setters and loads.
 */
#include "app/web/KZWebView.h"

#include "app/core/network/APIHelper.h"
#include "platform/base/timer.h"
#include "platform/net/errors.h"
#include "platform/web/url_cache.h"

QV_REGISTER_CLASS(KZWebView)

namespace {
constexpr const char* kBlankPage = "about:blank";
}

void KZWebView::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  setBackgroundColor(ui::Color::fromRGB(236, 238, 240));
  setOpaque(true);
  // bounds() is only meaningful after the base class has taken the frame.
  wvBaseMain_ = web::WebView::create(bounds());
  wvBaseMain_->scrollView()->setDelegate(self());
  wvBaseMain_->setDelegate(self());
  wvBaseMain_->setScalesPageToFit(true);
  wvBaseMain_->setMultipleTouchEnabled(false);
  wvBaseMain_->setClipsToBounds(true);
  addSubview(wvBaseMain_);
}

void KZWebView::setKzScrollEnabled(bool enabled) {
  kzScrollEnabled_ = enabled;
  wvBaseMain_->scrollView()->setScrollEnabled(enabled);
}

void KZWebView::setKzShowsHorizontalScrollIndicator(bool shows) {
  kzShowsHorizontalScrollIndicator_ = shows;
  wvBaseMain_->scrollView()->setShowsHorizontalScrollIndicator(shows);
}

void KZWebView::setKzShowsVerticalScrollIndicator(bool shows) {
  kzShowsVerticalScrollIndicator_ = shows;
  wvBaseMain_->scrollView()->setShowsVerticalScrollIndicator(shows);
}

void KZWebView::setKzscalesPageToFit(bool scales) {
  kzscalesPageToFit_ = scales;
  wvBaseMain_->setScalesPageToFit(scales);
}

void KZWebView::loadWebPage(const std::string& url) {
  if (!url.empty()) loadWebPageWithURL(url);
}

void KZWebView::loadWebPageWithURL(const std::string& url) {
  if (url.empty()) return;
  // Pages and their resources are always fetched anew.
  web::URLCache::removeAllCachedResponses();
  // Offline no request is made, so no load event would follow; the delegate gets the failure title
  // after a delay instead.
  if (APIHelper::isNetworkAvailable()) {
    wvBaseMain_->loadRequest({.url = url});
  } else {
    base::performAfterDelay(self(), kOfflineFailureDelay, [this] { updateTitle(kFailedTitle); });
  }
}

void KZWebView::loadHTMLString(const std::string& html, const std::string& baseUrl) {
  wvBaseMain_->loadHTMLString(html, baseUrl);
}

void KZWebView::updateTitle(const std::string& title) {
  if (auto listener = delegate()) listener->webViewDidUpdateTitle(*this, title);
}

bool KZWebView::decideLoad(const web::Request& request, web::NavigationType type) {
  // A substring test: an address that merely contains the blank page's text is refused too, before
  // the delegate is asked.
  if (request.url.find(kBlankPage) != std::string::npos) return false;
  auto listener = delegate();
  if (!listener) return true;
  return listener->webViewShouldStartLoadWithRequest(*this, request, type).value_or(true);
}

std::optional<bool> KZWebView::webViewShouldStartLoadWithRequest(web::WebView&,
                                                                 const web::Request& request,
                                                                 web::NavigationType type) {
  return decideLoad(request, type);
}

void KZWebView::webViewDidStartLoad(web::WebView&) {
  if (auto listener = delegate()) listener->webViewDidStartLoad(*this);
}

void KZWebView::webViewDidFinishLoad(web::WebView&) { reportFinish(); }

void KZWebView::reportFinish() {
  if (auto listener = delegate()) listener->webViewDidFinishLoad(*this);
  // The delegate is looked up again when the delay ends, so one replaced meanwhile is not called.
  // The title below goes out before this event.
  base::performAfterDelay(self(), kContentSizeDelay, [this] {
    if (auto listener = delegate()) listener->webViewDidUpdateContenSize(*wvBaseMain_);
  });
  std::string title = wvBaseMain_->title();
  const auto& request = wvBaseMain_->request();
  // The fixed title wins over the page's own when the path occurs anywhere in the request's
  // address.
  if (request && request->url.find(kStrategyPath) != std::string::npos) title = kStrategyTitle;
  updateTitle(title);
}

bool KZWebView::isCancellation(const base::Error& error) {
  return error.code == net::kErrorCancelled;
}

void KZWebView::webViewDidFailLoadWithError(web::WebView&, const base::Error& error) {
  // A cancelled load ends silently: the delegate hears neither a finish nor a failure for it.
  if (isCancellation(error)) return;
  if (auto listener = delegate()) listener->webViewDidFailLoadWithError(*this, error);
}

void KZWebView::scrollViewDidScroll(ui::ScrollView& scrollView) {
  // The page never comes away from its top.
  const auto offset = scrollView.contentOffset();
  // An offset of {12, -30} becomes {12, 0}, keeping the horizontal position. If setting it reports
  // another scroll, y is 0 and the test fails, so this does not repeat.
  if (offset.y < 0) scrollView.setContentOffset({offset.x, 0});
}
