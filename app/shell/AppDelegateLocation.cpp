// Location at start: one fix, turned into a city of the region database, becomes the current area.

#include <utility>

#include "app/catalogue/TQCityModel.h"
#include "app/core/session/TQAreaModel.h"
#include "app/shell/AppDelegate.h"
#include "platform/base/notification_center.h"
#include "platform/base/timer.h"
#include "platform/device/analytics.h"
#include "platform/device/services.h"

namespace {

// "Always" authorisation exists from this system version on.
constexpr const char* kAlwaysAuthorisationSince = "8";
constexpr std::string_view kCitySuffix = "市";
constexpr const char* kCityWaitEnds = "cityWaitEnds";

// The name without a trailing 市 (the platform's Chinese city names carry it, the database's not).
std::string withoutCitySuffix(std::string name) {
  // The size is in bytes, not characters: in UTF-8 the suffix takes three, so "北京市" shrinks from
  // nine bytes to six.
  if (name.ends_with(kCitySuffix)) name.resize(name.size() - kCitySuffix.size());
  return name;
}

}  // namespace

// Begins a wait that a located city, an unusable fix, a failure or the timer below ends, each
// through endLocatingCity.
void AppDelegate::startLocation() {
  if (!locationManager_) locationManager_ = device::Services::location()->createManager();
  if (device::Services::profile().systemVersionAtLeast(kAlwaysAuthorisationSince)) {
    locationManager_->requestAlwaysAuthorization();
  }
  locationManager_->setDesiredAccuracy(device::kLocationAccuracyBest);
  locationManager_->setDelegate(std::static_pointer_cast<AppDelegate>(self()));
  locationManager_->startUpdatingLocation();
  locatingCity_ = true;
  std::weak_ptr<AppDelegate> weak = weakSelf();
  // Bounds the wait when neither a fix nor the geocoder answers in time. Location updates are not
  // stopped here, so a late answer can still reach locateCity.
  base::performAfterDelay(
      weak, kCityWaitSeconds,
      [weak] {
        if (auto delegate = weak.lock()) delegate->endLocatingCity();
      },
      kCityWaitEnds);
}

// An empty list keeps the manager running for the next delivery; the first list with an entry
// stops it, since one fix is enough.
void AppDelegate::didUpdateLocations(device::LocationManager& manager,
                                     const std::vector<device::Location>& locations) {
  if (locations.empty()) return;
  manager.stopUpdatingLocation();
  const auto& first = locations.front();
  // Negative accuracy marks the coordinates as invalid, so there is nothing to geocode; the
  // current area stays unchanged.
  if (first.horizontalAccuracy < 0) return endLocatingCity();
  if (!geocoder_) geocoder_ = device::Services::location()->createGeocoder();
  std::weak_ptr<AppDelegate> weak = weakSelf();
  geocoder_->reverseGeocodeLocation(first, [weak](const std::vector<device::Placemark>& placemarks,
                                                  const std::optional<base::Error>&) {
    if (auto delegate = weak.lock()) delegate->locateCity(placemarks);
  });
}

// Without a placemark or a place name the current area stays as it was. A named place the database
// lacks is different: it sets the current area to null and empties locationStr_.
void AppDelegate::locateCity(const std::vector<device::Placemark>& placemarks) {
  if (placemarks.empty()) return endLocatingCity();
  const auto& placemark = placemarks.front();
  // The province-level name stands in when the placemark has no locality, as can happen for a city
  // that is itself a province-level unit, such as 上海市.
  const auto& place = placemark.locality ? placemark.locality : placemark.administrativeArea;
  if (!place) return endLocatingCity();
  auto city = TQCityModel::loadModelByCityName(withoutCitySuffix(*place));
  auto area = city ? TQAreaModel::areaModelWithCityid(std::to_string(city->CI)) : nullptr;
  TQAreaModel::setCurrentArea(area);
  locationStr_ = area ? area->cName : std::nullopt;
  if (area && area->pName && !area->pName->empty() && area->cName && !area->cName->empty()) {
    device::Services::analytics()->eventAttributes(
        kCityCheckEvent, {{"province", *area->pName}, {"cityName", *area->cName}});
  }
  // Deferred until the current task is over, so the notification that the wait has ended, posted
  // by endLocatingCity below, goes out ahead of this one.
  base::NotificationCenter::defaultCenter().postAfterCurrentTask(kRefreshLocationNotification);
  endLocatingCity();
}

// Only the displayed text changes to the failure message; the current area is not touched.
void AppDelegate::didFailWithError(device::LocationManager& manager, const base::Error&) {
  manager.stopUpdatingLocation();
  locationStr_ = kLocationFailedText;
  device::Services::analytics()->eventAttributes(
      kCityCheckEvent, {{"province", kUnknownPlaceText}, {"cityName", kUnknownPlaceText}});
  endLocatingCity();
}

// Once only: a late fix after the wait still becomes the current area, and the pages follow it
// through kRefreshLocationNotification.
void AppDelegate::endLocatingCity() {
  // The exchange lets the first caller through and turns the others back: if the timer fires and a
  // fix arrives later, locateCity's call returns here and posts no second end.
  if (!std::exchange(locatingCity_, false)) return;
  // A timer left pending could cut short the wait of a later startLocation.
  base::cancelPreviousPerformRequests(this, kCityWaitEnds);
  base::NotificationCenter::defaultCenter().post(kCityLocatingEndedNotification);
}
