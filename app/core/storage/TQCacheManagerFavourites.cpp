// The local favourites (purchase list): table Favorite of the working copy of the database
// "Cache" in "Data". Every row belongs to the user who was signed in when it was filed
// (CollectionUserid); every statement is limited to the signed-in user's rows. Values are always
// bound; a missing text goes in as NULL and comes back missing. The statements share one
// connection kept open on the file (see KZDatabaseHelper::keptOpen).

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <string_view>
#include <nlohmann/json.hpp>

#include "app/core/session/TQAreaModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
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

KZDatabaseHelper::Value text(const std::optional<std::string>& value) {
  if (!value) return std::monostate{};
  return *value;
}

KZDatabaseHelper::Value integer(const base::Json& value) { return base::integerValue(value); }

KZDatabaseHelper::Value integerOfText(const std::optional<std::string>& value) {
  return base::integerValueOfText(value.value_or(""));
}

// A price or mileage as it is mostly filed, "9.8" or "12.50": a sign, an integer part without
// leading zeros, up to two decimals and at most 15 digits in all, which a double keeps exactly.
// Such a text is its own "%.2f" once its decimals are padded; none, when the value is not one.
std::optional<std::string> paddedDecimals(std::string_view value) {
  constexpr size_t kExactDigits = 15;
  const size_t sign = !value.empty() && value.front() == '-' ? 1 : 0;
  const size_t point = std::min(value.find('.'), value.size());
  const std::string_view whole = value.substr(sign, point - sign);
  const std::string_view decimals = value.substr(std::min(point + 1, value.size()));
  const auto digits = [](std::string_view part) {
    return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (whole.empty() || (whole.size() > 1 && whole.front() == '0') || !digits(whole) ||
      !digits(decimals) || decimals.size() > 2 || (point < value.size() && decimals.empty()) ||
      whole.size() + decimals.size() > kExactDigits) {
    return std::nullopt;
  }
  std::string padded;
  padded.reserve(point + 3);
  padded.append(value.substr(0, point)).push_back('.');
  padded.append(decimals).append(2 - decimals.size(), '0');
  return padded;
}

// As "%.2f" writes it.
std::string twoDecimals(std::string_view value) {
  if (auto padded = paddedDecimals(value)) return std::move(*padded);
  char buffer[400];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, base::doubleValueOfText(value),
                                 std::chars_format::fixed, 2);
  return std::string(buffer, end.ptr);
}

// How the list's columns fill an entry, as TQFavoritesModel::initWithJson maps a row, read in
// place rather than through a row of JSON: a list of a thousand cars is read on the main thread.
// The number fields take an integer as SQLite holds it, so that no text is made of it. IsNewCar
// and Invoice are not read: both come back as 0.
using TextField = std::optional<std::string> TQFavoritesModel::*;
using NumberField = base::Json TQFavoritesModel::*;
struct FavouriteColumn {
  const char* name;
  TextField text = nullptr;
  NumberField number = nullptr;
  bool decimals = false;  // a price or mileage, read back with two decimals
};
const FavouriteColumn kFavouriteColumns[] = {
    {"Hid", &TQFavoritesModel::hid},
    {"ID", &TQFavoritesModel::quoteID},
    {"Name", &TQFavoritesModel::name},
    {"CompleteSale", nullptr, &TQFavoritesModel::completeSale},
    {"Price", &TQFavoritesModel::price, nullptr, true},
    {"Image", &TQFavoritesModel::image},
    {"Mileage", &TQFavoritesModel::mileage, nullptr, true},
    {"SeriesId", nullptr, &TQFavoritesModel::seriesId},
    {"RegistrationDate", &TQFavoritesModel::registrationDate},
    {"IsDealer", nullptr, &TQFavoritesModel::isDealer},
    {"PublishDate", &TQFavoritesModel::publishDate},
    {"HasCard", nullptr, &TQFavoritesModel::hasCard},
    {"LevelId", nullptr, &TQFavoritesModel::levelId},
    {"CollectionDate", &TQFavoritesModel::collectionDate},
    {"Tips", &TQFavoritesModel::tips},
    {"CollectionType", &TQFavoritesModel::collectionType},
    {"SeriesName", &TQFavoritesModel::seriesName},
    {"Userid", nullptr, &TQFavoritesModel::userid},
    {"UserPhone", &TQFavoritesModel::userPhone},
    {"UserType", &TQFavoritesModel::userType},
    {"UserLocation", &TQFavoritesModel::userLocation},
    {"UserName", &TQFavoritesModel::userName},
    {"BookPrice", &TQFavoritesModel::bookPrice},
};

