// Working copies of the shipped databases and look-ups in them, through the application's
// instance. The catalogue "Cars" lives in "Config", the favourites database "Cache" in "Data".

#include "app/core/session/TQAreaModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/records/TQCarDetailInfoModel.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/records/TQFavoritesModel.h"
#include "app/records/TQFilterItemModel.h"

namespace {
// Forwards path look-ups and selects to the application's shared cache manager, so callers need no
// instance of their own. The selects narrow step by step: selectFrome fixes the database,
// selectFromConfigDB and selectFromCacheDB fix the folder, and selectFromCacheFolder passes the
// query on. Results, including nullopt, are returned unchanged.
std::shared_ptr<TQCacheManager> shared() { return TQCacheManager::sharedCacheManagerForApp(); }
}  // namespace

std::optional<std::string> TQCacheManager::cacheDbPathForResource(const std::string& dbName) {
  // The KZCacheManager:: qualifier picks the base class's function; without it the name would
  // resolve to this class's own function, which would call itself endlessly.
  return shared()->KZCacheManager::cacheDbPathForResource(dbName);
}

std::optional<std::string> TQCacheManager::cacheConfigDbPathForResource(const std::string& dbName) {
  return shared()->KZCacheManager::cacheConfigDbPathForResource(dbName);
}

std::optional<std::string> TQCacheManager::cacheDbPathForResource(const std::string& dbName,
                                                                  const std::string& folder) {
  return shared()->KZCacheManager::cacheDbPathForResource(dbName, folder);
}

std::optional<std::vector<KZDatabaseHelper::Row>> TQCacheManager::selectFromCacheFolder(
    const std::string& folder, const std::string& dbName, const std::string& table,
    const std::string& column, const std::string& value) {
  // The three narrower selects all end here, so a change to this call affects each of them.
  return shared()->KZCacheManager::selectFromCacheFolder(folder, dbName, table, column, value);
}

std::optional<std::vector<KZDatabaseHelper::Row>> TQCacheManager::selectFromCacheDB(
    const std::string& dbName, const std::string& table, const std::string& column,
    const std::string& value) {
  return selectFromCacheFolder(kDataDir, dbName, table, column, value);
}

std::optional<std::vector<KZDatabaseHelper::Row>> TQCacheManager::selectFromConfigDB(
    const std::string& dbName, const std::string& table, const std::string& column,
    const std::string& value) {
  return selectFromCacheFolder(kConfigDir, dbName, table, column, value);
}

std::optional<std::vector<KZDatabaseHelper::Row>> TQCacheManager::selectFrome(
    const std::string& table, const std::string& column, const std::string& value) {
  // A query for table T, column C and value V becomes a select with kConfigDir, "Cars", T, C and
  // V.
  return selectFromConfigDB("Cars", table, column, value);
}
