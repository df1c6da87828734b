#pragma once
// The panel behind "更多" of an on-sale car: over a blurred copy of the screen it rises from the
// bottom with two entries, "下架" and "已售", and a cancel button, and tells its delegate which
// entry was chosen; the owning list runs the operation. It shows its views in the key window,
// not on the view stack. The owner keeps one panel, sets title and delegate and opens it again
// for every car.
//
//   operatePanel_->setTitle(car->getCarDisplayName().value_or(""));
//   operatePanel_->setDelegate(self());
//   operatePanel_->openOperateView();

#include <memory>
#include <string>
#include <vector>

#include "app/uikit/TQView.h"
#include "platform/ui/delegate_check.h"

class TQBlurView;
class TQCarOperateView;
namespace ui {
class Control;
}

class TQCarOperateViewDelegate {
 public:
  virtual ~TQCarOperateViewDelegate() = default;
  // Both optional: an owner that leaves one out hears nothing of it.
  virtual bool respondsToCarOperateViewDidSelectItemAtIndex() const { return false; }
  virtual void carOperateView(TQCarOperateView& /*view*/, unsigned /*index*/) {}
  virtual bool respondsToCarOperateCancelled() const { return false; }
  virtual void carOperateCancelled(TQCarOperateView& /*view*/) {}
};

class TQCarOperateView : public TQView {
  QV_CLASS(TQCarOperateView, TQView)

 public:
  static constexpr double kPanelHeight = 192;
  // Where the panel comes to rest when closed: the backdrop's bottom edge, this high.
  static constexpr double kClosedHeight = 112;
  static constexpr double kSlideDuration = 0.3;

  static std::shared_ptr<TQCarOperateView> create() { return ui::makeView<TQCarOperateView>({}); }

  // Builds the backdrop and the panel in the key window and slides the panel up.
  void openOperateView();
  // Moves the panel down and fades the backdrop, then removes both; at once when not animated.
  void hideOperateView(bool animated);
  void hideOperateView() { hideOperateView(true); }

  // Actions of an entry button (its tag is the entry's index), the cancel button and a tap on
  // the backdrop or the panel's blank area.
  void itemBtnClick(ui::Control& sender);
  void cancleBtnClick();
  void handleTap();

  const std::string& title() const { return title_; }
  void setTitle(std::string title) { title_ = std::move(title); }
  std::shared_ptr<TQCarOperateViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<TQCarOperateViewDelegate>& delegate) {
    ui::checkDelegateHeld(delegate, "TQCarOperateView::setDelegate");
    delegate_ = delegate;
  }
  // The entries of the latest opening, the index being the position.
  struct Entry {
    std::string title;
    std::string image;
  };
  const std::vector<Entry>& arrNames() const { return arrNames_; }
  // None while closed.
  const std::shared_ptr<TQBlurView>& blurView() const { return blurView_; }
  const std::shared_ptr<ui::View>& vMainView() const { return vMainView_; }

 private:
  void addEntries(double top);

  std::string title_;
  std::vector<Entry> arrNames_;
  std::shared_ptr<TQBlurView> blurView_;
  std::shared_ptr<ui::View> vMainView_;
  std::weak_ptr<TQCarOperateViewDelegate> delegate_;
};
