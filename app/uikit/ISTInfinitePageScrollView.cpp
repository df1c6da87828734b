/*
 * Makes a paged scroll view endless by moving page views and the content offset. The offset is the
 * source of truth while scrolling: each scroll event turns it into a raw position, rounds and
 * wraps that to an index, and a changed index places the next neighbour or jumps across the end of
 * the list. Setting an index goes the other way, from index to offset. Timed moves drive the
 * offset from a repeating timer and finish by settling on the current index. Pages must be set
 * before any of this has an effect, and a width before positions mean anything.
 */
#include "app/uikit/ISTInfinitePageScrollView.h"

#include <cmath>
#include <cstdlib>

#include "platform/base/clock.h"

QV_REGISTER_CLASS(ISTInfinitePageScrollView)

namespace {

constexpr double kMoveFrameInterval = 1.0 / 60;

// Exponential ease-in-out of t in [0, d] from b by c; the powers in single precision as the
// pager always computed them.
double easeInOutExpo(double t, double b, double c, double d) {
  // The ends are returned exactly because the curve does not reach them: at t = 0 it would give b
  // + c / 2048. Halfway, u is 1 and the second formula gives b + c / 2.
  if (t == 0) return b;
  if (t == d) return b + c;
  const double u = t / (d / 2);
  if (u < 1) return b + c / 2 * std::pow(2.0f, static_cast<float>(10 * (u - 1)));
  return b + c / 2 * (2 - std::pow(2.0f, static_cast<float>(-10 * (u - 1))));
}

}  // namespace

std::shared_ptr<ISTInfinitePageScrollView> ISTInfinitePageScrollView::initWithScrollViews(
    std::vector<std::shared_ptr<ui::View>> views) {
  auto pager = ui::makeView<ISTInfinitePageScrollView>(ui::Rect{});
  pager->setPagingEnabled(true);
  pager->setDelegate(pager);
  pager->setMinimumZoomScale(1);
  pager->setMaximumZoomScale(1);
  pager->setShowsHorizontalScrollIndicator(false);
  pager->setShowsVerticalScrollIndicator(false);
  pager->setPageViews(std::move(views));
  // Raised only once the pages are stored, so a setFrame before this point does no layout.
  pager->setUp_ = true;
  pager->layoutForFrame();
  return pager;
}

void ISTInfinitePageScrollView::setPageViews(std::vector<std::shared_ptr<ui::View>> views) {
  pageViews_ = std::move(views);
  scrollViews_ = pageViews_;
}

void ISTInfinitePageScrollView::setFrame(const ui::Rect& frame) {
  // The base class goes first, as the layout reads the page width from the bounds.
  ui::ScrollView::setFrame(frame);
  if (setUp_) layoutForFrame();
}

void ISTInfinitePageScrollView::layoutForFrame() {
  const double width = pageWidth();
  // Three pages of width 320 give a content width of 5 × 320 = 1600.
  setContentSize({(count() + 2) * width, bounds().height()});
  placeAround(currentIndex_);
  scrollToCurrentIndex();
}

void ISTInfinitePageScrollView::scrollToCurrentIndex() {
  setIsScrolling(true);
  setContentOffset({pageWidth() + pageWidth() * currentIndex_, 0});
  placeAround(currentIndex_);
  setIsScrolling(false);
}

void ISTInfinitePageScrollView::placePage(std::size_t index, double x) {
  const auto& page = scrollViews_[index];
  page->setFrame({x, 0, pageWidth(), bounds().height()});
  addSubview(page);
}

void ISTInfinitePageScrollView::placePrevious(std::size_t index) {
  // For index 0 of three pages this is page 2 at x = 0, the spare slot in front.
  const std::size_t previous = index == 0 ? count() - 1 : index - 1;
  // A single page is its own neighbour and stays at its home.
  if (previous != index) placePage(previous, pageWidth() * index);
}

