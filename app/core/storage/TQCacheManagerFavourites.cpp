// The local favourites (purchase list): table Favorite of the working copy of the database
// "Cache" in "Data". Every row belongs to the user who was signed in when it was filed
// (CollectionUserid); every statement is limited to the signed-in user's rows. Values are always
// bound; a missing text goes in as NULL and comes back missing. The statements share one
// connection kept open on the file (see KZDatabaseHelper::keptOpen).

#include <cstdint>
#include <nlohmann/json.hpp>

#include "app/core/session/TQAreaModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/storage/TQFavouritesList.h"
#include "app/records/TQCarDetailInfoModel.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/records/TQFavoritesModel.h"
#include "app/records/TQFilterItemModel.h"
#include "platform/base/file_changes.h"
#include "platform/base/notification_center.h"
#include "platform/base/sandbox.h"

namespace {

constexpr const char* kFavouritesDatabase = "Cache";

// The working copy is looked up (and copied from the bundle when missing) again only after files
// changed or another sandbox opened: the look-up costs more than a statement.
KZDatabaseHelper* favouritesDatabase() {
  static struct {
    std::uint64_t changes = 0;
    unsigned sandbox = 0;
    KZDatabaseHelper* helper = nullptr;
  } found;
  const std::uint64_t changes = base::files::changeCount();
  if (found.helper && found.changes == changes && found.sandbox == base::Sandbox::generation())
    return found.helper;
  found = {changes, base::Sandbox::generation(), nullptr};
  if (auto path = TQCacheManager::cacheDbPathForResource(kFavouritesDatabase))
    found.helper = &KZDatabaseHelper::keptOpen(*path);
  return found.helper;
}

long long signedInUser() { return UserInfoModel::savedUserId(); }

KZDatabaseHelper::Value columnValue(const std::optional<std::string>& value) {
  if (!value) return std::monostate{};
  return *value;
}

KZDatabaseHelper::Value integer(const base::Json& value) { return base::integerValue(value); }

KZDatabaseHelper::Value integerOfText(const std::optional<std::string>& value) {
  return base::integerValueOfText(value.value_or(""));
}

bool run(const std::string& sql, const KZDatabaseHelper::Params& params) {
  auto database = favouritesDatabase();
  return database && database->updataTable(sql, params);
}

void postRefresh() {
  base::NotificationCenter::defaultCenter().post(TQCacheManager::kRefreshCollectionNumNotification);
}

}  // namespace

bool TQCacheManager::saveCarToFavourite(const TQFavoritesModel& f) {
  const bool ok =
      run("INSERT INTO Favorite(ID, Name, CompleteSale, Price, [Image], Mileage, SeriesId, "
          "RegistrationDate, "
          "IsDealer, PublishDate, HasCard, LevelId, IsNewCar, Invoice, CollectionDate, Tips, "
          "CollectionType, "
          "SeriesName, Userid, UserPhone, UserType, UserLocation, UserName, BookPrice, "
          "CollectionUserid) "
          "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
          {columnValue(f.quoteID),
           columnValue(f.name),
           integer(f.completeSale),
           columnValue(f.price),
           columnValue(f.image),
           columnValue(f.mileage),
           integer(f.seriesId),
           columnValue(f.registrationDate),
           integer(f.isDealer),
           columnValue(f.publishDate),
           integer(f.hasCard),
           integer(f.levelId),
           integer(f.isnewcar),
           integer(f.invoice),
           columnValue(f.collectionDate),
           columnValue(f.tips),
           integerOfText(f.collectionType),
           columnValue(f.seriesName),
           integer(f.userid),
           columnValue(f.userPhone),
           columnValue(f.userType),
           columnValue(f.userLocation),
           columnValue(f.userName),
           columnValue(f.bookPrice),
           signedInUser()});
  postRefresh();
  return ok;
}

bool TQCacheManager::deleteCarFromFavourite(const std::string& carId) {
  return run("DELETE FROM Favorite WHERE ID = ? AND CollectionUserid = ?", {carId, signedInUser()});
}

