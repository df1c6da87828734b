#pragma once
// The shop's credentials, viewed and uploaded. For now a page with its title and a way back.

#include <memory>

#include "app/uikit/TQTabPageView.h"
#include "platform/ui/screen.h"

class TQShopCredentialsDetailView : public TQTabPageView {
  QV_CLASS(TQShopCredentialsDetailView, TQTabPageView)

 public:
  static std::shared_ptr<TQShopCredentialsDetailView> create(
      const ui::Rect& frame = ui::Screen::main().bounds()) {
    return TQTabPageView::create<TQShopCredentialsDetailView>(frame, true);
  }

 protected:
  const char* title() const override { return "资质认证"; }
};
