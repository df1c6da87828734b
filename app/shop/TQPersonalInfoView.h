#pragma once
// The signed-in member's personal information. For now a page with its title and a way back.

#include <memory>

#include "app/uikit/TQTabPageView.h"
#include "platform/ui/screen.h"

class TQPersonalInfoView : public TQTabPageView {
  QV_CLASS(TQPersonalInfoView, TQTabPageView)

 public:
  static std::shared_ptr<TQPersonalInfoView> create(
      const ui::Rect& frame = ui::Screen::main().bounds()) {
    return TQTabPageView::create<TQPersonalInfoView>(frame, true);
  }

 protected:
  const char* title() const override { return "个人信息"; }
};
