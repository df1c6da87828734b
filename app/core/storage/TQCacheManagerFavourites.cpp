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

// How a listed row's columns fill an entry, as TQFavoritesModel::initWithJson maps a row, read
// in place rather than through a row of JSON: a list of a thousand cars is read on the main thread.
using TextField = std::optional<std::string> TQFavoritesModel::*;
using NumberField = base::Json TQFavoritesModel::*;
struct FavouriteColumn {
  const char* name;
  TextField text = nullptr;
  NumberField number = nullptr;
};
const FavouriteColumn kFavouriteColumns[] = {
    {"Hid", &TQFavoritesModel::hid},
    {"ID", &TQFavoritesModel::quoteID},
    {"Name", &TQFavoritesModel::name},
    {"CompleteSale", nullptr, &TQFavoritesModel::completeSale},
    {"Image", &TQFavoritesModel::image},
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
// Price and mileage are read back with two decimals; the two flags always as 0.
constexpr std::string_view kPriceColumn = "Price";
constexpr std::string_view kMileageColumn = "Mileage";

// Each column of the statement's rows: the field it fills, and whether it is one of the two
// numbers read back with two decimals (a null column: neither, it is not read); whether the table
// declares it an integer.
struct ColumnPlan {
  const FavouriteColumn* field = nullptr;
  TextField decimals = nullptr;
  bool integer = false;
};

std::vector<ColumnPlan> planColumns(const KZDatabaseHelper::Columns& columns) {
  std::vector<ColumnPlan> plan(static_cast<size_t>(columns.count()));
  for (size_t i = 0; i < plan.size(); ++i) {
    const std::string_view name = columns.name(static_cast<int>(i));
    if (name == kPriceColumn) plan[i].decimals = &TQFavoritesModel::price;
    if (name == kMileageColumn) plan[i].decimals = &TQFavoritesModel::mileage;
    for (const auto& column : kFavouriteColumns) {
      if (name == column.name) plan[i].field = &column;
    }
    const char* type = columns.declaredType(static_cast<int>(i));
    plan[i].integer = type != nullptr && std::string_view(type) == "INTEGER";
  }
  return plan;
}

// The column's text as SQLite would write it, an integer written here rather than by SQLite, which
// would keep a text of it in the row; `digits` holds what the answer points to.
std::optional<std::string_view> columnText(const KZDatabaseHelper::Columns& columns, int column,
                                           bool integer, std::array<char, 24>& digits) {
  if (integer) {
    if (auto value = columns.integer(column)) {
      const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), *value).ptr;
      return std::string_view(digits.data(), static_cast<size_t>(end - digits.data()));
    }
  }
  return columns.text(column);
}

std::shared_ptr<TQFavoritesModel> favouriteOfRow(const KZDatabaseHelper::Columns& columns,
                                                 const std::vector<ColumnPlan>& plan) {
  auto made = std::make_shared<TQFavoritesModel>();
  TQFavoritesModel& entry = *made;
  std::array<char, 24> digits;
  for (size_t i = 0; i < plan.size(); ++i) {
    const auto& column = plan[i];
    if (!column.field && !column.decimals) continue;
    const auto text = columnText(columns, static_cast<int>(i), column.integer, digits);
    if (!text) continue;
    if (column.decimals)
      entry.*column.decimals = twoDecimals(*text);
    else if (column.field->text)
      (entry.*column.field->text).emplace(*text);
    else
      entry.*column.field->number = std::string(*text);
  }
  // A column that is missing or NULL reads as 0.00, as a missing text would.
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
  std::vector<ColumnPlan> plan;
  const bool ok = database->forEachRow(
      "SELECT * FROM Favorite WHERE CollectionUserid = ? ORDER BY Hid DESC", {signedInUser()},
      [&](const KZDatabaseHelper::Columns& row) {
        if (plan.empty()) plan = planColumns(row);
        favourites.push_back(favouriteOfRow(row, plan));
      });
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
  auto database = favouritesDatabase();
  if (!database) return false;
  auto version = database->querryTable("PRAGMA user_version");
  if (!version || version->empty()) return false;
  if (base::integerValue(version->front().value("user_version", base::Json())) != 0) return true;
  if (!database->openOrCreateDatabase()) return false;
  bool ok = database->beginTransaction() &&
            database->insertTable("alter table Favorite add IsNewCar INTEGER", {}, false) &&
            database->insertTable("alter table Favorite add Invoice INTEGER", {}, false) &&
            database->insertTable("PRAGMA user_version = 1", {}, false);
  ok = ok ? database->commitTransaction() : (database->rollbackTransaction(), false);
  database->closeDatabase();
  return ok;
}
