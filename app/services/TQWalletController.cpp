/*
 * Connects the wallet view to the network and to the pages behind its rows. initWithFrame adds the
 * view and then requests the summary, whose answer is handed to reloadWallet. Taps in the view
 * come back through the two delegate methods, which close this screen or open a page.
 */
#include "app/services/TQWalletController.h"

#include "app/core/network/APIHelper.h"
#include "app/core/network/TQAPIHelper.h"
#include "app/core/network/TQBaseModel.h"
#include "app/services/TQWalletConsumptionController.h"
#include "app/services/TQWalletModel.h"
#include "app/services/TQWalletPaymentController.h"
#include "app/stats/TQLogStatistics.h"
#include "app/uikit/TQViewController.h"

QV_REGISTER_CLASS(TQWalletController)

namespace {

constexpr const char* kWalletPath = "/wdx/v13/wallet";
constexpr const char* kSummaryFile = "/GetSummaryInfo.ashx";

}  // namespace

void TQWalletController::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  // Comes first because the answer's handler uses vWallet_ without a null check.
  createWalletView();
  loadWalletData();
}

void TQWalletController::createWalletView() {
  // A repeated call keeps the existing view instead of stacking a second one.
  if (vWallet_) return;
  vWallet_ = TQWalletView::create(bounds());
  // The view keeps its delegate in a weak pointer, so this link makes no ownership cycle.
  vWallet_->setDelegate(std::static_pointer_cast<TQWalletController>(self()));
  addSubview(vWallet_);
}

void TQWalletController::loadWalletData() {
  TQBaseModel::requestWithUrl<TQWalletModel>(
      TQAPIHelper::urlWithHost(APIHelper::apiHost(), kWalletPath, kSummaryFile),
      TQAPIHelper::signParams(base::Json::object(), TQAPIHelper::kNeedOption),
      KZHttpRequest::kMethodGet,
      [weak = weakSelf()](const TQBaseModel::Request&, const TQResponseModel&,
                          const TQRequestResult& result) {
        auto self = std::static_pointer_cast<TQWalletController>(weak.lock());
        // Shown whatever the return code; a result that is no object leaves the amounts be.
        if (auto wallet = result.object<TQWalletModel>(); self && wallet)
          self->vWallet_->reloadWallet(wallet);
      },
      [](const TQBaseModel::Request&, const base::Error&) {});
}

bool TQWalletController::walletViewDidCancle(TQWalletView&) {
  if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 1);
  // True keeps the wallet view from running its own back handling as well.
  return true;
}

void TQWalletController::walletViewDidSelectRowWithInfoBarButtonTag(TQWalletView&, unsigned tag) {
  // Stays null for a tag that matches neither row, and then nothing is opened.
  std::shared_ptr<TQView> page;
  if (tag == TQWalletView::kConsumptionRowTag) {
    TQLogStatistics::c_app_qvn_um_productsconsume(className());
    page = TQWalletConsumptionController::create(bounds());
  } else if (tag == TQWalletView::kPaymentsRowTag) {
    TQLogStatistics::c_app_qvn_um_walletschedule(className());
    page = TQWalletPaymentController::create(bounds());
  }
  if (auto navigator = TQViewController::sharedNavigator(); navigator && page)
    navigator->openView(page, 1, 0);
}
