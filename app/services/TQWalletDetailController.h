/*
 * Supplies the page path for a WebPageScreen. The base class calls loadPage from initWithFrame
 * after creating the web view, so loadDetailData called later loads the same page again.
 */
#pragma once
// The wallet's page of the wallet's detail; no screen opens it.

#include <memory>

#include "app/services/WebPageScreen.h"
#include "platform/ui/screen.h"

class TQWalletDetailController : public WebPageScreen {
  QV_CLASS(TQWalletDetailController, WebPageScreen)

 public:
  static constexpr const char* kPagePath = "/wallet/detail.html";

  static std::shared_ptr<TQWalletDetailController> create(
      const ui::Rect& frame = ui::Screen::main().bounds()) {
    return ui::makeView<TQWalletDetailController>(frame);
  }
  void loadDetailData();

 protected:
  void loadPage() override { loadDetailData(); }
};
