/*
 * Serves one location request at a time per helper and answers it with a raw position or a city.
 * Each request method first sets the save type and both blocks, which drops what the former
 * request left, and then starts the map service. A usable position answers a waiting coordinates
 * block at once; otherwise it goes to reverse geocoding, and the city named there is looked up as
 * a TQCityModel. City answers go to the delegate while it lives and to the block only without one.
 */
#include "app/catalogue/KZLocationHelper.h"

#include "app/catalogue/TQCityModel.h"
#include "platform/device/services.h"

std::shared_ptr<KZLocationHelper> KZLocationHelper::shareLocationHelper() {
  static const std::shared_ptr<KZLocationHelper> helper = std::make_shared<KZLocationHelper>();
  return helper;
}

// Clears both blocks, so the delegate alone can hear the answer. With save type 1 the city is
// stored even when no delegate is left.
void KZLocationHelper::getLocationWithSaveType(unsigned saveType) {
  saveType_ = saveType;
  block_ = nullptr;
  coordinatesBlock_ = nullptr;
  start();
}

void KZLocationHelper::getLocationWithBlock(CityBlock block) {
  // Back to 0, so that a city found for a block is not stored because an earlier request asked for
  // it.
  saveType_ = 0;
  block_ = std::move(block);
  coordinatesBlock_ = nullptr;
  start();
}

void KZLocationHelper::getLocationCoordinatesWithBlock(CoordinatesBlock block) {
  saveType_ = 0;
  block_ = nullptr;
  coordinatesBlock_ = std::move(block);
  start();
}

void KZLocationHelper::start() {
  // The package is the platform's; a new one (a test's fresh stand-in) gets new services.
  auto package = device::Services::map();
  if (package != package_ || !locationService_) {
    package_ = package;
    locationService_ = package ? package->createLocationService() : nullptr;
    // The geocoder came from the former package; the next position that needs one creates it from
    // the new package.
    geoCode_ = nullptr;
  }
  if (!locationService_) return;
  locationService_->setDelegate(
      std::static_pointer_cast<device::MapLocationServiceDelegate>(self()));
  locationService_->startUserLocationService();
}

void KZLocationHelper::stopLocation() {
  if (locationService_) locationService_->stopUserLocationService();
}

void KZLocationHelper::didUpdateUserLocation(device::MapLocationService&,
                                             const device::Location& location) {
  const auto& at = location.coordinate;
  // Zero in either value counts as no position, so only places north of the equator and east of
  // Greenwich pass.
  if (at.latitude <= 0 || at.longitude <= 0) {
    // Locating goes on: a later position may still do.
    answerFailure(base::Error(kPositionFailedDomain, kPositionFailedCode));
    return;
  }
  if (coordinatesBlock_) {
    // Emptied before it is called, so a further position cannot answer it twice and a request
    // started inside the block keeps its own.
    auto block = std::exchange(coordinatesBlock_, nullptr);
    stopLocation();
    block(true, location, std::nullopt);
    return;
  }
  if (!geoCode_) {
    geoCode_ = package_->createGeoCodeSearch();
    geoCode_->setDelegate(std::static_pointer_cast<device::GeoCodeSearchDelegate>(self()));
  }
  if (!geoCode_->reverseGeoCode(at)) {
    // The package could not start the search, so no result will come: answer now.
    stopLocation();
    answerFailure(base::Error(kGeocodeFailedDomain, kGeocodeNotStartedCode));
  }
}

void KZLocationHelper::onGetReverseGeoCodeResult(device::GeoCodeSearch&,
                                                 const device::ReverseGeoCodeResult& result,
                                                 int error) {
  if (error != device::kMapSearchNoError) {
    answerFailure(base::Error(kGeocodeFailedDomain, error));
  } else if (auto city = TQCityModel::cityModelWithLocationCity(result.addressDetail.city);
             city && city->CN && !city->CN->empty()) {
    answerCity(city);
  } else {
    answerFailure(base::Error(kGeocodeFailedDomain, kUnknownCityCode));
  }
  stopLocation();
}

void KZLocationHelper::didFailToLocateUserWithError(device::MapLocationService&,
                                                    const base::Error& error) {
  // Stopped before answering, so a request started from within the answer keeps running.
  stopLocation();
  answerFailure(error);
}

void KZLocationHelper::answerCity(std::shared_ptr<TQCityModel> city) {
  // Stored first, so that whoever hears of the city finds it as the located city.
  if (saveType_ == kSaveLocatedCity) TQCityModel::setCurrentLocationCity(city);
  if (auto delegate = delegate_.lock())
    delegate->onKZLocationFinishedLoading(true, city, std::nullopt);
  else if (block_)
    block_(true, city, std::nullopt);
}

// A city block is kept after a failure: a bad position may be followed by a good one, so the block
// must be ready for more than one call.
void KZLocationHelper::answerFailure(const base::Error& error) {
  if (coordinatesBlock_) {
    // A position request is answered once, failure included; nobody waits for a later fix.
    auto block = std::exchange(coordinatesBlock_, nullptr);
    stopLocation();
    block(false, std::nullopt, error);
    return;
  }
  if (auto delegate = delegate_.lock())
    delegate->onKZLocationFinishedLoading(false, nullptr, error);
  else if (block_)
    block_(false, nullptr, error);
}
