#pragma once
// The map package: started once with its access key; a location service, forward and reverse
// geocoding, and the map view (map_view.h). Its coordinates are BD-09, the package's own offset
// of the Chinese map grid; its callbacks run on the main loop.

#include <memory>
#include <string>

#include "platform/base/error.h"
#include "platform/device/location.h"

namespace device {

inline constexpr int kMapSearchNoError = 0;
inline constexpr int kMapSearchNotFound = 4;
inline constexpr int kMapSearchNetworkError = 6;

struct MapAddressDetail {
  std::string province;
  std::string city;  // "广州市"
  std::string district;
  std::string streetName;
  std::string streetNumber;
};

struct GeoCodeResult {
  Coordinate location;  // BD-09
  std::string address;
};

struct ReverseGeoCodeResult {
  Coordinate location;  // BD-09
  std::string address;
  MapAddressDetail addressDetail;
};

class GeoCodeSearch;

class GeoCodeSearchDelegate {
 public:
  virtual ~GeoCodeSearchDelegate() = default;
  virtual void onGetGeoCodeResult(GeoCodeSearch& /*search*/, const GeoCodeResult& /*result*/,
                                  int /*error*/) {}
  virtual void onGetReverseGeoCodeResult(GeoCodeSearch& /*search*/,
                                         const ReverseGeoCodeResult& /*result*/, int /*error*/) {}
};

class GeoCodeSearch {
 public:
  virtual ~GeoCodeSearch() = default;
  // Held weakly.
  virtual void setDelegate(std::weak_ptr<GeoCodeSearchDelegate> delegate) = 0;
  // Looks `address` up within `city`; false when the search cannot start (package not started,
  // empty address), in which case no callback follows.
  virtual bool geoCode(const std::string& city, const std::string& address) = 0;
  virtual bool reverseGeoCode(Coordinate location) = 0;
};

class MapLocationService;

class MapLocationServiceDelegate {
 public:
  virtual ~MapLocationServiceDelegate() = default;
  // The user's position, BD-09.
  virtual void didUpdateUserLocation(MapLocationService& /*service*/,
                                     const Location& /*location*/) {}
  virtual void didFailToLocateUserWithError(MapLocationService& /*service*/,
                                            const base::Error& /*error*/) {}
};

class MapLocationService {
 public:
  virtual ~MapLocationService() = default;
  // Held weakly.
  virtual void setDelegate(std::weak_ptr<MapLocationServiceDelegate> delegate) = 0;
  virtual void setDistanceFilter(double metres) = 0;
  virtual void setDesiredAccuracy(double metres) = 0;
  // Asks the system for permission when needed; failures come with the location error codes.
  virtual void startUserLocationService() = 0;
  virtual void stopUserLocationService() = 0;
};

class MapPackage {
 public:
  virtual ~MapPackage() = default;
  // Registers the access key; false for an empty key.
  virtual bool start(const std::string& accessKey) = 0;
  virtual bool isStarted() const = 0;
  virtual std::shared_ptr<MapLocationService> createLocationService() = 0;
  virtual std::shared_ptr<GeoCodeSearch> createGeoCodeSearch() = 0;
  // The application's trips to the background and back, which pause the map's drawing.
  virtual void applicationWillEnterBackground() = 0;
  virtual void applicationDidEnterForeground() = 0;
};

}  // namespace device