void ISTInfinitePageScrollView::placeNext(std::size_t index) {
  const std::size_t next = index + 1 == count() ? 0 : index + 1;
  // For index 2 of three pages at width 320 this is page 0 at x = 1280, the spare slot at the end.
  if (next != index) placePage(next, pageWidth() * (index + 2));
}

void ISTInfinitePageScrollView::placeAround(std::size_t index) {
  // The stored index can lie past the end after a shorter list was set, or when there are no
  // pages.
  if (index >= count()) return;
  placePage(index, pageWidth() + pageWidth() * index);
  placePrevious(index);
  placeNext(index);
}

void ISTInfinitePageScrollView::setCurrentPageIndex(std::size_t index) {
  // Without pages there is nothing to clamp to.
  if (count() == 0) return;
  index = std::min(index, count() - 1);
  // Both indices are set before the offset moves, so a scroll event from that move finds the index
  // unchanged and reports no page change.
  prevIndex_ = currentIndex_ = index;
  scrollToCurrentIndex();
}

void ISTInfinitePageScrollView::scrollByRawIndex(double rawIndex) {
  setContentOffset({pageWidth() + pageWidth() * rawIndex, 0});
  updateCurrentIndex();
}

void ISTInfinitePageScrollView::updateCurrentIndex() {
  const double width = pageWidth();
  // Without pages, or at a zero width (before the first frame), there is no index.
  if (count() == 0 || width == 0) return;
  const double raw = (contentOffset().x - width) / width;
  // At width 320, offset 800 gives raw 1.5 and rounds to 2. With three pages, offset 1200 gives
  // raw 2.75, rounds to 3 and wraps to 0; offset 80 gives raw −0.75, rounds to −1 and wraps to 2.
  long index = std::lround(static_cast<float>(raw));
  if (index < 0) index = static_cast<long>(count()) - 1;
  if (index >= static_cast<long>(count())) index = 0;
  changeCurrentIndex(static_cast<std::size_t>(index));
  // The raw value was measured before any jump in changeCurrentIndex, so it may not match the
  // content offset at this point.
  if (auto d = infiniteDelegate()) d->infiniteScrollViewDidScrollToRawIndex(*this, raw);
}

void ISTInfinitePageScrollView::changeCurrentIndex(std::size_t index) {
  if (index == currentIndex_) return;
  prevIndex_ = currentIndex_;
  currentIndex_ = index;
  if (auto d = infiniteDelegate()) d->infiniteScrollViewDidScrollToIndex(*this, currentIndex_);
  const long step = static_cast<long>(currentIndex_) - static_cast<long>(prevIndex_);
  // After a step of one page, the page just left is already one neighbour, so only the one ahead
  // needs placing.
  if (std::labs(step) < 2) {
    if (step < 0) {
      placePrevious(currentIndex_);
    } else {
      placeNext(currentIndex_);
    }
    return;
  }
  // Crossed the end of the list: jump by a list's width (one point short), keeping the picture.
  const double width = pageWidth();
  const float intoPage =
      std::fmod(static_cast<float>(contentOffset().x), static_cast<float>(width));
  if (step < 0) {
    // Going from page 2 to 0 at offset 1200, width 320: intoPage is 240 and the new offset 239, in
    // the front slot, where placeAround puts page 2 with page 0 to its right.
    setContentOffset({intoPage - 1.0, 0});
    placeAround(0);
  } else {
    // The reverse: from page 0 to 2 at offset 80, the new offset is 79 + 960 = 1039, between page
    // 2 and the end slot's copy of page 0's place.
    setContentOffset({intoPage - 1.0 + count() * width, 0});
    placeAround(count() - 1);
  }
}

void ISTInfinitePageScrollView::setIsScrolling(bool scrolling) {
  // Only a change is reported, so repeated scroll events do not repeat the begin call.
  if (scrolling == isScrolling_) return;
  isScrolling_ = scrolling;
  auto d = infiniteDelegate();
  if (!d) return;
  if (scrolling) {
    d->infiniteScrollViewDidBeginScrolling(*this);
  } else {
    d->infiniteScrollViewDidEndScrolling(*this);
  }
}

