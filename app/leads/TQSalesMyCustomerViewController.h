#pragma once
// The dealer's own customers ("我的客户"), opened from the new sales chances; for now a titled
// page with a way back.

#include <memory>

#include "app/uikit/TQTabPageView.h"

class TQSalesMyCustomerViewController : public TQTabPageView {
  QV_CLASS(TQSalesMyCustomerViewController, TQTabPageView)

 public:
  static constexpr const char* kTitle = "我的客户";

  static std::shared_ptr<TQSalesMyCustomerViewController> create(const ui::Rect& frame) {
    return TQTabPageView::create<TQSalesMyCustomerViewController>(frame, true);
  }

 protected:
  const char* title() const override { return kTitle; }
};
