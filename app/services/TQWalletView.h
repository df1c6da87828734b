#pragma once
// The dealer's wallet "我的钱包": the available balance and the frozen funds, a top-up button that
// is not offered yet, and the menu of the consumption and payments pages. It shows what it is
// handed and reports taps to its delegate (TQWalletController loads and answers); alone it keeps
// its amounts empty, its rows do nothing and its back closes it.

#include <memory>

#include "app/services/TQWalletViewDelegate.h"
#include "app/uikit/InfoBarView.h"
#include "app/uikit/TQTabPageView.h"
#include "platform/ui/screen.h"

struct TQWalletModel;
class TQTopBar;
namespace ui {
class Button;
class Label;
}  // namespace ui

class TQWalletView : public TQTabPageView, public InfoBarViewDelegate {
  QV_CLASS(TQWalletView, TQTabPageView)

 public:
  static constexpr const char* kTitle = "我的钱包";
  static constexpr int kConsumptionRowTag = 10016;
  static constexpr int kPaymentsRowTag = 10017;

  static std::shared_ptr<TQWalletView> create(const ui::Rect& frame = ui::Screen::main().bounds()) {
    return TQTabPageView::create<TQWalletView>(frame, true);
  }
  void initWithFrame(const ui::Rect& frame) override;

  // Both amounts of the model; none empties them.
  void reloadWallet(const std::shared_ptr<TQWalletModel>& wallet);

  std::shared_ptr<TQWalletViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<TQWalletViewDelegate>& delegate) { delegate_ = delegate; }
  const std::shared_ptr<TQTopBar>& tbTop() const { return topBar(); }
  const std::shared_ptr<ui::View>& vTop() const { return vTop_; }
  const std::shared_ptr<ui::Label>& labPriceAvail() const { return labPriceAvail_; }
  const std::shared_ptr<ui::Label>& labPriceUnAvail() const { return labPriceUnAvail_; }
  const std::shared_ptr<ui::Button>& topUpButton() const { return topUp_; }
  const std::shared_ptr<InfoBarView>& vInfobar() const { return vInfobar_; }

  // InfoBarViewDelegate
  void infoBarViewOnClickInfoBarBtn(InfoBarView& bar, ui::Button& button) override;

 protected:
  const char* title() const override { return kTitle; }
  void onClickBackBtn() override;

 private:
  std::weak_ptr<TQWalletViewDelegate> delegate_;
  std::shared_ptr<ui::View> vTop_;
  std::shared_ptr<ui::Label> labPriceAvail_;
  std::shared_ptr<ui::Label> labPriceUnAvail_;
  std::shared_ptr<ui::Button> topUp_;
  std::shared_ptr<InfoBarView> vInfobar_;
};
