#pragma once
// The Linux location services: one simulated position of the device that every started location
// manager (and the map package's location service) follows, the application's permission with the
// user's answer to the question, and geocoding from the city table. Hooks move the device, refuse
// permission, switch location services off and fail requests; deliveries reach the delegates on
// the main loop.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/location.h"

namespace device {

// Follows the simulated position; implemented by the stand-ins' managers and location services.
class PositionListener {
 public:
  virtual ~PositionListener() = default;
  // Called on the main thread for every delivery the hooks make.
  virtual void locationsDelivered(const std::vector<Location>& locations) = 0;
  virtual void locationFailed(const base::Error& error) = 0;
  virtual void authorizationChanged(AuthorizationStatus status) = 0;
};

class LocationStandIn final : public LocationServices {
 public:
  LocationStandIn();
  ~LocationStandIn() override;

  // LocationServices
  bool locationServicesEnabled() const override;
  AuthorizationStatus authorizationStatus() const override;
  std::shared_ptr<LocationManager> createManager() override;
  std::shared_ptr<Geocoder> createGeocoder() override;

  // ---- Hooks ----
  // Moves the device: started managers with permission receive the new location.
  void moveTo(Coordinate coordinate, double horizontalAccuracy = 65);
  // Delivers these locations as they are (none, invalid accuracy, several) to started managers.
  void deliverLocations(const std::vector<Location>& locations);
  // Started managers fail with `error`.
  void failLocation(const base::Error& error);
  // Forgets the position: managers wait for one.
  void clearPosition();
  // The user refuses location now (as in the system settings): status Denied, started managers fail
  // with kLocationErrorDenied.
  void refusePermission();
  void setAuthorizationStatus(AuthorizationStatus status);
  // The user's answer when the application asks for permission (allowed by default).
  void setUserAllowsLocation(bool allows);
  void setServicesEnabled(bool enabled);
  // Geocoding fails with `error` (the network is down, say) until cleared.
  void setGeocodingFailure(std::optional<base::Error> error);

  std::optional<Location> position() const { return position_; }
  // What the application asked: "always" / "whenInUse" per request, and geocoding queries
  // ("reverse 39.904200,116.407400", "forward 北京市朝阳区").
  const std::vector<std::string>& authorizationRequests() const { return authorizationRequests_; }
  const std::vector<std::string>& geocodingRequests() const { return geocodingRequests_; }
  // Whether a listener may receive positions now.
  bool mayLocate() const;

  // For the stand-ins' own objects.
  void addListener(std::weak_ptr<PositionListener> listener);
  void requestAuthorization(bool always);
  std::optional<base::Error> geocodingFailure() const { return geocodingFailure_; }
  void recordGeocoding(std::string request) { geocodingRequests_.push_back(std::move(request)); }
  // Runs `task` on the main loop unless this stand-in is gone by then.
  void post(std::function<void()> task);

 private:
  template <typename Call>
  void toListeners(Call call);

  bool enabled_ = true;
  AuthorizationStatus status_ = AuthorizationStatus::NotDetermined;
  bool userAllows_ = true;
  std::optional<Location> position_;
  std::optional<base::Error> geocodingFailure_;
  std::vector<std::weak_ptr<PositionListener>> listeners_;
  std::vector<std::string> authorizationRequests_;
  std::vector<std::string> geocodingRequests_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace device
