/*
 * Shows one shop as a pin on a map and hands its position over for directions. The constructor
 * settles the shop data, then initWithFrame builds the top bar and below it the map with its pin.
 * The map calls back for the pin's view, and the bar's two buttons lead to closing the page or to
 * the navigation sheet. The show and hide events are passed on to the map.
 */
#include "app/catalogue/TQMapView.h"

#include <string>
#include <vector>

#include "app/catalogue/NavigationHelper.h"
#include "app/catalogue/NavigationSheet.h"
#include "app/core/network/APIHelper.h"
#include "app/core/util/TQUtitly.h"
#include "app/records/TQBusinessInfoModel.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/BUIView.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/value.h"
#include "platform/ui/action_sheet.h"
#include "platform/ui/button.h"
#include "platform/ui/color.h"
#include "platform/ui/image.h"

QV_REGISTER_CLASS(TQMapView)

namespace {

constexpr double kTopBarHeight = 64;

void showErrorToast(const std::string& text) {
  AMToastView::toastView()->showMessage(text, ui::Image::named(AMToastView::kErrorIconName),
                                        TQMapView::kToastSeconds);
}

}  // namespace

std::shared_ptr<TQMapView> TQMapView::create(const ui::Rect& frame,
                                             std::shared_ptr<TQBusinessInfoModel> businessInfo) {
  return ui::makeView<TQMapView>(frame, std::move(businessInfo));
}

// The shop record is never null after this, so the other methods read it unchecked. lc2DEnd_ is
// computed from mBusinessInfo_ and therefore has to stay declared after it in the class.
TQMapView::TQMapView(std::shared_ptr<TQBusinessInfoModel> businessInfo)
    : mBusinessInfo_(businessInfo ? std::move(businessInfo)
                                  : std::make_shared<TQBusinessInfoModel>()),
      lc2DEnd_{mBusinessInfo_->latitude, mBusinessInfo_->longtitude} {}

// The title comes first because initMapView reads the top bar's frame to place the map.
void TQMapView::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  initTitleView();
  initMapView();
}

void TQMapView::initTitleView() {
  AnalyticsStatistics::event("shopMapView");
  setBackgroundColor(ui::Color::white());
  tbTop_ = TQTopBar::create({0, 0, bounds().width(), kTopBarHeight});
  tbTop_->setLetfTitle("返回");
  tbTop_->setRightTitle("导航");
  tbTop_->btnTitle()->setTitle("商家地图", ui::ControlState::Normal);
  tbTop_->btnLeft()->addTarget(this, &TQMapView::onClickBackBtn, ui::ControlEvent::TouchUpInside);
  tbTop_->btnRight()->addTarget(this, &TQMapView::onClickNavBtn, ui::ControlEvent::TouchUpInside);
  addSubview(tbTop_);
}

void TQMapView::initMapView() {
  // The map fills what the bar leaves: on a page 568 high with a bar of 64 it starts at 64 and is
  // 504 high.
  const double top = tbTop_->frame().maxY();
  mapView_ = device::MapView::create({0, top, bounds().width(), bounds().height() - top});
  // Delegate before the pin is added: the map asks for the pin's view as the pin arrives.
  mapView_->setDelegate(std::shared_ptr<device::MapViewDelegate>(self()));
  mapView_->setMinZoomLevel(kMinZoomLevel);
  addSubview(mapView_);

  // The pin carries the shop's name and address as its texts; absent ones become empty.
  auto shop = std::make_shared<device::PointAnnotation>(device::PointAnnotation{
      lc2DEnd_, mBusinessInfo_->username.value_or(""), mBusinessInfo_->address.value_or("")});
  mapView_->addAnnotation(shop);
  mapView_->showAnnotations({shop}, true);
}

// The map has its own appear and disappear calls, which must stay paired with those of the page.
void TQMapView::viewWillShow(bool animated) {
  TQView::viewWillShow(animated);
  mapView_->viewWillAppear();
}

void TQMapView::viewWillHide(bool animated) {
  TQView::viewWillHide(animated);
  mapView_->viewWillDisappear();
}

std::shared_ptr<device::PinAnnotationView> TQMapView::viewForAnnotation(
    device::MapView&, const std::shared_ptr<device::PointAnnotation>& annotation) {
  auto pin = device::PinAnnotationView::create(annotation, kPinReuseIdentifier);
  pin->setPinColor(kPinColor);
  pin->setAnimatesDrop(true);
  pin->setDraggable(false);
  return pin;
}

void TQMapView::onClickBackBtn() {
  AnalyticsStatistics::event("shopMapBack");
  AnalyticsStatistics::eventAttributes("shopMapClick", {{"item", "返回"}});
  if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 1);
}

void TQMapView::onClickNavBtn() {
  AnalyticsStatistics::event("shopMapNav");
  AnalyticsStatistics::eventAttributes("shopMapClick", {{"item", "导航"}});
  // Checked before the position, so without a network the shop's missing coordinates are not
  // mentioned.
  if (!APIHelper::isNetworkAvailable()) {
    showErrorToast("网络连接失败，请稍后重试");
    return;
  }
  // Zero in either coordinate counts as not set, which is also what a page opened without shop
  // information has.
  if (mBusinessInfo_->latitude == 0 || mBusinessInfo_->longtitude == 0) {
    showErrorToast("商家未设置店铺坐标，无法使用导航");
    return;
  }
  const std::string address = mBusinessInfo_->address.value_or("");
  // The key "longtitude" is spelled like the record's field; renaming it here alone would break
  // whoever reads this object by that key.
  const base::Json place = {{"latitude", mBusinessInfo_->latitude},
                            {"longtitude", mBusinessInfo_->longtitude},
                            {"addr", address}};
  navigation_sheet::show(self(), place, address, lc2DEnd_,
                         [weak = weakSelf()](std::shared_ptr<NavigationHelper> navigation) {
                           if (auto self = weak.lock()) self->navigation_ = std::move(navigation);
                         });
}
