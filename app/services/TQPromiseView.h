#pragma once
// The explanation of a dealer programme: type 0 deposit merchant, 1 review-free merchant, 2 paid
// member, 3 shop health index. For now a page with the programme's title and a way back; others
// open it by class name with "promiseType".

#include <memory>

#include "app/uikit/TQTabPageView.h"
#include "platform/ui/screen.h"

class TQPromiseView : public TQTabPageView {
  QV_CLASS(TQPromiseView, TQTabPageView)

 public:
  static std::shared_ptr<TQPromiseView> create(
      const ui::Rect& frame = ui::Screen::main().bounds()) {
    return TQTabPageView::create<TQPromiseView>(frame, true);
  }

  // 3 when none was given.
  long long promiseType() const;

 protected:
  const char* title() const override { return "商家服务"; }
};
