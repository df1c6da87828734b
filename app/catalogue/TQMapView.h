#pragma once
// The shop's map page: a screen of the view stack showing one shop as a purple pin on the map
// package's map, under a top bar whose right button hands the shop over to an outside map
// application for driving directions. The page is its map's delegate and supplies the pin.
//
//   auto page = TQMapView::create(navigator->vMain()->bounds(), businessInfo);
//   navigator->openView(page, 1, 0);

#include <memory>

#include "app/uikit/TQView.h"
#include "platform/device/location.h"
#include "platform/device/map_view.h"

class NavigationHelper;
class TQTopBar;
struct TQBusinessInfoModel;

class TQMapView : public TQView, public device::MapViewDelegate {
  QV_CLASS(TQMapView, TQView)

 public:
  static constexpr const char* kPinReuseIdentifier = "renameMark";
  static constexpr int kPinColor = 2;
  static constexpr double kMinZoomLevel = 12;
  static constexpr int kToastSeconds = 2;

  // initWithFrame:withBusinessInfo: (no information: a shop without name, address or position).
  static std::shared_ptr<TQMapView> create(
      const ui::Rect& frame = {}, std::shared_ptr<TQBusinessInfoModel> businessInfo = nullptr);
  explicit TQMapView(std::shared_ptr<TQBusinessInfoModel> businessInfo);
  void initWithFrame(const ui::Rect& frame) override;

  const std::shared_ptr<TQBusinessInfoModel>& mBusinessInfo() const { return mBusinessInfo_; }
  device::Coordinate lc2DEnd() const { return lc2DEnd_; }
  const std::shared_ptr<TQTopBar>& tbTop() const { return tbTop_; }
  const std::shared_ptr<device::MapView>& mapView() const { return mapView_; }
  // The hand-off under way, replaced by each new one.
  const std::shared_ptr<NavigationHelper>& navigation() const { return navigation_; }

  void viewWillShow(bool animated) override;
  void viewWillHide(bool animated) override;

  void onClickBackBtn();
  void onClickNavBtn();
  std::shared_ptr<device::PinAnnotationView> viewForAnnotation(
      device::MapView& mapView,
      const std::shared_ptr<device::PointAnnotation>& annotation) override;

 private:
  void initTitleView();
  void initMapView();

  std::shared_ptr<TQBusinessInfoModel> mBusinessInfo_;
  device::Coordinate lc2DEnd_;
  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<device::MapView> mapView_;
  std::shared_ptr<NavigationHelper> navigation_;
};
