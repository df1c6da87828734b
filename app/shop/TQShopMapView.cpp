/*
 * Finds a starting position for the shop, shows it as a pin and records where the dealer drags it.
 * The address lookup comes first; if it cannot start or reports an error, startLocationService
 * takes over, and both sources meet in placePin. latitude_ and longtitude_ stay empty until a drag
 * ends, which is how onClickSureBtn tells a chosen position from one merely found. The map's
 * delegate is attached while the screen shows and detached while it is hidden or being destroyed.
 */
#include "app/shop/TQShopMapView.h"

#include <cstdio>

#include "app/shop/ShopScreenParts.h"
#include "app/shop/TQShopBaseInfoDetailView.h"
#include "app/stats/AnalyticsStatistics.h"
#include "platform/base/value.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/device/location.h"
#include "platform/device/services.h"

QV_REGISTER_CLASS(TQShopMapView)

namespace {

// "%f" writes six decimals, so 39.9 becomes "39.900000" and 31.2304167 becomes "31.230417". The
// longest coordinate, "-180.000000", fits the buffer easily.
std::string degrees(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

}  // namespace

std::shared_ptr<TQShopMapView> TQShopMapView::create(const ui::Rect& frame, std::string city,
                                                     std::string address) {
  // City and address go in through the constructor because initWithFrame already starts the lookup
  // with them.
  return ui::makeView<TQShopMapView>(frame, std::move(city), std::move(address));
}

TQShopMapView::TQShopMapView(std::string city, std::string address)
    : city_(std::move(city)), address_(std::move(address)) {}

// locService_ is null when the address lookup succeeded, and both members are null if
// initWithFrame never ran, hence the checks.
TQShopMapView::~TQShopMapView() {
  if (mapView_) mapView_->setDelegate({});
  if (locService_) locService_->stopUserLocationService();
}

void TQShopMapView::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  initView();
}

void TQShopMapView::initView() {
  auto head = shop_screen::addHead(*this, "店铺地图", "取消", "完成");
  AnalyticsStatistics::event("mineManageMapView");
  vStatusBar_ = head.vStatusBar;
  vHead_ = head.vHead;
  tbTop_ = head.tbTop;
  tbTop_->btnLeft()->addTarget(this, &TQShopMapView::onClickBackBtn,
                               ui::ControlEvent::TouchUpInside);
  tbTop_->btnRight()->addTarget(this, &TQShopMapView::onClickSureBtn,
                                ui::ControlEvent::TouchUpInside);
  const double top = shop_screen::kHeadHeight;
  mapView_ = device::MapView::create({0, top, bounds().width(), bounds().height() - top});
  mapView_->setMinZoomLevel(kMinZoomLevel);
  mapView_->setDelegate(std::shared_ptr<device::MapViewDelegate>(self()));
  addSubview(mapView_);
  auto package = device::Services::map();
  searcher_ = package->createGeoCodeSearch();
  searcher_->setDelegate(std::shared_ptr<device::GeoCodeSearchDelegate>(self()));
  // A false return counts as a lookup that cannot be made, so the device's position is asked for
  // at once; otherwise onGetGeoCodeResult decides.
  if (!searcher_->geoCode(city_, address_)) startLocationService();
}

void TQShopMapView::startLocationService() {
  // A service from an earlier call is stopped before it is replaced, so two do not report side by
  // side.
  if (locService_) locService_->stopUserLocationService();
  locService_ = device::Services::map()->createLocationService();
  locService_->setDistanceFilter(100);
  locService_->setDesiredAccuracy(device::kLocationAccuracyNearestTenMeters);
  locService_->setDelegate(std::shared_ptr<device::MapLocationServiceDelegate>(self()));
  locService_->startUserLocationService();
}

// `at` counts only while there is no pin. Later location updates add the same annotation again
// with the coordinate it already has, so they do not pull a dragged pin back to the device.
void TQShopMapView::placePin(device::Coordinate at) {
  if (!pointAnnotation_)
    pointAnnotation_ = std::make_shared<device::PointAnnotation>(
        device::PointAnnotation{at, address_, {}});
  mapView_->addAnnotation(pointAnnotation_);
}

void TQShopMapView::onGetGeoCodeResult(device::GeoCodeSearch&, const device::GeoCodeResult& result,
                                       int error) {
  if (error != device::kMapSearchNoError) {
    startLocationService();
    return;
  }
  placePin(result.location);
  mapView_->showAnnotations({pointAnnotation_}, true);
}

void TQShopMapView::didUpdateUserLocation(device::MapLocationService&,
                                          const device::Location& location) {
  placePin(location.coordinate);
}

// Stopping the service ends the attempt after one message; only a refused permission gets the text
// about the settings.
void TQShopMapView::didFailToLocateUserWithError(device::MapLocationService& service,
                                                 const base::Error& error) {
  shop_screen::showError(error.code == device::kLocationErrorDenied ? kDeniedMessage
                                                                    : kFailedMessage);
  service.stopUserLocationService();
}

std::shared_ptr<device::PinAnnotationView> TQShopMapView::viewForAnnotation(
    device::MapView&, const std::shared_ptr<device::PointAnnotation>& annotation) {
  auto pin = device::PinAnnotationView::create(annotation, kPinReuseIdentifier);
  pin->setPinColor(kPinColor);
  pin->setAnimatesDrop(true);
  // Without this the pin could not be moved and didChangeDragState would have no position to
  // record.
  pin->setDraggable(true);
  return pin;
}

void TQShopMapView::didChangeDragState(device::MapView&, device::PinAnnotationView& view,
                                       device::AnnotationDragState newState,
                                       device::AnnotationDragState) {
  // The other drag states are passed over, so one drag counts as one event and stores one
  // position, the one where the pin was dropped.
  if (newState != device::AnnotationDragState::Ending) return;
  AnalyticsStatistics::event("mineManageMapAction");
  latitude_ = degrees(view.annotation()->coordinate.latitude);
  longtitude_ = degrees(view.annotation()->coordinate.longitude);
}

// Testing latitude_ alone is enough, as didChangeDragState sets both values together. If the form
// is already gone, the screen just closes.
void TQShopMapView::onClickSureBtn() {
  AnalyticsStatistics::eventAttributes("mineManageMapDone", {{"code", "成功"}});
  // Without a drag on this visit the form keeps a position it took earlier.
  if (auto form = infoView_.lock(); form && latitude_) {
    form->setLatitude(latitude_);
    form->setLongtitude(longtitude_);
  }
  if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 4);
}

void TQShopMapView::onClickBackBtn() {
  AnalyticsStatistics::event("mineManageMapBack");
  if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 4);
}

void TQShopMapView::viewWillShow(bool) {
  mapView_->viewWillAppear();
  // Attached again on each showing, because viewWillHide takes the delegate away.
  mapView_->setDelegate(std::shared_ptr<device::MapViewDelegate>(self()));
}

void TQShopMapView::viewWillHide(bool) {
  mapView_->viewWillDisappear();
  mapView_->setDelegate({});
}