// The signed-in user's favourites, newest first, with the columns above in their order. The index
// FavoriteList gives a user's rows in Hid order, so they are not sorted.
const std::string& listStatement() {
  static const std::string statement = [] {
    std::string sql = "SELECT ";
    for (const auto& column : kFavouriteColumns) sql.append(column.name).append(", ");
    sql.resize(sql.size() - 2);
    return sql + " FROM Favorite WHERE CollectionUserid = ? ORDER BY Hid DESC";
  }();
  return statement;
}

void fill(TQFavoritesModel& entry, const FavouriteColumn& column, std::string_view text) {
  if (column.decimals)
    entry.*column.text = twoDecimals(text);
  else if (column.text)
    (entry.*column.text).emplace(text);
  else
    entry.*column.number = std::string(text);
}

std::shared_ptr<TQFavoritesModel> favouriteOfRow(const KZDatabaseHelper::Columns& columns) {
  auto made = std::make_shared<TQFavoritesModel>();
  TQFavoritesModel& entry = *made;
  for (size_t i = 0; i < std::size(kFavouriteColumns); ++i) {
    const auto& column = kFavouriteColumns[i];
    const auto value = columns.value(static_cast<int>(i));
    if (const auto* text = std::get_if<std::string_view>(&value)) {
      fill(entry, column, *text);
    } else if (const auto* integer = std::get_if<long long>(&value)) {
      if (column.number) {
        entry.*column.number = *integer;
      } else {
        std::array<char, 24> digits;
        const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), *integer).ptr;
        fill(entry, column, std::string_view(digits.data(), static_cast<size_t>(end - digits.data())));
      }
    }
  }
  // A NULL price or mileage reads as 0.00, as a missing text would.
  for (auto field : {&TQFavoritesModel::price, &TQFavoritesModel::mileage}) {
    if (!(entry.*field)) entry.*field = twoDecimals("");
  }
  entry.isnewcar = 0;
  entry.invoice = 0;
  return made;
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
          {text(f.quoteID),
           text(f.name),
           integer(f.completeSale),
           text(f.price),
           text(f.image),
           text(f.mileage),
           integer(f.seriesId),
           text(f.registrationDate),
           integer(f.isDealer),
           text(f.publishDate),
           integer(f.hasCard),
           integer(f.levelId),
           integer(f.isnewcar),
           integer(f.invoice),
           text(f.collectionDate),
           text(f.tips),
           integerOfText(f.collectionType),
           text(f.seriesName),
           integer(f.userid),
           text(f.userPhone),
           text(f.userType),
           text(f.userLocation),
           text(f.userName),
           text(f.bookPrice),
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

std::vector<std::shared_ptr<TQFavoritesModel>> TQCacheManager::currentFavourites() {
  std::vector<std::shared_ptr<TQFavoritesModel>> favourites;
  auto database = favouritesDatabase();
  if (!database) return favourites;
  const bool ok = database->forEachRow(
      listStatement(), {signedInUser()},
      [&](const KZDatabaseHelper::Columns& row) { favourites.push_back(favouriteOfRow(row)); });
  if (!ok) favourites.clear();
  return favourites;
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
