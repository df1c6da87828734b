#pragma once
// Dealer registration, for now a page with its title and a way back to the login screen.

#include <memory>

#include "app/uikit/TQTabPageView.h"

class TQRegisterDealerView : public TQTabPageView {
  QV_CLASS(TQRegisterDealerView, TQTabPageView)

 public:
  static std::shared_ptr<TQRegisterDealerView> create(const ui::Rect& frame) {
    return TQTabPageView::create<TQRegisterDealerView>(frame, true);
  }

 protected:
  const char* title() const override { return "注册"; }
};