bool TQCacheManager::updateCarFromFavourite(const std::string& carId,
                                            const base::Json& collectionType) {
  const bool ok =
      run("UPDATE Favorite SET CollectionType = ? WHERE ID = ? AND CollectionUserid = ?",
          {base::integerValue(collectionType), carId, signedInUser()});
  postRefresh();
  return ok;
}

bool TQCacheManager::updateCarFromFavourite(const std::string& carId,
                                            const std::string& collectionDate,
                                            const std::string& tips,
                                            const base::Json& collectionType,
                                            const std::string& bookPrice) {
  const bool ok = run(
      "UPDATE Favorite SET CollectionDate = ?, Tips = ?, CollectionType = ?, BookPrice = ? "
      "WHERE ID = ? AND CollectionUserid = ?",
      {collectionDate, tips, base::integerValue(collectionType), bookPrice, carId, signedInUser()});
  postRefresh();
  return ok;
}

TQFavouritesList TQCacheManager::currentFavourites() {
  TQFavouritesList favourites;
  auto database = favouritesDatabase();
  if (!database) return favourites;
  const bool ok = database->forEachRow(
      TQFavouritesList::statement(), {signedInUser()},
      [&](const KZDatabaseHelper::Columns& row) { favourites.append(row); });
  if (!ok) return {};
  return favourites;
}

long long TQCacheManager::favouritesCount(long long collectionType) {
  auto database = favouritesDatabase();
  long long count = 0;
  if (!database) return count;
  const bool ok = database->forEachRow(
      "SELECT count(*) FROM Favorite WHERE CollectionUserid = ? AND CollectionType = ?",
      {signedInUser(), collectionType}, [&](const KZDatabaseHelper::Columns& row) {
        KZDatabaseHelper::Columns::Held counted;
        row.values({&counted, 1});
        count = counted.integer;
      });
  return ok ? count : 0;
}

std::optional<base::Json> TQCacheManager::existInFavourites(const std::string& carId) {
  auto database = favouritesDatabase();
  if (!database) return std::nullopt;
  auto rows = database->querryTable("SELECT * FROM Favorite WHERE ID = ? AND CollectionUserid = ?",
                                    {carId, signedInUser()});
  if (!rows || rows->empty()) return std::nullopt;
  return rows->front();
}

bool TQCacheManager::existInCollectionListWithinFavourites(const std::string& carId) {
  auto database = favouritesDatabase();
  if (!database) return false;
  auto rows = database->querryTable(
      "SELECT * FROM Favorite WHERE ID = ? AND CollectionUserid = ? AND CollectionType = ?",
      {carId, signedInUser(), 0LL});
  return rows && !rows->empty();
}

bool TQCacheManager::upgradeFavouritesDatabase() {
  // Each step brings the table from the version of its place to the next, in a transaction of its
  // own, so that a step that fails is tried again at the next start from where it stopped.
  static const std::vector<std::vector<const char*>> kSteps = {
      {"alter table Favorite add IsNewCar INTEGER", "alter table Favorite add Invoice INTEGER"},
      // A user's rows in Hid order (the row id follows every entry of an index), so that the list,
      // newest first, is read without sorting every row.
      {"CREATE INDEX IF NOT EXISTS FavoriteList ON Favorite (CollectionUserid)"},
  };
  auto database = favouritesDatabase();
  if (!database) return false;
  auto version = database->querryTable("PRAGMA user_version");
  if (!version || version->empty()) return false;
  const long long found = base::integerValue(version->front().value("user_version", base::Json()));
  // A version this application does not know (a later one's) is left as it is.
  if (found < 0 || found >= static_cast<long long>(kSteps.size())) return true;
  if (!database->openOrCreateDatabase()) return false;
  bool ok = true;
  for (size_t step = static_cast<size_t>(found); ok && step < kSteps.size(); ++step) {
    ok = database->beginTransaction();
    for (const char* statement : kSteps[step]) ok = ok && database->insertTable(statement, {}, false);
    ok = ok && database->insertTable("PRAGMA user_version = " + std::to_string(step + 1), {}, false);
    ok = ok ? database->commitTransaction() : (database->rollbackTransaction(), false);
  }
  database->closeDatabase();
  return ok;
}
