/*
 * Simulates a device position, the location permission and geocoding, and reports to the
 * application through the main loop. LocationStandIn holds the shared state; its hooks change that
 * state and notify weakly held listeners. Each manager turns a notification into a queued task and
 * checks its own running state, the permission and the distance filter when the task runs.
 * Geocoders are not listeners: they look cities up in the table and take one request at a time.
 */
#include "platform/device/standin/location_stand_in.h"

#include <cstdio>
#include <utility>

#include "platform/base/clock.h"
#include "platform/base/run_loop.h"
#include "platform/device/city_table.h"

namespace device {
namespace {

// Tiananmen Square: where the simulated device is until a test or the simulator moves it.
constexpr Coordinate kStartingPoint{39.9087, 116.3975};

base::Error locationDeniedError() {
  return base::Error(kLocationErrorDomain, kLocationErrorDenied, "定位服务未授权");
}

// Must be owned by a shared_ptr, as createManager does: otherwise weak_from_this() is empty and
// queued tasks do nothing. The reference to the services means they must outlive the manager's
// use.
class ManagerStandIn final : public LocationManager,
                             public PositionListener,
                             public std::enable_shared_from_this<ManagerStandIn> {
 public:
  explicit ManagerStandIn(LocationStandIn& services) : services_(services) {}

  void setDelegate(std::weak_ptr<LocationManagerDelegate> delegate) override {
    delegate_ = std::move(delegate);
  }
  void setDesiredAccuracy(double metres) override { accuracy_ = metres; }
  double desiredAccuracy() const override { return accuracy_; }
  void setDistanceFilter(double metres) override { distanceFilter_ = metres; }
  double distanceFilter() const override { return distanceFilter_; }
  void requestAlwaysAuthorization() override { services_.requestAuthorization(true); }
  void requestWhenInUseAuthorization() override { services_.requestAuthorization(false); }

  // Refused permission or disabled services produce an error, a known position a first delivery.
  // With the permission still open, or no position set, the manager stays started and waits; it
  // does not ask for permission itself.
  void startUpdatingLocation() override {
    updating_ = true;
    auto status = services_.authorizationStatus();
    waitingForPermission_ = status == AuthorizationStatus::NotDetermined;
    if (!services_.locationServicesEnabled() || status == AuthorizationStatus::Denied ||
        status == AuthorizationStatus::Restricted) {
      later([](ManagerStandIn& self) { self.fail(locationDeniedError()); });
    } else if (services_.mayLocate() && services_.position()) {
      // The position is copied now, so the first delivery reports where the device was at the
      // start even if it moves before the task runs.
      later([location = *services_.position()](ManagerStandIn& self) {
        self.deliver({location}, true);
      });
    }
  }
  void stopUpdatingLocation() override { updating_ = false; }
  bool isUpdatingLocation() const override { return updating_; }
  std::optional<Location> location() const override { return last_; }

  void locationsDelivered(const std::vector<Location>& locations) override {
    later([locations](ManagerStandIn& self) { self.deliver(locations, false); });
  }
  void locationFailed(const base::Error& error) override {
    later([error](ManagerStandIn& self) { self.fail(error); });
  }
  void authorizationChanged(AuthorizationStatus status) override {
    later([status](ManagerStandIn& self) {
      // The delegate hears of the change even when updates are stopped. It is called first and may
      // stop them itself, which is why `updating_` is read afterwards.
      if (auto delegate = self.delegate_.lock())
        delegate->didChangeAuthorizationStatus(self, status);
      if (!self.updating_) return;
      // Only the first answer after a start made without permission brings the current position. A
      // later change between two authorized states delivers nothing.
      bool waited = std::exchange(self.waitingForPermission_, false);
      if (!isAuthorized(status)) {
        self.fail(locationDeniedError());
      } else if (waited && self.services_.position()) {
        self.deliver({*self.services_.position()}, true);
      }
    });
  }

 private:
  // Queues work so that a delegate is not called from inside start or a hook. The weak pointer
  // lets the manager be released while tasks are waiting.
  void later(std::function<void(ManagerStandIn&)> task) {
    services_.post([weak = weak_from_this(), task = std::move(task)] {
      if (auto self = weak.lock()) task(*self);
    });
  }

  // `first`: the position at start, which the phone always reports whatever the filter.
  void deliver(const std::vector<Location>& locations, bool first) {
    // Checked on delivery as well, since updates may have been stopped or permission withdrawn
    // after the task was queued.
    if (!updating_ || !services_.mayLocate()) return;
    // Distance is measured from the last reported position, not the last received one. With a
    // filter of 100 m, a move of 60 m is dropped, and another 60 m straight on is reported because
    // the total is 120 m.
    if (!first && distanceFilter_ > 0 && last_ && !locations.empty() &&
        distanceMetres(last_->coordinate, locations.back().coordinate) < distanceFilter_) {
      return;
    }
    // An empty list still reaches the delegate but leaves the last known location as it was.
    if (!locations.empty()) last_ = locations.back();
    if (auto delegate = delegate_.lock()) delegate->didUpdateLocations(*this, locations);
  }

  void fail(const base::Error& error) {
    if (!updating_) return;
    if (auto delegate = delegate_.lock()) delegate->didFailWithError(*this, error);
  }

  LocationStandIn& services_;
  std::weak_ptr<LocationManagerDelegate> delegate_;
  double accuracy_ = kLocationAccuracyBest;
  double distanceFilter_ = kDistanceFilterNone;
  bool updating_ = false;
  // Started before the user answered the permission question: the answer starts the updates.
  bool waitingForPermission_ = false;
  std::optional<Location> last_;
};

Placemark placemarkOf(const City& city, const Location& location) {
  Placemark placemark;
  placemark.name = city.name;
  placemark.locality = city.name;
  placemark.administrativeArea = city.province;
  placemark.country = "中国";
  placemark.isoCountryCode = "CN";
  placemark.location = location;
  return placemark;
}

// Holds one pending completion at a time and must be owned by a shared_ptr for its queued tasks to
// find it.
class GeocoderStandIn final : public Geocoder,
                              public std::enable_shared_from_this<GeocoderStandIn> {
 public:
  explicit GeocoderStandIn(LocationStandIn& services) : services_(services) {}

  void reverseGeocodeLocation(const Location& location, Completion completion) override {
    char request[96];
    std::snprintf(request, sizeof request, "reverse %.6f,%.6f", location.coordinate.latitude,
                  location.coordinate.longitude);
    run(request, std::move(completion), [location]() -> std::vector<Placemark> {
      auto city = CityTable::shared().nearest(location.coordinate);
      if (!city) return {};
      return {placemarkOf(*city, location)};
    });
  }

  void geocodeAddressString(const std::string& address, Completion completion) override {
    run("forward " + address, std::move(completion), [address]() -> std::vector<Placemark> {
      auto city = CityTable::shared().named(address);
      if (!city) return {};
      Location location;
      location.coordinate = city->centre;
      location.timestamp = base::now();
      Placemark placemark = placemarkOf(*city, location);
      // The caller's own text replaces the city name, while locality and province still come from
      // the table.
      placemark.name = address;
      return {placemark};
    });
  }

  void cancelGeocode() override {
    if (!pending_) return;
    Completion completion = std::move(pending_);
    // The cancelled request still gets its answer, an error delivered through the main loop rather
    // than from inside this call.
    services_.post([completion] {
      completion({}, base::Error(kLocationErrorDomain, kGeocodeErrorCanceled, "已取消"));
    });
  }

  bool isGeocoding() const override { return static_cast<bool>(pending_); }

 private:
  void run(std::string request, Completion completion,
           std::function<std::vector<Placemark>()> answer) {
    // A request made while another is pending is dropped: it is not recorded and its completion is
    // not called.
    if (pending_ || !completion) return;
    services_.recordGeocoding(std::move(request));
    pending_ = std::move(completion);
    ++generation_;
    services_.post([weak = weak_from_this(), generation = generation_, answer = std::move(answer)] {
      auto self = weak.lock();
      // The generation tells requests apart. If request 1 is cancelled and request 2 started
      // before the loop runs, task 1 finds generation 2 and leaves the new completion to task 2.
      if (!self || !self->pending_ || generation != self->generation_) return;
      Completion completion = std::move(self->pending_);
      // Cleared before the completion is called, so the completion can start the next request.
      self->pending_ = nullptr;
      // Read when the task runs, so a failure set after the request was made still applies to it.
      if (auto failure = self->services_.geocodingFailure()) {
        completion({}, failure);
        return;
      }
      auto placemarks = answer();
      if (placemarks.empty()) {
        completion({},
                   base::Error(kLocationErrorDomain, kGeocodeErrorFoundNoResult, "没有找到结果"));
      } else {
        completion(placemarks, std::nullopt);
      }
    });
  }

  LocationStandIn& services_;
  Completion pending_;
  unsigned generation_ = 0;
};

}  // namespace

LocationStandIn::LocationStandIn() {
  Location start;
  start.coordinate = kStartingPoint;
  start.timestamp = base::now();
  position_ = start;
}

// Queued tasks hold their own reference to the flag, so they can still read it after this object
// is gone.
LocationStandIn::~LocationStandIn() { *alive_ = false; }

bool LocationStandIn::locationServicesEnabled() const { return enabled_; }

AuthorizationStatus LocationStandIn::authorizationStatus() const { return status_; }

std::shared_ptr<LocationManager> LocationStandIn::createManager() {
  auto manager = std::make_shared<ManagerStandIn>(*this);
  // The list keeps a weak pointer, so the caller alone decides how long the manager lives.
  addListener(manager);
  return manager;
}

std::shared_ptr<Geocoder> LocationStandIn::createGeocoder() {
  return std::make_shared<GeocoderStandIn>(*this);
}

bool LocationStandIn::mayLocate() const { return enabled_ && isAuthorized(status_); }

void LocationStandIn::addListener(std::weak_ptr<PositionListener> listener) {
  // Expired listeners are removed here, whenever a new one joins; toListeners merely skips them.
  std::erase_if(listeners_, [](const auto& weak) { return weak.expired(); });
  listeners_.push_back(std::move(listener));
}

template <typename Call>
void LocationStandIn::toListeners(Call call) {
  // Iterates over a copy, so a listener added during a call cannot invalidate the loop.
  auto listeners = listeners_;
  for (auto& weak : listeners) {
    if (auto listener = weak.lock()) call(*listener);
  }
}

void LocationStandIn::post(std::function<void()> task) {
  base::RunLoop::main().post([alive = alive_, task = std::move(task)] {
    if (*alive) task();
  });
}

void LocationStandIn::moveTo(Coordinate coordinate, double horizontalAccuracy) {
  Location location;
  location.coordinate = coordinate;
  location.horizontalAccuracy = horizontalAccuracy;
  location.timestamp = base::now();
  // Stored whatever the permission, so a manager started or authorized later begins from here.
  position_ = location;
  toListeners([&](PositionListener& listener) { listener.locationsDelivered({location}); });
}

// Leaves the stored position alone: a manager started afterwards still begins from the last
// moveTo.
void LocationStandIn::deliverLocations(const std::vector<Location>& locations) {
  toListeners([&](PositionListener& listener) { listener.locationsDelivered(locations); });
}

void LocationStandIn::failLocation(const base::Error& error) {
  toListeners([&](PositionListener& listener) { listener.locationFailed(error); });
}

void LocationStandIn::clearPosition() { position_.reset(); }

void LocationStandIn::refusePermission() { setAuthorizationStatus(AuthorizationStatus::Denied); }

// Listeners are told even when the status is the same as before.
void LocationStandIn::setAuthorizationStatus(AuthorizationStatus status) {
  status_ = status;
  toListeners([&](PositionListener& listener) { listener.authorizationChanged(status); });
}

void LocationStandIn::setUserAllowsLocation(bool allows) { userAllows_ = allows; }

void LocationStandIn::setServicesEnabled(bool enabled) {
  enabled_ = enabled;
  // Switching off fails the started managers at once. Switching on sends nothing, so they wait for
  // the next delivery.
  if (!enabled) failLocation(locationDeniedError());
}

void LocationStandIn::setGeocodingFailure(std::optional<base::Error> error) {
  geocodingFailure_ = std::move(error);
}

void LocationStandIn::requestAuthorization(bool always) {
  // Recorded before the check, so requests made after the answer are listed too.
  authorizationRequests_.push_back(always ? "always" : "whenInUse");
  if (status_ != AuthorizationStatus::NotDetermined) return;
  // The question is on screen until the user answers; the answer arrives on the main loop.
  post([this, always] {
    // An earlier request or a hook may have settled the status since. If "when in use" and then
    // "always" are asked before the loop runs, the first decides and the second changes nothing.
    if (status_ != AuthorizationStatus::NotDetermined) return;
    setAuthorizationStatus(!userAllows_ ? AuthorizationStatus::Denied
                           : always     ? AuthorizationStatus::AuthorizedAlways
                                        : AuthorizationStatus::AuthorizedWhenInUse);
  });
}

}  // namespace device
