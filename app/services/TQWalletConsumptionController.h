#pragma once
// The wallet's page of the consumption of the product packages the dealer bought.

#include <memory>

#include "app/services/WebPageScreen.h"
#include "platform/ui/screen.h"

class TQWalletConsumptionController : public WebPageScreen {
  QV_CLASS(TQWalletConsumptionController, WebPageScreen)

 public:
  static constexpr const char* kPagePath = "/wallet/consumption.html";

  static std::shared_ptr<TQWalletConsumptionController> create(
      const ui::Rect& frame = ui::Screen::main().bounds()) {
    return ui::makeView<TQWalletConsumptionController>(frame);
  }
  void loadConsumptionData();

 protected:
  void loadPage() override { loadConsumptionData(); }
};
