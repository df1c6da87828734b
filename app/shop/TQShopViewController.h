#pragma once
// The shop tab's content screen.

#include <memory>

#include "app/uikit/TQView.h"

class TQShopViewController : public TQView {
  QV_CLASS(TQShopViewController, TQView)

 public:
  static std::shared_ptr<TQShopViewController> create(const ui::Rect& frame) {
    return create(frame, false);
  }
  // With `isRouter` the screen is a page opened on the view stack, not a tab's content.
  static std::shared_ptr<TQShopViewController> create(const ui::Rect& frame, bool isRouter);

  bool isRouter() const { return isRouter_; }

 private:
  bool isRouter_ = false;
};
