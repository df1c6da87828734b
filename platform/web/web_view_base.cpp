#include "platform/web/web_view_base.h"

#include <algorithm>
#include <cmath>

#include "platform/base/timer.h"
#include "platform/ui/screen.h"
#include "platform/web/user_agent.h"
#include "platform/web/web_scroll_view.h"

namespace web {
namespace {

constexpr const char* kGrowthRequest = "growPaintedHeight";

}  // namespace

WebViewBase::~WebViewBase() = default;

void WebViewBase::initWithFrame(const ui::Rect& frame) {
  ui::View::initWithFrame(frame);
  setBackgroundColor(ui::Color::white());
  PageClient& client = *this;
  page_ = std::make_shared<Page>(client, defaultUserAgent());
  scrollView_ = WebScrollView::create(page_);
  scrollView_->setFrame(bounds());
  scrollView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                   ui::Autoresizing::FlexibleHeight);
  addSubview(scrollView_);
  updateViewport();
}

void WebViewBase::loadRequest(const net::Request& request) { page_->load(request); }

void WebViewBase::loadHTMLString(std::string_view html, std::string_view baseUrl) {
  page_->loadHTMLString(html, baseUrl);
}

void WebViewBase::loadData(std::string_view data, std::string_view mimeType,
                           std::string_view textEncodingName, std::string_view baseUrl) {
  page_->loadData(data, mimeType, textEncodingName, baseUrl);
}

void WebViewBase::stopLoading() { page_->stopLoading(); }
void WebViewBase::reload() { page_->reload(); }
bool WebViewBase::canGoBack() const { return page_->canGoBack(); }
bool WebViewBase::canGoForward() const { return page_->canGoForward(); }
void WebViewBase::goBack() { page_->goBack(); }
void WebViewBase::goForward() { page_->goForward(); }
bool WebViewBase::isLoading() const { return page_->isLoading(); }
bool WebViewBase::hasPendingReports() const { return page_->hasPendingReports(); }
const std::optional<Request>& WebViewBase::request() const { return page_->request(); }
bool WebViewBase::hasDrawnDocument() const { return page_->hasDrawnDocument(); }
std::string WebViewBase::title() const { return page_->title(); }
std::string WebViewBase::readyState() const { return page_->readyState(); }
const std::string& WebViewBase::userAgent() const { return page_->userAgent(); }

std::shared_ptr<ui::ScrollView> WebViewBase::scrollView() const { return scrollView_; }

std::uint64_t WebViewBase::picturesPainted() const { return page_->picturesPainted(); }

bool WebViewBase::stillPainting() const { return page_->stillPainting(); }

void WebViewBase::didMoveToWindow() {
  ui::View::didMoveToWindow();
  page_->setShown(window() != nullptr);
  watchScrollingAncestors();
  updateViewport();
}

void WebViewBase::watchScrollingAncestors() {
  scrollWatches_.clear();
  if (!window()) return;
  std::weak_ptr<ui::View> weak = sharedFromThis();
  for (auto parent = superview(); parent; parent = parent->superview()) {
    auto* scroll = dynamic_cast<ui::ScrollView*>(parent.get());
    if (!scroll) continue;
    scrollWatches_.push_back(
        scroll->observeScrollEvents([weak](ui::ScrollView&, ui::ScrollEvent event) {
          if (event != ui::ScrollEvent::DidScroll && event != ui::ScrollEvent::FrameChanged) return;
          if (auto self = weak.lock()) static_cast<WebViewBase&>(*self).updateViewport();
        }));
  }
}

void WebViewBase::setFrame(const ui::Rect& frame) {
  ui::View::setFrame(frame);
  updateViewport();
}

void WebViewBase::setBounds(const ui::Rect& bounds) {
  ui::View::setBounds(bounds);
  updateViewport();
}

void WebViewBase::layoutSubviews() {
  ui::View::layoutSubviews();
  updateViewport();
}

void WebViewBase::pageDidChange() { scrollView_->pageDidChange(); }

void WebViewBase::pageLoadChanged(const LoadReport& report) {
  auto keep = sharedFromThis();
  loadChanged(report);
  const bool ended = report.stage == LoadStage::Finished || report.stage == LoadStage::Failed;
  if (!ended) return;
  // Not at once: repainting the page taller would hold up what its end sets off (the screen's
  // own work on the finish, the page's last paint, the height its document ends at).
  settlingAfterLoad_ = true;
  base::cancelPreviousPerformRequests(keep.get(), kGrowthRequest);
  base::performAfterDelay(
      keep, kGrowthAfterLoadSeconds,
      [this] {
        settlingAfterLoad_ = false;
        updateViewport();
      },
      kGrowthRequest);
}

void WebViewBase::updateViewport() {
  // The frame is set before the page is made.
  if (!page_) return;
  const ui::Screen& screen = ui::Screen::main();
  const double screenHeight = screen.bounds().height();
  if (window()) {
    const double ahead = screenHeight / 2;
    reachInSight_ =
        std::max(reachInSight_, std::ceil((bottomInSight() + ahead) / ahead) * ahead);
  }
  // A view never shown in a window (one drawn for a picture of it) is painted whole.
  const double wanted = reachInSight_ > 0
                            ? std::min(bounds().height(), std::max(screenHeight, reachInSight_))
                            : bounds().height();
  // A view growing to its document while it loads, and for a moment after, keeps the height
  // painted as long as what is in sight is painted: the document grows in steps as it arrives,
  // and each new height is a whole repaint in the engine and a new picture, which made the page
  // come later.
  const bool growthWaits = window() && paintedHeight_ > 0 && wanted > paintedHeight_ &&
                           (page_->isLoading() || settlingAfterLoad_) &&
                           bottomInSight() <= paintedHeight_;
  if (!growthWaits) paintedHeight_ = wanted;
  page_->setViewport({bounds().width(), paintedHeight_}, screen.scale());
}

double WebViewBase::bottomInSight() const {
  ui::Rect seen = bounds();
  const ui::View* outermost = this;
  for (auto parent = superview(); parent; parent = parent->superview()) {
    seen = outermost->convertRectToView(seen, parent.get());
    if (parent->clipsToBounds()) seen = seen.intersection(parent->bounds());
    outermost = parent.get();
  }
  seen = seen.intersection(outermost->bounds());
  return seen.isEmpty() ? 0 : convertRectFromView(seen, outermost).maxY();
}

}  // namespace web
