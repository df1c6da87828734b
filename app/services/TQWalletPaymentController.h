/*
 * Binds the payments path to a WebPageScreen. Creating the screen is enough to load it: the base
 * initWithFrame makes the web view, then reaches loadDetailData through the loadPage override.
 */
#pragma once
// The wallet's page of the account's payments in and out.

#include <memory>

#include "app/services/WebPageScreen.h"
#include "platform/ui/screen.h"

class TQWalletPaymentController : public WebPageScreen {
  QV_CLASS(TQWalletPaymentController, WebPageScreen)

 public:
  static constexpr const char* kPagePath = "/wallet/payments.html";

  static std::shared_ptr<TQWalletPaymentController> create(
      const ui::Rect& frame = ui::Screen::main().bounds()) {
    return ui::makeView<TQWalletPaymentController>(frame);
  }
  void loadDetailData();

 protected:
  void loadPage() override { loadDetailData(); }
};
