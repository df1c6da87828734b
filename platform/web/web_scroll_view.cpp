#include "platform/web/web_scroll_view.h"

#include "platform/ui/graphics_context.h"
#include "platform/ui/touch.h"
#include "platform/web/page.h"

namespace web {

std::shared_ptr<WebScrollView> WebScrollView::create(std::weak_ptr<Page> page) {
  return ui::makeView<WebScrollView>(ui::Rect{}, std::move(page));
}

void WebScrollView::pageDidChange() {
  auto page = page_.lock();
  if (!page) return;
  const ui::Size size = page->contentSize();
  if (size != contentSize()) setContentSize(size);
  // A finger or a running scroll leads; the page catches up with it, not the other way round.
  const ui::Point position = page->scrollPosition();
  if (!isMoving() && position != contentOffset()) {
    followingPage_ = true;
    setContentOffset(position);
    followingPage_ = false;
  }
  setNeedsDisplay();
}

bool WebScrollView::isMoving() const {
  return isTracking() || isDragging() || isDecelerating() || isAnimatingScroll();
}

void WebScrollView::contentOffsetDidChange() {
  if (followingPage_) return;
  if (auto page = page_.lock()) page->scrollTo(contentOffset());
}

void WebScrollView::drawRect(const ui::Rect&) {
  auto page = page_.lock();
  auto* context = ui::GraphicsContext::current();
  if (!page || !context) return;
  // Drawn where the page's visible part lies in the content, so that content pulled past an
  // edge shows the gap.
  page->draw(*context, page->scrollPosition());
}

void WebScrollView::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
  ui::ScrollView::touchesEnded(touches, event);
  auto page = page_.lock();
  if (!page || touches.size() != 1 || isDragging()) return;
  const ui::Point location = touches.front()->locationInView(this);
  const ui::Point scrolled = page->scrollPosition();
  page->tap({location.x - scrolled.x, location.y - scrolled.y});
}

}  // namespace web
