#pragma once
// The inventory tab's content screen. The base screen records no page views for it.

#include <memory>

#include "app/uikit/TQTabPageView.h"

class TQInventoryManagementController : public TQTabPageView {
  QV_CLASS(TQInventoryManagementController, TQTabPageView)

 public:
  static constexpr const char* kTitle = "库存管理";

  // With `isRouter` the screen is a page opened on the view stack: its back button closes it.
  static std::shared_ptr<TQInventoryManagementController> create(const ui::Rect& frame,
                                                                 bool isRouter = false) {
    return TQTabPageView::create<TQInventoryManagementController>(frame, isRouter);
  }

  // A screen opened by a link shows no busy toast while its first page loads.
  bool hideLoadingToast() const { return hideLoadingToast_; }
  void setHideLoadingToast(bool hide) { hideLoadingToast_ = hide; }

 protected:
  const char* title() const override { return kTitle; }

 private:
  bool hideLoadingToast_ = false;
};
