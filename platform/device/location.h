#pragma once
// Where the device is: the location manager (permission, accuracy, updates, failures) and the
// geocoder (addresses to places and back). Delegates and completions run on the main loop, never
// inside the call that started them. Coordinates are WGS-84, as the phone's positioning gives them.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/error.h"

namespace device {

struct Coordinate {
  double latitude = 0;
  double longitude = 0;
  bool operator==(const Coordinate&) const = default;
};

struct Location {
  Coordinate coordinate;
  double altitude = 0;
  // Radius of uncertainty in metres; negative means the location is invalid.
  double horizontalAccuracy = 65;
  double verticalAccuracy = 10;
  double timestamp = 0;  // seconds since 1970
};

enum class AuthorizationStatus {
  NotDetermined,
  Restricted,
  Denied,
  AuthorizedAlways,
  AuthorizedWhenInUse
};

inline bool isAuthorized(AuthorizationStatus status) {
  return status == AuthorizationStatus::AuthorizedAlways ||
         status == AuthorizationStatus::AuthorizedWhenInUse;
}

// Desired accuracies and the "no filter" distance, in metres.
inline constexpr double kLocationAccuracyBest = -1;
inline constexpr double kLocationAccuracyNearestTenMeters = 10;
inline constexpr double kLocationAccuracyHundredMeters = 100;
inline constexpr double kLocationAccuracyKilometer = 1000;
inline constexpr double kDistanceFilterNone = -1;

inline constexpr const char* kLocationErrorDomain = "kCLErrorDomain";
inline constexpr long kLocationErrorLocationUnknown = 0;
inline constexpr long kLocationErrorDenied = 1;
inline constexpr long kLocationErrorNetwork = 2;
inline constexpr long kGeocodeErrorFoundNoResult = 8;
inline constexpr long kGeocodeErrorCanceled = 10;

class LocationManager;

class LocationManagerDelegate {
 public:
  virtual ~LocationManagerDelegate() = default;
  // The newest location is the last.
  virtual void didUpdateLocations(LocationManager& /*manager*/,
                                  const std::vector<Location>& /*locations*/) {}
  virtual void didFailWithError(LocationManager& /*manager*/, const base::Error& /*error*/) {}
  virtual void didChangeAuthorizationStatus(LocationManager& /*manager*/,
                                            AuthorizationStatus /*status*/) {}
};

class LocationManager {
 public:
  virtual ~LocationManager() = default;
  // Held weakly, as the phone's delegates are.
  virtual void setDelegate(std::weak_ptr<LocationManagerDelegate> delegate) = 0;
  virtual void setDesiredAccuracy(double metres) = 0;
  virtual double desiredAccuracy() const = 0;
  virtual void setDistanceFilter(double metres) = 0;
  virtual double distanceFilter() const = 0;
  // Asks the user once, while the status is not determined; the answer reaches every manager's
  // delegate as an authorisation change.
  virtual void requestAlwaysAuthorization() = 0;
  virtual void requestWhenInUseAuthorization() = 0;
  // Updates start once permission is given; with permission refused (or location services off) the
  // delegate is told the failure kLocationErrorDenied.
  virtual void startUpdatingLocation() = 0;
  virtual void stopUpdatingLocation() = 0;
  virtual bool isUpdatingLocation() const = 0;
  // The last location delivered, if any.
  virtual std::optional<Location> location() const = 0;
};

struct Placemark {
  std::string name;
  std::optional<std::string> locality;            // the city: "广州市"
  std::optional<std::string> administrativeArea;  // the province: "广东省" ("北京市" for Beijing)
  std::optional<std::string> subLocality;
  std::optional<std::string> thoroughfare;
  std::string country;
  std::string isoCountryCode;
  Location location;
};

class Geocoder {
 public:
  using Completion = std::function<void(const std::vector<Placemark>& placemarks,
                                        const std::optional<base::Error>& error)>;
  virtual ~Geocoder() = default;
  // One request at a time; a request while another runs is refused (completion not called).
  virtual void reverseGeocodeLocation(const Location& location, Completion completion) = 0;
  virtual void geocodeAddressString(const std::string& address, Completion completion) = 0;
  // The running request ends with kGeocodeErrorCanceled.
  virtual void cancelGeocode() = 0;
  virtual bool isGeocoding() const = 0;
};

// The system's location services: switch, the application's permission, and their objects.
class LocationServices {
 public:
  virtual ~LocationServices() = default;
  virtual bool locationServicesEnabled() const = 0;
  virtual AuthorizationStatus authorizationStatus() const = 0;
  virtual std::shared_ptr<LocationManager> createManager() = 0;
  virtual std::shared_ptr<Geocoder> createGeocoder() = 0;
};

}  // namespace device
