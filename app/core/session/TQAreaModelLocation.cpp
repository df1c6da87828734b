// The located area: the area of the city the device was last located in. The catalogue's location
// service keeps that city (a TQCityModel, a class above this layer) under "KCacheLocationCity".

#include "app/core/session/TQAreaModel.h"
#include "app/core/storage/KZCacheManager.h"
#include "platform/base/keyed_archive.h"

std::shared_ptr<TQAreaModel> TQAreaModel::currentLocationArea() {
  auto bytes = KZCacheManager::sharedCacheManagerForApp()->loadCacheWithDirName(
      KZCacheManager::kDataDir, "KCacheLocationCity");
  if (!bytes) return nullptr;
  auto city = base::unarchive<std::shared_ptr<base::Model>>(*bytes);
  if (!city || !*city) return nullptr;
  return areaModelWithModel(city->get());
}
