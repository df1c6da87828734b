#pragma once
// The inventory tab's content screen. The base screen records no page views for it.

#include <memory>

#include "app/uikit/TQView.h"

class TQTopBar;

class TQInventoryManagementController : public TQView {
  QV_CLASS(TQInventoryManagementController, TQView)

 public:
  static constexpr const char* kTitle = "库存管理";

  static std::shared_ptr<TQInventoryManagementController> create(const ui::Rect& frame) {
    return create(frame, false);
  }
  // With `isRouter` the screen is a page opened on the view stack: its back button closes it.
  static std::shared_ptr<TQInventoryManagementController> create(const ui::Rect& frame,
                                                                 bool isRouter);
  void initWithFrame(const ui::Rect& frame) override;

  bool isRouter() const { return isRouter_; }
  const std::shared_ptr<TQTopBar>& topBar() const { return topBar_; }

 private:
  void onClickBack();

  std::shared_ptr<TQTopBar> topBar_;
  bool isRouter_ = false;
};
