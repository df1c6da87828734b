/*
 * Drives a thin progress bar and a loading or failure view from the web view's load events. A
 * top-level request empties the bar, a document's start counts up and may start the timers, and
 * its end counts down and nudges the bar. The page's ready state decides the finish: a complete
 * page fills the bar at once, while an interactive one gets a script whose hidden frame asks for
 * kCompletionPath, which the request check catches. The bar moves only through setProgress, which
 * keeps it from running backwards.
 */
#include "app/web/TQWebView.h"

#include <algorithm>

#include "app/core/network/APIHelper.h"
#include "app/uikit/KZLoadingView.h"
#include "platform/base/text.h"
#include "platform/net/url.h"
#include "platform/ui/image.h"
#include "platform/ui/web_progress_view.h"

QV_REGISTER_CLASS(TQWebView)

namespace {

// Float steps of 0.05 do not land exactly on the limits.
constexpr float kTolerance = 1e-4f;

bool reached(float progress, float limit) { return progress >= limit - kTolerance; }

bool isWebScheme(const std::string& url) {
  auto parts = net::parseUrl(url);
  return parts && (parts->scheme == "http" || parts->scheme == "https" || parts->scheme == "file");
}

// A jump to a fragment of the document shown: the address without its fragment is the current one.
bool isFragmentJump(const std::string& url, const std::optional<web::Request>& current) {
  const size_t hash = url.find('#');
  if (hash == std::string::npos) return false;
  // The marker runs from the first '#' to the end, so what remains is the part before it:
  // "page#faq" becomes "page".
  const std::string marker = url.substr(hash);
  std::string stripped = url;
  for (size_t at = stripped.find(marker); at != std::string::npos; at = stripped.find(marker, at)) {
    stripped.erase(at, marker.size());
  }
  return current && stripped == current->url;
}

// "scheme://host[:port]" of an address.
std::string originOf(const std::string& url) {
  const size_t start = url.find("://");
  if (start == std::string::npos) return {};
  // The search starts past "://", whose own slashes would otherwise end the origin. With nothing
  // after the host, the whole address is the answer.
  const size_t end = url.find_first_of("/?#", start + 3);
  return url.substr(0, end);
}

}  // namespace

void TQWebView::initWithFrame(const ui::Rect& frame) {
  KZWebView::initWithFrame(frame);
  // The base class must run first, since the bar takes its width from the web view. Added
  // afterwards, the bar lies on top of it.
  progressView_ = ui::WebProgressView::create({0, 0, wvBaseMain()->frame().width(), 2});
  addSubview(progressView_);
}

TQWebView::~TQWebView() = default;

void TQWebView::setLoadType(unsigned type) {
  // Hidden first and shown again for the progress-bar type alone, so an unknown type leaves the
  // bar hidden and the loading view as it was.
  progressView_->setHidden(true);
  const auto hideLoading = [this] {
    // Hiding a view that was never made must not make one, as setReloadState would.
    if (!vLoading_) return;
    vLoading_->stopLoadAnimation();
    vLoading_->setHidden(true);
  };
  switch (type) {
    case kLoadTypeFullArea:
      setReloadState(kReloadLoading);
      break;
    case kLoadTypeNone:
      hideLoading();
      break;
    case kLoadTypeProgressBar:
      progressView_->setHidden(false);
      hideLoading();
      break;
    default:
      break;
  }
}

void TQWebView::setReloadState(unsigned state) {
  // Made on first use, sized to the web view at that moment and put directly above it, which keeps
  // it under the progress bar. The block holds this object weakly because this object owns the
  // view; a strong hold would keep both alive.
  if (!vLoading_) {
    vLoading_ = KZLoadingView::create(wvBaseMain()->bounds());
    vLoading_->setBackgroundColor(ui::Color::fromRGB(236, 238, 240));
    vLoading_->setBlockReload([weak = weakSelf()](KZLoadingView&) {
      if (auto self = weak.lock()) self->onClickReloadView();
    });
    vLoading_->setHidden(true);
    insertSubviewAbove(vLoading_, wvBaseMain().get());
  }
  vLoading_->stopLoadAnimation();
  if (state == kReloadFailed) {
    vLoading_->setHidden(false);
    vLoading_->setTitle(std::string(kFailedText));
    vLoading_->setImage(ui::Image::named("network_refresh"));
  } else if (state == kReloadLoading) {
    vLoading_->setHidden(false);
    vLoading_->setTitle(std::string(kLoadingText));
    vLoading_->setImage(ui::Image::named("network_loading"));
    vLoading_->startLoadAnimation();
  } else if (state == kReloadHidden) {
    vLoading_->setHidden(true);
  }
}

void TQWebView::loadWebPageWithURL(const std::string& url) {
  if (url.empty()) return;
  KZWebView::loadWebPageWithURL(url);
  webURL_ = url;
  // Offline no request goes out, so no load event would end the wait; the failed view and the full
  // bar are set from here.
  if (!APIHelper::isNetworkAvailable()) {
    base::performAfterDelay(self(), kOfflineFailureDelay, [this] {
      setReloadState(kReloadFailed);
      completeProgress();
    });
  }
}

void TQWebView::onClickReloadView() {
  setReloadState(kReloadLoading);
  if (auto listener = delegate()) listener->webViewDidRefreshUrl(*this, webURL_);
  loadWebPage(webURL_);
}

// ---- Progress ----

