#pragma once
// The sales-leads tab's content screen.

#include <memory>

#include "app/uikit/TQView.h"

class TQTopBar;

class TQSalesChanceController : public TQView {
  QV_CLASS(TQSalesChanceController, TQView)

 public:
  static constexpr const char* kTitle = "销售线索";

  static std::shared_ptr<TQSalesChanceController> create(const ui::Rect& frame) {
    return create(frame, false);
  }
  // With `isRouter` the screen is a page opened on the view stack: its back button closes it.
  static std::shared_ptr<TQSalesChanceController> create(const ui::Rect& frame, bool isRouter);
  void initWithFrame(const ui::Rect& frame) override;

  bool isRouter() const { return isRouter_; }
  const std::shared_ptr<TQTopBar>& topBar() const { return topBar_; }

 private:
  void onClickBack();

  std::shared_ptr<TQTopBar> topBar_;
  bool isRouter_ = false;
};
