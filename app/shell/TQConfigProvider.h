#pragma once
// The online configuration. Here: the page-address model in use.

#include <memory>
#include <optional>
#include <string>

#include "platform/base/object.h"

class APIHelper;
struct TQDynamicDomainModel;

class TQConfigProvider : public base::Object {
  QV_CLASS(TQConfigProvider, base::Object)

 public:
  // The cache entry (in "Config") of the page-address model the server last sent.
  static constexpr const char* kDynamicDomainCacheKey = "kCacheDynamicDomain";

  static std::shared_ptr<TQConfigProvider> sharedProvider();

  // The stored page-address model, else one with the built-in addresses; read once and kept.
  std::shared_ptr<TQDynamicDomainModel> domainModel();

  // Start-up database chores
  // The working copy of the car catalogue (cache folder "Config"), copied from the shipped one
  // when missing; none when that copy cannot be made.
  static std::optional<std::string> cacheConfigDbPathForCars();
  // Asks for the specs added after the highest one the working copy holds and appends the
  // answer's brands, series and specs to it in one transaction. Returns at once.
  void updateCarsDB();
  // Brings the favourites table to its current columns, then gives the favourites of the old
  // local database to the signed-in user, once: the flag is set only when every one of them is
  // stored or was there already.
  static void importOldFavourates();

 private:
  // The catalogue update's request, made on first use and kept.
  std::shared_ptr<APIHelper> apiUpdateCar_;

 private:
  std::shared_ptr<TQDynamicDomainModel> domainModel_;
};
