#pragma once
// The shop's staff list. Here: the screen as others open it.

#include <memory>

#include "app/uikit/TQView.h"

class TQShopSalesListView : public TQView {
  QV_CLASS(TQShopSalesListView, TQView)

 public:
  static std::shared_ptr<TQShopSalesListView> create(const ui::Rect& frame) {
    return ui::makeView<TQShopSalesListView>(frame);
  }
};
