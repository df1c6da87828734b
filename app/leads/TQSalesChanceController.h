#pragma once
// The sales-leads tab's content screen.

#include <memory>

#include "app/uikit/TQTabPageView.h"

class TQSalesChanceController : public TQTabPageView {
  QV_CLASS(TQSalesChanceController, TQTabPageView)

 public:
  static constexpr const char* kTitle = "销售线索";

  // With `isRouter` the screen is a page opened on the view stack: its back button closes it.
  static std::shared_ptr<TQSalesChanceController> create(const ui::Rect& frame,
                                                         bool isRouter = false) {
    return TQTabPageView::create<TQSalesChanceController>(frame, isRouter);
  }

 protected:
  const char* title() const override { return kTitle; }
};
