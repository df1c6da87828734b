#pragma once
// The wallet screen the shop tab and wallet links open: it shows a TQWalletView over its whole
// frame, loads the summary once (a failure shows nothing), and answers the view's rows with the
// consumption and payments pages.

#include <memory>

#include "app/services/TQWalletView.h"
#include "app/services/TQWalletViewDelegate.h"
#include "app/uikit/TQView.h"
#include "platform/ui/screen.h"

class TQWalletController : public TQView, public TQWalletViewDelegate {
  QV_CLASS(TQWalletController, TQView)

 public:
  static std::shared_ptr<TQWalletController> create(
      const ui::Rect& frame = ui::Screen::main().bounds()) {
    return ui::makeView<TQWalletController>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;

  void loadWalletData();
  const std::shared_ptr<TQWalletView>& vWallet() const { return vWallet_; }

  // TQWalletViewDelegate
  bool walletViewDidCancle(TQWalletView& view) override;
  void walletViewDidSelectRowWithInfoBarButtonTag(TQWalletView& view, unsigned tag) override;

 private:
  void createWalletView();

  std::shared_ptr<TQWalletView> vWallet_;
};
