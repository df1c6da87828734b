#pragma once
// The one place that asks where the device is: runs the map package's location service until a
// usable position arrives, then either hands the raw position over (navigation) or turns it into a
// city of the region database by reverse geocoding (the city picker), optionally remembering it as
// the located city. Every start answers in its own way: a later city request is never swallowed
// by a position block an earlier start left behind.

#include <functional>
#include <memory>
#include <optional>

#include "platform/base/error.h"
#include "platform/base/object.h"
#include "platform/device/map.h"

struct TQCityModel;

class KZLocationHelperDelegate {
 public:
  virtual ~KZLocationHelperDelegate() = default;
  // The city on success; the error (its domain the message for the user) on failure.
  virtual void onKZLocationFinishedLoading(bool success, std::shared_ptr<TQCityModel> city,
                                           const std::optional<base::Error>& error) = 0;
};

class KZLocationHelper : public base::Object,
                         public device::MapLocationServiceDelegate,
                         public device::GeoCodeSearchDelegate {
  QV_CLASS(KZLocationHelper, base::Object)

 public:
  using CityBlock = std::function<void(bool success, std::shared_ptr<TQCityModel> city,
                                       const std::optional<base::Error>& error)>;
  using CoordinatesBlock =
      std::function<void(bool success, std::optional<device::Location> location,
                         const std::optional<base::Error>& error)>;

  static constexpr const char* kPositionFailedDomain = "经纬度获取失败";
  static constexpr long kPositionFailedCode = -100;
  static constexpr const char* kGeocodeFailedDomain = "经纬度转换地址失败";
  // Reverse geocoding named a city the region database does not know.
  static constexpr long kUnknownCityCode = 5;
  // The map package refused to start reverse geocoding (not started with its key).
  static constexpr long kGeocodeNotStartedCode = device::kMapSearchNotFound;
  // Save type that stores the city found as the located city.
  static constexpr unsigned kSaveLocatedCity = 1;

  static std::shared_ptr<KZLocationHelper> shareLocationHelper();

  // City requests, answered to the delegate (else the block) with a city or a failure.
  void getLocationWithSaveType(unsigned saveType);
  void getLocation() { getLocationWithSaveType(0); }
  void getLocationWithBlock(CityBlock block);
  // A raw position (BD-09) or a failure, answered once to the block.
  void getLocationCoordinatesWithBlock(CoordinatesBlock block);
  void stopLocation();

  void setDelegate(std::weak_ptr<KZLocationHelperDelegate> delegate) {
    delegate_ = std::move(delegate);
  }
  unsigned saveType() const { return saveType_; }

  // device::MapLocationServiceDelegate
  void didUpdateUserLocation(device::MapLocationService& service,
                             const device::Location& location) override;
  void didFailToLocateUserWithError(device::MapLocationService& service,
                                    const base::Error& error) override;
  // device::GeoCodeSearchDelegate
  void onGetReverseGeoCodeResult(device::GeoCodeSearch& search,
                                 const device::ReverseGeoCodeResult& result, int error) override;

 private:
  void start();
  void answerCity(std::shared_ptr<TQCityModel> city);
  void answerFailure(const base::Error& error);

  std::shared_ptr<device::MapPackage> package_;
  std::shared_ptr<device::MapLocationService> locationService_;
  std::shared_ptr<device::GeoCodeSearch> geoCode_;
  unsigned saveType_ = 0;
  std::weak_ptr<KZLocationHelperDelegate> delegate_;
  CityBlock block_;
  CoordinatesBlock coordinatesBlock_;
};
