/*
 * Runs an endless pager on a scroll view three pages wide that rests on its middle page. The cells
 * are built once; setUpScrollViewForIndex places the current one and its neighbours and moves the
 * offset back to the middle. When scrollViewDidScroll sees the offset reach either end, it steps
 * currentPage_ with wrap-around, lays out again and tells the delegate. The timer merely animates
 * a scroll to the third page, so automatic and finger-driven moves share that path, while drags
 * shift the timer's fire date.
 */
#include "app/uikit/InfiniteScrollView.h"

#include "app/uikit/FadeImageLoading.h"
#include "app/uikit/UIIndexControl.h"
#include "platform/base/clock.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(InfiniteScrollView)

namespace {

constexpr double kShortPhoneHeight = 480;

bool tallScreen() { return ui::Screen::main().bounds().height() > kShortPhoneHeight; }

}  // namespace

std::shared_ptr<InfiniteScrollView> InfiniteScrollView::create(
    const ui::Rect& frame, const std::vector<std::string>& imageUrls) {
  return make(frame, imageUrls, true);
}

std::shared_ptr<InfiniteScrollView> InfiniteScrollView::createWithLocalImageNames(
    const ui::Rect& frame, const std::vector<std::string>& imageNames) {
  return make(frame, imageNames, false);
}

std::shared_ptr<InfiniteScrollView> InfiniteScrollView::make(const ui::Rect& frame,
                                                             const std::vector<std::string>& images,
                                                             bool remote) {
  auto view = ui::makeView<InfiniteScrollView>(frame);
  // The scroll view has to come first: addCells sizes the cells from its bounds.
  view->initBaseScrollView();
  view->addCells(images, remote);
  return view;
}

void InfiniteScrollView::initBaseScrollView() {
  setBackgroundColor(ui::Color::clear());
  vScroll_ = ui::ScrollView::create(bounds());
  vScroll_->setBackgroundColor(ui::Color::clear());
  vScroll_->setPagingEnabled(true);
  vScroll_->setShowsHorizontalScrollIndicator(false);
  vScroll_->setShowsVerticalScrollIndicator(false);
  vScroll_->setDelegate(self());
  vScroll_->setContentSize({3 * vScroll_->bounds().width(), vScroll_->bounds().height()});
  addSubview(vScroll_);
}

void InfiniteScrollView::addCells(const std::vector<std::string>& images, bool remote) {
  arrImages_ = images;
  const ui::Size inner = vScroll_->bounds().size;
  for (std::size_t i = 0; i < images.size(); ++i) {
    auto cell = ui::ImageView::create({{0, 0}, inner});
    if (remote) {
      FadeImageLoading::setImageWithURL(*cell, images[i], true);
      cell->setBackgroundColor(ui::Color::red());
    } else {
      cell->setImage(ui::Image::named(images[i]));
    }
    cell->setTag(static_cast<int>(i));
    cell->setContentMode(tallScreen() ? ui::ContentMode::ScaleAspectFit
                                      : ui::ContentMode::ScaleAspectFill);
    arrCellViews_.push_back(cell);
  }
  // One image stays still: there is nothing to swipe to.
  vScroll_->setScrollEnabled(arrCellViews_.size() > 1);
  setUpScrollViewForIndex(0);
}

// Wraps a single step past either end: with three cells −1 becomes 2 and 3 becomes 0. Values
// further out pass unchanged, so callers must move one page at a time.
long InfiniteScrollView::validPageValue(long page) const {
  const long count = static_cast<long>(arrCellViews_.size());
  if (page == -1) return count - 1;
  if (page == count) return 0;
  return page;
}

void InfiniteScrollView::setUpScrollViewForIndex(long index) {
  if (ctrlPage_) ctrlPage_->setCurrentPage(static_cast<int>(currentPage_));
  // All cells are taken out first, since those shown before may not be among the new ones.
  for (const auto& cell : arrCellViews_) cell->removeFromSuperview();
  arrCurrentViews_.clear();
  // Without images there is no page at all.
  if (arrCellViews_.empty()) return;
  const double width = vScroll_->bounds().width();
  if (arrCellViews_.size() == 1) {
    arrCurrentViews_ = {arrCellViews_[0]};
  } else {
    arrCurrentViews_ = {arrCellViews_[validPageValue(currentPage_ - 1)], arrCellViews_[index],
                        arrCellViews_[validPageValue(currentPage_ + 1)]};
  }
  // A lone cell goes on the middle page, where the offset rests.
  const std::size_t first = arrCurrentViews_.size() == 1 ? 1 : 0;
  for (std::size_t i = 0; i < arrCurrentViews_.size(); ++i) {
    const auto& cell = arrCurrentViews_[i];
    ui::Rect frame = cell->frame();
    frame.origin = {width * static_cast<double>(first + i), 0};
    cell->setFrame(frame);
    vScroll_->addSubview(cell);
  }
  // One page width lies between the two limits in scrollViewDidScroll, so a callback caused by
  // this line does not turn another page.
  vScroll_->setContentOffset({width, 0});
}

