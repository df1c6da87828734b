#pragma once
// The dealer's wallet. For now a page with its title and a way back.

#include <memory>

#include "app/uikit/TQTabPageView.h"
#include "platform/ui/screen.h"

class TQWalletView : public TQTabPageView {
  QV_CLASS(TQWalletView, TQTabPageView)

 public:
  static constexpr const char* kTitle = "我的钱包";

  static std::shared_ptr<TQWalletView> create(const ui::Rect& frame = ui::Screen::main().bounds()) {
    return TQTabPageView::create<TQWalletView>(frame, true);
  }

 protected:
  const char* title() const override { return kTitle; }
};
