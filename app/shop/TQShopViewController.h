#pragma once
// The shop tab's content screen. For now it carries the one service item that leads somewhere:
// "估价查询" opens the valuation form (made by class name, as it belongs to a later subsystem).

#include <memory>

#include "app/uikit/TQTabPageView.h"

namespace ui {
class Button;
}

class TQShopViewController : public TQTabPageView {
  QV_CLASS(TQShopViewController, TQTabPageView)

 public:
  static constexpr const char* kTitle = "我的店铺";
  static constexpr const char* kEvaluationItem = "估价查询";

  // With `isRouter` the screen is a page opened on the view stack: its back button closes it.
  static std::shared_ptr<TQShopViewController> create(const ui::Rect& frame,
                                                      bool isRouter = false) {
    return TQTabPageView::create<TQShopViewController>(frame, isRouter);
  }
  void initWithFrame(const ui::Rect& frame) override;

  const std::shared_ptr<ui::Button>& btnEvaluation() const { return btnEvaluation_; }
  void onClickEvaluation();

 protected:
  const char* title() const override { return kTitle; }

 private:
  std::shared_ptr<ui::Button> btnEvaluation_;
};
