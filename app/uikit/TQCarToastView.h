#pragma once
// A pop-up panel for a car: a white rounded panel that rises over a blurred copy of the screen,
// bounces into the middle, carries its delegate's content above a wide action button, and has a
// close button below it.

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/delegate_check.h"
#include "platform/ui/view.h"

namespace ui {
class Button;
}
class TQBlurView;
class TQCarToastView;

class TQCarToastViewDelegate {
 public:
  virtual ~TQCarToastViewDelegate() = default;
  // The content's height; absent when not implemented (the panel then keeps its size and the
  // action button has no frame).
  virtual std::optional<double> getToastSubViewHeight() { return std::nullopt; }
  // The content view for the panel; nullptr when not implemented.
  virtual std::shared_ptr<ui::View> toastView(TQCarToastView&) { return nullptr; }
  virtual void carToastViewOnClickCanelBtn(TQCarToastView&, ui::Button&) {}
  // Without it the action button does nothing.
  virtual bool respondsToCarToastViewOnClickFinishBtn() const { return false; }
  virtual void carToastViewOnClickFinishBtn(TQCarToastView&, ui::Button&) {}
};

class TQCarToastView : public ui::View {
  QV_CLASS(TQCarToastView, ui::View)

 public:
  static std::shared_ptr<TQCarToastView> create(const ui::Rect& frame, const std::string& title,
                                                int viewToastType);

  std::shared_ptr<TQCarToastViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::shared_ptr<TQCarToastViewDelegate> delegate) {
    ui::checkDelegateHeld(delegate, "TQCarToastView::setDelegate");
    delegate_ = delegate;
  }
  int viewToastType() const { return viewToastType_; }
  bool showCloseBtn() const { return showCloseBtn_; }
  void setShowCloseBtn(bool show) { showCloseBtn_ = show; }

  void showInView(const std::shared_ptr<ui::View>& view);
  // Sizes the panel to the delegate's content, places the action button and adds the content.
  void reloadToastViewSubViews();
  void hideToastView();
  void setBtnFinishEnable(bool enable);

  const std::shared_ptr<ui::View>& viewIphoneToast() const { return viewIphoneToast_; }
  const std::shared_ptr<ui::Button>& closeButton() const { return btnClose_; }
  const std::shared_ptr<ui::Button>& finishButton() const { return btnFinish_; }
  const std::shared_ptr<TQBlurView>& blurView() const { return blurView_; }

 private:
  void build(const std::string& title);
  void viewIphoneAnimation();
  void closeAnimation();
  void onClickIphoneClose();
  void onClickFinish();
  void placeCloseButton();

  int viewToastType_ = 0;
  bool showCloseBtn_ = true;
  std::weak_ptr<TQCarToastViewDelegate> delegate_;
  std::shared_ptr<TQBlurView> blurView_;
  std::shared_ptr<ui::View> viewIphoneToast_;
  std::shared_ptr<ui::Button> btnClose_;
  std::shared_ptr<ui::Button> btnFinish_;
};
