/*
 * The view is its own scroll view's delegate: create sets the frame, which builds the subviews,
 * and a swipe that has come to rest returns through scrollViewDidEndDecelerating to update button
 * and dots. Its owner learns of the close through a delegate that is not kept alive here.
 */
#pragma once
// The first-run guide: three full-screen pictures to swipe through, with a close button that pops
// in on the last page.

#include <memory>
#include <string>

#include "app/uikit/TQView.h"
#include "platform/ui/scroll_view.h"

namespace ui {
class Button;
class Control;
class PageControl;
}  // namespace ui
class TQWelcome;

// Told of the close from within the button's tap, before the navigator is asked to take the guide
// away.
class TQWelcomeDelegate {
 public:
  virtual ~TQWelcomeDelegate() = default;
  // Optional.
  virtual void didCloseWelcomeView(TQWelcome&) {}
};

class TQWelcome : public TQView, public ui::ScrollViewDelegate {
  QV_CLASS(TQWelcome, TQView)

 public:
  static constexpr unsigned long kPageNumber = 3;
  // Also the time the button takes to shrink when the last page is left.
  static constexpr double kPopInDuration = 0.3;
  static constexpr double kSettleDuration = 0.1;

  static std::shared_ptr<TQWelcome> create(const ui::Rect& frame) {
    return ui::makeView<TQWelcome>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;

  // The picture of page `number` (from 1) for this screen's height.
  static std::string pageImageName(long number);

  void viewWillShow(bool animated) override;
  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
  void onClickCloseBtn(ui::Control& sender);

  std::shared_ptr<TQWelcomeDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::shared_ptr<TQWelcomeDelegate> delegate);
  unsigned long pageNumber() const { return pageNumber_; }
  const std::shared_ptr<ui::ScrollView>& svScroll() const { return svScroll_; }
  const std::shared_ptr<ui::Button>& btnClose() const { return btnClose_; }
  const std::shared_ptr<ui::PageControl>& pageControl() const { return pageControl_; }

 private:
  void createSubView();

  std::weak_ptr<TQWelcomeDelegate> delegate_;
  std::shared_ptr<ui::ScrollView> svScroll_;
  // Zero until createSubView copies kPageNumber into it; the last page is the one numbered one
  // less than this.
  unsigned long pageNumber_ = 0;
  std::shared_ptr<ui::Button> btnClose_;
  std::shared_ptr<ui::PageControl> pageControl_;
};