void TQWebView::setProgress(float progress) {
  // At 0.6 a computed 0.5 is dropped; only 0 may lower the bar, for a new page.
  if (progress != 0 && progress <= progress_) return;
  progress_ = progress;
  progressView_->setProgress(progress, true);
}

void TQWebView::startProgress() {
  // Further documents of a page already under way change nothing here.
  if (progress_ >= kInitialProgress) return;
  setProgress(kInitialProgress);
  // After a reset the fast timer may still be ticking; it is then reused, not doubled.
  if (timer_.isValid()) return;
  timer_ = base::Timer::schedule(kFastInterval, true, [weak = weakSelf()](base::Timer&) {
    if (auto self = weak.lock()) self->updateProgress();
  });
}

void TQWebView::updateProgress() {
  setProgress(progress_ + kStepProgress);
  // The slow limit is tested first because a value past it is past the fast limit too. Between the
  // two the fast timer hands over to the slow one, and later ticks find that one already running.
  if (reached(progress_, kSlowLimit)) {
    slowTimer_.invalidate();
  } else if (reached(progress_, kFastLimit)) {
    timer_.invalidate();
    if (!slowTimer_.isValid()) {
      slowTimer_ = base::Timer::schedule(kSlowInterval, true, [weak = weakSelf()](base::Timer&) {
        if (auto self = weak.lock()) self->updateProgress();
      });
    }
  }
}

void TQWebView::incrementProgress() {
  const float target = interactive_ ? kInteractiveTarget : kFastLimit;
  // The count is 0 when a document ends with no start ever seen, so the division is skipped. With
  // at most 4 in flight and 3 left, a bar at 0.1 moves to 0.1 + 0.5 * 0.75 = 0.475; with none left
  // it stays.
  const float share = maxLoadCount_ == 0 ? 0.f : float(loadingCount_) / float(maxLoadCount_);
  // For a bar already past the target the result is the target, which setProgress drops as lower.
  setProgress(std::min(progress_ + (target - progress_) * share, target));
}

void TQWebView::completeProgress() { setProgress(1.0f); }

void TQWebView::reset() { setProgress(0); }

void TQWebView::stopTimers() {
  timer_.invalidate();
  slowTimer_.invalidate();
}

void TQWebView::viewWillHide(bool animated) {
  KZWebView::viewWillHide(animated);
  stopTimers();
}

// ---- Load events ----

std::optional<bool> TQWebView::webViewShouldStartLoadWithRequest(web::WebView& webView,
                                                                 const web::Request& request,
                                                                 web::NavigationType type) {
  auto parts = net::parseUrl(request.url);
  // The hidden frame's request is caught before decideLoad, so the delegate is not asked about it,
  // and refused, so nothing is fetched.
  if (parts && parts->path == kCompletionPath) {
    completeProgress();
    return false;
  }
  const bool allowed = decideLoad(request, type);
  // A frame inside the page has an address other than its main document's. Neither it nor a
  // fragment jump may empty the bar or replace currentURL_.
  const bool topLevel = request.mainDocumentUrl == request.url;
  if (allowed && !isFragmentJump(request.url, webView.request()) && isWebScheme(request.url) &&
      topLevel) {
    currentURL_ = request.url;
    reset();
  }
  return allowed;
}

void TQWebView::webViewDidStartLoad(web::WebView& webView) {
  KZWebView::webViewDidStartLoad(webView);
  ++loadingCount_;
  maxLoadCount_ = std::max(maxLoadCount_, loadingCount_);
  startProgress();
}

// One document fewer in flight; a report the count never saw leaves it at 0.
void TQWebView::documentEnded() {
  if (loadingCount_ > 0) --loadingCount_;
  incrementProgress();
}

std::string TQWebView::watchForInteractive(web::WebView& webView) {
  std::string readyState = webView.readyState();
  if (readyState != "interactive") return readyState;
  interactive_ = true;
  const auto& request = webView.request();
  const std::string origin = request ? originOf(request->mainDocumentUrl) : std::string();
  // The load event is still ahead of an interactive page, so a listener added now can catch it.
  // Without an origin the frame's address is the bare path, which the page resolves against
  // itself.
  webView.evaluateJavaScriptFromString(
      "window.addEventListener('load',function() { var iframe = document.createElement('iframe'); "
      "iframe.style.display = 'none'; iframe.src = '" +
      origin + kCompletionPath + "'; document.body.appendChild(iframe);  }, false);");
  return readyState;
}

void TQWebView::webViewDidFinishLoad(web::WebView& webView) {
  reportFinish();
  // Counted before the ready state is read, so the finish that first finds the page interactive
  // still aims at 0.6 and later ones at 0.9.
  documentEnded();
  const bool complete = watchForInteractive(webView) == "complete";
  const auto& request = webView.request();
  // Both tests are needed: the finish must belong to the page last let through, and that page must
  // be complete, not just one of its documents.
  if (currentURL_ && request && *currentURL_ == request->mainDocumentUrl && complete) {
    completeProgress();
  }
  setReloadState(kReloadHidden);
}

void TQWebView::webViewDidFailLoadWithError(web::WebView& webView, const base::Error& error) {
  // A cancelled load is no failure to show: the delegate is not told and the failed view stays
  // away.
  if (isCancellation(error)) return;
  KZWebView::webViewDidFailLoadWithError(webView, error);
  setReloadState(kReloadFailed);
  documentEnded();
  watchForInteractive(webView);
  completeProgress();
}
