#pragma once
// The inventory tab's content screen. The base screen records no page views for it.

#include <memory>

#include "app/uikit/TQView.h"

class TQInventoryManagementController : public TQView {
  QV_CLASS(TQInventoryManagementController, TQView)

 public:
  static std::shared_ptr<TQInventoryManagementController> create(const ui::Rect& frame) {
    return create(frame, false);
  }
  // With `isRouter` the screen is a page opened on the view stack, not a tab's content.
  static std::shared_ptr<TQInventoryManagementController> create(const ui::Rect& frame,
                                                                 bool isRouter);

  bool isRouter() const { return isRouter_; }

 private:
  bool isRouter_ = false;
};
