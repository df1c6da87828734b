#pragma once
// The thin bar that shows a web page's loading progress along the top of the page (the phone's
// ready-made kind): the bar grows to the progress; at 1 it fades away shortly after, and a new
// page's progress shows it again from the left.
//
//   progressView_ = ui::WebProgressView::create({0, 0, 375, 2});
//   progressView_->setProgress(0.3, true);

#include <memory>

#include "platform/ui/view.h"

namespace ui {

class WebProgressView : public View {
  QV_CLASS(WebProgressView, View)

 public:
  static std::shared_ptr<WebProgressView> create(const Rect& frame) {
    return makeView<WebProgressView>(frame);
  }
  void initWithFrame(const Rect& frame) override;
  static constexpr double kBarAnimationDuration = 0.27;
  static constexpr double kFadeAnimationDuration = 0.27;
  static constexpr double kFadeOutDelay = 0.1;

  double progress() const { return progress_; }
  void setProgress(double progress, bool animated);
  // The bar itself (its colour is the tint unless set).
  const std::shared_ptr<View>& progressBarView() const { return bar_; }

 protected:
  void layoutSubviews() override;

 private:
  std::shared_ptr<View> bar_;
  double progress_ = 0;
};

}  // namespace ui
