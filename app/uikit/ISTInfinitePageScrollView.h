#pragma once
// A horizontal pager that cycles through its pages without end: after the last page comes the
// first again. Only the current page and its two neighbours are placed; the content is
// (pages + 2) × width wide, page i at home at x = width + i × width, with a spare slot at either
// end into which the cyclic neighbour is put. Crossing the end of the list moves the content back
// by a list's width, keeping the picture in place, so a swipe never runs out.
//
//   auto pager = ISTInfinitePageScrollView::initWithScrollViews(pages);
//   pager->setInfiniteDelegate(self);
//   pager->setCurrentPageIndex(2);

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/base/timer_token.h"
#include "platform/ui/delegate_check.h"
#include "platform/ui/scroll_view.h"

class ISTInfinitePageScrollView;

class ISTInfinitePageScrollViewDelegate {
 public:
  virtual ~ISTInfinitePageScrollViewDelegate() = default;
  virtual void infiniteScrollViewDidBeginScrolling(ISTInfinitePageScrollView&) {}
  virtual void infiniteScrollViewDidEndScrolling(ISTInfinitePageScrollView&) {}
  // After every scroll event.
  virtual void infiniteScrollViewDidScrollToContentOffset(ISTInfinitePageScrollView&,
                                                          ui::Point /*offset*/) {}
  // The current index changed (not when set with setCurrentPageIndex).
  virtual void infiniteScrollViewDidScrollToIndex(ISTInfinitePageScrollView&,
                                                  std::size_t /*index*/) {}
  // After every scroll event: the fractional page position.
  virtual void infiniteScrollViewDidScrollToRawIndex(ISTInfinitePageScrollView&,
                                                     double /*rawIndex*/) {}
};

class ISTInfinitePageScrollView : public ui::ScrollView, public ui::ScrollViewDelegate {
  QV_CLASS(ISTInfinitePageScrollView, ui::ScrollView)

 public:
  static constexpr double kMoveDuration = 0.666;

  // Made with a zero frame; the pages are laid out whenever the frame changes.
  static std::shared_ptr<ISTInfinitePageScrollView> initWithScrollViews(
      std::vector<std::shared_ptr<ui::View>> views);

  std::shared_ptr<ISTInfinitePageScrollViewDelegate> infiniteDelegate() const {
    return infiniteDelegate_.lock();
  }
  void setInfiniteDelegate(std::shared_ptr<ISTInfinitePageScrollViewDelegate> delegate) {
    ui::checkDelegateHeld(delegate, "ISTInfinitePageScrollView::setInfiniteDelegate");
    infiniteDelegate_ = delegate;
  }

  std::size_t currentIndex() const { return currentIndex_; }
  bool isScrolling() const { return isScrolling_; }
  const std::vector<std::shared_ptr<ui::View>>& pageViews() const { return pageViews_; }
  // Stores the list; nothing is laid out until the next frame or index change.
  void setPageViews(std::vector<std::shared_ptr<ui::View>> views);

  // Shows the page (clamped to the last one) without telling the delegate.
  void setCurrentPageIndex(std::size_t index);
  // Sets the offset to that fractional page position at once.
  void scrollByRawIndex(double rawIndex);
  // Eased moves of 0.666 s; a position beyond either end passes through the spare slot.
  void nextPage();
  void prevPage();
  void moveToIndex(long position);
  // Takes every page but the current one and its neighbours out of the view.
  void unloadUnusedViews();

  void setFrame(const ui::Rect& frame) override;

  // Its own scroll delegate.
  void scrollViewDidScroll(ui::ScrollView&) override;
  void scrollViewWillBeginDragging(ui::ScrollView&) override;
  void scrollViewDidEndDragging(ui::ScrollView&, bool willDecelerate) override;
  void scrollViewDidEndDecelerating(ui::ScrollView&) override;
  void scrollViewDidEndScrollingAnimation(ui::ScrollView&) override;

 private:
  std::size_t count() const { return scrollViews_.size(); }
  double pageWidth() const { return bounds().width(); }
  void layoutForFrame();
  void scrollToCurrentIndex();
  void placeAround(std::size_t index);
  void placePrevious(std::size_t index);
  void placeNext(std::size_t index);
  void placePage(std::size_t index, double x);
  void updateCurrentIndex();
  void changeCurrentIndex(std::size_t index);
  void setIsScrolling(bool scrolling);
  void moveStep();

  std::vector<std::shared_ptr<ui::View>> scrollViews_;
  std::vector<std::shared_ptr<ui::View>> pageViews_;
  std::weak_ptr<ISTInfinitePageScrollViewDelegate> infiniteDelegate_;
  std::size_t currentIndex_ = 0;
  std::size_t prevIndex_ = 0;
  bool isScrolling_ = false;
  bool setUp_ = false;
  double moveToIndexStartTime_ = 0;
  double moveToIndexOffsetStartValue_ = 0;
  double moveToIndexOffsetDelta_ = 0;
  base::TimerToken moveToIndexTimer_;
};
