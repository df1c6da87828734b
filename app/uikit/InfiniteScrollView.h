#pragma once
// A banner carousel: full-size images one at a time, swiped sideways without end (after the last
// comes the first), optionally with image dots and an advance every 2.5 s that a drag postpones.
// Only three cells sit in the inner pager (previous, current, next); every swipe across a whole
// page re-centres it. Images are addresses (faded in as they load) or names of shipped images.

#include <memory>
#include <string>
#include <vector>

#include "platform/base/timer_token.h"
#include "platform/ui/delegate_check.h"
#include "platform/ui/scroll_view.h"

namespace ui {
class ImageView;
}
class UIIndexControl;
class InfiniteScrollView;

class InfiniteScrollViewDelegate {
 public:
  virtual ~InfiniteScrollViewDelegate() = default;
  virtual void infiniteScrollViewDidScrollToPage(InfiniteScrollView&, long /*page*/) {}
  virtual void infiniteScrollViewDidEndScrolling(InfiniteScrollView&) {}
};

class InfiniteScrollView : public ui::View, public ui::ScrollViewDelegate {
  QV_CLASS(InfiniteScrollView, ui::View)

 public:
  static constexpr double kAutoScrollInterval = 2.5;
  static constexpr double kResumeDelay = 3;

  static std::shared_ptr<InfiniteScrollView> create(const ui::Rect& frame,
                                                    const std::vector<std::string>& imageUrls);
  static std::shared_ptr<InfiniteScrollView> createWithLocalImageNames(
      const ui::Rect& frame, const std::vector<std::string>& imageNames);

  std::shared_ptr<InfiniteScrollViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::shared_ptr<InfiniteScrollViewDelegate> delegate) {
    ui::checkDelegateHeld(delegate, "InfiniteScrollView::setDelegate");
    delegate_ = delegate;
  }

  long currentPage() const { return currentPage_; }
  // Shows cell `index` between the current page's neighbours; the current page stays.
  void setCurrentPage(long index);
  // A new timer replaces a running one; without two images there is nothing to advance.
  void setAutoScrollEnabled(bool enabled);
  bool autoScrollEnabled() const { return autoScrollEnabled_; }
  void setPageControlEnabled(bool enabled);
  bool pageControlEnabled() const { return pageControlEnabled_; }

  // The drag's pause of the advance: paused, resumed where it stood, or resumed 3 s after the
  // pending fire time (at once when that has passed).
  void pauseTimer();
  void resumeTimer();
  void resumeTimerAfter3Sec();

  const std::shared_ptr<ui::ScrollView>& vScroll() const { return vScroll_; }
  const std::vector<std::shared_ptr<ui::ImageView>>& arrCurrentViews() const {
    return arrCurrentViews_;
  }
  const std::shared_ptr<UIIndexControl>& ctrlPage() const { return ctrlPage_; }

  // The inner pager's delegate.
  void scrollViewDidScroll(ui::ScrollView&) override;
  void scrollViewWillBeginDragging(ui::ScrollView&) override;
  void scrollViewDidEndDragging(ui::ScrollView&, bool willDecelerate) override;
  void scrollViewDidEndDecelerating(ui::ScrollView&) override;
  void scrollViewDidEndScrollingAnimation(ui::ScrollView&) override;

 private:
  static std::shared_ptr<InfiniteScrollView> make(const ui::Rect& frame,
                                                  const std::vector<std::string>& images,
                                                  bool remote);
  void initBaseScrollView();
  void addCells(const std::vector<std::string>& images, bool remote);
  long validPageValue(long page) const;
  void setUpScrollViewForIndex(long index);
  void showImagesOnTimer();
  void reportPage();

  std::vector<std::string> arrImages_;
  std::vector<std::shared_ptr<ui::ImageView>> arrCellViews_;
  std::vector<std::shared_ptr<ui::ImageView>> arrCurrentViews_;
  std::shared_ptr<ui::ScrollView> vScroll_;
  std::shared_ptr<UIIndexControl> ctrlPage_;
  base::TimerToken timer_;
  std::weak_ptr<InfiniteScrollViewDelegate> delegate_;
  long currentPage_ = 0;
  bool autoScrollEnabled_ = false;
  bool pageControlEnabled_ = false;
  double pauseStart_ = 0;
  double previousFireDate_ = 0;
};