void ISTInfinitePageScrollView::unloadUnusedViews() {
  const std::size_t n = count();
  if (n == 0) return;
  const std::size_t previous = currentIndex_ == 0 ? n - 1 : currentIndex_ - 1;
  const std::size_t next = currentIndex_ + 1 == n ? 0 : currentIndex_ + 1;
  for (std::size_t i = 0; i < n; ++i) {
    // The views stay in the list, and placePage adds them again when they are next needed. With
    // three pages or fewer, nothing is removed.
    if (i != currentIndex_ && i != previous && i != next) scrollViews_[i]->removeFromSuperview();
  }
}

// ---- Timed moves ----

void ISTInfinitePageScrollView::nextPage() { moveToIndex(static_cast<long>(currentIndex_) + 1); }

// From page 0 this asks for position −1, whose target offset is 0, the front spare slot.
void ISTInfinitePageScrollView::prevPage() { moveToIndex(static_cast<long>(currentIndex_) - 1); }

void ISTInfinitePageScrollView::moveToIndex(long position) {
  setIsScrolling(true);
  const double width = pageWidth();
  moveToIndexOffsetStartValue_ = contentOffset().x;
  // The target minus the start. With three pages of width 320, moving from page 2 at offset 960 to
  // position 3 aims at 1280, a delta of 320.
  moveToIndexOffsetDelta_ = width + position * width - moveToIndexOffsetStartValue_;
  moveToIndexStartTime_ = base::now();
  moveToIndexTimer_ =
      base::Timer::schedule(kMoveFrameInterval, true, [weak = weakSelf()](base::Timer&) {
        if (auto self = weak.lock()) self->moveStep();
      });
}

void ISTInfinitePageScrollView::moveStep() {
  const double elapsed = std::fabs(base::now() - moveToIndexStartTime_);
  // Settling on the current index replaces the last computed offset with the page's exact home and
  // ends the scrolling state.
  if (elapsed >= kMoveDuration) {
    moveToIndexTimer_.invalidate();
    scrollToCurrentIndex();
    return;
  }
  const double width = pageWidth();
  const double listWidth = count() * width;
  double x =
      easeInOutExpo(elapsed, moveToIndexOffsetStartValue_, moveToIndexOffsetDelta_, kMoveDuration);
  // The curve runs on from its fixed start and knows nothing of jumps, so its value is folded back
  // by a list's width. With three pages of width 320 the upper bound is 1120, and x = 1200 becomes
  // 240.
  if (x > width / 2 + listWidth) x -= listWidth;
  if (x < width / 2) x += listWidth;
  setContentOffset({x, 0});
}

// ---- Its own scroll delegate ----

void ISTInfinitePageScrollView::scrollViewDidScroll(ui::ScrollView&) {
  // The delegate hears the begin first, then a changed index, the raw position and last the
  // offset, which is read after any jump.
  setIsScrolling(true);
  updateCurrentIndex();
  if (auto d = infiniteDelegate())
    d->infiniteScrollViewDidScrollToContentOffset(*this, contentOffset());
}

void ISTInfinitePageScrollView::scrollViewWillBeginDragging(ui::ScrollView&) {
  // Stops a running scroll animation where it stands.
  setContentOffset(contentOffset(), false);
}

void ISTInfinitePageScrollView::scrollViewDidEndDragging(ui::ScrollView&, bool willDecelerate) {
  // If the view will still coast, the end is reported by scrollViewDidEndDecelerating instead.
  if (!willDecelerate) setIsScrolling(false);
}

void ISTInfinitePageScrollView::scrollViewDidEndDecelerating(ui::ScrollView&) {
  setIsScrolling(false);
}

void ISTInfinitePageScrollView::scrollViewDidEndScrollingAnimation(ui::ScrollView&) {
  setIsScrolling(false);
}
