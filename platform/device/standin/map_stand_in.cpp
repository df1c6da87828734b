/*
 * Simulates a map package: a location service that follows the shared simulated position, and
 * address searches answered from the city table. The package speaks BD-09 while the position and
 * the table are treated as WGS-84, so coordinates are converted on the way in and out. Searches
 * are refused until the package has started. Results and errors reach the delegates through tasks
 * on the main loop, which are dropped once the package is gone.
 */
#include "platform/device/standin/map_stand_in.h"

#include <cstdio>

#include "platform/base/run_loop.h"
#include "platform/device/city_table.h"
#include "platform/device/map_coordinates.h"
#include "platform/device/standin/location_stand_in.h"
#include "platform/device/standin/stand_ins.h"

namespace device {
namespace {

// A shift of up to ±0.02° fixed by the text (FNV-1a), the same on every run.
Coordinate shiftFor(const std::string& text) {
  unsigned long long hash = 1469598103934665603ull;
  // Bytes are taken as unsigned: where char is signed, those of Chinese text would be negative and
  // change the hash. Overflow wraps, as unsigned arithmetic defines.
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  // Maps the remainder 0 to 2000 onto -1 to 1: 500 gives -0.5, a shift of -0.01 degrees.
  auto unit = [](unsigned long long bits) {
    return static_cast<double>(bits % 2001) / 1000.0 - 1.0;
  };
  // Longitude uses higher bits of the hash, so that it does not simply repeat the latitude shift.
  return {0.02 * unit(hash), 0.02 * unit(hash >> 20)};
}

// Needs a shared_ptr owner for its queued tasks, and registration as a listener to hear of moves;
// createLocationService provides both.
class LocationServiceStandIn final : public MapLocationService,
                                     public PositionListener,
                                     public std::enable_shared_from_this<LocationServiceStandIn> {
 public:
  explicit LocationServiceStandIn(MapStandIn& package) : package_(package) {}

  void setDelegate(std::weak_ptr<MapLocationServiceDelegate> delegate) override {
    delegate_ = std::move(delegate);
  }
  void setDistanceFilter(double metres) override { distanceFilter_ = metres; }
  void setDesiredAccuracy(double /*metres*/) override {}

  void startUserLocationService() override {
    running_ = true;
    auto& location = StandIns::location();
    // Unlike a location manager, this service asks for permission itself. Returning here leaves
    // the first delivery to authorizationChanged.
    if (location.authorizationStatus() == AuthorizationStatus::NotDetermined) {
      location.requestAuthorization(false);
      return;  // the answer arrives as an authorisation change
    }
    if (!location.mayLocate()) {
      later([](LocationServiceStandIn& self) { self.fail(denied()); });
    } else if (location.position()) {
      later([position = *location.position()](LocationServiceStandIn& self) {
        self.deliver(position, true);
      });
    }
  }
  void stopUserLocationService() override { running_ = false; }

  void locationsDelivered(const std::vector<Location>& locations) override {
    if (locations.empty()) return;
    // Only the newest location of a batch is passed on, and an empty batch is ignored.
    later([location = locations.back()](LocationServiceStandIn& self) {
      self.deliver(location, false);
    });
  }
  void locationFailed(const base::Error& error) override {
    later([error](LocationServiceStandIn& self) { self.fail(error); });
  }
  void authorizationChanged(AuthorizationStatus status) override {
    later([status](LocationServiceStandIn& self) {
      auto position = StandIns::location().position();
      if (!isAuthorized(status)) {
        self.fail(denied());
      } else if (position && !self.last_) {
        self.deliver(*position, true);
      }
    });
  }

 private:
  static base::Error denied() {
    return base::Error(kLocationErrorDomain, kLocationErrorDenied, "定位服务未授权");
  }

  void later(std::function<void(LocationServiceStandIn&)> task) {
    package_.post([weak = weak_from_this(), task = std::move(task)] {
      if (auto self = weak.lock()) task(*self);
    });
  }
  void deliver(Location location, bool first) {
    // Repeated when the task runs, because the service may have been stopped or permission lost
    // since it was queued.
    if (!running_ || !StandIns::location().mayLocate()) return;
    if (!first && distanceFilter_ > 0 && last_ &&
        distanceMetres(last_->coordinate, location.coordinate) < distanceFilter_) {
      return;
    }
    // Stored before the conversion, so that the filter compares two WGS-84 points. Keeping the
    // BD-09 point would add the offset between the two systems to every distance.
    last_ = location;
    location.coordinate = wgs84ToBd09(location.coordinate);
    if (auto delegate = delegate_.lock()) delegate->didUpdateUserLocation(*this, location);
  }
  void fail(const base::Error& error) {
    if (!running_) return;
    if (auto delegate = delegate_.lock()) delegate->didFailToLocateUserWithError(*this, error);
  }

  MapStandIn& package_;
  std::weak_ptr<MapLocationServiceDelegate> delegate_;
  double distanceFilter_ = kDistanceFilterNone;
  bool running_ = false;
  std::optional<Location> last_;  // WGS-84
};

// Works out the result during the call and queues only the delegate's callback, so later changes
// to the search error do not affect a search already made.
class GeoCodeSearchStandIn final : public GeoCodeSearch,
                                   public std::enable_shared_from_this<GeoCodeSearchStandIn> {
 public:
  explicit GeoCodeSearchStandIn(MapStandIn& package) : package_(package) {}

  void setDelegate(std::weak_ptr<GeoCodeSearchDelegate> delegate) override {
    delegate_ = std::move(delegate);
  }

  // The return value says whether the search was accepted. A city that is not found still returns
  // true, and the error goes to the delegate.
  bool geoCode(const std::string& city, const std::string& address) override {
    if (!package_.isStarted() || address.empty()) return false;
    package_.recordSearch("geo " + city + "|" + address);
    GeoCodeResult result;
    int error = package_.searchError().value_or(kMapSearchNoError);
    auto found = CityTable::shared().named(city + address);
    if (!error && found) {
      // Addresses in one city would otherwise all land on its centre. The shift is added in WGS-84
      // and the sum converted afterwards.
      Coordinate shift = shiftFor(address);
      result.location = wgs84ToBd09(
          {found->centre.latitude + shift.latitude, found->centre.longitude + shift.longitude});
      result.address = address;
    } else if (!error) {
      error = kMapSearchNotFound;
    }
    later([result, error](GeoCodeSearchStandIn& self, GeoCodeSearchDelegate& d) {
      d.onGetGeoCodeResult(self, result, error);
    });
    return true;
  }

  bool reverseGeoCode(Coordinate location) override {
    if (!package_.isStarted()) return false;
    char search[64];
    std::snprintf(search, sizeof search, "reverse %.3f,%.3f", location.latitude,
                  location.longitude);
    package_.recordSearch(search);
    ReverseGeoCodeResult result;
    result.location = location;
    int error = package_.searchError().value_or(kMapSearchNoError);
    // The caller's point is BD-09, so it is converted for the lookup, while the result returns it
    // unchanged.
    auto found = CityTable::shared().nearest(bd09ToWgs84(location));
    if (!error && found) {
      result.addressDetail.province = found->province;
      result.addressDetail.city = found->name;
      // Avoids doubling the name where province and city are the same: 北京市 stays 北京市, not 北京市北京市.
      result.address = found->province == found->name ? found->name : found->province + found->name;
    } else if (!error) {
      error = kMapSearchNotFound;
    }
    later([result, error](GeoCodeSearchStandIn& self, GeoCodeSearchDelegate& d) {
      d.onGetReverseGeoCodeResult(self, result, error);
    });
    return true;
  }

 private:
  void later(std::function<void(GeoCodeSearchStandIn&, GeoCodeSearchDelegate&)> task) {
    package_.post([weak = weak_from_this(), task = std::move(task)] {
      auto self = weak.lock();
      if (!self) return;
      // Both strong pointers last until the callback returns, so the delegate may let go of the
      // search from inside it.
      if (auto delegate = self->delegate_.lock()) task(*self, *delegate);
    });
  }

  MapStandIn& package_;
  std::weak_ptr<GeoCodeSearchDelegate> delegate_;
};

}  // namespace

MapStandIn::MapStandIn() = default;

MapStandIn::~MapStandIn() { *alive_ = false; }

bool MapStandIn::start(const std::string& accessKey) {
  // An empty key is refused and leaves a key from an earlier start in place.
  if (accessKey.empty()) return false;
  accessKey_ = accessKey;
  return true;
}

std::shared_ptr<MapLocationService> MapStandIn::createLocationService() {
  auto service = std::make_shared<LocationServiceStandIn>(*this);
  StandIns::location().addListener(service);
  return service;
}

std::shared_ptr<GeoCodeSearch> MapStandIn::createGeoCodeSearch() {
  return std::make_shared<GeoCodeSearchStandIn>(*this);
}

void MapStandIn::post(std::function<void()> task) {
  // The flag is captured by shared pointer, so it can still be read after the package is
  // destroyed.
  base::RunLoop::main().post([alive = alive_, task = std::move(task)] {
    if (*alive) task();
  });
}

}  // namespace device
