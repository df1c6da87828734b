#pragma once
// The dealer's wallet. Here: the screen as others open it.

#include <memory>

#include "app/uikit/TQView.h"

class TQWalletView : public TQView {
  QV_CLASS(TQWalletView, TQView)

 public:
  static std::shared_ptr<TQWalletView> create(const ui::Rect& frame) {
    return ui::makeView<TQWalletView>(frame);
  }
};
