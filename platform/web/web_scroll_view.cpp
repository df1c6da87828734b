#include "platform/web/web_scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/graphics_context.h"
#include "platform/ui/touch.h"
#include "platform/web/page.h"

namespace web {
namespace {

// How far a finger may wander and still tap, as a tap recogniser allows.
constexpr double kTapMovement = 10;

// The page scrolls by whole CSS pixels: an offset between them arrives rounded.
bool samePlace(const ui::Point& a, const ui::Point& b) {
  return std::abs(a.x - b.x) < 1 && std::abs(a.y - b.y) < 1;
}

}  // namespace

std::shared_ptr<WebScrollView> WebScrollView::create(std::weak_ptr<Page> page) {
  return ui::makeView<WebScrollView>(ui::Rect{}, std::move(page));
}

void WebScrollView::pageDidChange() {
  auto page = page_.lock();
  if (!page) return;
  const ui::Size size = page->contentSize();
  if (size != contentSize()) setContentSize(size);
  // The offset follows the page only when the page has moved (by itself, or stopping short of
  // where it was sent); an offset just set waits for the page to get there. A finger or a running
  // scroll leads, and the page catches up with it.
  const ui::Point position = page->scrollPosition();
  bool moved = false;
  if (position != lastPagePosition_) {
    lastPagePosition_ = position;
    moved = true;
    // A place it was sent to before the offset moved on is no move of its own: the page catches
    // up with where the offset was sent last.
    const auto sent =
        std::find_if(sentPositions_.begin(), sentPositions_.end(),
                     [&](const ui::Point& place) { return samePlace(place, position); });
    const bool reachedSent = sent != sentPositions_.end();
    if (reachedSent) sentPositions_.erase(sentPositions_.begin(), sent + 1);
    const bool catchingUp =
        reachedSent && !sentPositions_.empty() && samePlace(sentPositions_.back(), contentOffset());
    if (!catchingUp && !isMoving() && position != contentOffset()) {
      followingPage_ = true;
      setContentOffset(position);
      followingPage_ = false;
    }
  }
  // A title or a load's state changes no pixel: only a new picture or a new place is drawn.
  const std::uint64_t picture = page->pictureGeneration();
  if (moved || picture != shownPicture_) setNeedsDisplay();
  shownPicture_ = picture;
}

bool WebScrollView::isMoving() const {
  return isTracking() || isDragging() || isDecelerating() || isAnimatingScroll();
}

ui::Point WebScrollView::pagePosition() const {
  auto page = page_.lock();
  return page ? page->scrollPosition() : ui::Point{};
}

void WebScrollView::contentOffsetDidChange() {
  if (followingPage_) return;
  auto page = page_.lock();
  if (!page) return;
  // A place the page never reports (it was there already, or stopped short) is forgotten in time.
  if (sentPositions_.size() == kSentPositionsKept) sentPositions_.pop_front();
  sentPositions_.push_back(contentOffset());
  page->scrollTo(contentOffset());
}

void WebScrollView::drawRect(const ui::Rect&) {
  auto page = page_.lock();
  auto* context = ui::GraphicsContext::current();
  if (!page || !context) return;
  // Drawn where the page's visible part lies in the content, so that content pulled past an
  // edge shows the gap.
  page->draw(*context, pagePosition());
}

void WebScrollView::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
  ui::ScrollView::touchesBegan(touches, event);
  if (touches.size() != event.allTouches().size()) return;
  touchStart_ = touches.front()->locationInView(nullptr);
  dragged_ = false;
}

void WebScrollView::touchesMoved(const ui::TouchSet& touches, const ui::Event& event) {
  ui::ScrollView::touchesMoved(touches, event);
  dragged_ = dragged_ || isDragging() || wandered(*touches.front());
}

bool WebScrollView::wandered(const ui::Touch& touch) const {
  const ui::Point at = touch.locationInView(nullptr);
  return std::hypot(at.x - touchStart_.x, at.y - touchStart_.y) > kTapMovement;
}

void WebScrollView::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
  ui::ScrollView::touchesEnded(touches, event);
  auto page = page_.lock();
  if (!page || touches.size() != 1 || isDragging() || dragged_ || wandered(*touches.front()))
    return;
  const ui::Point location = touches.front()->locationInView(this);
  const ui::Point scrolled = pagePosition();
  page->tap({location.x - scrolled.x, location.y - scrolled.y});
}

}  // namespace web
