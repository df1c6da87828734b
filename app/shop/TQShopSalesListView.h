#pragma once
// The shop's staff list. For now a page with its title and a way back.

#include <memory>

#include "app/uikit/TQTabPageView.h"
#include "platform/ui/screen.h"

class TQShopSalesListView : public TQTabPageView {
  QV_CLASS(TQShopSalesListView, TQTabPageView)

 public:
  static constexpr const char* kTitle = "我的员工";

  static std::shared_ptr<TQShopSalesListView> create(
      const ui::Rect& frame = ui::Screen::main().bounds()) {
    return TQTabPageView::create<TQShopSalesListView>(frame, true);
  }

 protected:
  const char* title() const override { return kTitle; }
};
