#pragma once
// The settings screen. For now a page with its title and a way back; the sign-out it posts
// names it, so that no expired-login message follows.

#include <memory>

#include "app/uikit/TQTabPageView.h"
#include "platform/ui/screen.h"

class TQSetUpView : public TQTabPageView {
  QV_CLASS(TQSetUpView, TQTabPageView)

 public:
  static constexpr const char* kTitle = "设置";

  static std::shared_ptr<TQSetUpView> create(const ui::Rect& frame = ui::Screen::main().bounds()) {
    return TQTabPageView::create<TQSetUpView>(frame, true);
  }

 protected:
  const char* title() const override { return kTitle; }
};
