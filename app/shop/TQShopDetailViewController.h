#pragma once
// A dealer's storefront: a web page screen for one dealer. Here: the screen as others open it,
// keeping the dealer it was opened for.

#include <memory>
#include <optional>
#include <string>

#include "app/web/TQWebViewController.h"

class TQShopDetailViewController : public TQWebViewController {
  QV_CLASS(TQShopDetailViewController, TQWebViewController)

 public:
  static std::shared_ptr<TQShopDetailViewController> create(const ui::Rect& frame,
                                                            std::optional<std::string> dealerId) {
    auto screen = ui::makeView<TQShopDetailViewController>(frame);
    screen->dealerId_ = std::move(dealerId);
    return screen;
  }

  const std::optional<std::string>& dealerId() const { return dealerId_; }

 private:
  std::optional<std::string> dealerId_;
};