void InfiniteScrollView::setCurrentPage(long index) {
  if (index < 0 || index >= static_cast<long>(arrCellViews_.size())) return;
  setUpScrollViewForIndex(index);
}

void InfiniteScrollView::reportPage() {
  if (auto d = delegate()) d->infiniteScrollViewDidScrollToPage(*this, currentPage_);
}

void InfiniteScrollView::scrollViewDidScroll(ui::ScrollView& scrollView) {
  // Also covers callbacks that arrive before there are cells.
  if (arrCellViews_.size() < 2) return;
  // The fraction is dropped, so an offset of 0.4 already counts as 0. With pages 320 wide, 640 or
  // more turns forward and 0 or less turns back.
  const long x = static_cast<long>(scrollView.contentOffset().x);
  const double width = bounds().width();
  if (x >= 2 * width) {
    // The page changes before the layout, which takes the neighbours from it, and the report comes
    // last so that the delegate finds the new page in place.
    currentPage_ = validPageValue(currentPage_ + 1);
    setUpScrollViewForIndex(currentPage_);
    reportPage();
  } else if (x <= 0) {
    currentPage_ = validPageValue(currentPage_ - 1);
    setUpScrollViewForIndex(currentPage_);
    reportPage();
  }
}

// ---- Automatic advance ----

void InfiniteScrollView::setAutoScrollEnabled(bool enabled) {
  autoScrollEnabled_ = enabled;
  timer_.invalidate();
  // The wish is stored above even when no timer starts.
  if (!enabled || arrCellViews_.size() < 2) return;
  // Held weakly: the timer must not keep a carousel that its screen let go.
  timer_ = base::Timer::schedule(kAutoScrollInterval, true, [weak = weakSelf()](base::Timer&) {
    if (auto self = weak.lock()) self->showImagesOnTimer();
  });
}

void InfiniteScrollView::showImagesOnTimer() {
  const ui::Size inner = vScroll_->bounds().size;
  // The rectangle is the third page; the page number changes once the moving offset reaches it in
  // scrollViewDidScroll.
  vScroll_->scrollRectToVisible({2 * bounds().width(), 0, inner.width, inner.height}, true);
  currentPage_ = validPageValue(currentPage_);
}

void InfiniteScrollView::pauseTimer() {
  if (!timer_.isValid()) return;
  pauseStart_ = base::now();
  previousFireDate_ = timer_->fireDate();
  // A far-off fire date silences the timer while keeping it valid, so resuming needs no new one.
  timer_->setFireDate(base::Timer::kDistantFuture);
}

void InfiniteScrollView::resumeTimer() {
  if (!timer_.isValid()) return;
  // Moves the fire date on by the length of the pause: due at 12, paused at 10 and resumed at 15,
  // it fires at 17, with the same 2 seconds left.
  timer_->setFireDate(previousFireDate_ + (base::now() - pauseStart_));
}

void InfiniteScrollView::resumeTimerAfter3Sec() {
  if (!timer_.isValid()) return;
  timer_->setFireDate(previousFireDate_ + kResumeDelay);
}

void InfiniteScrollView::scrollViewWillBeginDragging(ui::ScrollView&) { pauseTimer(); }

void InfiniteScrollView::scrollViewDidEndDragging(ui::ScrollView&, bool) { resumeTimerAfter3Sec(); }

void InfiniteScrollView::scrollViewDidEndDecelerating(ui::ScrollView&) {
  // A swipe re-centres the pager while it still decelerates, which can leave it a fraction of a
  // point off the page; settle on the page exactly.
  if (!arrCellViews_.empty()) setUpScrollViewForIndex(currentPage_);
  if (auto d = delegate()) d->infiniteScrollViewDidEndScrolling(*this);
}

void InfiniteScrollView::scrollViewDidEndScrollingAnimation(ui::ScrollView&) {
  if (arrCellViews_.empty()) return;
  // Settles the pager on its middle page after an animated advance.
  setUpScrollViewForIndex(currentPage_);
}

// ---- Page control ----

void InfiniteScrollView::setPageControlEnabled(bool enabled) {
  pageControlEnabled_ = enabled;
  if (!enabled) {
    if (ctrlPage_) ctrlPage_->removeFromSuperview();
    // Dropping the control lets a later enable build a fresh one.
    ctrlPage_ = nullptr;
    return;
  }
  if (ctrlPage_) return;
  const ui::Rect b = bounds();
  ctrlPage_ = UIIndexControl::create({0, b.height() - 15, b.width(), 15}, "sale_pictureswitch_over",
                                     "sale_pictureswitch");
  ctrlPage_->setNumberOfPages(static_cast<int>(arrImages_.size()));
  ctrlPage_->setCurrentPage(0);
  // Keeps the dots from taking touches meant for the pager.
  ctrlPage_->setUserInteractionEnabled(false);
  if (tallScreen()) ctrlPage_->setFrame({0, b.height() - 20, b.width(), 15});
  addSubview(ctrlPage_);
}
