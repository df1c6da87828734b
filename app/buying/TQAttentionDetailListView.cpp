/*
 * Shows the cars that one subscription covers and lets the user cancel it. create turns the
 * subscription into a filter, then builds the bar, the list and the cancel button and starts the
 * search. The list reports back through its delegate methods, which switch the button on and off.
 * A tap on the button sends the delete request; its answer reaches didCancel, which tells the
 * subscription list to reload and closes this screen.
 */
#include "app/buying/TQAttentionDetailListView.h"

#include "app/buying/AttentionRequests.h"
#include "app/buying/BuyingViews.h"
#include "app/buying/TQAttentionView.h"
#include "app/core/api/MarketEndpoints.h"
#include "app/core/network/APIHelper.h"
#include "app/core/session/TQAreaModel.h"
#include "app/core/util/OMG.h"
#include "app/market/TQFilterModelUtil.h"
#include "app/market/TQMarketFilterScreen.h"
#include "app/records/TQCarAttenModel.h"
#include "app/records/TQFilterModel.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/notification_center.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(TQAttentionDetailListView)

namespace {

constexpr double kAttentionBarHeight = 64;

}  // namespace

// A null subscription is accepted: the filter keeps its defaults and the list gets an empty ID.
// The model, filter and area must be set before initModelView, which reads all three.
std::shared_ptr<TQAttentionDetailListView> TQAttentionDetailListView::create(
    const ui::Rect& frame, std::shared_ptr<TQCarAttenModel> model) {
  auto screen = ui::makeView<TQAttentionDetailListView>(frame);
  screen->setBackgroundColor(ui::Color::white());
  screen->model_ = std::move(model);
  screen->mFilter_ = std::make_shared<TQFilterModel>();
  if (screen->model_) TQFilterModelUtil::convertFromAttentionModel(*screen->mFilter_, *screen->model_);
  // No area: the subscription's own area does not restrict its cars.
  screen->mArea_ = std::make_shared<TQAreaModel>();
  screen->initModelView();
  return screen;
}

TQAttentionDetailListView::~TQAttentionDetailListView() {
  if (apiAttention_) apiAttention_->cancel(false);
}

void TQAttentionDetailListView::initModelView() {
  // The top bar doubles as the "already built" flag, so a second call adds nothing.
  if (tbTop_) return;
  setClipsToBounds(true);
  setBackgroundColor(ui::Color::fromRGB(236, 238, 240));
  const ui::Rect screen = ui::Screen::main().bounds();
  // Without a subscription the bar gets an empty rect in place of the 64-point one.
  tbTop_ = TQMarketFilterScreen::backTopBar(
      model_ ? ui::Rect{0, 0, screen.width(), kAttentionBarHeight} : ui::Rect{}, kTitle);
  tbTop_->btnLeft()->addTarget(
      this,
      [this](ui::Control&, const ui::Event*) { onClickTopBar(TQMarketFilterScreen::kBackTag); },
      ui::ControlEvent::TouchUpInside);
  addSubview(tbTop_);

  const double top = tbTop_->frame().maxY();
  // The 60 points kept free hold the button: 8 above it, 45 for itself and 7 below. On a 667-point
  // screen with the bar ending at 64, the list is 543 high and ends at 607, and the button runs
  // from 615 to 660.
  vCarList_ = TQCarListView::createForSearchResult(
      {0, top, screen.width(), screen.height() - top - 60}, true);
  vCarList_->setMArea(mArea_);
  vCarList_->setOrderby("0");
  vCarList_->setDelegate(std::static_pointer_cast<TQCarListViewDelegate>(
      std::static_pointer_cast<TQAttentionDetailListView>(self())));
  vCarList_->enableActivityZone(false);
  vCarList_->setMFilter(mFilter_);
  vCarList_->setPredicate(
      TQCarListView::predicateWithID(model_ ? base::stringValue(model_->attenID) : ""));
  vCarList_->setMArea(mArea_);
  vCarList_->setViewStyle(3);
  vCarList_->setIsHideOldCar(true);
  addSubview(vCarList_);

  btnCancleAttention_ = buying_views::filledButton(
      {10, screen.height() - 7 - 45, screen.width() - 20, 45}, "取消订阅", buying_views::kBlue);
  btnCancleAttention_->setEnabled(false);
  btnCancleAttention_->addTarget(
      this,
      [this, kept = model_](ui::Control&, const ui::Event*) {
        cancleAttention(kept ? kept->attenID : base::Json());
        AnalyticsStatistics::event("feedCarListClick");
      },
      ui::ControlEvent::TouchUpInside);
  addSubview(btnCancleAttention_);
  // Comes last because the delegate methods use the button without a null check, and the search
  // needs the filter, sort order and predicate set above.
  vCarList_->refreshCarList();
}

void TQAttentionDetailListView::onClickTopBar(int tag) {
  if (!OMG::isValidClick(kBackInterval) || tag != TQMarketFilterScreen::kBackTag) return;
  if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 1);
}

void TQAttentionDetailListView::cancleAttention(const base::Json& attenID) {
  auto request = attention_requests::reuse(apiAttention_);
  attention_requests::showBlockingLoading("正在操作...", request);
  request->setFinishBlock(
      [weak = weakSelf()](const APIHelper::Ptr&, const std::optional<base::Error>& error) {
        // The block holds the screen weakly, so a pending request does not keep it alive; the lock
        // keeps it alive while didCancel runs.
        if (auto screen = std::static_pointer_cast<TQAttentionDetailListView>(weak.lock()))
          screen->didCancel(error);
      });
  api::deleteConcernCars(*request, attenID);
}

// When read yields no answer the screen stays open, so the user can try again. The notice carries
// this screen as its sender, which TQAttentionView does not count among its own lists and
// therefore reloads.
void TQAttentionDetailListView::didCancel(const std::optional<base::Error>& error) {
  if (!attention_requests::read(*apiAttention_, error)) return;
  base::NotificationCenter::defaultCenter().post(TQAttentionView::kRefreshNotification, this);
  if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 1);
  AMToastView::toastView()->hide();
}

void TQAttentionDetailListView::carListViewLoadData(TQCarListView&) {
  btnCancleAttention_->setEnabled(false);
}

void TQAttentionDetailListView::carListViewDidSearched(TQCarListView&) {
  btnCancleAttention_->setEnabled(true);
}
