#pragma once
// The shop tab's content screen.

#include <memory>

#include "app/uikit/TQTabPageView.h"

class TQShopViewController : public TQTabPageView {
  QV_CLASS(TQShopViewController, TQTabPageView)

 public:
  static constexpr const char* kTitle = "我的店铺";

  // With `isRouter` the screen is a page opened on the view stack: its back button closes it.
  static std::shared_ptr<TQShopViewController> create(const ui::Rect& frame,
                                                      bool isRouter = false) {
    return TQTabPageView::create<TQShopViewController>(frame, isRouter);
  }

 protected:
  const char* title() const override { return kTitle; }
};
