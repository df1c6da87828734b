#pragma once
// "店铺地图": the base information form's address looked up in the dealer's city, or the device's
// position when the lookup cannot be made or fails, shown as one purple draggable pin. "完成"
// hands the pin's position to the form only when the dealer dragged it on this visit; "取消"
// hands nothing. Both close towards the bottom. The screen has no swipe-back, page views or
// shadow of its own.

#include <memory>
#include <optional>
#include <string>

#include "app/uikit/TQView.h"
#include "platform/device/map.h"
#include "platform/device/map_view.h"

class TQShopBaseInfoDetailView;
class TQTopBar;

class TQShopMapView : public TQView,
                      public device::MapViewDelegate,
                      public device::GeoCodeSearchDelegate,
                      public device::MapLocationServiceDelegate {
  QV_CLASS(TQShopMapView, TQView)

 public:
  static constexpr const char* kPinReuseIdentifier = "renameMark";
  static constexpr int kPinColor = 2;
  static constexpr double kMinZoomLevel = 12;
  static constexpr const char* kDeniedMessage = "打开“定位服务”来允许\n“Marlento”确定您的位置";
  static constexpr const char* kFailedMessage = "定位失败，请返回点击重试";

  // initWithFrame:andCity:andAddress:
  static std::shared_ptr<TQShopMapView> create(const ui::Rect& frame, std::string city,
                                               std::string address);
  // Made by name, it has neither city nor address and follows the device.
  TQShopMapView() = default;
  TQShopMapView(std::string city, std::string address);
  ~TQShopMapView() override;
  void initWithFrame(const ui::Rect& frame) override;

  // The form told of the position; held weakly (it stays below on the stack).
  void setInfoView(const std::shared_ptr<TQShopBaseInfoDetailView>& form) { infoView_ = form; }

  const std::string& city() const { return city_; }
  const std::string& address() const { return address_; }
  const std::optional<std::string>& latitude() const { return latitude_; }
  const std::optional<std::string>& longtitude() const { return longtitude_; }
  const std::shared_ptr<TQTopBar>& tbTop() const { return tbTop_; }
  const std::shared_ptr<device::MapView>& mapView() const { return mapView_; }
  const std::shared_ptr<device::PointAnnotation>& pointAnnotation() const {
    return pointAnnotation_;
  }
  const std::shared_ptr<device::MapLocationService>& locService() const { return locService_; }

  void onClickSureBtn();
  void onClickBackBtn();
  // In place of the base screen's steps, not after them.
  void viewWillShow(bool animated) override;
  void viewWillHide(bool animated) override;

  // device::MapViewDelegate
  std::shared_ptr<device::PinAnnotationView> viewForAnnotation(
      device::MapView& mapView,
      const std::shared_ptr<device::PointAnnotation>& annotation) override;
  void didChangeDragState(device::MapView& mapView, device::PinAnnotationView& view,
                          device::AnnotationDragState newState,
                          device::AnnotationDragState oldState) override;
  // device::GeoCodeSearchDelegate
  void onGetGeoCodeResult(device::GeoCodeSearch& search, const device::GeoCodeResult& result,
                          int error) override;
  // device::MapLocationServiceDelegate
  void didUpdateUserLocation(device::MapLocationService& service,
                             const device::Location& location) override;
  void didFailToLocateUserWithError(device::MapLocationService& service,
                                    const base::Error& error) override;

 private:
  void initView();
  void startLocationService();
  // Makes the pin at `at` the first time; every result adds it to the map again.
  void placePin(device::Coordinate at);

  std::string city_;
  std::string address_;
  std::weak_ptr<TQShopBaseInfoDetailView> infoView_;
  std::shared_ptr<ui::View> vStatusBar_;
  std::shared_ptr<ui::View> vHead_;
  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<device::MapView> mapView_;
  std::shared_ptr<device::GeoCodeSearch> searcher_;
  std::shared_ptr<device::MapLocationService> locService_;
  std::shared_ptr<device::PointAnnotation> pointAnnotation_;
  std::optional<std::string> latitude_;
  std::optional<std::string> longtitude_;
};
