#pragma once
// Password recovery, for now a page with its title and a way back to the login screen.

#include <memory>

#include "app/uikit/TQTabPageView.h"

class TQFindPasswordCodeView : public TQTabPageView {
  QV_CLASS(TQFindPasswordCodeView, TQTabPageView)

 public:
  static std::shared_ptr<TQFindPasswordCodeView> create(const ui::Rect& frame) {
    return TQTabPageView::create<TQFindPasswordCodeView>(frame, true);
  }

 protected:
  const char* title() const override { return "找回密码"; }
};
